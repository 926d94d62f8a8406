#include "rename/isolation.h"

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
