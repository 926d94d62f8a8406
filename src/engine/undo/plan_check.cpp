#include "undo/plan_check.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/folder_batch.h"
#include "base/gbk.h"
#include "base/helpers.h"
#include "undo/journal.h"

namespace {

bool HoldsBadByte(const std::string& s) {
  for (char c : s)
    if (c == '\0' || c == '\r' || c == '\n') return true;
  return false;
}

// Bytes the name takes on disk: GBK names as they are, others in UTF-8 (at most half as long
// again as GBK, so only long names are converted to count).
size_t BytesOnDisk(const std::string& name, fs::NameCoding coding) {
  if (coding == fs::NameCoding::Gbk || gbk::AllAscii(name)) return name.size();
  return gbk::ToUtf8(name).size();
}

}  // namespace

std::string TargetName(const std::string& to) {
  std::string name = to[0] == '/' ? ExtractFileName(to) : to;
  size_t end = name.find_last_not_of(". ");
  if (end == std::string::npos) return name;  // dots alone stay
  name.resize(end + 1);
  return name;
}

PlanCheck CheckPlan(const std::vector<PlanItem>& items, PlanDisk& disk) {
  const size_t n = items.size();
  PlanCheck out;
  out.rows.resize(n);
  std::vector<std::string> targets(n);
  auto refuse = [&](size_t i, Refusal why) {
    out.rows[i].outcome = PlanRow::Refused;
    out.rows[i].why = why;
  };

  // What each row asks, on its own.
  for (size_t i = 0; i < n; ++i) {
    const std::string& from = *items[i].from;
    const std::string& to = items[i].to;
    bool full = !to.empty() && to[0] == '/';
    if ((!full && to.find('/') != std::string::npos) || HoldsBadByte(to) || !JournalCanHold(from)) {
      refuse(i, Refusal::BadChar);
      continue;
    }
    if (from.empty() || !disk.Exists(from)) {
      refuse(i, Refusal::Gone);
      continue;
    }
    std::string name = to.empty() ? to : TargetName(to);
    if (name == "." || name == "..") {
      refuse(i, Refusal::BadChar);
      continue;
    }
    targets[i] = (full ? DirWithSlash(to) : DirWithSlash(from)) + name;
    if (targets[i] == from) {
      out.rows[i].outcome = PlanRow::Unchanged;
      continue;
    }
    if (name.empty() || name[0] == '.') {
      refuse(i, Refusal::EmptyStem);
      continue;
    }
    if (name.size() > kNameMax * 2 / 3 && BytesOnDisk(name, disk.Coding(from)) > kNameMax) {
      refuse(i, Refusal::TooLong);
      continue;
    }
  }

  // Two rows aiming at one name: neither gets it.
  std::unordered_map<std::string_view, uint32_t> byTarget;
  byTarget.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (out.rows[i].outcome != PlanRow::Rename) continue;
    auto [it, fresh] = byTarget.emplace(targets[i], static_cast<uint32_t>(i));
    if (fresh) continue;
    uint32_t first = it->second;
    if (out.rows[first].why != Refusal::SameTarget) {
      refuse(first, Refusal::SameTarget);
      out.rows[first].other = static_cast<uint32_t>(i);
    }
    refuse(i, Refusal::SameTarget);
    out.rows[i].other = first;
  }

  // A target another row holds now is free once that row is renamed; anything else holding it
  // keeps it.
  std::unordered_map<std::string_view, uint32_t> bySource;
  bySource.reserve(n);
  for (size_t i = 0; i < n; ++i) bySource.emplace(*items[i].from, static_cast<uint32_t>(i));
  constexpr uint32_t kNone = UINT32_MAX;
  std::vector<uint32_t> waitsOnMe(n, kNone);  // the row whose target this row's source is
  for (size_t i = 0; i < n; ++i) {
    if (out.rows[i].outcome != PlanRow::Rename) continue;
    auto it = bySource.find(targets[i]);
    if (it != bySource.end() && it->second != i && out.rows[it->second].why != Refusal::Gone) {
      waitsOnMe[it->second] = static_cast<uint32_t>(i);
      continue;
    }
    if (disk.Exists(targets[i])) refuse(i, Refusal::Taken);
  }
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
  if (check.refused == 0) return {};
  size_t i = check.firstRefused;
  return std::to_string(check.refused) + " 个文件不能改名：" + ExtractFileName(*items[i].from) + "（" +
         RefusalText(check.rows[i]) + "）";
}

bool FolderBatchDisk::Exists(const std::string& path) { return folders_.Exists(path); }

fs::NameCoding FolderBatchDisk::Coding(const std::string& from) {
  fs::NameCoding c = folders_.CodingOf(from);
  return c != fs::NameCoding::Any ? c : folders_.FolderCoding(DirWithSlash(from));
}

struct ListingDisk::Listings {
  // folder (with "/") -> its names; a folder that cannot be read holds nothing
  std::unordered_map<std::string, std::unordered_set<std::string>> folders;
};

ListingDisk::ListingDisk() : listings_(std::make_unique<Listings>()) {}
ListingDisk::~ListingDisk() = default;

void ListingDisk::Forget() { listings_->folders.clear(); }

bool ListingDisk::Exists(const std::string& path) {
  std::string folder = DirWithSlash(path);
  auto it = listings_->folders.find(folder);
  if (it == listings_->folders.end()) {
    std::vector<fs::Entry> entries;
    fs::ListDir(folder, entries);
    std::unordered_set<std::string> names;
    names.reserve(entries.size());
    for (fs::Entry& e : entries) names.insert(std::move(e.name));
    it = listings_->folders.emplace(folder, std::move(names)).first;
  }
  return it->second.count(path.substr(folder.size())) > 0;
}

fs::NameCoding ListingDisk::Coding(const std::string& from) {
  fs::NameCoding c = fs::CodingOf(from);
  return c != fs::NameCoding::Any ? c : fs::FolderCoding(DirWithSlash(from));
}
