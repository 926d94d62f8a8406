#include "rename/isolation.h"

#include <map>
#include <set>

#include "base/helpers.h"

namespace {

// What is on disk as the planned steps leave it.
class Planned {
 public:
  explicit Planned(const std::function<bool(const std::string&)>& exists) : exists_(exists) {}
  bool Exists(const std::string& p) const {
    if (made_.count(p)) return true;
    if (gone_.count(p)) return false;
    return exists_(p);
  }
  // A rename as the file system does it: never over an existing item.
  void Go(const std::string& from, const std::string& to, std::vector<Move>& steps) {
    if (from == to || !Exists(from) || Exists(to)) return;
    made_.erase(from);
    gone_.insert(from);
    gone_.erase(to);
    made_.insert(to);
    steps.emplace_back(from, to);
  }

 private:
  const std::function<bool(const std::string&)>& exists_;
  std::set<std::string> made_, gone_;
};

}  // namespace

std::vector<std::vector<Move>> PlanIsolation(const std::vector<IsolationItem>& items, const std::string& isolationFolder,
                                             const std::function<bool(const std::string&)>& exists) {
  Planned disk(exists);
  std::vector<std::vector<Move>> plan(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const IsolationItem& item = items[i];
    const std::string folder = DirWithSlash(item.path);
    const std::string plain = item.name + "." + item.ext, suffixed = item.name + "1." + item.ext;
    disk.Go(item.path, folder + plain, plan[i]);
    // Takes place only where the name was taken: the listed file goes in with "1" added.
    disk.Go(item.path, folder + suffixed, plan[i]);
    disk.Go(folder + suffixed, JoinPath(isolationFolder, suffixed), plan[i]);
    disk.Go(folder + plain, JoinPath(isolationFolder, plain), plan[i]);
  }
  return plan;
}

IsolationPlan CheckIsolation(const std::vector<IsolationItem>& items, const std::string& isolationFolder,
                             PlanDisk& disk) {
  const size_t n = items.size();
  IsolationPlan out;
  out.check.rows.resize(n);
  auto refuse = [&](size_t i, Refusal why, size_t other = 0) {
    out.check.rows[i].outcome = PlanRow::Refused;
    out.check.rows[i].why = why;
    out.check.rows[i].other = static_cast<uint32_t>(other);
  };
  // The new names on their own: a name taken in its folder is no refusal here (the item goes in
  // with "1" added).
  {
    std::vector<PlanItem> asked(n);
    for (size_t i = 0; i < n; ++i) asked[i] = {&items[i].path, items[i].name + "." + items[i].ext};
    PlanCheck names = CheckPlan(asked, disk);
    for (size_t i = 0; i < n; ++i) {
      Refusal why = names.rows[i].why;
      if (why == Refusal::Gone || why == Refusal::BadChar || why == Refusal::EmptyStem || why == Refusal::TooLong)
        refuse(i, why);
    }
  }
  const std::string into = DirWithSlash(JoinPath(isolationFolder, "x"));
  auto exists = [&disk](const std::string& p) { return disk.Exists(p); };
  // Worked out again without the items found not to reach the folder, until all that are left do.
  for (;;) {
    std::vector<size_t> going;
    std::vector<IsolationItem> left;
    for (size_t i = 0; i < n; ++i)
      if (out.check.rows[i].outcome != PlanRow::Refused) {
        going.push_back(i);
        left.push_back(items[i]);
      }
    std::vector<std::vector<Move>> steps = PlanIsolation(left, isolationFolder, exists);
    // Where each listed file ends, following every step (one item's step may move another's
    // file, as the holder of its name); and which item first puts something at a path.
    std::map<std::string, size_t> at;  // a listed file's place -> its index in going
    for (size_t k = 0; k < going.size(); ++k) at.emplace(left[k].path, k);
    std::vector<std::string> place(going.size());
    for (size_t k = 0; k < going.size(); ++k) place[k] = left[k].path;
    std::map<std::string, size_t> firstTo;  // a path in the isolation folder -> the item whose step put something there
    for (size_t k = 0; k < going.size(); ++k)
      for (const Move& m : steps[k]) {
        if (auto it = at.find(m.first); it != at.end()) {
          size_t who = it->second;
          at.erase(it);
          at.emplace(m.second, who);
          place[who] = m.second;
        }
        firstTo.emplace(m.second, going[k]);
      }
    bool more = false;
    for (size_t k = 0; k < going.size(); ++k) {
      if (place[k].rfind(into, 0) == 0 && place[k].find('/', into.size()) == std::string::npos) continue;
      // Not isolated: the name it would have there is held already, or an earlier item put
      // something there.
      const std::string wanted = into + ExtractFileName(place[k]);
      auto first = firstTo.find(wanted);
      if (first != firstTo.end() && first->second != going[k]) refuse(going[k], Refusal::SameTarget, first->second);
      else refuse(going[k], Refusal::Taken);
      more = true;
    }
    if (more) continue;
    out.steps.assign(n, {});
    for (size_t k = 0; k < going.size(); ++k) out.steps[going[k]] = std::move(steps[k]);
    break;
  }
  for (size_t i = 0; i < n; ++i) {
    if (out.check.rows[i].outcome == PlanRow::Refused) {
      ++out.check.refused;
      if (out.check.firstRefused == SIZE_MAX) out.check.firstRefused = i;
    } else {
      ++out.check.renamed;
    }
  }
  return out;
}
