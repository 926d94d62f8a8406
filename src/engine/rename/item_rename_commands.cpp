// Renames beside the batch: one item at a time from Edit17, the parent folders of the listed
// files, and old=new lines of ListBox2. Each goes through the batch's plan check and journal.
#include <set>

#include "form/form.h"
#include "workspace/browse.h"
#include "workspace/browse_commands.h"
#include "base/convert.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "base/new_name.h"
#include "rename/batch_rename_commands.h"
#include "undo/rename_plan.h"

namespace {

// A typed three- or four-letter extension: the byte at 1-based position length-3 or length-4
// is a dot.
bool HasTypedExtension(const std::string& t) {
  long n = static_cast<long>(t.size());
  for (long pos : {n - 3, n - 4})
    if (pos >= 1 && t[pos - 1] == '.') return true;
  return false;
}

}  // namespace

void TForm1::Edit17DblClick(Event& e) {
  if (Edit17.Text() == "逐项改名") return;
  ListBox1.MultiSelect = false;
  int index = ListBox1.ItemIndex;
  if (index < 0 || index >= ListBox1.Count()) return;
  const std::string t = Edit17.Text();
  std::string current = ListBox1.Items[index];
  std::string target = HasTypedExtension(t) ? t : t + ExtractFileExt(current);
  // A name that cannot be used is refused with its reason, and nothing changes: the item stays
  // current for the name to be mended.
  std::vector<PlannedRename> plan(1);
  plan[0].from = current;
  plan[0].to = target;
  if (RenameInBatch(*this, plan, 1).empty()) return;
  ListBox1.Items[index] = target;
  if (index == ListBox1.Count() - 1) {
    ListBox1.ItemIndex = 0;
    RefreshLists(*this);
    ListBox1.ItemIndex = ListBox1.Count() > 0 ? 0 : -1;
  } else {
    ListBox1.ItemIndex = index + 1;
  }
  ListBox1Click(e);
}

namespace {
// Shift went down in Edit17 with no other key or button: its release alone renames.
struct Edit17ShiftAlone {
  bool armed = false;
};
}  // namespace

// Shift pressed and released alone renames; Shift held for a capital or "_" (another key goes
// down meanwhile) renames nothing.
void TForm1::Edit17KeyDown(Event& e) {
  State<Edit17ShiftAlone>().armed = e.key == vk::Shift && !e.shift.ctrl && !e.shift.alt;
}

void TForm1::Edit17KeyUp(Event& e) {
  bool& armed = State<Edit17ShiftAlone>().armed;
  const bool alone = armed && e.key == vk::Shift && !e.shift.ctrl && !e.shift.alt;
  armed = false;
  if (alone) Edit17DblClick(e);
}

void TForm1::GroupBox2DblClick(Event&) {
  std::vector<PlannedRename> plan;
  std::set<std::string> named;
  for (size_t i = 0; i < ListBox1.Items.size(); ++i) {
    const std::string& item = ListBox1.Items.Vec()[i];
    if (!fs::FileExists(item)) continue;
    std::string folder = DirWithSlash(item);
    if (folder.size() > 1) folder.pop_back();
    if (folder == "/") continue;  // the root has no name to change
    // The first item of a folder names it: the folder has moved away from the others.
    if (!named.insert(folder).second) continue;
    PlannedRename r;
    r.from = std::move(folder);
    r.to = SanitizeName(At(ListBox2.Items, static_cast<long>(i)));  // bare: the folder stays where it is
    plan.push_back(std::move(r));
  }
  if (!plan.empty()) RenameInBatch(*this, plan, plan.size());
}

void TForm1::N74Click(Event& e) {
  const std::string dir = FileListBox1.Directory;
  // Both sides name files of the folder itself: an old name that is a path (../x) is never
  // looked for elsewhere, and a new one that is a path is refused by the plan check.
  std::vector<PlannedRename> plan;
  for (const std::string& line : ListBox2.Items.Vec()) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string old = line.substr(0, eq);
    if (!IsSingleName(old)) continue;
    std::string from = JoinPath(dir, old);
    if (!fs::FileExists(from)) continue;
    PlannedRename r;
    r.from = std::move(from);
    r.to = line.substr(eq + 1);
    plan.push_back(std::move(r));
  }
  if (!plan.empty()) RenameInBatch(*this, plan, plan.size());
  e.sender = "DirectoryListBox1";
  DirectoryListBox1Click(e);
}

static RegisterHandlers itemRenameHandlers({
    {"Edit17DblClick", &TForm1::Edit17DblClick},
    {"Edit17KeyDown", &TForm1::Edit17KeyDown},
    {"Edit17KeyUp", &TForm1::Edit17KeyUp},
    {"GroupBox2DblClick", &TForm1::GroupBox2DblClick},
    {"N74Click", &TForm1::N74Click},
});
