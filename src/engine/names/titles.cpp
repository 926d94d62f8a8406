#include "names/titles.h"
#include "base/text_encoding.h"


#include <algorithm>
#include <charconv>

#include "base/convert.h"
#include "base/folder_batch.h"
#include "base/fs.h"
#include "base/gbk.h"
#include "base/helpers.h"
#include "base/text_search.h"

bool HoldsNoFind(const std::string& item) { return item.find(kNoFind) != std::string::npos; }

bool AnyHoldsNoFind(const std::vector<std::string>& items) {
  return std::any_of(items.begin(), items.end(), HoldsNoFind);
}

TitleRule ReadTitleRule(const std::string& left, const std::string& right, const std::string& marker) {
  TitleRule r;
  r.marker = AnsiLower(marker);
  std::string trimmed = Trim(right);
  r.byCounts = !trimmed.empty() && trimmed[0] >= '0' && trimmed[0] <= '9';
  if (r.byCounts) {
    r.left = StrToInt(left);
    r.right = StrToInt(right);
  }
  r.byEndMarker = left == "0";
  if (r.byEndMarker) r.endMarker = AnsiLower(right);
  auto letterFree = [](const std::string& m) {
    return std::none_of(m.begin(), m.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
  };
  r.caseFree = letterFree(r.marker) && letterFree(r.endMarker);
  return r;
}

namespace {

// The first occurrence of a non-empty needle, by the vector search.
size_t Find(const std::string& text, const std::string& needle) { return TextFinder(needle).Find(text); }

// Where the piece lies in the text: from, and count bytes.
struct Span {
  size_t from = 0, count = 0;
};

TitleMatch PieceOf(const TitleRule& rule, const std::string& text, Span& piece) {
  size_t p = rule.marker.empty() ? std::string::npos : Find(text, rule.marker);
  if (p == std::string::npos) return TitleMatch::NoMarker;
  TitleMatch result = TitleMatch::Kept;
  if (rule.byCounts) {
    // A start before the first byte is taken as the first byte, and the piece still ends where
    // it would have ended: a heading at the very start of a file gives the heading, not bytes
    // of the title after it.
    const int64_t size = static_cast<int64_t>(text.size());
    int64_t start = static_cast<int64_t>(p) - rule.left;
    int64_t length = static_cast<int64_t>(rule.marker.size()) + rule.left + rule.right;
    if (start < 0) {
      length += start;
      start = 0;
    }
    piece = Span();
    if (length > 0 && start < size) piece = {static_cast<size_t>(start), static_cast<size_t>(std::min(length, size - start))};
    result = TitleMatch::FoundByCounts;
  }
  if (rule.byEndMarker && !rule.endMarker.empty()) {
    size_t q = Find(text, rule.endMarker);
    if (q != std::string::npos) {
      size_t from = p + rule.marker.size();
      piece = q > from ? Span{from, q - from} : Span();
      if (result != TitleMatch::FoundByCounts) result = TitleMatch::Found;
    }
  }
  return result;
}

}  // namespace

namespace {

// CleanFoundName within the string itself: each byte is moved at most back, never forward.
void CleanName(std::string& s) {
  size_t out = 0;
  bool gap = false;
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) {
      gap = out > 0;
      continue;
    }
    if (gap) s[out++] = ' ';
    gap = false;
    s[out++] = ch;
  }
  s.resize(out);
}

}  // namespace

