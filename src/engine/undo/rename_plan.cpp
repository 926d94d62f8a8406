#include "undo/rename_plan.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "base/convert.h"
#include "base/helpers.h"
#include "undo/journal.h"
#include "undo/text_index.h"

namespace {

// The name an item is known by in the plan: its full path, trailing dots and blanks dropped as
// the file system drops them.
std::string Key(const std::string& path) { return fs::StripTrailingDotsAndBlanks(path); }

// Whether Key would change the path: only then does the plan keep a key of its own.
bool KeyDiffers(std::string_view path) {
  for (size_t i = 0; i < path.size(); ++i)
    if ((path[i] == '.' || path[i] == ' ') && (i + 1 == path.size() || path[i + 1] == '/')) return true;
  return false;
}

std::string FullTarget(const PlannedRename& r) {
  return r.to.find('/') == std::string::npos ? DirWithSlash(r.from) + r.to : r.to;
}

// The same into out (its room used again from item to item).
void FullTarget(std::string_view from, std::string_view to, std::string& out) {
  if (to.find('/') != std::string_view::npos) {
    out.assign(to);
    return;
  }
  size_t slash = from.rfind('/');
  if (slash == std::string_view::npos) out.assign("/");
  else out.assign(from.substr(0, slash + 1));
  out.append(to);
}

// Texts kept while a block of steps is planned and run: chunks that never move, so views of
// them hold until the block is done.
class TextArena {
 public:
  std::string_view Keep(std::string_view s) {
    if (s.empty()) return std::string_view("", 0);
    if (chunks_.empty() || used_ + s.size() > size_) {
      size_ = std::max(kChunk, s.size());
      chunks_.push_back(std::make_unique<char[]>(size_));
      used_ = 0;
    }
    char* p = chunks_.back().get() + used_;
    std::memcpy(p, s.data(), s.size());
    used_ += s.size();
    return std::string_view(p, s.size());
  }
  void Clear() {
    chunks_.clear();
    used_ = size_ = 0;
  }

 private:
  static constexpr size_t kChunk = 256 * 1024;
  std::vector<std::unique_ptr<char[]>> chunks_;
  size_t used_ = 0, size_ = 0;
};

// For the crash tests: the program kills itself (as kill -9 would) at the n-th time it passes the
// point the variable names; n from the environment, 0 (unset) for never.
void KillPoint(const char* variable, size_t& passed) {
  static const char* const names[] = {"QUORVEL_TEST_KILL_AT_STEP", "QUORVEL_TEST_KILL_AT_PLACED"};
  static size_t at[2] = {SIZE_MAX, SIZE_MAX};
  size_t k = std::strcmp(variable, names[0]) == 0 ? 0 : 1;
  if (at[k] == SIZE_MAX) {
    const char* v = std::getenv(names[k]);
    at[k] = v ? std::strtoull(v, nullptr, 10) : 0;
  }
  if (at[k] != 0 && ++passed == at[k]) ::raise(SIGKILL);
}

// Blocks start at some thousands of steps (the first renames wait for the first block's intents)
// and grow to a size whose steps (some 300 bytes each while planned, two blocks at once while a
// thread beside makes one's last renames) stay small beside the lists: a batch of 100,000
// renames makes its intents durable eight times, one of 300,000 twenty times.
constexpr size_t kFirstBlock = 4096;
constexpr size_t kLargestBlock = 16384;
// The progress title is made for each of the first items, then once in this many (and at the
// end): a short batch shows every item, a long one a few hundred titles a second.
constexpr size_t kTitleEvery = 256;

// A thread beside the batch's own that makes the two system calls of each plain rename handed
// to it (the look at the item, the rename), in order, while the batch's thread looks up the next
// renames and reports the progress: with the calls on one core and the rest on another, a large
// batch takes about as long as its calls alone. It stops at a rename it leaves to
// FolderBatch::Rename (nothing done), and does nothing else.
class CallThread {
 public:
  using Outcome = fs::FolderBatch::Outcome;
  // room: at most this many renames handed over; before(): run before each one's calls.
  // held: the renames handed over wait for Go() (those of the block before are still being made).
  CallThread(size_t room, void (*before)(void*), void* context, bool held = false)
      : ready_(room), outcome_(room), after_(room), before_(before), context_(context), going_(!held),
        thread_([this] { Loop(); }) {}
  ~CallThread() { Close(); }
  CallThread(const CallThread&) = delete;
  CallThread& operator=(const CallThread&) = delete;

