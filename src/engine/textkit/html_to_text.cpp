// The converter: pieces of a file through ordered rule tables. Every rule is a ReplaceAll, so
// each one sees what the rules before it left, and runs of a pattern shrink to one.
#include "textkit/html_to_text.h"

#include <initializer_list>
#include <utility>

#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"
#include "base/numerals.h"

namespace {

using Rule = std::pair<const char*, const char*>;

void Apply(std::string& s, const std::string& find, const std::string& rep) { ReplaceAllInPlace(s, find, rep); }

void ApplyRules(std::string& s, std::initializer_list<Rule> rules) {
  for (const Rule& r : rules) Apply(s, r.first, r.second);
}

// The next occurrence of a mark at or after from; an empty mark never occurs.
size_t FindMark(const std::string& t, const std::string& mark, size_t from) {
  return mark.empty() ? std::string::npos : t.find(mark, from);
}

const char* const kSpaceMark = "孖";   // stands for a run of spaces that becomes a paragraph break
const char* const kLineMark = "纟";    // stands for a line end until it is joined or kept

}  // namespace

std::string KeepBetweenMarks(std::string& carry, const std::string& text, const std::string& a,
                             const std::string& b) {
  std::string t;
  if (!carry.empty()) {
    t.reserve(carry.size() + text.size());
    t = std::move(carry);
    carry.clear();
  }
  t += text;
  // An opening mark right before a closing one goes: adjacent tags merge into one.
  Apply(t, a + b, "");

  // t is read from off onwards; the next positions of both marks are remembered until the read
  // passes them, so the text is scanned once however many marks it holds.
  const size_t npos = std::string::npos;
  std::string out;
  size_t off = 0;
  size_t pa = FindMark(t, a, 0), pb = FindMark(t, b, 0);
  auto refresh = [&] {
    if (pa != npos && pa < off) pa = FindMark(t, a, off);
    if (pb != npos && pb < off) pb = FindMark(t, b, off);
  };
  while (pa != npos && pb != npos) {
    if (pa == pb) {
      // Both marks begin here (equal marks, or one begins with the other): take it as the
      // opening mark and keep what lies up to the next closing mark after it. Without a closing
      // mark after it the text is left for the remainder rules below.
      size_t close = FindMark(t, b, pa + a.size());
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
    std::string w = chunk;
    Apply(w, "SCRIPT", "script");
    r = KeepBetweenMarks(carry, w, "</script>", "<script");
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

void ConvertTextFile(const ConvertOptions& o, const std::string& in, const std::string& out, size_t chunkSize,
                     ConvertMode mode) {
  if (!fs::FileExists(in)) return;
  std::string data;
  if (!fs::ReadFile(in, data)) throw EInOutError("Cannot open file \"" + in + "\"");
  std::string result = ConvertText(o, data, chunkSize, mode);
  if (!out.empty()) SaveFileText(out, result);
}
