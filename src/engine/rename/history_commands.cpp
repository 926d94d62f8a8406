// The history's commands: open the view (the menu entry and Ctrl+H), undo the chosen batch
// (and first, on a yes, the later batches that changed its items again), redo an undone one.
#include "rename/history_commands.h"

#include "form/form.h"
#include "base/fs.h"
#include "undo/creation_journal.h"
#include "undo/journal.h"
#include "undo/rewrite_journal.h"
#include "undo/trash.h"
#include "undo/restore.h"
#include "rename/restore_report.h"

namespace {

HistoryView& Reload(TForm1& f) {
  HistoryView& v = f.State<HistoryView>();
  v.entries = ReadHistory(f.ExeDir);
  ++v.version;
  if (v.selected >= static_cast<int>(v.entries.size())) v.selected = -1;
  return v;
}

// The chosen entry, read again with the batches made since the view was shown: its index, or
// the list's size when none is chosen or its journal is gone.
size_t Chosen(TForm1& f) {
  HistoryView& v = f.State<HistoryView>();
  if (v.selected < 0 || v.selected >= static_cast<int>(v.entries.size())) return v.entries.size();
  std::string journal = v.entries[static_cast<size_t>(v.selected)].journal;
  Reload(f);
  size_t i = FindEntry(v.entries, journal);
  if (i == v.entries.size()) {
    f.dialogs.ShowMessage("这批操作的记录已不在：" + journal);
    v.selected = -1;
  } else {
    v.selected = static_cast<int>(i);
  }
  return i;
}

// A journal with its companion is undone step by step, each only where its name still holds
// the item the batch put there; true when it was, and left gets what it left alone.
bool UndoSteps(TForm1& f, const HistoryEntry& e, std::string& left) {
  StepRecord record;
  if (!StepsOfJournal(e.journal, record)) return false;
  StepsRestored r;
  {
    TForm1::Batch batch(f);
    r = RestoreSteps(e.journal, record, batch);
  }
  AddNamed(left, "以下文件在这批操作后又有改动或已不在，未恢复：", r.changed);
  AddNamed(left, "以下文件未能恢复（原处已被占用）：", r.failed);
  return true;
}

// Undoes one batch through the restore of its kind; gives what was left as it is (empty when
// nothing was).
std::string UndoBatch(TForm1& f, const HistoryEntry& e) {
  std::string left;
  switch (e.kind) {
    case BatchKind::Rename:
    case BatchKind::NameEncoding: {
      if (UndoSteps(f, e, left)) break;
      TForm1::Batch batch(f);
      RestoreRenameJournal(ReadJournal(e.journal), batch);
      break;
    }
    case BatchKind::Move: {
      if (UndoSteps(f, e, left)) break;
      TForm1::Batch batch(f);
      RestoreMoveJournal(ReadJournal(e.journal), batch);
      break;
    }
    case BatchKind::FolderPerFile:
    case BatchKind::NewFiles:
      if (!UndoSteps(f, e, left)) UndoCreation(ReadCreationJournal(e.journal));
      break;
    case BatchKind::Rewrite: {
      RewriteRestore r = RestoreRewriteJournal(e.journal);
      AddNamed(left, "以下文件在改写后又有改动或已不在，未恢复：", r.changed);
      AddNamed(left, "以下文件未能恢复：", r.failed);
      break;
    }
    case BatchKind::Deletion: {
      TrashRestore r = RestoreDeletionRecord(e.journal);
      AddNamed(left, "以下项目的原位置已被占用，仍在回收站中：", r.taken);
      AddNamed(left, "以下项目已不在回收站中：", r.gone);
      AddNamed(left, "以下项目未能放回：", r.failed);
      break;
    }
  }
  MarkUndone(f.ExeDir, e.journal, true);
  return left;
}

void ShowBrowsedAgain(TForm1& f) {
  Event e;
  e.sender = "DirectoryListBox1";
  f.DirectoryListBox1Click(e);
}

}  // namespace