  size_t Handed() const { return handed_.load() & ~kClosed; }
  size_t Done() const { return done_.load(std::memory_order_acquire); }
  bool Halted() const { return halted_.load(); }
  // The room of the next rename to hand over.
  fs::FolderBatch::Ready& Next() { return ready_[Handed()]; }
  void Hand() {
    handed_.store(Handed() + 1, std::memory_order_release);
    handed_.notify_one();
  }
  // Waits until the first `count` renames handed over are done, or the thread stopped at one it
  // left: gives how many are done (that one included, its outcome ToRename).
  size_t WaitFor(size_t count) {
    wakeAt_.store(count);
    size_t d;
    while ((d = done_.load(std::memory_order_acquire)) < count && !halted_.load()) done_.wait(d);
    wakeAt_.store(SIZE_MAX);
    return done_.load(std::memory_order_acquire);
  }
  Outcome OutcomeOf(size_t i) const { return outcome_[i]; }
  const fs::FileId& AfterOf(size_t i) const { return after_[i]; }
  const fs::FolderBatch::Ready& ReadyAt(size_t i) const { return ready_[i]; }
  // The renames handed over may be made from now on.
  void Go() {
    going_.store(true, std::memory_order_release);
    going_.notify_one();
  }
  // No more renames: those handed over are done first (none, where it was never let go).
  void Close() {
    if (!thread_.joinable()) return;
    if (!going_.load()) {
      dropped_.store(true);
      Go();
    }
    handed_.store(handed_.load() | kClosed, std::memory_order_release);
    handed_.notify_one();
    thread_.join();
  }

 private:
  static constexpr size_t kClosed = size_t{1} << 63;
  void Loop() {
    going_.wait(false, std::memory_order_acquire);
    if (dropped_.load()) return;
    for (size_t i = 0;;) {
      size_t h = handed_.load(std::memory_order_acquire);
      if (i == (h & ~kClosed)) {
        if (h & kClosed) return;
        handed_.wait(h);
        continue;
      }
      for (const size_t end = h & ~kClosed; i < end; ++i) {
        before_(context_);
        outcome_[i] = fs::FolderBatch::Perform(ready_[i], after_[i]);
        const bool halt = outcome_[i] == Outcome::ToRename;
        if (halt) halted_.store(true);
        done_.store(i + 1, std::memory_order_release);
        if (halt || i + 1 >= wakeAt_.load()) done_.notify_one();
        if (halt) return;
      }
    }
  }

  std::vector<fs::FolderBatch::Ready> ready_;
  std::vector<Outcome> outcome_;
  std::vector<fs::FileId> after_;
  void (*before_)(void*);
  void* context_;
  std::atomic<size_t> handed_{0}, done_{0}, wakeAt_{SIZE_MAX};
  std::atomic<bool> halted_{false};
  std::atomic<bool> going_, dropped_{false};
  std::thread thread_;  // last: started once everything it uses is there
};

// Blocks of at least this many steps are run with a thread beside (a short one costs more in
// starting it than it saves), and the thread is at most this many renames behind the progress
// the batch's thread reports: a stop key is heard within that many (about a tenth of a
// second). The batch's thread waits only once the thread is that far behind, and then until it
// is kBesideSlack nearer: the thread still has most of the lead to make when a block's last
// rename is handed over, and makes them while the next block is planned and its intents are
// made durable (planning a largest block and a sync take about 50 ms).
constexpr size_t kBesideFrom = 512;
constexpr size_t kBesideLead = 8192;
constexpr size_t kBesideSlack = 2048;

// A step as it is run (its paths are those of its intent).
struct Exec {
  fs::NameCoding coding = fs::NameCoding::Any;
  std::string_view listed;              // the item as listed: its folder is made current (none: null)
  size_t result = SIZE_MAX;             // the result this step settles; none for a step aside
  fs::FolderBatch::Looked looked;       // its name as the plan found it on disk
};

// The steps of a batch, planned chain by chain and run block by block.
class Steps {
 public:
  Steps(fs::FolderBatch& folders, StepJournal* journal, const RenameOptions& options, Progress& progress, size_t total,
        size_t results)
      : folders_(folders), journal_(journal), options_(options), progress_(progress), total_(total), results_(results) {}
  // A batch ended by an error while its thread beside made a block's last renames: they are
  // taken in and recorded all the same.
  ~Steps() {
    try {
      Finish(pending_);
    } catch (...) {
    }
  }
  Steps(const Steps&) = delete;
  Steps& operator=(const Steps&) = delete;

