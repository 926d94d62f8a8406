#include "rename/rename_plan.h"

#include <unordered_map>

#include "base/helpers.h"

namespace {

// The name an item is known by in the plan: its full path, trailing dots and blanks dropped as
// the file system drops them.
std::string Key(const std::string& path) { return fs::StripTrailingDotsAndBlanks(path); }

std::string FullTarget(const PlannedRename& r) {
  return r.to.find('/') == std::string::npos ? DirWithSlash(r.from) + r.to : r.to;
}

enum class State : unsigned char { Pending, OnChain, Done };

class Runner {
 public:
  Runner(const std::vector<PlannedRename>& plan, fs::FolderBatch& folders)
      : plan_(plan), folders_(folders), targets_(plan.size()), state_(plan.size()), ok_(plan.size()) {
    for (size_t i = 0; i < plan.size(); ++i) {
      if (plan[i].skip) {
        state_[i] = State::Done;
        continue;
      }
      targets_[i] = Key(FullTarget(plan[i]));
      bySource_.emplace(Key(plan[i].from), i);  // the first of twice-listed items counts
    }
  }

  // Deals with item i and every item its rename waits for; gives the count dealt with.
  size_t Chain(size_t i) {
    std::vector<size_t> chain{i};
    state_[i] = State::OnChain;
    size_t cycleAt = SIZE_MAX;  // the item of the chain that the last one's target holds
    for (;;) {
      size_t cur = chain.back();
      auto it = bySource_.find(targets_[cur]);
      if (it == bySource_.end() || it->second == cur) break;
      size_t k = it->second;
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
    std::string folder = DirWithSlash(listed);
    if (folder != current_) {
      fs::SetCurrentDir(folder);
      current_ = folder;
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
  std::unordered_map<std::string, size_t> bySource_;
  std::vector<State> state_;
  std::vector<bool> ok_;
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
