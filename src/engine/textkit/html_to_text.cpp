// The converter: pieces of a file through ordered rule tables. Every rule is a ReplaceAll, so
// each one sees what the rules before it left, and runs of a pattern shrink to one.
#include "textkit/html_to_text.h"

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"
#include "base/numerals.h"
#include "base/text_search.h"
#include "base/utf8_gb_cuts.h"

namespace {

using Rule = std::pair<const char*, const char*>;

void Apply(std::string& s, const std::string& find, const std::string& rep) { ReplaceAllInPlace(s, find, rep); }

void ApplyRules(std::string& s, std::initializer_list<Rule> rules) {
  for (const Rule& r : rules) Apply(s, r.first, r.second);
}

// The next occurrence of a mark at or after from; an empty mark never occurs.
size_t FindMark(const std::string& t, const TextFinder& mark, size_t from) {
  return mark.empty() ? std::string::npos : mark.Find(t, from);
}

const char* const kSpaceMark = "孖";   // stands for a run of spaces that becomes a paragraph break
const char* const kLineMark = "纟";    // stands for a line end until it is joined or kept

}  // namespace

std::string KeepBetweenMarks(std::string& carry, const std::string& text, const std::string& a,
                             const std::string& b) {
  // An opening mark right before a closing one goes: adjacent tags merge into one. The text is
  // read where it lies unless a held-over text goes in front of it or such a pair goes.
  const std::string ab = a + b;
  std::string joined;
  const bool join = !carry.empty() || (!ab.empty() && TextFinder(ab).Find(text) != TextFinder::npos);
  if (join) {
    joined.reserve(carry.size() + text.size());
    joined = std::move(carry);
    carry.clear();
    joined += text;
    Apply(joined, ab, "");
  }
  const std::string& t = join ? joined : text;

  // t is read from off onwards; the next positions of both marks are remembered until the read
  // passes them, so the text is scanned once however many marks it holds.
  const size_t npos = std::string::npos;
  // A page holds a '<' every few bytes: the marks are found by the vector search, not at each.
  const TextFinder fa(a), fb(b);
  std::string out;
  size_t off = 0;
  size_t pa = FindMark(t, fa, 0), pb = FindMark(t, fb, 0);
  auto refresh = [&] {
    if (pa != npos && pa < off) pa = FindMark(t, fa, off);
    if (pb != npos && pb < off) pb = FindMark(t, fb, off);
  };
  while (pa != npos && pb != npos) {
    if (pa == pb) {
      // Both marks begin here (equal marks, or one begins with the other): take it as the
      // opening mark and keep what lies up to the next closing mark after it. Without a closing
      // mark after it the text is left for the remainder rules below.
      size_t close = FindMark(t, fb, pa + a.size());
      if (close == npos) break;
      out.append(t, pa + a.size(), close - pa - a.size());
      off = close + b.size();
      refresh();
      continue;
    }
    if (pb < pa) {
      out.append(t, off, pb - off);
      off = pa + a.size();
      refresh();
    }
    if (pb == npos) continue;  // the loop test ends it
    if (pa == npos || pa < pb) {
      size_t from = pa == npos ? off : pa + a.size();
      if (from < pb) out.append(t, from, pb - from);
      off = pb + b.size();
      refresh();
    }
  }
  if (off < t.size()) {
    if (pb != npos) out.append(t, off, pb - off);
    else if (pa != npos) out.append(t, pa + a.size(), npos);
    else carry.assign(t, off, npos);
  }
  return out;
}

