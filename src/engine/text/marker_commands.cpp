// The marker buttons of "转换文件": cut every listed file before or after the text selected in
// the editor, or put a text in at the selection's position counted from the start or the end.
#include "form/form.h"
#include "undo/rewrite_journal.h"
#include "text/marker_cuts.h"
#include "text/replace_commands.h"
#include "workspace/list_procs.h"

namespace {

void CutListedFiles(TForm1& f, const std::string& marker, MarkerCut kind) {
  // The batch below runs with the window minimized and restores it only after the journal closes.
  f.Minimize();
  MarkerCutResult r;
  {
    // The journal and batch live only in this block, so they close before the list of files left
    // uncut is saved.
    RewriteJournal journal(f.ExeDir, f.places.configDir, f.DirectoryListBox1.Directory);
    TForm1::Batch batch(f);
    r = CutAtMarkerInFiles(f.ListBox4.Items, marker, kind, journal, batch);
  }
  SaveListFile(r.notCut, f.ExeDir + "listbox4S.txt");
  f.Restore();
  // The caption reports how many files were left uncut once the batch ends.
  EndListedBatch(f, r.tally, true, [&f, &r] {
    f.Caption = "未除去记录: " + std::to_string(r.notCut.size()) + "  (表单已导出)";
  });
}

void InsertInListedFiles(TForm1& f, const Event& e, bool fromEnd) {
  const std::string sel = f.FnemYenf5.SelText();
  // With nothing selected there is no position to insert at, so no file is touched.
  if (sel.empty()) return;
  f.Minimize();
  InsertPlace place;
  place.fromEnd = fromEnd;
  // p is 0 when the selection is not found in the hard lines; InsertAtPosition treats that as 1.
  // Example: a 2-byte selection at p = 5 gives d = -3.
  place.p = PositionInLines(f.FnemYenf5.Lines(), sel);
  place.d = static_cast<int64_t>(sel.size()) - place.p;
  std::vector<std::string> pieces;
  // The left button inserts the selection into every file. The right button inserts one line of
  // ListBox2 per file, but only when the counts match. Otherwise pieces stays empty, and every
  // file is counted unchanged.
  if (e.button == MouseButton::Left) pieces = {sel};
  else if (e.button == MouseButton::Right && f.ListBox2.Count() == f.ListBox4.Count()) pieces = f.ListBox2.Items;
  ListedTally tally;
  {
    RewriteJournal journal(f.ExeDir, f.places.configDir, f.DirectoryListBox1.Directory);
    TForm1::Batch batch(f);
    tally = InsertInFiles(f.ListBox4.Items, pieces, place, journal, batch);
  }
  EndListedBatch(f, tally, true);
}

}  // namespace

void TForm1::Button7Click(Event&) {
  const std::string marker = FnemYenf5.SelText();
  if (marker.empty()) return;
  // The default answer "1" cuts through the marker; any other answer keeps the marker at the start
  // of the text.
  std::string answer = dialogs.InputBox("如果为默认删除所选     ", "当前为默认值   ", "1");
  CutListedFiles(*this, marker, answer == "1" ? MarkerCut::ThroughMarker : MarkerCut::Before);
}

void TForm1::Button8Click(Event&) {
  const std::string marker = FnemYenf5.SelText();
  if (marker.empty()) return;
  CutListedFiles(*this, marker, MarkerCut::From);
}

void TForm1::Button19MouseDown(Event& e) { InsertInListedFiles(*this, e, false); }

void TForm1::Button20MouseDown(Event& e) { InsertInListedFiles(*this, e, true); }

// Maps the event names to these handlers, so the form can dispatch them by name.
static RegisterHandlers markerHandlers({
    {"Button7Click", &TForm1::Button7Click},
    {"Button8Click", &TForm1::Button8Click},
    {"Button19MouseDown", &TForm1::Button19MouseDown},
    {"Button20MouseDown", &TForm1::Button20MouseDown},
});
