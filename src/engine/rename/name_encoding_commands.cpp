// The folder tree's menu "文件名编码": the names of the listed items (ListBox1) from GBK bytes to
// UTF-8 ("GBK→UTF-8") or back ("UTF-8→GBK"). Only the spelling on disk changes, never what a
// name says: the batch is journalled as a rename, so the rename restore puts the old bytes back.
#include <memory>

#include "form/form.h"
#include "base/convert.h"
#include "base/gbk.h"
#include "base/helpers.h"
#include "undo/plan_check.h"
#include "undo/step_journal.h"
#include "base/native_names.h"
#include "rename/name_encoding.h"

namespace {

struct Planned {
  size_t item;           // index in ListBox1
  std::string folder;     // GBK path of the item's folder
  fs::DiskName from, to;  // the name on disk now and after
};

// Steps whose intents are made durable together.
constexpr size_t kBlock = 4096;

// The open folder of the item at hand; items of one folder mostly come together.
class Folders {
 public:
  const fs::NativeFolder& At(const std::string& folder) {
    if (!open_ || folder != path_) {
      open_ = std::make_unique<fs::NativeFolder>(folder);
      path_ = folder;
    }
    return *open_;
  }

 private:
  std::unique_ptr<fs::NativeFolder> open_;
  std::string path_;
};

// The disk as the plan check sees a respelling: paths are a folder's GBK path and an entry's
// bytes on disk, whose length is what the file system counts.
class RespellDisk : public PlanDisk {
 public:
  explicit RespellDisk(Folders& folders) : folders_(folders) {}
  bool Exists(const std::string& path) override {
    size_t slash = path.rfind('/');
    return folders_.At(slash == 0 ? std::string("/") : path.substr(0, slash))
        .Has(fs::DiskName(std::string_view(path).substr(slash + 1)));
  }
  fs::NameCoding Coding(const std::string&) override { return fs::NameCoding::Gbk; }

 private:
  Folders& folders_;
};

void ConvertNames(TForm1& f, NameDirection d) {
  const std::vector<std::string>& items = f.ListBox1.Items;
  NameConverter converter(d);
  Folders folders;
  size_t unconvertible = 0, unchanged = 0, renamed = 0;

  // Every item's spelling on disk and what it becomes, before anything is renamed.
  std::vector<Planned> plan;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string& path = items[i];
    size_t slash = path.rfind('/');
    if (path.empty() || slash == std::string::npos || slash + 1 == path.size()) continue;
    std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    std::string name = path.substr(slash + 1);
    if (gbk::AllAscii(name)) {
      ++unchanged;
      continue;
    }
    const fs::NativeFolder& dir = folders.At(folder);
    fs::DiskName native = fs::RawSpelling(name);  // listed from raw GBK bytes
    if (gbk::IsValidUtf8(name) || !dir.Has(native)) {
      native = fs::Utf8Spelling(name);
      if (!dir.Has(native)) {
        ++unconvertible;  // not on disk under either spelling
        continue;
      }
    }
    fs::DiskName to;
    switch (converter.Convert(native, to)) {
      case NameVerdict::Unchanged:
        ++unchanged;
        break;
      case NameVerdict::Unconvertible:
        ++unconvertible;
        break;
      case NameVerdict::Convert:
        plan.push_back({i, folder, std::move(native), std::move(to)});
        break;
    }
  }

  // Every respelling is checked before the first: a spelling that is taken, too long for the
  // disk, or asked twice (an item listed twice) is refused, and the person says whether the
  // others go.
  {
    std::vector<std::string> from(plan.size());
    std::vector<PlanItem> asked(plan.size());
    for (size_t k = 0; k < plan.size(); ++k) {
      from[k] = (plan[k].folder == "/" ? "" : plan[k].folder) + "/" + plan[k].from.bytes();
      asked[k] = {&from[k], plan[k].to.bytes()};
    }
    RespellDisk disk(folders);
    // A respelling keeps every byte of what the name says, its trailing dots and blanks too.
    PlanCheck check = CheckPlan(asked, disk, NameForm::Exact);
    if (check.refused > 0) {
      PlanRow first = check.rows[check.firstRefused];
      if (first.why == Refusal::SameTarget) first.other = static_cast<uint32_t>(plan[first.other].item);
      std::string question =
          RefusedSummary(check.refused, ExtractFileName(items[plan[check.firstRefused].item]), first) + "。改其余的？";
      std::vector<Planned> going;
      if (f.dialogs.Confirm(question))
        for (size_t k = 0; k < plan.size(); ++k)
          if (check.rows[k].outcome == PlanRow::Rename) going.push_back(std::move(plan[k]));
      unconvertible += check.refused;
      plan = std::move(going);
    }
  }

  if (!plan.empty()) {
    // A rename journal whose pairs name each item twice (its path is the same in both
    // spellings); its [old-coding] says how the old names were spelt, so the restore spells them
    // so. It records the respellings as they take place.
    StepJournal journal(JournalKind::Encoding, f.ExeDir, plan.size(), f.DirectoryListBox1.Directory);
    journal.Open();
    const fs::NameCoding old = d == NameDirection::GbkToUtf8 ? fs::NameCoding::Gbk : fs::NameCoding::Utf8;
    TForm1::Batch batch(f);
    bool go = true;
    for (size_t b = 0; b < plan.size() && go; b += kBlock) {
      std::vector<JournalStep> block;
      std::vector<size_t> which;  // the plan's item of each step
      for (size_t k = b; k < plan.size() && k < b + kBlock; ++k) {
        JournalStep step;
        step.op = JournalStep::Respell;
        step.from = step.to = items[plan[k].item];
        step.fromCoding = old;
        step.toCoding = old == fs::NameCoding::Gbk ? fs::NameCoding::Utf8 : fs::NameCoding::Gbk;
        if (!folders.At(plan[k].folder).Identify(plan[k].from, step.id)) {
          ++unconvertible;  // gone meanwhile
          continue;
        }
        block.push_back(std::move(step));
        which.push_back(k);
      }
      if (block.empty()) continue;
      journal.Intend(block);
      std::vector<char> ran(block.size(), 0);
      std::vector<fs::FileId> after(block.size());
      for (size_t i = 0; i < block.size() && go; ++i) {
        const Planned& p = plan[which[i]];
        const fs::NativeFolder& dir = folders.At(p.folder);
        // Only the item that was looked at: a name swapped meanwhile is left alone.
        fs::FileId at;
        ran[i] = dir.Identify(p.from, at) && at == block[i].id && dir.Rename(p.from, p.to);
        after[i] = block[i].id;
        if (ran[i]) ++renamed;
        else ++unconvertible;
        go = batch.Step(which[i] + 1, plan.size(), "");
      }
      journal.Ran(block, ran, after);
    }
    journal.Finish();
  }

  Event e;
  e.sender = "DirectoryListBox1";
  f.DirectoryListBox1Click(e);
  f.Caption = NameEncodingCaption(d, renamed, unconvertible, unchanged);
}

}  // namespace

void TForm1::NameGbkToUtf8Click(Event&) { ConvertNames(*this, NameDirection::GbkToUtf8); }
void TForm1::NameUtf8ToGbkClick(Event&) { ConvertNames(*this, NameDirection::Utf8ToGbk); }

static RegisterHandlers nameEncodingHandlers({
    {"NameGbkToUtf8Click", &TForm1::NameGbkToUtf8Click},
    {"NameUtf8ToGbkClick", &TForm1::NameUtf8ToGbkClick},
});
