/*
 * Run, on the thread the constructor starts, reads the listed paths in list order into slots and
 * queues them under m_, sleeping on room_ once kAhead slots or kAheadBytes wait. Read takes slots
 * from the front, drops those before the asked index and gives their buffers to spare_, where Run
 * picks them up again. A slot that Stale rejects is read again on the caller's thread through the
 * journal. The destructor sets stop_ and joins, and whatever is still queued is dropped.
 */
#include "text/listed_read_ahead.h"

#include <sys/stat.h>

#include <atomic>

#include "base/fs.h"
#include "base/text_encoding.h"

namespace {
std::atomic<bool> g_offForTests{false};
// Unlike the flag above, which only the constructor reads, this one is read by Behind on every
// call.
std::atomic<bool> g_alwaysOutForTests{false};
}  // namespace

void ReadAheadOffForTests(bool off) { g_offForTests.store(off, std::memory_order_relaxed); }
void ReadAheadConvertsOutForTests(bool always) { g_alwaysOutForTests.store(always, std::memory_order_relaxed); }

ListedReadAhead::ListedReadAhead(RewriteJournal& journal, std::string folder, const std::vector<std::string>& paths,
                                 bool html, bool keepEmpty, Work work, Utf8Work utf8Work)
    : journal_(journal),
      folder_(std::move(folder)),
      paths_(paths),
      html_(html),
      keepEmpty_(keepEmpty),
      work_(std::move(work)),
      utf8Work_(std::move(utf8Work)) {
  // With fewer than two paths, or with read-ahead off, no thread starts; thread_ is then not
  // joinable, so Read reads every item itself.
  if (paths_.size() >= 2 && !g_offForTests.load(std::memory_order_relaxed)) thread_ = std::thread([this] { Run(); });
}

ListedReadAhead::~ListedReadAhead() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_);
    // Set under m_ so that the wait predicate in Run sees it; a Run busy reading finishes that
    // item and returns at its next check of stop_.
    stop_ = true;
  }
  room_.notify_all();
  thread_.join();
}

void ListedReadAhead::Run() {
  WorkFolder within(folder_);
  for (size_t i = 0; i < paths_.size(); ++i) {
    Slot slot;
    slot.index = i;
    {
      std::unique_lock<std::mutex> lock(m_);
      // Once full, this thread sleeps until half the room is free, not item by item.
      if (!stop_ && (queue_.size() >= kAhead || queued_ >= kAheadBytes)) {
        // Lets Read notify room_ only while this thread actually sleeps.
        readerWaits_ = true;
        room_.wait(lock, [this] { return stop_ || HalfFree(); });
        readerWaits_ = false;
      }
      if (stop_) return;
      // A buffer handed back keeps its capacity, so the next read can fill it without growing it
      // again.
      if (!spare_.empty()) {
        slot.text.swap(spare_.back());
        spare_.pop_back();
      }
    }
    try {
      // A file larger than all that may wait is read when it is asked for, so that no two of
      // them are held at once.
      struct stat st;
      // Example: with kAheadBytes at 16 MiB, a 20 MiB file is queued with read still false, and
      // Stale sends it back to Read's own thread. A failed stat still reads ahead, so the failure
      // shows as the outcome.
      if (::stat(fs::ToNative(paths_[i]).c_str(), &st) != 0 || st.st_size <= static_cast<off_t>(kAheadBytes)) {
        bool own = false;
        if (utf8Work_) {
          slot.outcome = ReadListedOwnUtf8Apart(within, paths_[i], slot.text, slot.form, own, slot.tally, html_,
                                                keepEmpty_, slot.id);
          // own means the UTF-8 bytes were kept as they are; if the UTF-8 work declines them, they
          // are converted to text and the ordinary work below runs instead.
          if (own && !WorkOwn(slot)) {
            OwnUtf8ToText(slot.text, slot.form);
            own = false;
          }
        } else {
          slot.outcome =
              ReadListedTextApart(within, paths_[i], slot.text, slot.form, slot.tally, html_, keepEmpty_, slot.id);
        }
        if (slot.outcome == Listed::Text && work_ && !own) {
          Result& r = slot.result;
          DoWork(slot.text, r);
          // Where the command's thread has more to do than this one, this one converts out too.
          if (r.text && !r.same && slot.form != textenc::Form{} && Behind())
            r.encoded = textenc::Encode(*r.text, slot.form, r.bytes);
        }
        slot.read = true;
      }
    } catch (...) {
      // Read when it is asked for, where the failure reaches the command.
      slot = Slot{};
      // The index is kept, so Read still meets this item in order and reads it again itself.
      slot.index = i;
    }
    bool wake;
    {
      std::lock_guard<std::mutex> lock(m_);
      queued_ += Bytes(slot);
      queue_.push_back(std::move(slot));
      // Read is woken only when it sleeps on an empty queue.
      wake = takerWaits_;
    }
    if (wake) ready_.notify_one();
  }
}