  // Plans a step; false (nothing planned) when nothing is at from. The item's identity and
  // spelling are looked up unless given.
  // from and listed are views the caller keeps until the block has run; to is kept here.
  bool Add(std::string_view from, std::string_view to, fs::NameCoding coding, std::string_view listed,
           size_t result, const fs::FileId* known = nullptr, fs::NameCoding knownCoding = fs::NameCoding::Any,
           const fs::FolderBatch::Spot* spot = nullptr) {
    StepText js;
    fs::FolderBatch::Looked looked;
    if (known) {
      js.id = *known;
      js.fromCoding = knownCoding;
    } else if (!folders_.Identify(from_.assign(from), js.id, &js.fromCoding, &looked, spot)) {
      return false;
    }
    js.op = options_.copy ? JournalStep::Copy : Across(from, to) ? JournalStep::Across : JournalStep::Move;
    js.from = from;
    js.to = texts_.Keep(to);
    js.toCoding = coding;
    intents_.push_back(js);
    execs_.push_back({coding, listed, result, std::move(looked)});
    return true;
  }
  const StepText& Last() const { return intents_.back(); }

  // Ends the chain being planned: `items` more items are dealt with once it has run. A block
  // large enough runs now. False when the batch is to stop.
  bool EndChain(size_t items) {
    chains_.push_back({execs_.size(), items});
    if (execs_.size() < block_) return true;
    block_ = std::min(block_ * 2, kLargestBlock);
    return Run(false);
  }
  // Runs what is planned; false when the batch is to stop.
  bool Flush() { return Run(true); }

  std::vector<bool>& Results() { return results_; }

 private:
  struct Chain {
    size_t end;    // its steps end here
    size_t items;  // items it deals with
  };
  // A block run whose last renames the thread beside is making while the next is planned. No
  // initialisers: Steps is not complete where one is made, and emplace() zeroes the members.
  struct Block {
    std::vector<Exec> execs;
    std::vector<StepText> intents;
    TextArena texts;
    std::vector<Chain> chains;
    std::vector<char> ran;
    std::vector<fs::FileId> after;
    size_t first;
    std::unique_ptr<CallThread> beside;
    std::vector<size_t> besideStep;
    size_t settled;
  };

  // Whether the move leaves the file system of from's folder (for a target folder still to be
  // made, the one it will be made in).
  bool Across(std::string_view from, std::string_view to) {
    // Most steps stay in the folders of the step before.
    size_t fs = from.rfind('/'), ts = to.rfind('/');
    if (fs == std::string_view::npos || ts == std::string_view::npos) return false;
    if (lastFrom_.size() != fs + 1 || from.compare(0, fs + 1, lastFrom_) != 0 || lastTo_.size() != ts + 1 ||
        to.compare(0, ts + 1, lastTo_) != 0) {
      lastFrom_.assign(from.substr(0, fs + 1));
      lastTo_.assign(to.substr(0, ts + 1));
      uint64_t a = DevOf(lastFrom_), b = DevOf(lastTo_);
      lastAcross_ = a != 0 && b != 0 && a != b;
    }
    return lastAcross_;
  }
  uint64_t DevOf(std::string folder) {
    auto it = devs_.find(folder);
    if (it != devs_.end()) return it->second;
    const std::string asked = folder;
    fs::FileId id;
    while (!fs::Identify(folder, id)) {
      std::string up = ParentOf(folder);
      if (up.empty() || up == folder) return devs_[asked] = 0;
      folder = up;
    }
    return devs_[asked] = id.dev;
  }
  static std::string ParentOf(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    size_t slash = folder.rfind('/');
    return slash == std::string::npos ? "" : folder.substr(0, slash + 1);
  }

  // Runs the block planned, its intents made durable first. Where a thread beside makes its
  // renames, the block may end while the thread makes its last ones: the next block is planned
  // meanwhile, and that block's run (or the last one) first takes them in and records how they
  // went. last: the block ends here. False when the batch is to stop.
  bool Run(bool last) {
    const size_t n = execs_.size();
    // The intents are made durable while the thread beside may still make the block before's
    // last renames; that block's outcome is recorded after them (the journal keeps its order).
    first_ = journal_ && n > 0 ? journal_->Intend(intents_) : 0;
    ran_.assign(n, 0);
    after_.assign(n, fs::FileId());
    // A large block of plain renames has their calls made beside: the steps one at a time
    // otherwise (a chain of two or more, a move to another file system, a copy, a folder made).
    // Its renames are handed over while the thread of the block before makes that block's last
    // ones, and made right after them: the thread's core never waits for the block before's
    // outcome to be recorded, nor for this block's thread to start.
    if (n >= kBesideFrom && !options_.copy && !options_.makeFolders) {
      try {
        beside_ = std::make_unique<CallThread>(n, &PassStep, this, pending_.has_value());
        besideStep_.resize(n);
        settled_ = 0;
      } catch (const std::system_error&) {
        beside_.reset();  // no thread to be had: the steps one at a time
      }
    }
    bool go = true;
    try {
      size_t s = 0;
      for (const Chain& c : chains_) {
        if (beside_ && c.end - s == 1 && Hand(s)) {
          ++s;
        } else {
          FinishBefore();
          if (beside_) Settle(beside_->Handed());
          for (; s < c.end; ++s) {
            KillPoint("QUORVEL_TEST_KILL_AT_STEP", stepsPassed_);
            RunHere(s);
          }
        }
        done_ += c.items;
        // A title per item cost more than the rename's own bookkeeping, and the window shows a
        // few a second at most.
        const bool titled =
            options_.title && (done_ == total_ || done_ < kTitleEvery || done_ - titled_ >= kTitleEvery);
        if (!progress_.Step(done_, total_, titled ? options_.title(done_, total_) : std::string())) {
          // Stopped: the title says exactly where.
          if (options_.title && !titled) progress_.Step(done_, total_, options_.title(done_, total_));
          go = false;
          break;
        }
        if (titled) titled_ = done_;
      }
      FinishBefore();
    } catch (...) {
      Abandon();
      throw;
    }
    if (go && !last && beside_ && settled_ < beside_->Handed()) {
      pending_.emplace();
      Swap(*pending_);
      return true;
    }
    Finish();
    return go;
  }

