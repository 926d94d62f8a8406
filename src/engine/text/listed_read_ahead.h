// The listed files of a text batch read ahead on a thread of their own: while the command
// writes one file, the next few are read, their encoding told, their text converted in and, with
// a work given, worked on (the command's own rules over the text, which depend on nothing else).
// Each is handed over in list order as ReadListedText would read it at that
// moment: a file read ahead that the batch may have rewritten since (listed twice, or reached
// again through a link) is read again, and so is one whose list entry changed or whose read
// failed. Few wait (kAhead, of at most kAheadBytes together; a larger file is left to the
// command's thread), so memory stays bounded and a batch stopped part way ends soon after; what
// was read ahead and not handed over is dropped unused.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "text/listed_files.h"

class ListedReadAhead {
 public:
  // What the command makes of a file's text: its new text, or nothing to leave it as it is.
  using Work = std::function<std::optional<std::string>(const std::string& text)>;
  // The same work over a UTF-8 file's own bytes (its mark left out), giving new UTF-8 bytes:
  // false where it can be done on the converted text only, which the work above then does.
  using Utf8Work = std::function<bool(std::string_view body, std::optional<std::string>& made)>;
  // What the work made of a file: nothing (no text, not encoded) to leave it as it is; else its
  // new text and, where the command's thread had fallen behind, that text in the file's own
  // encoding already (a text that differs from the old one, in a form other than GBK, which
  // holds it); or, from the UTF-8 work, the new bytes alone (encoded, no text). same: what the
  // work made is the file's own text (or bytes) as they were.
  struct Result {
    std::optional<std::string> text;
    std::string bytes;
    bool encoded = false;
    bool same = false;
  };
  // Reads paths (the list as the batch begins, kept unchanged by the caller while this lives)
  // within the folder the journal's batch works in, as ReadListedText with html and keepEmpty.
  ListedReadAhead(RewriteJournal& journal, std::string folder, const std::vector<std::string>& paths, bool html,
                  bool keepEmpty, Work work = {}, Utf8Work utf8Work = {});
  ~ListedReadAhead();
  ListedReadAhead(const ListedReadAhead&) = delete;
  ListedReadAhead& operator=(const ListedReadAhead&) = delete;

  // ReadListedText of the item at index, path being its entry in the list now. Indexes are asked
  // in rising order; those passed over are dropped. A file handed over as Text is taken to be
  // rewritten by the batch. With a work, result gets what it made of the text.
  Listed Read(size_t index, const std::string& path, std::string& text, textenc::Form& form, ListedTally& tally,
              Result* result = nullptr);

 private:
  struct Slot {
    size_t index = 0;
    Listed outcome = Listed::Failed;
    bool read = false;  // false: read on the command's thread (too large, or an exception)
    std::string text;
    Result result;  // the work's, for Text
    textenc::Form form;
    ListedTally tally;
    fs::FileId id;
  };
  void Run();
  bool WorkOwn(Slot& slot);  // the UTF-8 work over the slot's own bytes; false: not done
  void DoWork(const std::string& text, Result& r) const;  // the work over a text
  static size_t Bytes(const Slot& slot);  // what a slot holds
  bool HalfFree() const;                  // room for half of what may wait (m_ held)
  bool Behind();                          // the command's thread has half of that waiting
  bool Stale(const Slot& slot, const std::string& path) const;
  void Spare(std::string& buffer);  // keeps a buffer for the next reads (m_ held)

  static constexpr size_t kAhead = 8, kAheadBytes = 16 << 20, kSpareMost = 1 << 20;
  RewriteJournal& journal_;
  std::string folder_;
  const std::vector<std::string>& paths_;
  const bool html_, keepEmpty_;
  const Work work_;
  const Utf8Work utf8Work_;
  std::set<std::pair<uint64_t, uint64_t>> handed_;  // files handed over as Text
  size_t taken_ = 0;                           // items the thread handed over or dropped

  std::mutex m_;
  std::condition_variable ready_, room_;
  std::deque<Slot> queue_;
  std::vector<std::string> spare_;  // buffers handed back, for the next reads
  size_t queued_ = 0;               // bytes of text waiting
  bool stop_ = false;
  bool readerWaits_ = false, takerWaits_ = false;  // which side sleeps, to be woken
  std::thread thread_;  // last: started once everything it uses is there
};

// Writes what the work made of a file (a Result of Read, for a Text) through the journal, in the
// file's own encoding: the bytes made on the reading thread, else the text in form. False when
// the file was not written: left as it was (same, counted unchanged) or a failure (counted as
// failed).
bool RewriteWorked(RewriteJournal& journal, const std::string& path, const ListedReadAhead::Result& r,
                   textenc::Form form, ListedTally& tally);

// For tests: every item is read on the command's thread when it is asked for.
void ReadAheadOffForTests(bool off);
// For tests: the reading thread converts out every text it can, however far behind the
// command's thread is.
void ReadAheadConvertsOutForTests(bool always);