std::string ConvertChunk(const ConvertOptions& o, std::string& carry, const std::string& chunk, bool punctuation) {
  std::string r;
  if (o.parseHtml) {
    // The piece is copied only where it has upper-case script tags to lower.
    static const TextFinder upper("SCRIPT");
    std::string w;
    if (upper.Find(chunk) != TextFinder::npos) {
      w = chunk;
      Apply(w, "SCRIPT", "script");
    }
    r = KeepBetweenMarks(carry, w.empty() ? chunk : w, "</script>", "<script");  // w is never emptied
    r += carry;
    carry.clear();
    r = KeepBetweenMarks(carry, r, ">", "<");
  } else {
    r = chunk;
  }

  if (punctuation) {
    ApplyRules(r, {{"！”", "!\""},
                   {"啊。", "啊."},
                   {"\xA3\xA0\xA3\xA0\xA3\xA0", ""},
                   {"　　", ""},
                   {"\xA1\x40\xA1\x40", ""},
                   {"\t", ""}});
  }

  if (o.joinLines || o.blankLines) {
    ApplyRules(r, {{"      ", "    "},   {"     ", "    "},   {"\n    \r", "\r"}, {"\n   \r", "\r"},
                   {"\n  \r", "\r"},     {"\n \r", "\r"},     {"\n\r", "\r"},     {"\n    \n", "\r"},
                   {"\n   \n", "\r"},    {"\n  \n", "\r"},    {"\n \n", "\r"},    {"\n\n", "\r"},
                   {"\r    \r", "\r"},   {"\r   \r", "\r"},   {"\r  \r", "\r"},   {"\r \r", "\r"},
                   {"\r\r", "\r"},       {"\r\r", "\r"},      {"\n\n", "\r"}});
  }

  if (o.joinLines) ApplyRules(r, {{"\n\r", " "}, {"\r\n", " "}, {"\r", " "}, {"\n", " "}});

  if (o.blankLines) {
    ApplyRules(r, {{"\n\r\n", "\r    "},
                   {"\r\r ", "\r    "},
                   {"\r\r", "\r    "},
                   {"\n \n ", "\r    "},
                   {"\n \n", "\r    "},
                   {"\n\n ", "\r    "},
                   {"\n\n", "\r    "}});
  }

  if (o.reflow) r = ReflowParagraphs(r, o.ideographicEnds);

  if (o.splitAtBlanks && (o.parseHtml || o.blankLines || o.joinLines || o.reflow)) {
    ApplyRules(r, {{"    ", kSpaceMark},
                   {"   ", kSpaceMark},
                   {"  ", kSpaceMark},
                   {" ", kSpaceMark},
                   {"孖孖孖", kSpaceMark},
                   {"孖孖", kSpaceMark},
                   {kSpaceMark, "\r\n    "}});
  }

  ApplyRules(r, {{"&amp;", "&"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&nbsp;", ""}, {"&nbsp", ""}});
  return r;
}

std::string ExtractMarkedChunk(const ConvertOptions& o, std::string& carry, const std::string& chunk) {
  // KeepBetweenMarks puts the held-over text in front itself.
  return KeepBetweenMarks(carry, chunk, o.openMark, o.closeMark);
}

std::string ReflowParagraphs(const std::string& text, bool ideographicEnds) {
  std::string t = text;
  if (ideographicEnds) ApplyRules(t, {{"　\n", kLineMark}, {"　\r", kLineMark}});
  ApplyRules(t, {{"    \r", kLineMark}, {"   \r", kLineMark},   {"  \r", kLineMark},   {" \r", kLineMark},
                 {"    \n", kLineMark}, {"   \n", kLineMark},   {"  \n", kLineMark},   {" \n", kLineMark},
                 {"\n   \n", kLineMark}, {"\n  \n", kLineMark}, {"\n \n", kLineMark},  {"\n   \r", kLineMark},
                 {"\n  \r", kLineMark},  {"\n \r", kLineMark},  {"\r   \r", kLineMark}, {"\r  \r", kLineMark},
                 {"\r \r", kLineMark},   {"\r\n", kLineMark},   {"\n\n", kLineMark},   {"\r\r", kLineMark},
                 {"\r", kLineMark},      {"\n", kLineMark}});
  ApplyRules(t, {{"纟纟纟", kLineMark}, {"纟纟", kLineMark}});

  // Each mark, first to last, is decided on the text as the marks before it left it: out holds
  // the decided text, t from i on the rest. One pass, however many marks.
  const std::string mark = kLineMark;
  const unsigned char markLead = static_cast<unsigned char>(mark[0]), markTrail = static_cast<unsigned char>(mark[1]);
  std::string out;
  out.reserve(t.size());
  size_t i = 0;
  auto after = [&](size_t n) { return t.substr(i, n); };
  auto isAnyOf = [](const std::string& s, std::initializer_list<const char*> set) {
    for (const char* c : set)
      if (s == c) return true;
    return false;
  };
  for (;;) {
    size_t j = t.find(mark, i);
    if (j == std::string::npos) break;
    out.append(t, i, j - i);
    i = j + mark.size();
    for (;;) {
      std::string before1 = out.empty() ? std::string() : out.substr(out.size() - 1);
      std::string before2 = out.size() < 2 ? std::string() : out.substr(out.size() - 2);
      std::string after5 = after(5), after6 = after(6), after1 = after(1), after2 = after(2);
      bool keepBreak = false;
      if (isAnyOf(before1, {"(", "[", "\"", ".", ","}) || isAnyOf(before2, {"、", "（", "「", "“", "《"})) {
        // inside a bracket, a quotation or a sentence: the line goes on
      } else if (isAnyOf(after5, {"    )", "    ]", "    \""}) || isAnyOf(after6, {"    ）", "    」", "    ”", "    》"})) {
        i += 4;  // the indent before a closing bracket goes with the line end
      } else if (IsDigitText(before1) && IsDigitText(after1)) {
        // a number broken across lines
      } else if (IsDigitText(Trim(after5)) || IsDigitText(after1) || IsChineseDigit(after2) || after2 == "　" ||
                 after2 == "  ") {
        keepBreak = true;
      }
      if (keepBreak) {
        out += "\r\n";
        break;
      }
      // The join may put the two bytes of a mark next to each other: that is the next mark.
      if (!out.empty() && static_cast<unsigned char>(out.back()) == markLead && i < t.size() &&
          static_cast<unsigned char>(t[i]) == markTrail) {
        out.pop_back();
        ++i;
        continue;
      }
      break;
    }
  }
  out.append(t, i, std::string::npos);
  return out;
}

std::string ConvertText(const ConvertOptions& o, const std::string& data, size_t chunkSize, ConvertMode mode) {
  if (chunkSize == 0) chunkSize = kConvertChunkSize;
  std::string carry;
  std::string result;
  result.reserve(data.size());
  size_t pos = 0;
  do {
    std::string piece = data.substr(pos, chunkSize);
    pos += piece.size();
    result += mode == ConvertMode::KeepBetweenMarks ? ExtractMarkedChunk(o, carry, piece)
                                                     : ConvertChunk(o, carry, piece, mode == ConvertMode::CleanPunctuation);
  } while (pos < data.size());
  // What is still held over after the last piece belongs to no stretch: it is dropped.
  return result;
}

std::optional<std::string> ConvertForRewrite(const ConvertOptions& o, const std::string& data, ConvertMode mode) {
  if (!IsTextContent(data)) return std::nullopt;
  std::string result = ConvertText(o, data, kConvertChunkSize, mode);
  if (!Trim(data).empty() && Trim(result).empty()) return std::nullopt;
  return result + "\r\n";
}

namespace {

// A character the GB18030 pieces cut in two stands in each piece for its part: 0xFF (the first
// part) or 0xFE (the last), then the number of the cut in three bytes of 0x80-0xBF. Like the
// parts' own bytes, these are never matched, taken apart or dropped apart by a rule over ASCII;
// where both come out side by side the character is put back, anywhere else the result would
// hold a cut character, which only converting gives.
constexpr size_t kStandIn = 4;
constexpr size_t kStandInsMost = size_t{1} << 18;

void PutStandIn(std::string& s, char part, size_t k) {
  const char b[kStandIn] = {part, static_cast<char>(0x80 | (k >> 12 & 0x3F)), static_cast<char>(0x80 | (k >> 6 & 0x3F)),
                            static_cast<char>(0x80 | (k & 0x3F))};
  s.append(b, kStandIn);
}

size_t StandInNumber(const std::string& s, size_t at) {
  auto six = [&s, at](size_t k) { return static_cast<size_t>(static_cast<unsigned char>(s[at + k]) & 0x3F); };
  return six(1) << 12 | six(2) << 6 | six(3);
}

size_t Utf8Size(char lead) {
  const unsigned char c = static_cast<unsigned char>(lead);
  return c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
}

bool AllBlank(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

}  // namespace

bool ConvertUtf8Text(const ConvertOptions& o, std::string_view utf8, size_t chunkSize, ConvertMode mode,
                     std::string& out) {
  if (chunkSize == 0) chunkSize = kConvertChunkSize;
  // The rules of these options are over ASCII bytes that never begin inside a character, in
  // either form; the others (the punctuation, the reflow, the blank runs, the marks the user
  // types) are over Chinese characters too. Pieces of fewer than 3 bytes may cut one character
  // twice.
  if (mode != ConvertMode::Clean || o.reflow || (o.splitAtBlanks && (o.parseHtml || o.blankLines || o.joinLines)) ||
      chunkSize < 3)
    return false;
  // But "SCRIPT": in GBK its S may be the second byte of a character.
  if (o.parseHtml) {
    for (size_t at = utf8.find("CRIPT"); at != std::string_view::npos; at = utf8.find("CRIPT", at + 1))
      if (at > 0 && static_cast<unsigned char>(utf8[at - 1]) >= 0x80) return false;
  }
  size_t gbSize = 0;
  const std::vector<Utf8GbCut> cuts = Utf8GbCuts(utf8, chunkSize, gbSize);
  if (cuts.size() >= kStandInsMost) return false;
  std::string carry, piece, result;
  result.reserve(utf8.size());
  size_t from = 0;
  bool cutOne = false;
  for (size_t k = 0; k <= cuts.size(); ++k) {
    piece.clear();
    if (k > 0 && cuts[k - 1].inside) PutStandIn(piece, '\xFE', k - 1);
    const size_t end = k < cuts.size() ? cuts[k].at : utf8.size();
    piece.append(utf8.substr(from, end - from));
    from = end;
    if (k < cuts.size() && cuts[k].inside) {
      PutStandIn(piece, '\xFF', k);
      from = end + Utf8Size(utf8[end]);
      cutOne = true;
    }
    result += ConvertChunk(o, carry, piece, false);
  }
  if (!cutOne) {
    out = std::move(result);
    return true;
  }
  out.clear();
  out.reserve(result.size());
  size_t pos = 0, last = 0;
  for (;;) {
    const char* r = result.data();
    const void* head = std::memchr(r + pos, 0xFF, result.size() - pos);
    const size_t h = head ? static_cast<size_t>(static_cast<const char*>(head) - r) : result.size();
    if (std::memchr(r + pos, 0xFE, h - pos)) return false;  // a last part without its first
    if (!head) break;
    if (h + 2 * kStandIn > result.size() || result[h + kStandIn] != '\xFE' ||
        result.compare(h + 1, kStandIn - 1, result, h + kStandIn + 1, kStandIn - 1) != 0)
      return false;
    const size_t k = StandInNumber(result, h);
    if (k >= cuts.size() || !cuts[k].inside || (last && k < last)) return false;
    last = k + 1;
    out.append(result, pos, h - pos);
    out.append(utf8.substr(cuts[k].at, Utf8Size(utf8[cuts[k].at])));
    pos = h + 2 * kStandIn;
  }
  out.append(result, pos, std::string::npos);
  return true;
}

bool ConvertUtf8ForRewrite(const ConvertOptions& o, std::string_view utf8, ConvertMode mode,
                           std::optional<std::string>& out) {
  // Whether the converted text is text is told by a NUL at its start.
  if (std::memchr(utf8.data(), 0, utf8.size())) return false;
  std::string result;
  if (!ConvertUtf8Text(o, utf8, kConvertChunkSize, mode, result)) return false;
  if (!AllBlank(utf8) && AllBlank(result)) {
    out.reset();
    return true;
  }
  result += "\r\n";
  out = std::move(result);
  return true;
}

void ConvertTextFile(const ConvertOptions& o, const std::string& in, const std::string& out, size_t chunkSize,
                     ConvertMode mode) {
  if (!fs::FileExists(in)) return;
  std::string data;
  if (!fs::ReadFile(in, data)) throw EInOutError("Cannot open file \"" + in + "\"");
  std::string result = ConvertText(o, data, chunkSize, mode);
  if (!out.empty()) SaveFileText(out, result);
}