  // The block before, whose last renames its thread was making, taken in and its outcome
  // recorded; this block's thread goes on once they are made.
  void FinishBefore() { Finish(pending_, beside_.get()); }
  // A block whose last renames the thread beside was making: taken in, its outcome recorded.
  void Finish(std::optional<Block>& block, CallThread* next = nullptr) {
    if (!block) return;
    Swap(*block);
    try {
      Finish(next);
    } catch (...) {
      Swap(*block);
      block.reset();
      throw;
    }
    Swap(*block);
    block.reset();
  }
  // The block's renames taken in and its outcome recorded. next: the next block's thread, let go
  // once every rename of this block is made.
  void Finish(CallThread* next = nullptr) {
    const size_t n = execs_.size();
    bool passed = false;  // the block's end
    // One past the block's last step: killed before its outcome is recorded (and before any
    // rename of the next block).
    auto pass = [&] {
      if (n > 0) KillPoint("QUORVEL_TEST_KILL_AT_STEP", stepsPassed_);
      if (next) next->Go();
      passed = true;
    };
    try {
      if (beside_) {
        // Made them all: the next block's renames go on while these are taken in.
        beside_->WaitFor(beside_->Handed());
        if (!beside_->Halted()) pass();
        Settle(beside_->Handed());
      }
    } catch (...) {
      Abandon();
      throw;
    }
    beside_.reset();
    if (!passed) pass();
    if (journal_ && n > 0) journal_->Ran(intents_, ran_, after_);
    Clear();
  }
  // A block cut short by an error: what took place is recorded (what the thread beside did too).
  void Abandon() {
    if (beside_) {
      beside_->Close();
      SettleDone();
      beside_.reset();
    }
    if (journal_ && !execs_.empty()) journal_->Ran(intents_, ran_, after_);
    Clear();
  }
  void Clear() {
    execs_.clear();
    intents_.clear();
    chains_.clear();
    texts_.Clear();
  }

  static void PassStep(void* steps) { KillPoint("QUORVEL_TEST_KILL_AT_STEP", static_cast<Steps*>(steps)->stepsPassed_); }

  // Hands step s to the thread beside, readied; false (nothing handed) when it is to run here.
  // The thread is kept within kBesideLead renames of what was taken in.
  bool Hand(size_t s) {
    CallThread& beside = *beside_;
    if (beside.Halted() || intents_[s].op != JournalStep::Move) return false;
    const Exec& e = execs_[s];
    fs::FolderBatch::Check check;
    Load(s, check);
    EnterFolder(e);
    if (!folders_.Prepare(from_, to_, e.coding, options_.inPlace, check, beside.Next())) return false;
    const size_t k = beside.Handed();
    besideStep_[k] = s;
    if (k >= settled_ + kBesideLead) {
      FinishBefore();
      Settle(k - kBesideLead + kBesideSlack);
    }
    beside.Hand();
    return true;
  }

