// The handlers of the name edits by position: they read the fields once and rewrite ListBox2
// in place; no file is touched.
#include <chrono>
#include <random>

#include "form/form.h"
#include "base/convert.h"
#include "base/helpers.h"
#include "names/name_edits.h"

namespace {

const char* const kFillBoth = "请填写好两格内后再执行";

// A field's number, or none when the field is empty; raises the conversion error otherwise.
std::optional<int64_t> NumberOf(const TEdit& e) {
  // An empty field means "not given", which CutName and KeepName treat as a case of its own; any
  // other text goes to StrToInt, so a field that is not a number raises before the caller's loop
  // changes any name.
  if (e.Text().empty()) return std::nullopt;
  return StrToInt(e.Text());
}

// Letters A ... Z (RadioButton3 checked) or Z ... A, one per name from LetterIndex on.
void LetterSequence(TForm1& f, bool inFront) {
  std::vector<std::string>& items = f.ListBox2.Items.Edit();
  const int n = static_cast<int>(items.size());
  // Each pass hands out one run of 26 letters: with 30 names and A ... Z, names 1-26 get A ... Z
  // and names 27-30 get A ... D. LetterIndex ends at the list size, so a second run changes
  // nothing until a mouse move over Edit7 or Edit8 sets it back to 0.
  while (f.LetterIndex >= 0 && f.LetterIndex < n) {
    bool ascending = f.RadioButton3.Checked();
    for (int k = 0; k < 26 && f.LetterIndex < n; ++k, ++f.LetterIndex) {
      char letter = static_cast<char>(ascending ? 'A' + k : 'Z' - k);
      std::string& name = items[static_cast<size_t>(f.LetterIndex)];
      if (inFront) name.insert(name.begin(), letter);
      else name += letter;
    }
  }
}

void Numbering(TForm1& f, const TEdit& startField, const TEdit& stepField, bool increasing, bool inFront) {
  // Start and step are both required; nothing is read until both are filled.
  if (startField.Text().empty() || stepField.Text().empty()) {
    f.dialogs.ShowMessage(kFillBoth);
    return;
  }
  NumberingOptions o;
  // Read as 32-bit numbers, as typed.
  o.start = StrToInt(startField.Text());
  o.step = StrToInt(stepField.Text());
  o.increasing = increasing;
  o.inFront = inFront;
  // Increasing numbers take their decoration switch from RadioButton4 and decreasing ones from
  // RadioButton5; when it is on, each number is wrapped in the texts of Edit13 and Edit14, and
  // Edit1 gives the padding pattern.
  o.decorated = increasing ? f.RadioButton4.Checked() : f.RadioButton5.Checked();
  o.before = f.Edit13.Text();
  o.after = f.Edit14.Text();
  o.pattern = f.Edit1.Text();
  NumberNames(f.ListBox2.Items.Edit(), o);
}

void CaseChange(TForm1& f, bool upper) {
  // Edit1 serves as the start position (0: the whole name) and Edit2 as the count; both are parsed
  // before any name changes.
  int64_t p = StrToInt(f.Edit1.Text());
  int64_t c = StrToInt(f.Edit2.Text());
  for (std::string& name : f.ListBox2.Items) name = ChangeCase(name, p, c, upper);
}

}  // namespace

void TForm1::Edit4DblClick(Event&) {
  // Only two empty fields are refused. A single field picks a one-sided cut: start 3 alone deletes
  // the first 3 bytes, and count 2 alone drops the last 2.
  if (Edit3.Text().empty() && Edit4.Text().empty()) {
    dialogs.ShowMessage(kFillBoth);
    return;
  }
  std::optional<int64_t> s = NumberOf(Edit3), c = NumberOf(Edit4);
  for (std::string& name : ListBox2.Items) name = CutName(name, s, c);
}

void TForm1::Edit6DblClick(Event&) {
  if (Edit5.Text().empty() && Edit6.Text().empty()) {
    dialogs.ShowMessage(kFillBoth);
    return;
  }
  // With a single field, start 3 alone keeps the first 3 bytes, and count 2 alone keeps the last
  // 2.
  std::optional<int64_t> s = NumberOf(Edit5), c = NumberOf(Edit6);
  for (std::string& name : ListBox2.Items) name = KeepName(name, s, c);
}

