#include "text/merge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/fs.h"
#include "base/unique_fd.h"
#include "undo/rewrite_journal.h"

namespace {

constexpr size_t kTextProbe = 64 * 1024;
// A merge of at least this many sources gets a thread to write.
constexpr size_t kWriterFrom = 16;
std::atomic<bool> g_noWriterForTests{false};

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

// The writing thread of a merge of many sources: it writes each source taken, in turn, while
// the command's thread opens and checks the next ones. The sources' bytes go from file to file
// in the kernel, so no buffer the command's thread fills is read here. Few wait (kQueued, of at
// most kQueuedBytes together), so that a merge stopped part way ends soon after.
// After a failed write nothing more is written, and the failure is raised on the command's
// thread.
class MergeWriter {
 public:
  explicit MergeWriter(FileAppender& appender) : appender_(appender), thread_([this] { Run(); }) {}
  ~MergeWriter() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    work_.notify_one();
    thread_.join();
  }

  void Put(FileAppender::Piece piece) {
    std::unique_lock<std::mutex> lock(m_);
    if (error_) std::rethrow_exception(error_);
    if (queue_.size() >= kQueued || queued_ >= kQueuedBytes) {
      waiting_ = true;
      done_.wait(lock, [this] { return queue_.empty() || (queue_.size() < kQueued && queued_ < kQueuedBytes); });
      waiting_ = false;
      if (error_) std::rethrow_exception(error_);
    }
    queued_ += Bytes(piece);
    queue_.push_back(std::move(piece));
    if (idle_) work_.notify_one();
  }

  void Finish() {
    std::unique_lock<std::mutex> lock(m_);
    waiting_ = true;
    done_.wait(lock, [this] { return queue_.empty() && !busy_; });
    waiting_ = false;
    if (error_) std::rethrow_exception(error_);
  }

 private:
  static constexpr size_t kQueued = 64, kQueuedBytes = 32 << 20;
  static size_t Bytes(const FileAppender::Piece& p) { return p.bytes.size() + static_cast<size_t>(p.to - p.from); }

  void Run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      idle_ = true;
      work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      idle_ = false;
      if (queue_.empty()) return;
      FileAppender::Piece piece = std::move(queue_.front());
      queue_.pop_front();
      queued_ -= Bytes(piece);
      busy_ = true;
      const bool failed = error_ != nullptr;
      lock.unlock();
      std::exception_ptr e;
      if (!failed) {
        try {
          appender_.Write(piece);
        } catch (...) {
          e = std::current_exception();
        }
      }
      piece.in.Reset();
      lock.lock();
      if (e) error_ = e;
      busy_ = false;
      // The command's thread is woken once half the room is free, not after every piece.
      if (waiting_ && (queue_.empty() || (queue_.size() <= kQueued / 2 && queued_ <= kQueuedBytes / 2)))
        done_.notify_one();
    }
  }

  FileAppender& appender_;
  std::mutex m_;
  std::condition_variable work_, done_;
  std::deque<FileAppender::Piece> queue_;
  size_t queued_ = 0;  // bytes the waiting pieces will write
  bool stop_ = false, idle_ = false, busy_ = false, waiting_ = false;
  std::exception_ptr error_;
  std::thread thread_;  // last: started once everything it uses is there
};

FileAppender::FileAppender() = default;

FileAppender::FileAppender(std::string target) { Open(std::move(target)); }

FileAppender::~FileAppender() {
  writer_.reset();
  if (fd_ >= 0) ::close(fd_);
}

void FileAppender::Finish() {
  if (writer_) writer_->Finish();
}

void FileAppender::Open(std::string target, const Before* before) {
  Finish();  // what was taken goes to the target it was taken for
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
  if (!writer_ && sources.size() >= kWriterFrom && !g_noWriterForTests.load(std::memory_order_relaxed))
    writer_ = std::make_unique<MergeWriter>(*this);
}

Appended FileAppender::Append(const std::string& source, const std::string& heading, bool textOnly) {
  if (fd_ < 0) return Appended::NotOpened;
  // Opened by its name in its folder's handle; O_NONBLOCK stays on, as reads of a plain file
  // never wait.
  struct stat st;
  UniqueFd in = sources_.OpenPlainFile(source, st);
  if (!in.ok()) return Appended::NotOpened;
  auto own = begun_.find({st.st_dev, st.st_ino});
  if (own == begun_.end()) return AppendFrom(std::move(in), st.st_size, heading, textOnly);
  // One of the merge's own targets: what it held before the merge wrote into it.
  const Before& before = own->second;
  if (!before.existed) return Appended::NotOpened;
  if (before.kept.empty()) {
    if (textOnly && !IsTextContent(before.bytes)) return Appended::NotText;
    Piece piece;
    piece.bytes = heading + "\r\n" + before.bytes;
    Put(std::move(piece));
    return Appended::Done;
  }
  UniqueFd kept(OpenPlain(before.kept, O_RDONLY));
  if (!kept.ok() || ::fstat(kept.get(), &st) != 0) return Appended::NotOpened;
  return AppendFrom(std::move(kept), st.st_size, heading, textOnly);
}

Appended FileAppender::AppendFrom(UniqueFd in, off_t size, const std::string& heading, bool textOnly) {
  if (textOnly) {
    // The first bytes tell whether the source is text (read into a buffer kept from source to
    // source); the kernel then copies the whole source.
    const size_t probe = static_cast<size_t>(std::min<off_t>(size, kTextProbe));
    if (probe_.size() < kTextProbe) probe_.resize(kTextProbe);
    size_t got = 0;
    while (got < probe) {
      ssize_t n = ::pread(in.get(), probe_.data() + got, probe - got, static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    const std::string_view first(probe_.data(), got);
    textenc::Form sf = textenc::Detect(WholeChars(first, static_cast<off_t>(got) < size));
    if (!formSet_) {
      formSet_ = true;
      form_ = sf.encoding == textenc::Encoding::Gbk || sf.encoding == textenc::Encoding::Big5
                  ? textenc::Form{sf.encoding, false}
                  : textenc::Form{textenc::Encoding::Utf8, false};
    }
    if (sf.encoding != textenc::Encoding::Gbk || form_.encoding != textenc::Encoding::Gbk)
      return AppendConverted(in.get(), size, heading);
    if (!IsTextContent(first)) return Appended::NotText;
  }
  Put({heading + "\r\n", std::move(in), 0, size});
  return Appended::Done;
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
  Piece piece;
  if (!IsTextContent(data) || !textenc::Encode(heading + "\r\n" + data, form_, piece.bytes)) return Appended::NotText;
  Put(std::move(piece));
  return Appended::Done;
}

void FileAppender::Put(Piece piece) {
  if (writer_) writer_->Put(std::move(piece));
  else Write(piece);
}

void FileAppender::Write(Piece& piece) {
  WriteAll(fd_, piece.bytes.data(), piece.bytes.size(), end_, target_);
  if (piece.in.ok()) CopyRange(piece.in.get(), fd_, piece.from, piece.to, end_, target_);
}

bool BeginMergeTarget(RewriteJournal& journal, FileAppender& appender, const std::string& target) {
  // A target begun again is read by the journal: everything taken for it is written first.
  appender.Finish();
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

void MergeWithoutWriterForTests(bool without) { g_noWriterForTests.store(without, std::memory_order_relaxed); }

std::string MergeHeading(int position, const std::string& mark) {
  if (mark.empty()) return {};
  return std::to_string(static_cast<long long>(position) + 10000) + "_" + mark;
}
