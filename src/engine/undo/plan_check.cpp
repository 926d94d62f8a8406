#include "undo/plan_check.h"

#include <string_view>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "base/folder_batch.h"
#include "base/gbk.h"
#include "base/helpers.h"
#include "base/two_threads.h"
#include "undo/journal.h"
#include "undo/text_index.h"

namespace {

bool PlanHoldsBadByte(std::string_view s) {
  for (char c : s)
    if (c == '\0' || c == '\r' || c == '\n') return true;
  return false;
}

// Bytes the name takes on disk: GBK names as they are, others in UTF-8 (at most half as long
// again as GBK, so only long names are converted to count).
size_t PlanBytesOnDisk(const std::string& name, fs::NameCoding coding) {
  if (coding == fs::NameCoding::Gbk || gbk::AllAscii(name)) return name.size();
  return gbk::ToUtf8(name).size();
}

}  // namespace

namespace {

// The last part of a path, or a bare name.
std::string_view PlanLastPart(std::string_view to) {
  size_t slash = to.rfind('/');
  return slash == std::string_view::npos ? to : to.substr(slash + 1);
}

// The last part of a path, or a bare name, as the disk will take it: trailing dots and blanks
// dropped (dots alone stay).
std::string_view PlanNameOnDisk(std::string_view to) {
  std::string_view name = PlanLastPart(to);
  size_t end = name.find_last_not_of(". ");
  return end == std::string_view::npos ? name : name.substr(0, end + 1);
}

// The folder part of a path, "/" at its end (a path without one: "/").
std::string_view PlanFolderOf(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view("/") : path.substr(0, slash + 1);
}

}  // namespace

std::string TargetName(const std::string& to) { return std::string(PlanNameOnDisk(to)); }

