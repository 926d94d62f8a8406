/*
 * Reads and rewrites the listed files for batch commands, counting each outcome in a ListedTally.
 * ReadBytes is the shared first step: it turns away links leading outside the batch's folder,
 * reads a plain file whole, and tells a missing or empty file (Skipped) from one that exists but
 * cannot be read (Failed). The text readers then convert the bytes and judge whether they are
 * text. The rewrite functions write only changed content through the journal, where a refusal
 * becomes a counted failure instead of an exception.
 */
#include "text/listed_files.h"

#include <sys/stat.h>

#include <cstring>

#include "base/errors.h"
#include "base/fs.h"
#include "base/unique_fd.h"
#include "base/text_encoding.h"

namespace {

void Fail(ListedTally& tally, const std::string& message) {
  // The post-increment tests the count before this failure, so only the first message is kept.
  if (tally.failed++ == 0) tally.firstFailure = message;
}

bool WriteListed(RewriteJournal& journal, const std::string& path, const std::string& data, ListedTally& tally);

}  // namespace

void ListedTally::Merge(const ListedTally& o) {
  // o's first failure becomes this tally's first only while this tally has none of its own.
  if (failed == 0) firstFailure = o.firstFailure;
  skipped += o.skipped;
  notText += o.notText;
  outside += o.outside;
  unchanged += o.unchanged;
  rewritten += o.rewritten;
  failed += o.failed;
}

void ListedTally::ThrowIfFailed() const {
  if (failed == 0) return;
  // With one failure the message stands alone; with three, the first message is followed by the
  // count 3.
  if (failed == 1) throw EInOutError(firstFailure);
  throw EInOutError(firstFailure + " (" + std::to_string(failed) +
                    " rewrites in all were refused or failed; those files were left as they were)");
}

