#include "text/listed_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
  out.clear();
  failed = false;
  const std::string native = fs::ToNative(path);
  int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  struct stat st;
  if (fd < 0) {
    failed = ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    return false;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  for (;;) {
    if (got == out.size()) out.resize(got + 65536);  // a file that grows while it is read
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(failed ? 0 : got);
  return !failed;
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
