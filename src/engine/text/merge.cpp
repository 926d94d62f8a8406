#include "text/merge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/errors.h"
#include "base/fs.h"
#include "base/unique_fd.h"
#include "undo/rewrite_journal.h"

namespace {

constexpr size_t kTextProbe = 64 * 1024;

// A plain file opened without waiting on a pipe or a device; -1 when it is anything else.
int OpenPlain(const std::string& path, int flags) {
  int fd = ::open(fs::ToNative(path).c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

[[noreturn]] void WriteFailed(const std::string& target) {
  throw EInOutError("I/O error: cannot write " + target + ": " + std::strerror(errno));
}

// Writes at `at`, which moves past what was written.
void WriteAll(int fd, const char* p, size_t n, off_t& at, const std::string& target) {
  if (!fs::WriteAllAt(fd, std::string_view(p, n), at)) WriteFailed(target);
}

// Writes a and then b at `at` with as few calls as the kernel allows.
void WriteTwo(int fd, std::string_view a, std::string_view b, off_t& at, const std::string& target) {
  while (!a.empty()) {
    iovec v[2] = {{const_cast<char*>(a.data()), a.size()}, {const_cast<char*>(b.data()), b.size()}};
    ssize_t n = ::pwritev(fd, v, b.empty() ? 1 : 2, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) WriteFailed(target);
    size_t done = static_cast<size_t>(n);
    at += n;
    size_t fromA = std::min(done, a.size());
    a.remove_prefix(fromA);
    b.remove_prefix(done - fromA);
  }
  WriteAll(fd, b.data(), b.size(), at, target);
}

// Copies bytes [from, to) of in to out at `at`, in the kernel where it can.
void CopyRange(int in, int out, off_t from, off_t to, off_t& at, const std::string& target) {
  off_t off = from;
  bool kernel = true;
  while (kernel && off < to) {
    ssize_t n = ::copy_file_range(in, &off, out, &at, static_cast<size_t>(to - off), 0);
    if (n > 0) continue;
    if (n == 0) return;  // the source got shorter while being read
    if (errno == EINTR) continue;
    if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF) {
      kernel = false;
      break;
    }
    WriteFailed(target);
  }
  if (off >= to) return;
  std::vector<char> buf(1 << 20);
  while (off < to) {
    ssize_t n = ::pread(in, buf.data(), std::min<size_t>(buf.size(), static_cast<size_t>(to - off)), off);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EInOutError("I/O error: cannot read: " + std::string(std::strerror(errno)));
    if (n == 0) return;
    WriteAll(out, buf.data(), static_cast<size_t>(n), at, target);
    off += n;
  }
}

// The probe without a character cut at its end, when the file goes on past it.
std::string_view WholeChars(std::string_view probe, bool cut) {
  if (!cut) return probe;
  size_t end = probe.size();
  for (size_t k = 0; k < 3 && end > 0 && (static_cast<unsigned char>(probe[end - 1]) & 0xC0) == 0x80; ++k) --end;
  if (end > 0 && static_cast<unsigned char>(probe[end - 1]) >= 0xC0) --end;
  else if (end == probe.size() && end > 0 && static_cast<unsigned char>(probe[end - 1]) >= 0x80) --end;
  return probe.substr(0, end);
}

}  // namespace

FileAppender::~FileAppender() {
  if (fd_ >= 0) ::close(fd_);
}

// The source read whole, in the program's text form, then written in the target's encoding.
Appended FileAppender::AppendConverted(int in, long size, const std::string& heading) {
  std::string data(static_cast<size_t>(size), '\0');
  size_t got = 0;
  while (got < data.size()) {
    ssize_t n = ::pread(in, data.data() + got, data.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  data.resize(got);
  textenc::ToText(data);
  std::string bytes;
  if (!IsTextContent(data) || !textenc::Encode(heading + "\r\n" + data, form_, bytes)) return Appended::NotText;
  WriteAll(fd_, bytes.data(), bytes.size(), end_, target_);
  return Appended::Done;
}

void FileAppender::Open(std::string target, const Before* before) {
  if (fd_ >= 0) ::close(fd_);
  formSet_ = false;  // each target in the encoding of its own first source
  target_ = std::move(target);
  fd_ = OpenPlain(target_, O_WRONLY);
  // Only the appender writes to its target: its end is looked up once and kept track of.
  if (fd_ >= 0 && (end_ = ::lseek(fd_, 0, SEEK_END)) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
  struct stat st;
  if (before && fd_ >= 0 && ::fstat(fd_, &st) == 0) begun_[{st.st_dev, st.st_ino}] = *before;
}

void FileAppender::Expect(const std::vector<std::string>& sources) {
  std::unordered_map<std::string_view, size_t> perFolder;
  for (const std::string& path : sources) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos) ++perFolder[std::string_view(path).substr(0, slash + 1)];
  }
  for (const auto& [folder, count] : perFolder) sources_.Expect(std::string(folder), count);
}

Appended FileAppender::Append(const std::string& source, const std::string& heading, bool textOnly) {
  if (fd_ < 0) return Appended::NotOpened;
  // Opened by its name in its folder's handle; O_NONBLOCK stays on, as reads of a plain file
  // never wait.
  struct stat st;
  UniqueFd in = sources_.OpenPlainFile(source, st);
  if (!in.ok()) return Appended::NotOpened;
  auto own = begun_.find({st.st_dev, st.st_ino});
  if (own == begun_.end()) return AppendFrom(in.get(), st.st_size, heading, textOnly);
  // One of the merge's own targets: what it held before the merge wrote into it.
  const Before& before = own->second;
  if (!before.existed) return Appended::NotOpened;
  if (before.kept.empty()) {
    if (textOnly && !IsTextContent(before.bytes)) return Appended::NotText;
    WriteTwo(fd_, heading + "\r\n", before.bytes, end_, target_);
    return Appended::Done;
  }
  UniqueFd kept(OpenPlain(before.kept, O_RDONLY));
  if (!kept.ok() || ::fstat(kept.get(), &st) != 0) return Appended::NotOpened;
  return AppendFrom(kept.get(), st.st_size, heading, textOnly);
}

Appended FileAppender::AppendFrom(int in, off_t size, const std::string& heading, bool textOnly) {
  // The first bytes tell whether the source is text: read into a buffer kept for the next file,
  // written from there, and the kernel copies the rest.
  static thread_local std::vector<char> probeBuffer(kTextProbe);
  size_t got = 0;
  if (textOnly) {
    const size_t probe = static_cast<size_t>(std::min<off_t>(size, kTextProbe));
    while (got < probe) {
      ssize_t n = ::pread(in, probeBuffer.data() + got, probe - got, static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    textenc::Form sf = textenc::Detect(WholeChars(std::string_view(probeBuffer.data(), got), static_cast<off_t>(got) < size));
    if (!formSet_) {
      formSet_ = true;
      form_ = sf.encoding == textenc::Encoding::Gbk || sf.encoding == textenc::Encoding::Big5
                  ? textenc::Form{sf.encoding, false}
                  : textenc::Form{textenc::Encoding::Utf8, false};
    }
    if (sf.encoding != textenc::Encoding::Gbk || form_.encoding != textenc::Encoding::Gbk)
      return AppendConverted(in, size, heading);
    if (!IsTextContent(std::string_view(probeBuffer.data(), got))) return Appended::NotText;
  }
  const std::string head = heading + "\r\n";
  WriteTwo(fd_, head, std::string_view(probeBuffer.data(), got), end_, target_);
  CopyRange(in, fd_, static_cast<off_t>(got), size, end_, target_);
  return Appended::Done;
}

bool BeginMergeTarget(RewriteJournal& journal, FileAppender& appender, const std::string& target) {
  if (journal.LeadsOutside(target)) return false;
  FileAppender::Before before;
  switch (journal.WriteText(target, "")) {
    case RewriteJournal::Written::Created: break;
    case RewriteJournal::Written::Replaced:
      before.existed = true;
      before.kept = journal.KeptContentOf(target);
      break;
    case RewriteJournal::Written::Unchanged:
    case RewriteJournal::Written::Skipped:
      before.existed = true;
      before.bytes = "\r\n";
      break;
  }
  appender.Open(target, &before);
  return true;
}

bool AppendFileTo(const std::string& source, const std::string& target, const std::string& heading) {
  return FileAppender(target).Append(source, heading, false) == Appended::Done;
}

Appended AppendTextFileTo(const std::string& source, const std::string& target, const std::string& heading) {
  return FileAppender(target).Append(source, heading, true);
}

std::string MergeHeading(int position, const std::string& mark) {
  if (mark.empty()) return {};
  return std::to_string(static_cast<long long>(position) + 10000) + "_" + mark;
}