// id is filled from the opened descriptor before the read, so it can be set even when the read
// then fails. failed is worked out only after a failed read: a regular file found by stat means
// one was there but could not be read, while a missing path or another kind of file leaves it
// false.
bool ReadPlainFile(const std::string& path, std::string& out, bool& failed, fs::FileId* id) {
  failed = false;
  int64_t size = 0;
  UniqueFd fd = fs::OpenPlainFile(path, size);
  if (fd.ok()) {
    struct stat st;
    if (id && ::fstat(fd.get(), &st) == 0) *id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    if (fs::ReadOpenFile(fd.get(), size, out)) return true;
  }
  out.clear();
  struct stat st;
  failed = ::stat(fs::ToNative(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  return false;
}

namespace {

// The file's bytes: Text when there are any to look at, else Skipped, Outside or Failed
// (counted). leadsOutside(path) tells a link out of the batch's folder.
template <class LeadsOutside>
Listed ReadBytes(LeadsOutside&& leadsOutside, const std::string& path, std::string& content, ListedTally& tally,
                 bool keepEmpty, fs::FileId* id = nullptr) {
  // The outside test comes first, so a link out of the folder is never opened.
  if (leadsOutside(path)) {
    content.clear();
    ++tally.outside;
    return Listed::Outside;
  }
  bool failed;
  if (!ReadPlainFile(path, content, failed, id)) {
    if (!failed) {
      ++tally.skipped;
      return Listed::Skipped;
    }
    Fail(tally, "Cannot open file \"" + path + "\"");
    return Listed::Failed;
  }
  // With keepEmpty an empty file goes on as Text; without it, it counts as skipped.
  if (content.empty() && !keepEmpty) {
    ++tally.skipped;
    return Listed::Skipped;
  }
  return Listed::Text;
}

auto OutsideOf(RewriteJournal& journal) {
  return [&journal](const std::string& path) { return journal.LeadsOutside(path); };
}

// ReadListedText's steps after the bytes are read: the form, the text, whether it is text.
Listed ToListedText(std::string& text, textenc::Form& form, ListedTally& tally, bool html) {
  // The conversion runs before the text test, so the test judges converted content, and form is
  // set even when the result is NotText.
  form = textenc::ToText(text, html);
  if (!IsTextContent(text)) {
    ++tally.notText;
    return Listed::NotText;
  }
  return Listed::Text;
}

}  // namespace

Listed ReadListed(RewriteJournal& journal, const std::string& path, std::string& content, ListedTally& tally,
                  bool keepEmpty) {
  if (Listed read = ReadBytes(OutsideOf(journal), path, content, tally, keepEmpty); read != Listed::Text) return read;
  // No encoding conversion happens here, so the text test judges the bytes as stored.
  if (!IsTextContent(content)) {
    ++tally.notText;
    return Listed::NotText;
  }
  return Listed::Text;
}

bool RewriteListed(RewriteJournal& journal, const std::string& path, const std::string& oldContent,
                   const std::string& data, ListedTally& tally) {
  // Equal bytes are counted as unchanged and return false like a failed write; the tally tells the
  // two apart.
  if (data == oldContent) {
    ++tally.unchanged;
    return false;
  }
  return WriteListed(journal, path, data, tally);
}

namespace {

bool WriteListed(RewriteJournal& journal, const std::string& path, const std::string& data, ListedTally& tally) {
  // The journal refuses a read-only file, as the platform does.
  try {
    // Only EInOutError becomes a counted failure that lets the batch go on; any other exception
    // leaves this function.
    journal.Rewrite(path, data);
  } catch (const EInOutError& e) {
    Fail(tally, e.what());
    return false;
  }
  ++tally.rewritten;
  return true;
}

}  // namespace

Listed ReadListedText(RewriteJournal& journal, const std::string& path, std::string& text, textenc::Form& form,
                      ListedTally& tally, bool html, bool keepEmpty, fs::FileId* id) {
  // form and id are reset first, so an early return never leaves the previous file's values in
  // them.
  form = textenc::Form{};
  if (id) *id = fs::FileId{};
  if (Listed read = ReadBytes(OutsideOf(journal), path, text, tally, keepEmpty, id); read != Listed::Text) return read;
  return ToListedText(text, form, tally, html);
}

Listed ReadListedTextApart(WorkFolder& within, const std::string& path, std::string& text, textenc::Form& form,
                           ListedTally& tally, bool html, bool keepEmpty, fs::FileId& id) {
  form = textenc::Form{};
  id = fs::FileId{};
  auto outside = [&within](const std::string& p) { return within.LeadsOutside(p); };
  if (Listed read = ReadBytes(outside, path, text, tally, keepEmpty, &id); read != Listed::Text) return read;
  return ToListedText(text, form, tally, html);
}

Listed ReadListedOwnUtf8Apart(WorkFolder& within, const std::string& path, std::string& content, textenc::Form& form,
                              bool& own, ListedTally& tally, bool html, bool keepEmpty, fs::FileId& id) {
  id = fs::FileId{};
  own = false;
  form = textenc::Form{};
  auto outside = [&within](const std::string& p) { return within.LeadsOutside(p); };
  if (Listed read = ReadBytes(outside, path, content, tally, keepEmpty, &id); read != Listed::Text) return read;
  form = textenc::ToTextButUtf8(content, html);
  // own is set only for a UTF-8 file without a NUL, which skips the text test and stays as raw
  // bytes. A UTF-8 file containing a NUL is decoded here and tested like any other.
  if (form.encoding == textenc::Encoding::Utf8) {
    // Without a NUL anywhere it is text whatever its converted length.
    if (std::memchr(content.data(), 0, content.size()) == nullptr) {
      own = true;
      return Listed::Text;
    }
    OwnUtf8ToText(content, form);
  }
  if (!IsTextContent(content)) {
    ++tally.notText;
    return Listed::NotText;
  }
  return Listed::Text;
}

void OwnUtf8ToText(std::string& content, textenc::Form& form) {
  std::string text;
  // Detection found that the bytes convert; were they not to, they would be taken as GBK.
  if (!textenc::Decode(content, form, text)) {
    // After a failed decode form goes back to the default form, and content keeps its original
    // bytes.
    form = textenc::Form{};
    return;
  }
  content.swap(text);
}

bool RewriteListedText(RewriteJournal& journal, const std::string& path, const std::string& oldText,
                       const std::string& text, textenc::Form form, ListedTally& tally) {
  // Texts are compared before any encoding, so equal text is counted as unchanged without building
  // bytes.
  if (text == oldText) {
    ++tally.unchanged;
    return false;
  }
  return RewriteListedTextChanged(journal, path, text, form, tally);
}

bool RewriteListedBytes(RewriteJournal& journal, const std::string& path, const std::string& bytes,
                        ListedTally& tally) {
  // There is no comparison here: the caller has established that the bytes differ, so the write is
  // counted as either rewritten or failed.
  return WriteListed(journal, path, bytes, tally);
}

bool RewriteListedTextChanged(RewriteJournal& journal, const std::string& path, const std::string& text,
                              textenc::Form form, ListedTally& tally) {
  // GBK text is the file's bytes: written as it is, not copied.
  if (form == textenc::Form{}) return WriteListed(journal, path, text, tally);
  std::string bytes;
  try {
    // BytesFor can refuse text the form cannot hold; that refusal is counted as this file's
    // failure instead of stopping the batch.
    bytes = textenc::BytesFor(path, text, form);
  } catch (const EInOutError& e) {
    Fail(tally, e.what());
    return false;
  }
  return WriteListed(journal, path, bytes, tally);
}