bool ListedReadAhead::WorkOwn(Slot& slot) {
  std::string_view body = slot.text;
  // The 3-byte mark is left out of what the work sees and put back below from the file's own first
  // bytes.
  if (slot.form.bom) body.remove_prefix(3);
  std::optional<std::string> made;
  if (!utf8Work_(body, made)) return false;
  Result& r = slot.result;
  if (!made) return true;
  if (slot.form.bom) {
    r.bytes.reserve(made->size() + 3);
    r.bytes.assign(slot.text, 0, 3);
    r.bytes += *made;
  } else {
    r.bytes = std::move(*made);
  }
  r.encoded = true;
  // Compares the whole file, mark included, so an unchanged body gives same.
  r.same = r.bytes == slot.text;
  return true;
}

void ListedReadAhead::DoWork(const std::string& text, Result& r) const {
  r.text = work_(text);
  // When the work returns nothing, text stays empty and same stays false.
  r.same = r.text && *r.text == text;
}

// With kAhead at 8 and kAheadBytes at 16 MiB: at most 4 slots and 8 MiB waiting.
bool ListedReadAhead::HalfFree() const { return queue_.size() <= kAhead / 2 && queued_ <= kAheadBytes / 2; }

size_t ListedReadAhead::Bytes(const Slot& slot) {
  const Result& r = slot.result;
  return slot.text.size() + (r.text ? r.text->size() : 0) + r.bytes.size();
}

bool ListedReadAhead::Behind() {
  if (g_alwaysOutForTests.load(std::memory_order_relaxed)) return true;
  std::lock_guard<std::mutex> lock(m_);
  // Four or more slots waiting means the command's thread is lagging, so the reading thread spends
  // its time encoding.
  return queue_.size() >= kAhead / 2;
}

bool ListedReadAhead::Stale(const Slot& slot, const std::string& path) const {
  if (!slot.read || slot.outcome == Listed::Failed || path != paths_[slot.index]) return true;
  // Also stale: the same device and inode already handed over as Text, because the batch may have
  // rewritten it since it was read.
  return slot.id.Known() && handed_.count({slot.id.dev, slot.id.ino}) != 0;
}

Listed ListedReadAhead::Read(size_t index, const std::string& path, std::string& text, textenc::Form& form,
                             ListedTally& tally, Result* result) {
  Slot slot;
  bool ahead = false;
  // Below taken_, the thread has already handed over or dropped this index, so it is read
  // directly.
  if (thread_.joinable() && index >= taken_ && index < paths_.size()) {
    std::unique_lock<std::mutex> lock(m_);
    // The thread hands over every item in order: those before index are dropped.
    for (;;) {
      if (queue_.empty()) {
        takerWaits_ = true;
        // Run pushes a slot for every index in order, so the asked one arrives unless Run has
        // stopped.
        ready_.wait(lock, [this] { return !queue_.empty(); });
        takerWaits_ = false;
      }
      Slot front = std::move(queue_.front());
      queue_.pop_front();
      queued_ -= Bytes(front);
      taken_ = front.index + 1;
      // Like Run, the reader is woken only once half the room is free.
      if (readerWaits_ && HalfFree()) room_.notify_one();
      if (front.index == index) {
        slot = std::move(front);
        ahead = true;
        break;
      }
      Spare(front.text);
    }
  }
  Listed outcome;
  if (ahead && !Stale(slot, path)) {
    text.swap(slot.text);
    form = slot.form;
    tally.Merge(slot.tally);
    outcome = slot.outcome;
    if (result) *result = std::move(slot.result);
  } else {
    // Read through the journal, so what the batch wrote earlier is what is read; slot.id gets the
    // file's identity for handed_.
    outcome = ReadListedText(journal_, path, text, form, tally, html_, keepEmpty_, &slot.id);
    if (result) {
      *result = Result{};
      if (outcome == Listed::Text && work_) DoWork(text, *result);
    }
  }
  // Whatever is read of this file from now on must be read after the batch rewrote it.
  if (outcome == Listed::Text && slot.id.Known()) handed_.insert({slot.id.dev, slot.id.ino});
  if (ahead) {
    std::lock_guard<std::mutex> lock(m_);
    // After the swap above, slot.text holds the caller's previous buffer, which is kept for later
    // reads.
    Spare(slot.text);
  }
  return outcome;
}

void ListedReadAhead::Spare(std::string& buffer) {
  // At most kAhead buffers are kept, each of at most 1 MiB capacity; larger ones are freed.
  if (spare_.size() < kAhead && buffer.capacity() <= kSpareMost) spare_.push_back(std::move(buffer));
}

bool RewriteWorked(RewriteJournal& journal, const std::string& path, const ListedReadAhead::Result& r,
                   textenc::Form form, ListedTally& tally) {
  if (r.same) {
    ++tally.unchanged;
    return false;
  }
  // Bytes made on the reading thread are written as they are, with no further encoding.
  if (r.encoded) return RewriteListedBytes(journal, path, r.bytes, tally);
  return RewriteListedTextChanged(journal, path, *r.text, form, tally);
}