  // Takes in, in order, what the thread beside did of the first `count` renames handed over
  // (waiting for them); a rename it left is run here, with those handed after it.
  void Settle(size_t count) {
    CallThread& beside = *beside_;
    if (settled_ >= count) return;
    beside.WaitFor(count);
    SettleDone();
    if (!beside.Halted() || settled_ >= beside.Handed()) return;
    // Stopped at a rename it left: that one (its kill point passed) and those after it go here.
    for (size_t k = settled_; k < beside.Handed(); ++k) {
      const size_t s = besideStep_[k];
      if (k > settled_) KillPoint("QUORVEL_TEST_KILL_AT_STEP", stepsPassed_);
      RunHere(s);
    }
    settled_ = beside.Handed();
  }
  // Takes in what the thread beside has done, in order, up to a rename it left.
  void SettleDone() {
    CallThread& beside = *beside_;
    const size_t done = beside.Done();
    for (; settled_ < done; ++settled_) {
      if (beside.OutcomeOf(settled_) == CallThread::Outcome::ToRename) break;
      const size_t s = besideStep_[settled_];
      if (beside.OutcomeOf(settled_) == CallThread::Outcome::Renamed) {
        folders_.Performed(beside.ReadyAt(settled_), beside.AfterOf(settled_));
        ran_[s] = 1;
        after_[s] = beside.AfterOf(settled_);
      }
      Settled(s);
    }
  }
  // Step s run on this thread.
  void RunHere(size_t s) {
    ran_[s] = RunStep(s, after_[s]);
    Settled(s);
  }
  // Step s's item has its result.
  void Settled(size_t s) {
    if (execs_[s].result != SIZE_MAX) results_[execs_[s].result] = ran_[s];
  }

  // What a rename of step s expects, and its paths in from_ and to_.
  void Load(size_t s, fs::FolderBatch::Check& check) {
    const StepText& js = intents_[s];
    check.expect = js.id;
    check.looked = &execs_[s].looked;
    // A move across file systems earlier in the batch gave the item a new identity.
    if (!renewed_.empty()) {
      auto it = renewed_.find({check.expect.dev, check.expect.ino});
      if (it != renewed_.end()) check.expect = it->second;
    }
    from_.assign(js.from);
    to_.assign(js.to);
  }
  // An item renamed in place has its folder made current.
  void EnterFolder(const Exec& e) {
    if (!options_.inPlace || !e.listed.data()) return;
    const std::string_view listed = e.listed;
    size_t slash = listed.rfind('/');
    if (slash == std::string_view::npos || current_.size() != slash + 1 || listed.compare(0, slash + 1, current_) != 0) {
      current_ = DirWithSlash(std::string(listed));
      fs::SetCurrentDir(current_);
    }
  }

  bool RunStep(size_t s, fs::FileId& after) {
    const Exec& e = execs_[s];
    const StepText& js = intents_[s];
    fs::FolderBatch::Check check;
    Load(s, check);
    const std::string& from = from_;
    const std::string& to = to_;
    if (options_.makeFolders) {
      std::string dir = DirWithSlash(to);
      if (dir != madeFolder_ && !fs::DirExists(dir)) fs::ForceDirectories(dir);
      madeFolder_ = dir;
    }
    EnterFolder(e);
    if (journal_ && js.op == JournalStep::Across) {
      size_t number = first_ + s;
      check.crossTemp = journal_->TempName(number);
      check.placed = [this, number](const fs::FileId& id) {
        KillPoint("QUORVEL_TEST_KILL_AT_PLACED", placedPassed_);  // the copy in place, nothing recorded
        journal_->Placed(number, id);
      };
    }
    if (options_.copy) {
      // The copy is of the very file the step was worked out for, and gets a name of its own.
      fs::FileId at;
      if (!folders_.Identify(from, at) || at != check.expect) return false;
      bool ok = fs::CopyFile(from, to, true);
      if (ok) fs::Identify(to, after);
      return ok;
    }
    bool ok = folders_.Rename(from, to, e.coding, options_.inPlace, false, &check);
    after = check.after;
    if (ok && after.Known() && after != check.expect) renewed_[{intents_[s].id.dev, intents_[s].id.ino}] = after;
    return ok;
  }