TitleMatch TitleFromText(const TitleRule& rule, const std::string& text, std::string& name) {
  Span piece;
  if (!rule.caseFree) {
    const std::string lowered = AnsiLower(text);
    TitleMatch r = PieceOf(rule, lowered, piece);
    if (r == TitleMatch::Found || r == TitleMatch::FoundByCounts) name = CleanFoundName(lowered.substr(piece.from, piece.count));
    return r;
  }
  // Only the piece is lowered, its characters taken as the whole text's walk takes them: a
  // piece that starts on a trail byte keeps that byte as it is. Made in name's own buffer.
  TitleMatch r = PieceOf(rule, text, piece);
  if (r != TitleMatch::Found && r != TitleMatch::FoundByCounts) return r;
  const size_t kept = piece.count > 0 && gbk::IsTrailByte(text, piece.from) ? 1 : 0;
  name.assign(text, piece.from + kept, piece.count - kept);
  name = AnsiLower(std::move(name));
  if (kept) name.insert(name.begin(), text[piece.from]);
  CleanName(name);
  return r;
}

std::string CleanFoundName(const std::string& piece) {
  std::string out = piece;
  CleanName(out);
  return out;
}

namespace {

void RemoveFirstLine(std::vector<std::string>& lines, const std::string& line) {
  auto it = std::find(lines.begin(), lines.end(), line);
  if (it != lines.end()) lines.erase(it);
}

}  // namespace

bool FindTitlesIn(const std::vector<std::string>& files, std::vector<std::string>& targets, const TitleRule& rule,
                  TitleSearch& search, Progress& progress) {
  const size_t total = files.size();
  search.outcome.assign(total, TitleMatch::Kept);
  // Each file is opened by its name in its folder's open handle, as grep opens them: a look, an
  // open and a read. The folder is not listed: its listing is larger than the few bytes of each
  // file that its look-ups would spare, and by the time a file is reached it is out of the cache.
  fs::FolderBatch folders(fs::FolderBatch::Listing::Never);
  std::string text, name, title;
  // The progress text of each file, written over the one before: no strings made per file.
  auto number = [&title](size_t v) {
    char digits[24];
    title.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
  };
  for (size_t m = 0; m < total && m < targets.size(); ++m) {
    const size_t n = m + 1;
    title.assign("当前：");
    number(n);
    title.append(" 剩余：");
    number(total - n);
    if (!progress.Step(m, total, title)) return false;
    if (search.retry && !HoldsNoFind(targets[m])) continue;
    const std::string& path = files[m];
    // Missing, empty or unreadable: an empty text, never the text of the file before.
    if (!folders.ReadFile(path, text)) text.clear();
    textenc::ToText(text);
    TitleMatch r = TitleFromText(rule, text, name);
    search.outcome[m] = r;
    if (r == TitleMatch::NoMarker) {
      if (!search.retry) {
        targets[m] = kNoFind + std::to_string(n);
        search.notFound.push_back(path);
      }
      continue;
    }
    if (search.retry) {
      // A path the rule by counts found goes from the retry list twice (a path listed twice
      // at most); any path whose marker is now there goes once.
      if (r == TitleMatch::FoundByCounts) RemoveFirstLine(search.retryList, path);
      RemoveFirstLine(search.retryList, path);
    }
    if (r == TitleMatch::Kept) continue;
    targets[m] = std::move(name);
    search.found.push_back(path);
  }
  return true;
}

std::string WithTitleLine(const std::string& name, const std::string& text, bool ownLine) {
  return ownLine ? name + "\r\n" + text : name + text;
}

HtmlRetitle RetitlePage(const std::string& page, const std::string& name) {
  HtmlRetitle r;
  std::string lowered = AnsiLower(page);
  size_t p = lowered.find("<title>"), q = lowered.find("</title>");
  if (p != std::string::npos) r.titleAt = p + 1;
  if (q != std::string::npos) r.titleEndAt = q + 1;
  if (p == std::string::npos || q == std::string::npos || p > q) return r;
  const size_t from = p + 7;  // after "<title>"; "</title>" cannot start inside it
  std::string old = page.substr(from, q - from);
  r.retitled = true;
  if (old.empty()) {
    // Every "><" of the page would match the empty title: only the title element gets the name.
    r.text = page;
    r.text.insert(from, name);
  } else {
    r.text = ReplaceAll(page, ">" + old + "<", ">" + name + "<");
  }
  return r;
}
