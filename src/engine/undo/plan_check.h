// The plan check: before anything is renamed or moved, every item of a batch is sorted into
// renamed, unchanged, or refused with a reason, so that a batch does exactly what the person
// was shown and refused rows never reach the journal. The views use it as the names change.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/folder_batch.h"
#include "base/fs.h"
#include "undo/batch_plan.h"

enum class Refusal : uint8_t {
  None,
  Gone,        // the source is no longer there
  BadChar,     // the new name holds "/", NUL, CR or LF (or is "." or "..")
  EmptyStem,   // nothing before the extension: the new name would be hidden or empty
  TooLong,     // longer than a name may be on disk, in the spelling it will have there
  SameTarget,  // another item of the batch aims at the same name
  Taken,       // an item that stays where it is holds the new name
};

struct PlanRow {
  enum Outcome : uint8_t { Rename, Unchanged, Refused } outcome = Rename;
  Refusal why = Refusal::None;
  uint32_t other = 0;  // SameTarget: the first other row aiming at that name
};

// What the check asks of the disk. The view answers from folder listings it keeps; a command
// from the folders of its batch.
class PlanDisk {
 public:
  virtual ~PlanDisk() = default;
  // Something is at the path (GBK full path).
  virtual bool Exists(const std::string& path) = 0;
  // The same for the source of a row of the plan.
  virtual bool SourceExists(const std::string& path, size_t /*row*/) { return Exists(path); }
  // How the new name of the item at `from` will be spelt on disk.
  virtual fs::NameCoding Coding(const std::string& from) = 0;
  // Exists (or, for sources, SourceExists with the row) for the paths of many rows at once:
  // out[i] for path(i), false where path(i) is empty (not asked).
  virtual void ExistAll(size_t n, const std::function<std::string_view(size_t)>& path, bool sources,
                        std::vector<char>& out);
};

// One item: from is a full path; to is the new bare name in from's folder, or a full path.
struct PlanItem {
  const std::string* from;
  std::string to;
};

struct PlanCheck {
  std::vector<PlanRow> rows;
  size_t renamed = 0, unchanged = 0, refused = 0;
  size_t firstRefused = SIZE_MAX;
};

// How a new name reaches the disk: without its trailing dots and blanks, as the file system
// layer renames (Trimmed), or byte for byte, as a respelling of a name on disk does (Exact).
enum class NameForm : uint8_t { Trimmed, Exact };

// Sorts the items. A target held by another item of the batch is free when that item is
// renamed; one held by an item that is refused or unchanged is taken (so refusals carry on
// along a chain).
PlanCheck CheckPlan(const std::vector<PlanItem>& items, PlanDisk& disk, NameForm form = NameForm::Trimmed);
PlanCheck CheckPlan(const BatchPlan& plan, PlanDisk& disk);

// Longest name the file systems take, in bytes.
constexpr size_t kNameMax = 255;

// The reason a row is refused, for the person (GBK).
std::string RefusalText(const PlanRow& row);
// The name the target will have once the file system layer dropped trailing dots and blanks
// (a bare name; a full path's last part).
std::string TargetName(const std::string& to);
// The count and the first reason, as the batch asks and the status line says:
// "N 个文件不能改名：name（reason）".
std::string RefusedSummary(const PlanCheck& check, const std::vector<PlanItem>& items);
std::string RefusedSummary(const PlanCheck& check, const BatchPlan& plan);
// The same for a caller that names the first refused item itself.
std::string RefusedSummary(size_t refused, const std::string& name, const PlanRow& first);

// The disk as a batch's folders see it (each folder listed once where worth it). spots, where
// given: per row, where its source was found, for the batch to take the item from there.
class FolderBatchDisk : public PlanDisk {
 public:
  explicit FolderBatchDisk(fs::FolderBatch& folders, std::vector<fs::FolderBatch::Spot>* spots = nullptr)
      : folders_(folders), spots_(spots) {}
  bool Exists(const std::string& path) override;
  bool SourceExists(const std::string& path, size_t row) override;
  fs::NameCoding Coding(const std::string& from) override;
  void ExistAll(size_t n, const std::function<std::string_view(size_t)>& path, bool sources,
                std::vector<char>& out) override;

 private:
  fs::FolderBatch& folders_;
  std::vector<fs::FolderBatch::Spot>* spots_;
};

// The disk as listings of its folders, each read once and kept: the views re-check a plan at
// every change of the names without going to the disk again. Forget() after the disk changed.
class ListingDisk : public PlanDisk {
 public:
  ListingDisk();
  ~ListingDisk() override;
  bool Exists(const std::string& path) override;
  fs::NameCoding Coding(const std::string& from) override;
  void Forget();

 private:
  struct Listings;
  std::unique_ptr<Listings> listings_;
};
