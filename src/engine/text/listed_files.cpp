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

bool ReadPlainFile(const std::string& path, std::string& out, bool& failed) {
  failed = false;
  if (fs::ReadFile(path, out)) return true;
  out.clear();
  struct stat st;
  failed = ::stat(fs::ToNative(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  return false;
}

Listed ReadListed(const std::string& path, std::string& content, ListedTally& tally) {
  bool failed;
  if (!ReadPlainFile(path, content, failed)) {
    if (!failed) {
      ++tally.skipped;
      return Listed::Skipped;
    }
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
  // The journal refuses a read-only file, as the platform does.
  try {
    journal.Rewrite(path, data);
  } catch (const EInOutError& e) {
    Fail(tally, e.what());
    return false;
  }
  ++tally.rewritten;
  return true;
}