std::string HistoryEntryLine(const HistoryEntry& entry, size_t number) {
  return "[" + std::to_string(number) + "] " + KindCaption(entry.kind) + " " + entry.folder + "（" +
         std::to_string(entry.count) + " 项）";
}

void TForm1::HistoryClick(Event&) {
  // Open already: read again, the chosen batch kept chosen.
  HistoryView& v = State<HistoryView>();
  std::string chosen;
  if (v.shown && v.selected >= 0 && v.selected < static_cast<int>(v.entries.size()))
    chosen = v.entries[static_cast<size_t>(v.selected)].journal;
  Reload(*this);
  size_t i = chosen.empty() ? v.entries.size() : FindEntry(v.entries, chosen);
  v.selected = i < v.entries.size() ? static_cast<int>(i) : -1;
  v.shown = true;
}

void TForm1::HistoryUndoClick(Event&) {
  size_t i = Chosen(*this);
  HistoryView& v = State<HistoryView>();
  if (i >= v.entries.size()) return;
  const HistoryEntry target = v.entries[i];
  if (target.undone) {
    dialogs.ShowMessage("这批操作已经撤销：" + HistoryEntryLine(target, i + 1));
    return;
  }
  // Undone out of order, a batch would take back names and content that later batches changed
  // again: those go first, newest first, or nothing is done.
  std::vector<HistoryEntry> order;
  std::vector<size_t> way = LaterInTheWay(v.entries, i);
  if (!way.empty()) {
    std::string text = "较晚的操作又改动了这批文件，须先撤销：";
    for (size_t k : way) {
      text += "\r\n" + HistoryEntryLine(v.entries[k], k + 1);
      order.push_back(v.entries[k]);
    }
    text += "\r\n是否先撤销它们，再撤销 " + HistoryEntryLine(target, i + 1) + "？";
    if (!dialogs.Confirm(text)) return;
  }
  order.push_back(target);
  std::string report;
  for (const HistoryEntry& e : order) {
    std::string left = UndoBatch(*this, e);
    if (!left.empty()) report += (report.empty() ? "" : "\r\n") + HistoryEntryLine(e, FindEntry(v.entries, e.journal) + 1) + left;
  }
  Reload(*this);
  if (!report.empty()) dialogs.ShowMessage(report);
  ShowBrowsedAgain(*this);
}

void TForm1::HistoryRedoClick(Event&) {
  size_t i = Chosen(*this);
  HistoryView& v = State<HistoryView>();
  if (i >= v.entries.size()) return;
  const HistoryEntry target = v.entries[i];
  if (!target.undone) {
    dialogs.ShowMessage("这批操作没有撤销，无需重做：" + HistoryEntryLine(target, i + 1));
    return;
  }
  if (target.kind != BatchKind::Rename && target.kind != BatchKind::Move && target.kind != BatchKind::NameEncoding) {
    dialogs.ShowMessage(std::string("这类操作不能重做：") + KindCaption(target.kind));
    return;
  }
  // A journal with its companion is done again step by step (its temporary names included);
  // one without, by its names turned round.
  StepRecord record;
  std::string left;
  if (StepsOfJournal(target.journal, record)) {
    StepsRestored r;
    {
      Batch batch(*this);
      r = RedoSteps(target.journal, record, batch);
    }
    AddNamed(left, "以下文件在撤销后又有改动或已不在，未重做：", r.changed);
    AddNamed(left, "以下文件未能重做（新名已被占用）：", r.failed);
  } else {
    JournalText redo = RedoJournalOf(target);
    Batch batch(*this);
    if (target.kind == BatchKind::Move) RestoreMoveJournal(redo, batch);
    else RestoreRenameJournal(redo, batch);
  }
  if (!left.empty()) dialogs.ShowMessage(HistoryEntryLine(target, i + 1) + left);
  MarkUndone(ExeDir, target.journal, false);
  Reload(*this);
  ShowBrowsedAgain(*this);
}

static RegisterHandlers historyHandlers({
    {"HistoryClick", &TForm1::HistoryClick},
    {"HistoryUndoClick", &TForm1::HistoryUndoClick},
    {"HistoryRedoClick", &TForm1::HistoryRedoClick},
});
