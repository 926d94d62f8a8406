// "段落重分": paragraphs broken, moved or joined again at a marker, in the editor's text from the
// caret on or in every listed file. The bar keeps the pattern, so "替换" can go on with it.
#include <algorithm>

#include "form/form.h"
#include "undo/rewrite_journal.h"
#include "text/replace_commands.h"
#include "text/resplit.h"

namespace {

// The marker is the selection, else Edit19's current text. The pattern is written back into Edit19
// and Edit20 before any replacing, so the bar holds the find and replacement that were actually
// used.
void ResplitAtMark(TForm1& f, int command) {
  TRichEdit& ed = f.FnemYenf5;
  const std::string sel = ed.SelText();
  // With no selection and an empty Edit19 there is no marker, and nothing changes.
  if (sel.empty() && f.Edit19.Text().empty()) return;
  if (!sel.empty()) f.Edit19.SetText(sel);
  std::optional<ResplitPattern> p = ResplitPatternOf(command, f.Edit19.Text());
  if (!p) return;
  f.Edit19.SetText(p->find);
  f.Edit20.SetText(p->replacement);
  if (p->stepBack) {
    // The caret is first kept within the text, then moved back stepBack bytes without going below
    // 0. For example, SelStart 3 with stepBack 7 gives 0.
    ed.SelStart = std::max(0, std::min(ed.SelStart, static_cast<int>(ed.Text.size())) - p->stepBack);
    ed.SelLength = 0;
  }
  if (!p->allFiles) {
    ReplaceAllInEditor(f, p->find, p->replacement);
    return;
  }
  f.HoldFlag = 0;
  StableReplaceResult r;
  {
    RewriteJournal journal(f.ExeDir, f.places.configDir, f.DirectoryListBox1.Directory);
    TForm1::Batch batch(f);
    r = ReplaceInFilesStable(f, p->find, p->replacement, true, journal, batch);
  }
  r.tally.ThrowIfFailed();
}

}  // namespace

void TForm1::N81Click(Event&) { ResplitAtMark(*this, 1); }
void TForm1::N82Click(Event&) { ResplitAtMark(*this, 2); }
void TForm1::N83Click(Event&) { ResplitAtMark(*this, 3); }
void TForm1::N84Click(Event&) { ResplitAtMark(*this, 4); }
void TForm1::N90Click(Event&) { ResplitAtMark(*this, 5); }
void TForm1::N91Click(Event&) { ResplitAtMark(*this, 6); }
void TForm1::N94Click(Event&) { ResplitAtMark(*this, 7); }
void TForm1::N95Click(Event&) { ResplitAtMark(*this, 8); }
void TForm1::N96Click(Event&) { ResplitAtMark(*this, 9); }
void TForm1::N97Click(Event&) { ResplitAtMark(*this, 10); }

// Binds the ten menu handlers by name; each passes its own command number.
static RegisterHandlers resplitHandlers({
    {"N81Click", &TForm1::N81Click},
    {"N82Click", &TForm1::N82Click},
    {"N83Click", &TForm1::N83Click},
    {"N84Click", &TForm1::N84Click},
    {"N90Click", &TForm1::N90Click},
    {"N91Click", &TForm1::N91Click},
    {"N94Click", &TForm1::N94Click},
    {"N95Click", &TForm1::N95Click},
    {"N96Click", &TForm1::N96Click},
    {"N97Click", &TForm1::N97Click},
});