  fs::FolderBatch& folders_;
  StepJournal* journal_;
  const RenameOptions& options_;
  Progress& progress_;
  const size_t total_;
  size_t done_ = 0;
  size_t titled_ = 0;  // items done when the title was last made
  size_t block_ = kFirstBlock;
  size_t stepsPassed_ = 0, placedPassed_ = 0;
  // The block being planned or run.
  std::vector<Exec> execs_;
  std::vector<StepText> intents_;
  TextArena texts_;          // the new names of the block's steps
  std::vector<Chain> chains_;
  std::vector<char> ran_;          // per step: it took place
  std::vector<fs::FileId> after_;  // per step: the item's identity after it
  size_t first_ = 0;               // the journal's number of its first step
  std::unique_ptr<CallThread> beside_;
  std::vector<size_t> besideStep_;  // per rename handed to the thread beside: its step
  size_t settled_ = 0;              // renames handed over and taken in
  std::optional<Block> pending_;
  void Swap(Block& b) {
    std::swap(execs_, b.execs);
    std::swap(intents_, b.intents);
    std::swap(texts_, b.texts);
    std::swap(chains_, b.chains);
    std::swap(ran_, b.ran);
    std::swap(after_, b.after);
    std::swap(first_, b.first);
    std::swap(beside_, b.beside);
    std::swap(besideStep_, b.besideStep);
    std::swap(settled_, b.settled);
  }
  std::string from_, to_;    // a step's paths as the folders take them
  std::vector<bool> results_;
  std::map<std::pair<uint64_t, uint64_t>, fs::FileId> renewed_;
  std::unordered_map<std::string, uint64_t> devs_;
  std::string current_, madeFolder_;
  std::string lastFrom_, lastTo_;
  bool lastAcross_ = false;
};

enum class State : unsigned char { Pending, OnChain, Done };

// The chains and cycles of a plan, each worked out into steps. An item's target is worked out
// when it is asked for, never kept: a batch holds each name once.
class Planner {
 public:
  Planner(const BatchPlan& plan, fs::FolderBatch& folders, Steps& steps, const std::vector<fs::FolderBatch::Spot>* spots)
      : plan_(plan), folders_(folders), steps_(steps), spots_(spots), bySource_(plan.size(), SourceKey{this}),
        state_(plan.size()) {
    // The first of twice-listed items counts.
    const SourceKey keyOf{this};
    bySource_.EachAhead(
        plan.size(),
        [&](size_t i) {
          if (plan.Skip(i)) {
            state_[i] = State::Done;
            return false;
          }
          if (KeyDiffers(plan.From(i)))
            ownKeys_.emplace(static_cast<uint32_t>(i), Key(std::string(plan.From(i))));
          return true;
        },
        [&](size_t i) { return keyOf(static_cast<uint32_t>(i)); },
        [&](size_t i, uint64_t h) { bySource_.Insert(keyOf(static_cast<uint32_t>(i)), h, static_cast<uint32_t>(i)); });
  }

  // Plans item i and every item its rename waits for; gives the count dealt with.
  size_t Chain(size_t i) {
    std::vector<size_t>& chain = chain_;
    chain.assign(1, i);
    state_[i] = State::OnChain;
    size_t cycleAt = SIZE_MAX;  // the item of the chain that the last one's target holds
    for (;;) {
      size_t cur = chain.back();
      uint32_t found = bySource_.Find(TargetKey(cur));
      if (found == Index::kNone || found == cur) break;
      size_t k = found;
      if (state_[k] == State::Pending) {
        state_[k] = State::OnChain;
        chain.push_back(k);
        continue;
      }
      if (state_[k] == State::OnChain) cycleAt = k;
      break;
    }
    // A cycle: its first item steps aside, the rest follow from the end of the chain back, and
    // the first item takes its place last.
    std::string_view aside;  // kept by the steps while their block runs
    fs::NameCoding asideCoding = fs::NameCoding::Any;
    fs::FileId asideId;
    fs::NameCoding asideFrom = fs::NameCoding::Any;
    if (cycleAt != SIZE_MAX) {
      const std::string_view from = plan_.From(cycleAt);
      std::string tmp = FreeAsideName(from);
      if (!tmp.empty() && steps_.Add(from, tmp, fs::NameCoding::Any, from, SIZE_MAX)) {
        aside = steps_.Last().to;
        asideId = steps_.Last().id;
        asideFrom = steps_.Last().fromCoding;
        asideCoding = plan_.Coding(cycleAt) == fs::NameCoding::Any ? asideFrom : plan_.Coding(cycleAt);
      }
    }
    for (size_t c = chain.size(); c-- > 0;) {
      size_t k = chain[c];
      const std::string_view from = plan_.From(k);
      if (k == cycleAt && !aside.empty()) steps_.Add(aside, Target(k), asideCoding, from, k, &asideId, fs::NameCoding::Any);
      else steps_.Add(from, Target(k), plan_.Coding(k), from, k, nullptr, fs::NameCoding::Any, SpotOf(k));
      state_[k] = State::Done;
      if (k == cycleAt) {
        // The items before the cycle wait for its first item: they follow now.
        for (size_t d = c; d-- > 0;) {
          size_t m = chain[d];
          steps_.Add(plan_.From(m), Target(m), plan_.Coding(m), plan_.From(m), m, nullptr, fs::NameCoding::Any, SpotOf(m));
          state_[m] = State::Done;
        }
        break;
      }
    }
    return chain.size();
  }

  bool Pending(size_t i) const { return state_[i] == State::Pending; }

 private:
  const fs::FolderBatch::Spot* SpotOf(size_t k) const {
    return spots_ && k < spots_->size() ? &(*spots_)[k] : nullptr;
  }
  // Item k's full target (valid until the next call).
  const std::string& Target(size_t k) {
    FullTarget(plan_.From(k), plan_.To(k), target_);
    return target_;
  }
  // The name the target is known by in the plan (valid until the next call).
  std::string_view TargetKey(size_t k) {
    Target(k);
    if (KeyDiffers(target_)) target_ = Key(target_);
    return target_;
  }

