/*
 * Converts each listed text file between Traditional and Simplified and rewrites it through the
 * journal, counting each outcome. For each file the steps are: read it, convert it, pass it over
 * if nothing changed, choose the target form, encode with ScriptBytes, then rewrite. The
 * Big5-as-GBK answer is asked once and reused for the rest of the batch.
 */
#include "text/script_files.h"

#include "base/gbk.h"

namespace {

bool HasFourByte(std::string_view text) {
  for (size_t i = 0; i < text.size(); i += gbk::CharLen(text, i))
    if (gbk::IsFourByte(text, i)) return true;
  return false;
}

}  // namespace

bool ScriptBytes(std::string_view before, std::string_view converted, textenc::Form form, std::string& out) {
  // A GBK target refuses a result that gains four-byte sequences the original lacked; otherwise
  // the encoder decides.
  if (form.encoding == textenc::Encoding::Gbk && HasFourByte(converted) && !HasFourByte(before)) return false;
  return textenc::Encode(converted, form, out);
}

ScriptFilesResult ConvertScriptFiles(const std::vector<std::string>& list, const ScriptConverter& converter,
                                     const std::function<bool(const std::string& path)>& big5AsGbk,
                                     RewriteJournal& journal, Progress& progress) {
  ScriptFilesResult r;
  const size_t n = list.size();
  const bool toSimplified = converter.Conversion().toSimplified;
  // -1 means not asked yet; the 1 or 0 answer then holds for every later Big5 file.
  int asGbk = -1;  // not asked yet
  std::string text, converted, bytes;
  textenc::Form form;
  for (size_t i = 1; i <= n; ++i) {
    // The step comes before each file, so stopping ends the batch before file i is read.
    if (!progress.Step(i - 1, n, "当前文件：" + std::to_string(i) + " 剩余：" + std::to_string(n - i))) break;
    const std::string& path = list[i - 1];
    if (ReadListedText(journal, path, text, form, r.tally) != Listed::Text) continue;
    converted = converter.Convert(text);
    if (converted == text) {
      ++r.unchanged;
      continue;
    }
    textenc::Form target = form;
    if (toSimplified && form.encoding == textenc::Encoding::Big5) {
      if (asGbk < 0) asGbk = big5AsGbk(path) ? 1 : 0;
      if (asGbk) target = textenc::Form{};
    }
    if (!ScriptBytes(text, converted, target, bytes)) {
      ++r.cannotHold;
      continue;
    }
    // The text changed, so its bytes differ from the file's: no old content to compare with.
    if (!RewriteListed(journal, path, std::string(), bytes, r.tally)) continue;
    ++r.converted;
    // Only a Big5 file written as GBK changes encoding, so only it is counted here.
    if (target.encoding != form.encoding) ++r.big5AsGbk;
    r.written.push_back(path);
  }
  return r;
}
