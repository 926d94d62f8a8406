#include "text/listed_files.h"

#include <sys/stat.h>

#include "base/errors.h"
#include "base/fs.h"

namespace {

void Fail(ListedTally& tally, const std::string& message) {
  if (tally.failed++ == 0) tally.firstFailure = message;
}

}  // namespace

void ListedTally::Merge(const ListedTally& o) {
  if (failed == 0) firstFailure = o.firstFailure;
  skipped += o.skipped;
  notText += o.notText;
  unchanged += o.unchanged;
  rewritten += o.rewritten;
  failed += o.failed;
}

void ListedTally::ThrowIfFailed() const {
  if (failed == 0) return;
  if (failed == 1) throw EInOutError(firstFailure);
  throw EInOutError(firstFailure + " (" + std::to_string(failed) +
                    " rewrites in all were refused or failed; those files were left as they were)");
}

bool IsReadOnlyFile(const std::string& path) {
  struct stat st;
  if (::stat(fs::ToNative(path).c_str(), &st) != 0) return false;
  return (st.st_mode & S_IWUSR) == 0;
}

Listed ReadListed(const std::string& path, std::string& content, ListedTally& tally) {
  content.clear();
  if (!fs::FileExists(path)) {
    ++tally.skipped;
    return Listed::Skipped;
  }
  if (!fs::ReadFile(path, content)) {
    content.clear();
    Fail(tally, "Cannot open file \"" + path + "\"");
    return Listed::Failed;
  }
  if (content.empty()) {
    ++tally.skipped;
    return Listed::Skipped;
  }
  if (!IsTextContent(content)) {
    ++tally.notText;
    return Listed::NotText;
  }
  return Listed::Text;
}

bool RewriteListed(RewriteJournal& journal, const std::string& path, const std::string& oldContent,
                   const std::string& data, ListedTally& tally) {
  if (data == oldContent) {
    ++tally.unchanged;
    return false;
  }
  // A read-only file is the user's "do not change": renaming new content over it would not ask.
  if (IsReadOnlyFile(path)) {
    Fail(tally, "Cannot create file \"" + path + "\". The file is read-only");
    return false;
  }
  try {
    journal.Rewrite(path, data);
  } catch (const EInOutError& e) {
    Fail(tally, e.what());
    return false;
  }
  ++tally.rewritten;
  return true;
}
