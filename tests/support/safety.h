// Helpers for tests of deletions, walks and reads that must not hang: a watch on a named pipe,
// a tmpfs mounted for one test, and the contents of a trash folder.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Watches a named pipe (native path) while a command runs. A command that opens it to read
// waits for a writer, and one that reads or writes it may wait for ever: after the grace time
// the watch opens the other end, so the command ends and the test can report the hang.
class FifoWatch {
 public:
  explicit FifoWatch(std::string path, std::chrono::milliseconds grace = std::chrono::milliseconds(1500))
      : path_(std::move(path)) {
    ::signal(SIGPIPE, SIG_IGN);
    thread_ = std::thread([this, grace] { Run(grace); });
  }
  ~FifoWatch() { Stop(); }
  // Stops watching; true when the command had to be let go.
  bool Hung() {
    Stop();
    return hung_;
  }

 private:
  void Stop() {
    {
      std::lock_guard<std::mutex> l(m_);
      stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  void Run(std::chrono::milliseconds grace) {
    std::unique_lock<std::mutex> l(m_);
    if (cv_.wait_for(l, grace, [this] { return stop_; })) return;
    while (!stop_) {
      // A reader waiting in open or read: a writer that comes and goes gives it an end of file.
      int w = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (w >= 0) {
        hung_ = true;
        ::close(w);
      }
      // A writer waiting: a reader takes what it wrote.
      int r = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
      if (r >= 0) {
        char buf[4096];
        while (::read(r, buf, sizeof buf) > 0) hung_ = true;
        ::close(r);
      }
      cv_.wait_for(l, std::chrono::milliseconds(50), [this] { return stop_; });
    }
  }

  std::string path_;
  std::thread thread_;
  std::mutex m_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::atomic<bool> hung_{false};
};

// A tmpfs mounted on an existing folder (native path) for as long as the object lives, where the
// test may mount one (as root); Mounted() tells.
class ScopedTmpfs {
 public:
  explicit ScopedTmpfs(std::string dir) : dir_(std::move(dir)) {
    mounted_ = ::mount("quorvel-test", dir_.c_str(), "tmpfs", 0, "size=64m,mode=0755") == 0;
  }
  ~ScopedTmpfs() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }

 private:
  std::string dir_;
  bool mounted_ = false;
};

// One item of a trash folder, as its .trashinfo tells it.
struct TrashedItem {
  std::string name;  // under files/
  std::string path;  // the Path= value, decoded
  std::string rawPath;
  std::string date;
};

inline std::string PercentDecoded(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The items of a trash folder (native path of the folder holding files/ and info/), by name.
inline std::vector<TrashedItem> TrashedIn(const std::string& trash) {
  std::vector<TrashedItem> items;
  DIR* d = ::opendir((trash + "/info").c_str());
  if (!d) return items;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    const std::string ext = ".trashinfo";
    if (n.size() <= ext.size() || n.compare(n.size() - ext.size(), ext.size(), ext) != 0) continue;
    TrashedItem item;
    item.name = n.substr(0, n.size() - ext.size());
    std::string text;
    int fd = ::open((trash + "/info/" + n).c_str(), O_RDONLY);
    char buf[4096];
    ssize_t got;
    while (fd >= 0 && (got = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, got);
    if (fd >= 0) ::close(fd);
    size_t p = text.find("\nPath=");
    if (text.rfind("[Trash Info]\n", 0) == 0 && p != std::string::npos) {
      item.rawPath = text.substr(p + 6, text.find('\n', p + 1) - p - 6);
      item.path = PercentDecoded(item.rawPath);
    }
    size_t dd = text.find("\nDeletionDate=");
    if (dd != std::string::npos) item.date = text.substr(dd + 14, text.find('\n', dd + 1) - dd - 14);
    items.push_back(item);
  }
  ::closedir(d);
  std::sort(items.begin(), items.end(), [](const TrashedItem& a, const TrashedItem& b) { return a.name < b.name; });
  return items;
}

inline bool IsRoot() { return ::geteuid() == 0; }
