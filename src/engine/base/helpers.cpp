#include "base/helpers.h"

#include <cstring>
#include <vector>

#include "base/errors.h"
#include "base/fs.h"
#include "base/gbk.h"

std::string DirWithSlash(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "/";
  return path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFileExt(const std::string& path) {
  std::string name = ExtractFileName(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool LoadFileText(const std::string& path, std::string& out) {
  if (!fs::FileExists(path)) return false;
  std::string data;
  if (!fs::ReadFile(path, data)) throw EInOutError("Cannot open file \"" + path + "\"");
  if (data.empty()) return false;
  out = std::move(data);
  return true;
}

bool SaveFileText(const std::string& path, const std::string& text) {
  std::string data;
  data.reserve(text.size() + 2);
  data += text;
  data += "\r\n";
  fs::WriteFile(path, data);
  return true;
}

std::string ReplaceEach(const std::string& src, const std::string& find, const std::string& rep) {
  if (find.empty()) return src;
  std::string out;
  out.reserve(src.size());
  size_t i = 0;
  for (size_t j; (j = src.find(find, i)) != std::string::npos; i = j + find.size()) {
    out.append(src, i, j - i);
    out += rep;
  }
  out.append(src, i, std::string::npos);
  return out;
}

TextMatcher::TextMatcher(const std::string& text) : text_(text), fail_(text.size() + 1, 0) {
  for (size_t k = 1, b = 0; k < text.size(); ++k) {
    while (b && text[k] != text[b]) b = fail_[b];
    if (text[k] == text[b]) ++b;
    fail_[k + 1] = b;
  }
}

size_t TextMatcher::Step(size_t state, char c) const {
  while (state && text_[state] != c) state = fail_[state];
  return text_[state] == c ? state + 1 : 0;
}

size_t TextMatcher::StateAtEnd(const std::string& s) const {
  const size_t keep = text_.empty() ? 0 : text_.size() - 1;
  size_t st = 0;
  for (size_t k = s.size() > keep ? s.size() - keep : 0; k < s.size(); ++k) st = Step(st, s[k]);
  return st;
}

std::string ReplaceAll(const std::string& src, const std::string& find, const std::string& rep) {
  if (find.empty()) return src;
  size_t first = src.find(find);
  if (first == std::string::npos) return src;
  // A replacement holding the find text would be found again for ever.
  if (rep.find(find) != std::string::npos) return ReplaceEach(src, find, rep);

  // The text is kept as out (scanned, free of the find text) followed by the unscanned rest.
  // A replacement is put back in front of the rest and scanned again, so occurrences it forms
  // with the text on either side are found, in the order the leftmost re-search finds them.
  const size_t m = find.size();
  const TextMatcher match(find);
  // Growing replacements can re-form the find text without end, or grow without bound; past
  // this many replacements the re-search is taken as endless.
  const uint64_t budget = rep.size() >= m ? 8 * (static_cast<uint64_t>(src.size()) + 16) : UINT64_MAX;
  uint64_t done = 0;

  std::string out;
  out.reserve(src.size());
  std::vector<size_t> pending;  // offsets into rep of replacements still to scan, innermost last
  size_t i = first, state = 0;
  out.append(src, 0, first);
  for (;;) {
    char c;
    if (!pending.empty()) {
      size_t& off = pending.back();
      c = rep[off++];
      if (off == rep.size()) pending.pop_back();
    } else if (state == 0) {
      // Nothing half-matched and nothing pending: jump to the next occurrence in the source.
      size_t j = src.find(find, i);
      if (j == std::string::npos) {
        out.append(src, i, std::string::npos);
        return out;
      }
      out.append(src, i, j - i);
      i = j + m;
      if (++done > budget) return ReplaceEach(src, find, rep);
      state = match.StateAtEnd(out);
      if (!rep.empty()) pending.push_back(0);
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
      if (++done > budget) return ReplaceEach(src, find, rep);
      state = match.StateAtEnd(out);
      if (!rep.empty()) pending.push_back(0);
    }
  }
}

std::string ReplaceFirst(const std::string& src, const std::string& find, const std::string& rep) {
  if (find.empty()) return src;
  size_t p = src.find(find);
  if (p == std::string::npos) return src;
  std::string out = src;
  out.replace(p, find.size(), rep);
  return out;
}

std::string SanitizeName(const std::string& name) {
  static const char kOneByte[] = "<>/\\\"*:?.~";
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    size_t len = gbk::CharLen(name, i);
    if (len == 1) {
      if (!std::strchr(kOneByte, name[i]) || name[i] == 0) out += name[i];
    } else {
      unsigned char a = name[i], b = name[i + 1];
      bool drop = a == 0xA1 && (b == 0xAB || b == 0xA4);  // ～ and ·
      if (!drop) out.append(name, i, 2);
    }
    i += len;
  }
  return out;
}

void RenameInPlace(const std::string& oldPath, const std::string& newName) {
  fs::SetCurrentDir(DirWithSlash(oldPath));
  fs::ClearAttributes(oldPath);
  fs::Rename(oldPath, newName);
}

std::string PadLeftTo(const std::string& text, const std::string& pattern) {
  if (pattern.size() <= text.size()) return text;
  return pattern.substr(0, pattern.size() - text.size()) + text;
}

std::string ListFileText(const std::vector<std::string>& items) {
  size_t size = 2;
  for (const std::string& s : items) size += s.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& s : items) {
    text += s;
    text += "\r\n";
  }
  return text;  // SaveFileText adds the final CR LF
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}