namespace {

// The check over any list of items: from(i) a full path, to(i) the new bare name or a full path.
// The targets lie in one pool of bytes, and the disk is asked through one path buffer, so a
// large batch allocates nothing per row.
template <class From, class To>
PlanCheck CheckRows(const size_t n, From from, To to, PlanDisk& disk, NameForm form) {
  PlanCheck out;
  out.rows.resize(n);
  std::string pool;                  // the targets, one after the other
  std::vector<size_t> targetEnd(n);  // row i's target ends here (a row without one: empty)
  std::string path;                  // what the disk is asked about
  auto refuse = [&](size_t i, Refusal why) {
    out.rows[i].outcome = PlanRow::Refused;
    out.rows[i].why = why;
  };

  // The targets' room taken at once, at most what the paths and new names take: the pool never
  // moves, so it is never held twice while it grows (only what is written is ever touched).
  size_t bound = 0;
  for (size_t i = 0; i < n; ++i) bound += from(i).size() + to(i).size();
  pool.reserve(bound);
  // Whether each source is there, asked for every row at once (a new name that can never be
  // made is refused before its source is asked about).
  auto badChar = [&](size_t i) {
    const std::string_view dst = to(i);
    const bool full = !dst.empty() && dst[0] == '/';
    return (!full && dst.find('/') != std::string_view::npos) || PlanHoldsBadByte(dst) || !JournalCanHold(from(i));
  };
  std::vector<char> bad(n), there;
  for (size_t i = 0; i < n; ++i) bad[i] = badChar(i);
  disk.ExistAll(n, [&](size_t i) { return bad[i] ? std::string_view() : from(i); }, true, there);
  // What each row asks, on its own.
  for (size_t i = 0; i < n; ++i) {
    targetEnd[i] = pool.size();
    const std::string_view src = from(i);
    const std::string_view dst = to(i);
    bool full = !dst.empty() && dst[0] == '/';
    if (bad[i]) {
      refuse(i, Refusal::BadChar);
      continue;
    }
    if (src.empty() || !there[i]) {
      refuse(i, Refusal::Gone);
      continue;
    }
    const std::string_view name = form == NameForm::Exact ? PlanLastPart(dst) : PlanNameOnDisk(dst);
    if (name == "." || name == "..") {
      refuse(i, Refusal::BadChar);
      continue;
    }
    const std::string_view folder = PlanFolderOf(full ? dst : src);
    if (folder.size() + name.size() == src.size() && src.starts_with(folder) && src.ends_with(name)) {
      out.rows[i].outcome = PlanRow::Unchanged;
      continue;
    }
    if (name.empty() || name[0] == '.') {
      refuse(i, Refusal::EmptyStem);
      continue;
    }
    if (name.size() > kNameMax * 2 / 3 &&
        PlanBytesOnDisk(std::string(name), disk.Coding(path.assign(src))) > kNameMax) {
      refuse(i, Refusal::TooLong);
      continue;
    }
    pool.append(folder).append(name);
    targetEnd[i] = pool.size();
  }
  auto targetOf = [&](size_t i) {
    size_t b = i ? targetEnd[i - 1] : 0;
    return std::string_view(pool).substr(b, targetEnd[i] - b);
  };

  // Two rows aiming at one name: neither gets it. The sources' table (below) is made meanwhile.
  TextIndex bySource(n, from);
  auto renamed = [&](size_t i) { return out.rows[i].outcome == PlanRow::Rename; };
  auto sameTargets = [&] {
    TextIndex byTarget(n, targetOf);
    byTarget.EachAhead(n, renamed, targetOf, [&](size_t i, uint64_t h) {
      uint32_t first = byTarget.Insert(targetOf(i), h, static_cast<uint32_t>(i));
      if (first == byTarget.kNone) return;
      if (out.rows[first].why != Refusal::SameTarget) {
        refuse(first, Refusal::SameTarget);
        out.rows[first].other = static_cast<uint32_t>(i);
      }
      refuse(i, Refusal::SameTarget);
      out.rows[i].other = first;
    });
  };
  auto sources = [&] {
    bySource.EachAhead(n, [](size_t) { return true; }, from,
                       [&](size_t i, uint64_t h) { bySource.Insert(from(i), h, static_cast<uint32_t>(i)); });
  };
  if (n >= kTwoThreadsFrom) {
    BothAtOnce(sources, sameTargets);
  } else {
    sameTargets();
    sources();
  }

  // A target another row holds now is free once that row is renamed; anything else holding it
  // keeps it.
  constexpr uint32_t kNone = UINT32_MAX;
  std::vector<uint32_t> waitsOnMe(n, kNone);  // the row whose target this row's source is
  std::vector<char> ask(n, 0);                 // rows whose target only the disk can tell
  bySource.EachAhead(n, renamed, targetOf, [&](size_t i, uint64_t h) {
    uint32_t holder = bySource.Find(targetOf(i), h);
    if (holder != bySource.kNone && holder != i && out.rows[holder].why != Refusal::Gone) {
      waitsOnMe[holder] = static_cast<uint32_t>(i);
      return;
    }
    ask[i] = 1;
  });
  disk.ExistAll(n, [&](size_t i) { return ask[i] ? targetOf(i) : std::string_view(); }, false, there);
  for (size_t i = 0; i < n; ++i)
    if (there[i]) refuse(i, Refusal::Taken);
  // Rows that stay where they are keep their names from the rows waiting on them, and so on
  // down the chain.
  std::vector<uint32_t> staying;
  for (size_t i = 0; i < n; ++i)
    if (out.rows[i].outcome != PlanRow::Rename) staying.push_back(static_cast<uint32_t>(i));
  while (!staying.empty()) {
    uint32_t j = staying.back();
    staying.pop_back();
    uint32_t i = waitsOnMe[j];
    if (i == kNone || out.rows[i].outcome != PlanRow::Rename) continue;
    refuse(i, Refusal::Taken);
    staying.push_back(i);
  }

  for (size_t i = 0; i < n; ++i) {
    switch (out.rows[i].outcome) {
      case PlanRow::Rename: ++out.renamed; break;
      case PlanRow::Unchanged: ++out.unchanged; break;
      case PlanRow::Refused:
        ++out.refused;
        if (out.firstRefused == SIZE_MAX) out.firstRefused = i;
        break;
    }
  }
  return out;
}

std::string SummaryOf(const PlanCheck& check, std::string_view from) {
  return RefusedSummary(check.refused, ExtractFileName(std::string(from)), check.rows[check.firstRefused]);
}

}  // namespace

std::string RefusedSummary(size_t refused, const std::string& name, const PlanRow& first) {
  return std::to_string(refused) + " 个文件不能改名：" + name + "（" + RefusalText(first) + "）";
}