  // A free temporary name in the item's own folder; empty when there is no item or no name.
  // Each cycle of the batch gets a name of its own, so one left taken by a failed cycle never
  // stops another.
  std::string FreeAsideName(std::string_view from) {
    std::string folder = DirWithSlash(std::string(from));
    for (int tries = 0; tries < 1000; ++tries) {
      std::string tmp = folder + ".quorvel-exchange-" + std::to_string(++asides_);
      if (!folders_.Exists(tmp)) return tmp;
    }
    return "";
  }

  const BatchPlan& plan_;
  fs::FolderBatch& folders_;
  Steps& steps_;
  const std::vector<fs::FolderBatch::Spot>* spots_;
  // An item's key: its path, or its own key where dropping trailing dots and blanks changes it.
  struct SourceKey {
    const Planner* p;
    std::string_view operator()(uint32_t item) const {
      if (!p->ownKeys_.empty()) {
        auto it = p->ownKeys_.find(item);
        if (it != p->ownKeys_.end()) return it->second;
      }
      return p->plan_.From(item);
    }
  };
  using Index = TextIndex<SourceKey>;
  std::unordered_map<uint32_t, std::string> ownKeys_;  // the few items whose key is not their path
  Index bySource_;
  std::vector<State> state_;
  std::vector<size_t> chain_;
  std::string target_;
  size_t asides_ = 0;
};

std::string FolderOfFirst(const std::vector<std::pair<std::string, std::string>>& pairs) {
  return pairs.empty() ? std::string() : DirWithSlash(pairs.front().first);
}

}  // namespace

void ExpectPlan(fs::FolderBatch& folders, const std::vector<PlannedRename>& plan) {
  std::unordered_map<std::string, size_t> perFolder;
  for (const PlannedRename& r : plan)
    if (!r.skip) ++perFolder[DirWithSlash(r.from)];
  for (const auto& [folder, n] : perFolder) folders.Expect(folder, n);
}

void ExpectPlan(fs::FolderBatch& folders, const BatchPlan& plan) {
  // Items of one folder mostly follow each other: a run is counted before its folder is looked up.
  std::unordered_map<std::string, size_t> perFolder;
  std::string_view run;
  size_t inRun = 0;
  auto endRun = [&] {
    if (inRun) perFolder[std::string(run)] += inRun;
    inRun = 0;
  };
  for (size_t i = 0; i < plan.size(); ++i) {
    if (plan.Skip(i)) continue;
    const std::string_view from = plan.From(i);
    size_t slash = from.rfind('/');
    std::string_view folder = slash == std::string_view::npos ? std::string_view("/") : from.substr(0, slash + 1);
    if (folder != run) {
      endRun();
      run = folder;
    }
    ++inRun;
  }
  endRun();
  for (const auto& [folder, n] : perFolder) folders.Expect(folder, n);
}

std::vector<bool> RenameAll(const BatchPlan& plan, Progress& progress, std::string (*title)(size_t done, size_t total),
                            fs::FolderBatch* folders, StepJournal* journal,
                            const std::vector<fs::FolderBatch::Spot>* spots) {
  fs::FolderBatch own;
  if (!folders) {
    ExpectPlan(own, plan);
    folders = &own;
  }
  RenameOptions options;
  options.title = title;
  Steps steps(*folders, journal, options, progress, plan.size(), plan.size());
  Planner planner(plan, *folders, steps, spots);
  bool go = true;
  for (size_t i = 0; i < plan.size() && go; ++i) {
    if (plan.Skip(i)) go = steps.EndChain(1);
    else if (planner.Pending(i)) go = steps.EndChain(planner.Chain(i));
  }
  if (go) steps.Flush();
  return std::move(steps.Results());
}

std::vector<bool> RenameAll(const std::vector<PlannedRename>& plan, Progress& progress,
                            std::string (*title)(size_t done, size_t total), fs::FolderBatch* folders,
                            StepJournal* journal) {
  return RenameAll(PlanOf(plan), progress, title, folders, journal);
}

BatchPlan PlanOf(const std::vector<PlannedRename>& plan) {
  BatchPlan out;
  out.Reserve(plan.size(), 0);
  for (size_t i = 0; i < plan.size(); ++i) {
    out.Add(plan[i].from, plan[i].to);
    out.SetCoding(i, plan[i].coding);
    if (plan[i].skip) out.SetSkip(i);
  }
  return out;
}

