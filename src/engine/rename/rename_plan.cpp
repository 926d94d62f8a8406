#include "rename/rename_plan.h"

#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>

#include "base/helpers.h"

namespace {

// The name an item is known by in the plan: its full path, trailing dots and blanks dropped as
// the file system drops them.
std::string Key(const std::string& path) { return fs::StripTrailingDotsAndBlanks(path); }

// Whether Key would change the path: only then does the plan keep a key of its own.
bool KeyDiffers(const std::string& path) {
  for (size_t i = 0; i < path.size(); ++i)
    if ((path[i] == '.' || path[i] == ' ') && (i + 1 == path.size() || path[i + 1] == '/')) return true;
  return false;
}

std::string FullTarget(const PlannedRename& r) {
  return r.to.find('/') == std::string::npos ? DirWithSlash(r.from) + r.to : r.to;
}

enum class State : unsigned char { Pending, OnChain, Done };

// Which item of the plan a path is the source of (the first of twice-listed items counts):
// open addressing over 8-byte slots (a hash and an item), the paths themselves compared only
// where the hashes agree; one hash per look-up and nothing allocated per item.
class SourceIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  explicit SourceIndex(size_t items) : keys_(items) {
    size_t cap = 16;
    while (cap / 4 * 3 < items + 1) cap *= 2;
    slots_.assign(cap, Slot{});
  }
  void Add(std::string_view key, size_t item) {
    uint32_t h = Hash(key);
    for (size_t i = h & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& s = slots_[i];
      if (s.item == kNone) {
        s = {h, static_cast<uint32_t>(item)};
        keys_[item] = key;
        return;
      }
      if (s.hash == h && keys_[s.item] == key) return;
    }
  }
  uint32_t Find(std::string_view key) const {
    uint32_t h = Hash(key);
    for (size_t i = h & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[i];
      if (s.item == kNone) return kNone;
      if (s.hash == h && keys_[s.item] == key) return s.item;
    }
  }

 private:
  struct Slot {
    uint32_t hash = 0, item = kNone;
  };
  static uint32_t Hash(std::string_view k) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : k) h = (h ^ c) * 16777619u;
    return h;
  }
  std::vector<Slot> slots_;
  std::vector<std::string_view> keys_;  // by item: the plan's paths, or the Runner's own keys
};

class Runner {
 public:
  Runner(const std::vector<PlannedRename>& plan, fs::FolderBatch& folders)
      : plan_(plan), folders_(folders), targets_(plan.size()), bySource_(plan.size()), state_(plan.size()), ok_(plan.size()) {
    for (size_t i = 0; i < plan.size(); ++i) {
      if (plan[i].skip) {
        state_[i] = State::Done;
        continue;
      }
      targets_[i] = Key(FullTarget(plan[i]));
      const std::string& from = plan[i].from;
      std::string_view key = from;
      if (KeyDiffers(from)) key = ownKeys_.emplace_back(Key(from));
      bySource_.Add(key, i);
    }
  }

  // Deals with item i and every item its rename waits for; gives the count dealt with.
  size_t Chain(size_t i) {
    std::vector<size_t>& chain = chain_;
    chain.assign(1, i);
    state_[i] = State::OnChain;
    size_t cycleAt = SIZE_MAX;  // the item of the chain that the last one's target holds
    for (;;) {
      size_t cur = chain.back();
      uint32_t found = bySource_.Find(targets_[cur]);
      if (found == SourceIndex::kNone || found == cur) break;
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
    std::string aside;
    fs::NameCoding asideCoding = fs::NameCoding::Any;
    if (cycleAt != SIZE_MAX) {
      const PlannedRename& r = plan_[cycleAt];
      asideCoding = r.coding == fs::NameCoding::Any ? folders_.CodingOf(r.from) : r.coding;
      aside = StepAside(r.from);
    }
    for (size_t c = chain.size(); c-- > 0;) {
      size_t k = chain[c];
      const PlannedRename& r = plan_[k];
      if (k == cycleAt && !aside.empty()) ok_[k] = Move(aside, FullTarget(r), asideCoding, r.from);
      else ok_[k] = Move(r.from, FullTarget(r), r.coding, r.from);
      state_[k] = State::Done;
      if (k == cycleAt) {
        // The items before the cycle wait for its first item: they follow now.
        for (size_t d = c; d-- > 0;) {
          size_t m = chain[d];
          ok_[m] = Move(plan_[m].from, FullTarget(plan_[m]), plan_[m].coding, plan_[m].from);
          state_[m] = State::Done;
        }
        break;
      }
    }
    return chain.size();
  }

  bool Pending(size_t i) const { return state_[i] == State::Pending; }
  std::vector<bool> Result() const { return ok_; }

 private:
  // RenameInPlace: the folder of the item made current (once per folder), read-only cleared.
  bool Move(const std::string& from, const std::string& to, fs::NameCoding coding, const std::string& listed) {
    size_t slash = listed.rfind('/');
    if (slash == std::string::npos || listed.compare(0, slash + 1, current_) != 0 || current_.size() != slash + 1) {
      current_ = DirWithSlash(listed);
      fs::SetCurrentDir(current_);
    }
    return folders_.Rename(from, to, coding, true);
  }

  // Moves the item to a free temporary name in its own folder; empty when it cannot.
  std::string StepAside(const std::string& from) {
    if (!folders_.Exists(from)) return "";
    std::string folder = DirWithSlash(from);
    for (int k = 1; k <= 1000; ++k) {
      std::string tmp = folder + ".quorvel-exchange-" + std::to_string(k);
      if (folders_.Exists(tmp)) continue;
      if (folders_.Rename(from, tmp, fs::NameCoding::Any, true)) return tmp;
      if (!folders_.Exists(tmp)) return "";  // the rename itself failed, not the name
    }
    return "";
  }

  const std::vector<PlannedRename>& plan_;
  fs::FolderBatch& folders_;
  std::vector<std::string> targets_;
  SourceIndex bySource_;  // keys: the plan's paths, or ownKeys_
  std::deque<std::string> ownKeys_;
  std::vector<State> state_;
  std::vector<bool> ok_;
  std::vector<size_t> chain_;
  std::string current_;
};

}  // namespace

void ExpectPlan(fs::FolderBatch& folders, const std::vector<PlannedRename>& plan) {
  std::unordered_map<std::string, size_t> perFolder;
  for (const PlannedRename& r : plan) ++perFolder[DirWithSlash(r.from)];
  for (const auto& [folder, n] : perFolder) folders.Expect(folder, n);
}

std::vector<bool> RenameAll(const std::vector<PlannedRename>& plan, Progress& progress,
                            std::string (*title)(size_t done, size_t total), fs::FolderBatch* folders) {
  fs::FolderBatch own;
  if (!folders) {
    ExpectPlan(own, plan);
    folders = &own;
  }
  Runner runner(plan, *folders);
  size_t done = 0;
  for (size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].skip) ++done;
    else if (runner.Pending(i)) done += runner.Chain(i);
    else continue;
    if (!progress.Step(done, plan.size(), title ? title(done, plan.size()) : std::string())) break;
  }
  return runner.Result();
}