PlanCheck CheckPlan(const std::vector<PlanItem>& items, PlanDisk& disk, NameForm form) {
  return CheckRows(
      items.size(), [&](size_t i) { return std::string_view(*items[i].from); },
      [&](size_t i) { return std::string_view(items[i].to); }, disk, form);
}

PlanCheck CheckPlan(const BatchPlan& plan, PlanDisk& disk) {
  return CheckRows(
      plan.size(), [&](size_t i) { return plan.From(i); }, [&](size_t i) { return plan.To(i); }, disk,
      NameForm::Trimmed);
}

std::string RefusalText(const PlanRow& row) {
  switch (row.why) {
    case Refusal::None: return {};
    case Refusal::Gone: return "原文件已不存在";
    case Refusal::BadChar: return "新名含有“/”、回车、换行或空字符";
    case Refusal::EmptyStem: return "扩展名前没有名称";
    case Refusal::TooLong: return "新名超过" + std::to_string(kNameMax) + "字节";
    case Refusal::SameTarget: return "与第" + std::to_string(row.other + 1) + "行的新名相同";
    case Refusal::Taken: return "新名已被占用";
  }
  return {};
}

std::string RefusedSummary(const PlanCheck& check, const std::vector<PlanItem>& items) {
  return check.refused == 0 ? std::string() : SummaryOf(check, *items[check.firstRefused].from);
}

std::string RefusedSummary(const PlanCheck& check, const BatchPlan& plan) {
  return check.refused == 0 ? std::string() : SummaryOf(check, plan.From(check.firstRefused));
}

void PlanDisk::ExistAll(size_t n, const std::function<std::string_view(size_t)>& path, bool sources,
                        std::vector<char>& out) {
  out.assign(n, 0);
  std::string p;
  for (size_t i = 0; i < n; ++i) {
    p.assign(path(i));
    if (!p.empty()) out[i] = sources ? SourceExists(p, i) : Exists(p);
  }
}

bool FolderBatchDisk::Exists(const std::string& path) { return folders_.Exists(path); }

void FolderBatchDisk::ExistAll(size_t n, const std::function<std::string_view(size_t)>& path, bool sources,
                               std::vector<char>& out) {
  folders_.ExistAll(n, path, out, sources ? spots_ : nullptr);
}

bool FolderBatchDisk::SourceExists(const std::string& path, size_t row) {
  if (!spots_) return folders_.Exists(path);
  if (spots_->size() <= row) spots_->resize(row + 1);
  return folders_.Exists(path, &(*spots_)[row]);
}

fs::NameCoding FolderBatchDisk::Coding(const std::string& from) {
  fs::NameCoding c = folders_.CodingOf(from);
  return c != fs::NameCoding::Any ? c : folders_.FolderCoding(DirWithSlash(from));
}

struct ListingDisk::Listings {
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;
  // folder (with "/") -> its names; a folder that cannot be read holds nothing
  std::unordered_map<std::string, NameSet> folders;
  // The folder asked last: most rows of a plan lie in one folder.
  std::string lastFolder;
  const NameSet* last = nullptr;
};

ListingDisk::ListingDisk() : listings_(std::make_unique<Listings>()) {}
ListingDisk::~ListingDisk() = default;

void ListingDisk::Forget() {
  listings_->folders.clear();
  listings_->last = nullptr;
}

bool ListingDisk::Exists(const std::string& path) {
  Listings& l = *listings_;
  const std::string_view folder = PlanFolderOf(path);
  if (!l.last || folder != l.lastFolder) {
    auto it = l.folders.find(std::string(folder));
    if (it == l.folders.end()) {
      std::vector<fs::Entry> entries;
      fs::ListDir(std::string(folder), entries);
      Listings::NameSet names;
      names.reserve(entries.size());
      for (fs::Entry& e : entries) names.insert(std::move(e.name));
      it = l.folders.emplace(std::string(folder), std::move(names)).first;
    }
    l.lastFolder = it->first;
    l.last = &it->second;
  }
  return l.last->find(std::string_view(path).substr(folder.size())) != l.last->end();
}

fs::NameCoding ListingDisk::Coding(const std::string& from) {
  fs::NameCoding c = fs::CodingOf(from);
  return c != fs::NameCoding::Any ? c : fs::FolderCoding(DirWithSlash(from));
}