std::vector<bool> RenameInOrder(const std::vector<PlannedRename>& plan, Progress& progress, const RenameOptions& options,
                                fs::FolderBatch* folders, StepJournal* journal) {
  fs::FolderBatch own;
  if (!folders) {
    ExpectPlan(own, plan);
    folders = &own;
  }
  size_t items = 0;
  for (const PlannedRename& r : plan) items += r.endsItem;
  Steps steps(*folders, journal, options, progress, items, plan.size());
  // Where each item will stand after the steps before: a step that takes on the item an
  // earlier one put in place expects that item.
  std::unordered_map<std::string, std::pair<fs::FileId, fs::NameCoding>> placed;
  bool go = true;
  for (size_t i = 0; i < plan.size() && go; ++i) {
    const PlannedRename& r = plan[i];
    if (!r.skip) {
      std::string to = FullTarget(r);
      auto it = placed.find(Key(r.from));
      bool added;
      if (it != placed.end()) {
        auto [id, coding] = it->second;
        placed.erase(it);
        added = steps.Add(r.from, to, r.coding, r.from, i, &id, coding);
      } else if (r.id.Known()) {
        added = steps.Add(r.from, to, r.coding, r.from, i, &r.id, folders->CodingOf(r.from));
      } else {
        added = steps.Add(r.from, to, r.coding, r.from, i);
      }
      if (added) placed[Key(to)] = {steps.Last().id, r.coding == fs::NameCoding::Any ? steps.Last().fromCoding : r.coding};
    }
    if (r.endsItem || i + 1 == plan.size()) go = steps.EndChain(r.endsItem ? 1 : 0);
  }
  if (go) steps.Flush();
  return std::move(steps.Results());
}

size_t RenameJournalled(const std::string& exeDir, std::vector<std::pair<std::string, std::string>> pairs) {
  std::erase_if(pairs, [](const auto& p) { return !JournalCanHold(p.first) || !JournalCanHold(p.second); });
  if (pairs.empty()) return 0;
  std::vector<PlannedRename> plan;
  for (const auto& [from, to] : pairs) plan.push_back({from, to});
  StepJournal journal(JournalKind::Rename, exeDir, pairs.size(), FolderOfFirst(pairs));
  journal.Open();  // raises before anything is renamed
  SilentProgress quiet;
  RenameOptions options;
  std::vector<bool> ok = RenameInOrder(plan, quiet, options, nullptr, &journal);
  journal.Finish();
  return static_cast<size_t>(std::count(ok.begin(), ok.end(), true));
}

std::vector<PlannedRename> MovesOf(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<PlannedRename> moves;
  moves.reserve(pairs.size());
  for (const auto& [from, to] : pairs) moves.push_back({from, to});
  return moves;
}

MoveResult MoveJournalled(const std::string& exeDir, size_t count, const std::vector<PlannedRename>& moves,
                          Progress& progress, const RenameOptions& options, const std::vector<size_t>* itemEnds,
                          fs::FolderBatch* folders) {
  MoveResult result;
  result.moved.assign(moves.size(), false);
  std::vector<PlannedRename> plan;
  std::vector<size_t> moveOf;  // per step of the plan: its move, or SIZE_MAX for an item without one
  size_t item = 0;
  auto endItem = [&](size_t next) {  // items that end before the move `next` (and empty ones)
    if (!itemEnds) return;
    for (; item < itemEnds->size() && (*itemEnds)[item] <= next; ++item) {
      if (item > 0 ? (*itemEnds)[item] == (*itemEnds)[item - 1] : (*itemEnds)[item] == 0) {
        PlannedRename empty;
        empty.skip = true;
        plan.push_back(empty);
        moveOf.push_back(SIZE_MAX);
      } else if (!plan.empty()) {
        plan.back().endsItem = true;
      }
    }
  };
  for (size_t i = 0; i < moves.size(); ++i) {
    endItem(i);
    PlannedRename r = moves[i];
    r.endsItem = !itemEnds;
    // A line break in a path would split its journal line: such a move is never made.
    if (!JournalCanHold(r.from) || !JournalCanHold(r.to)) {
      r.skip = true;
      ++result.refused;
    }
    plan.push_back(std::move(r));
    moveOf.push_back(i);
  }
  endItem(moves.size());
  if (result.refused == moves.size()) return result;
  StepJournal journal(JournalKind::Move, exeDir, count, moves.empty() ? "" : DirWithSlash(moves[0].from));
  journal.Open();
  fs::FolderBatch own;
  if (!folders) {
    folders = &own;
    ExpectPlan(own, plan);
    std::unordered_map<std::string, size_t> perTarget;
    for (const PlannedRename& m : moves) ++perTarget[DirWithSlash(m.to)];
    for (const auto& [folder, n] : perTarget) own.Expect(folder, n);
  }
  std::vector<bool> ok = RenameInOrder(plan, progress, options, folders, &journal);
  journal.Finish();
  for (size_t k = 0; k < plan.size(); ++k)
    if (moveOf[k] != SIZE_MAX) result.moved[moveOf[k]] = ok[k];
  result.journal = journal.Path();
  return result;
}
