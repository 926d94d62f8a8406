/*
 * Converts listed text files between GBK and UTF-8. RecodeText detects a file's encoding, refuses
 * it when it is not the source encoding, and otherwise produces its bytes in the target encoding.
 * RecodeFiles reads each file through the journal, calls RecodeText, rewrites the file and sorts
 * it into the converted or not-converted count.
 */
#include "text/recode.h"

#include "base/gbk.h"
#include "base/text_encoding.h"

bool RecodeText(std::string_view bytes, Recode direction, std::string& out) {
  using textenc::Encoding;
  textenc::Form form = textenc::Detect(bytes);
  if (direction == Recode::GbkToUtf8) {
    bool ascii = true;
    // Pure ASCII reads the same in both encodings, so GbkToUtf8 refuses it and the file counts as
    // not converted.
    for (unsigned char c : bytes) ascii = ascii && c < 0x80;
    // Bytes that are not all GBK characters (a lone lead byte) cannot be written as UTF-8.
    return !ascii && form.encoding == Encoding::Gbk && textenc::Encode(bytes, textenc::Form{Encoding::Utf8, false}, out);
  }
  // Decoding a UTF-8 file yields GB18030 bytes, which are then scanned one character at a time.
  if (form.encoding != Encoding::Utf8 || !textenc::Decode(bytes, form, out)) return false;
  // GBK holds every character of GB18030's two-byte codes, none of its four-byte ones.
  for (size_t i = 0; i < out.size(); i += gbk::CharLen(out, i))
    if (gbk::IsFourByte(out, i)) return false;
  return true;
}

RecodeResult RecodeFiles(const std::vector<std::string>& list, Recode direction, RewriteJournal& journal,
                         Progress& progress) {
  RecodeResult r;
  const size_t n = list.size();
  std::string content, recoded;
  for (size_t i = 1; i <= n; ++i) {
    // When Step returns false, the remaining files stay unread. For n = 3 and i = 1 the title
    // reads "剩余：2".
    if (!progress.Step(i - 1, n, "当前文件：" + std::to_string(i) + " 剩余：" + std::to_string(n - i))) break;
    const std::string& path = list[i - 1];
    Listed kind = ReadListed(journal, path, content, r.tally);
    if (kind == Listed::Skipped) continue;
    if (kind != Listed::Text || !RecodeText(content, direction, recoded)) {
      ++r.notConverted;
      continue;
    }
    size_t failedBefore = r.tally.failed;
    RewriteListed(journal, path, content, recoded, r.tally);
    // RewriteListed reports failure only through tally.failed, so comparing it with the value
    // before the call classifies this file.
    ++(r.tally.failed != failedBefore ? r.notConverted : r.converted);
  }
  return r;
}
