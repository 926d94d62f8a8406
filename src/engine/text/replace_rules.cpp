#include "text/replace_rules.h"

#include <algorithm>
#include <cstdint>

#include "base/convert.h"
#include "base/helpers.h"

ReplacePair ParseReplacePair(const std::string& line) {
  ReplacePair p;
  size_t arrow = line.find("->");
  // Without an arrow the line reads as if it stood at byte 0: no find text, the replacement
  // from the second byte on.
  size_t from = arrow == std::string::npos ? 1 : arrow + 2;
  if (arrow != std::string::npos) p.find = line.substr(0, arrow);
  std::string rest = from < line.size() ? line.substr(from) : std::string();
  p.skipped = rest.empty();
  p.replacement = Trim(rest);
  return p;
}

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t i = 0, n = text.size();
  while (i < n) {
    size_t j = text.find_first_of("\r\n", i);
    if (j == std::string::npos) {
      lines.push_back(text.substr(i));
      break;
    }
    lines.push_back(text.substr(i, j - i));
    i = j + (text[j] == '\r' && j + 1 < n && text[j + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::string ReplaceFirstAround(const std::string& text, const std::string& find, const std::string& replacement,
                               size_t before, size_t after) {
  if (find.empty()) return text;
  size_t p = text.find(find);
  if (p == std::string::npos) return text;
  size_t from = p >= before ? p - before : p;
  size_t end = p + find.size();
  end += std::min(after, text.size() - end);
  std::string out;
  out.reserve(text.size() - (end - from) + replacement.size());
  out.append(text, 0, from);
  out += replacement;
  out.append(text, end, std::string::npos);
  return out;
}

namespace {

// Every occurrence in the text as given replaced once, left to right, each with its bytes around
// it deleted as one step would (the bytes in front may be those of the replacement before).
std::string ReplaceEachAround(const std::string& src, const std::string& find, const std::vector<std::string>& reps,
                              size_t& next, size_t before, size_t after) {
  std::string out;
  out.reserve(src.size());
  size_t i = 0;
  for (size_t j; (j = src.find(find, i)) != std::string::npos;) {
    out.append(src, i, j - i);
    if (out.size() >= before) out.resize(out.size() - before);
    i = j + find.size();
    i += std::min(after, src.size() - i);
    out += reps[next];
    next = (next + 1) % reps.size();
  }
  out.append(src, i, std::string::npos);
  return out;
}

}  // namespace

std::string ReplaceRepeatedly(const std::string& src, const std::string& find, const std::vector<std::string>& reps,
                              size_t& next, size_t before, size_t after) {
  if (find.empty() || reps.empty()) return src;
  next %= reps.size();
  size_t first = src.find(find);
  if (first == std::string::npos) return src;
  const size_t start = next;
  auto endless = [&] {
    next = start;
    return ReplaceEachAround(src, find, reps, next, before, after);
  };
  // A replacement holding the find text would be found again for ever.
  bool growing = false;
  for (const std::string& r : reps) {
    if (r.find(find) != std::string::npos) return endless();
    growing = growing || r.size() >= find.size();
  }

  // As ReplaceAll: the text is out (scanned, free of the find text) followed by the rest, which
  // is the replacements put back in front of it (innermost last) and then src from i. Each
  // search goes on from where the occurrence could start, so the result is that of searching
  // again from the first byte every time.
  const size_t m = find.size();
  const TextMatcher match(find);
  // The same bound as ReplaceAll's: past it the re-search is taken as endless.
  const uint64_t budget = growing ? 8 * (static_cast<uint64_t>(src.size()) + 16) : UINT64_MAX;
  uint64_t done = 0;

  struct Piece {
    const std::string* text;
    size_t off;
  };
  std::vector<Piece> pending;
  std::string out;
  out.reserve(src.size());
  size_t i = first, state = 0;
  out.append(src, 0, first);
  // out has just lost the occurrence at its end: delete around it and put the replacement in.
  auto replace = [&] {
    if (++done > budget) return false;
    if (out.size() >= before) out.resize(out.size() - before);
    size_t skip = after;
    while (skip && !pending.empty()) {
      Piece& p = pending.back();
      size_t take = std::min(skip, p.text->size() - p.off);
      p.off += take;
      skip -= take;
      if (p.off == p.text->size()) pending.pop_back();
    }
    i += std::min(skip, src.size() - i);
    state = match.StateAtEnd(out);
    const std::string& r = reps[next];
    next = (next + 1) % reps.size();
    if (!r.empty()) pending.push_back({&r, 0});
    return true;
  };
  for (;;) {
    char c;
    if (!pending.empty()) {
      Piece& p = pending.back();
      c = (*p.text)[p.off++];
      if (p.off == p.text->size()) pending.pop_back();
    } else if (state == 0) {
      // Nothing half-matched and nothing pending: on to the next occurrence in the source.
      size_t j = src.find(find, i);
      if (j == std::string::npos) {
        out.append(src, i, std::string::npos);
        return out;
      }
      out.append(src, i, j - i);
      i = j + m;
      if (!replace()) return endless();
      continue;
    } else if (i < src.size()) {
      c = src[i++];
    } else {
      return out;
    }
    out += c;
    state = match.Step(state, c);
    if (state == m) {
      out.resize(out.size() - m);
      if (!replace()) return endless();
    }
  }
}

std::string QuickReplaceText(const std::string& text, const QuickReplace& q) {
  if (q.Idle()) return text;
  if (q.firstOnly) return ReplaceFirstAround(text, q.find, q.replacement, q.before, q.after);
  if (q.before == 0 && q.after == 0) return ReplaceAll(text, q.find, q.replacement);
  size_t next = 0;
  return ReplaceRepeatedly(text, q.find, {q.replacement}, next, q.before, q.after);
}