void TForm1::Edit8DblClick(Event&) {
  // With both fields filled, a letter sequence goes at the end instead of either text; with one
  // filled, Edit7's text goes in front or Edit8's at the end.
  bool front = !Edit7.Text().empty(), end = !Edit8.Text().empty();
  if (front && end) {
    LetterSequence(*this, false);
  } else if (!front && !end) {
    dialogs.ShowMessage(kFillBoth);
  } else if (front) {
    for (std::string& name : ListBox2.Items) name = Edit7.Text() + name;
  } else {
    for (std::string& name : ListBox2.Items) name += Edit8.Text();
  }
}

void TForm1::Edit7DblClick(Event&) {
  // A filled Edit7 puts letters in front; an empty one puts a random number before each name.
  if (!Edit7.Text().empty()) {
    LetterSequence(*this, true);
    return;
  }
  // A fresh seed at every run, so that two runs do not repeat each other.
  std::seed_seq seed{static_cast<unsigned>(std::random_device{}()),
                     static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count())};
  std::mt19937 gen(seed);
  int64_t k = 0;
  for (std::string& name : ListBox2.Items) {
    // The range grows with the position. Name k (counted from 0) gets a number from 0 to k, so the
    // first name always gets 0 and the third gets 0, 1 or 2.
    std::uniform_int_distribution<int64_t> draw(0, k++);
    name = IntToStr(draw(gen)) + name;
  }
}

// Edit9 and Edit10 hold the start and step of increasing numbers, Edit11 and Edit12 those of
// decreasing ones; the edit clicked decides front or end.
void TForm1::Edit9DblClick(Event&) { Numbering(*this, Edit9, Edit10, true, true); }
void TForm1::Edit10DblClick(Event&) { Numbering(*this, Edit9, Edit10, true, false); }
void TForm1::Edit11DblClick(Event&) { Numbering(*this, Edit11, Edit12, false, true); }
void TForm1::Edit12DblClick(Event&) { Numbering(*this, Edit11, Edit12, false, false); }

void TForm1::Edit1DblClick(Event&) { PadListLeft(ListBox2, Edit1.Text()); }
void TForm1::RadioButton8DblClick(Event&) { PadListLeft(ListBox2, "00"); }

void TForm1::Edit1Change(Event&) {
  // Edit1 never stays empty: it is refilled with "0", which the case change reads as the whole
  // name.
  if (Edit1.Text().empty()) Edit1.SetText("0");
  Caption = "格式标准：" + Edit1.Text();
}

void TForm1::Edit2Click(Event&) { CaseChange(*this, false); }
void TForm1::Edit2DblClick(Event&) { CaseChange(*this, true); }

// Hovering over either edit restarts the letter sequence at the first name.
void TForm1::Edit7MouseMove(Event&) { LetterIndex = 0; }
void TForm1::Edit8MouseMove(Event&) { LetterIndex = 0; }

static RegisterHandlers positionEditHandlers({
    {"Edit4DblClick", &TForm1::Edit4DblClick},
    {"Edit6DblClick", &TForm1::Edit6DblClick},
    {"Edit8DblClick", &TForm1::Edit8DblClick},
    {"Edit7DblClick", &TForm1::Edit7DblClick},
    {"Edit9DblClick", &TForm1::Edit9DblClick},
    {"Edit10DblClick", &TForm1::Edit10DblClick},
    {"Edit11DblClick", &TForm1::Edit11DblClick},
    {"Edit12DblClick", &TForm1::Edit12DblClick},
    {"Edit1DblClick", &TForm1::Edit1DblClick},
    {"RadioButton8DblClick", &TForm1::RadioButton8DblClick},
    {"Edit1Change", &TForm1::Edit1Change},
    {"Edit2Click", &TForm1::Edit2Click},
    {"Edit2DblClick", &TForm1::Edit2DblClick},
    {"Edit7MouseMove", &TForm1::Edit7MouseMove},
    {"Edit8MouseMove", &TForm1::Edit8MouseMove},
});
