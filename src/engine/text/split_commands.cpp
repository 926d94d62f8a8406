// The split of the editor's text at headings (Button11) and of every listed file into blocks of
// lines (N72). Pieces go into the browsed folder as new files; none replaces a file there.
#include "text/split_commands.h"

#include "form/form.h"
#include "base/new_name.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"
#include "base/new_file.h"
#include "textkit/split.h"
#include "workspace/browse_commands.h"
#include "workspace/list_procs.h"
#include "workspace/shown_file_commands.h"

namespace {

std::string Progress(size_t pass, size_t k) {
  return "当前为:" + std::to_string(pass) + "剩余:" + std::to_string(k - pass);
}

// A name the file system could not take on the platform the lists come from (a control
// character, such as a line end a heading caught), or one that would leave the folder (a "/"),
// ends the split as a failed write would.
const std::string& CheckedName(const std::string& name) {
  bool bad = !IsSingleName(name + ".txt");
  for (unsigned char c : name) bad = bad || c < 0x20;
  if (bad) throw EInOutError("I/O error: invalid file name \"" + name + ".txt\"");
  return name;
}

// Writes the pieces of the editor's text; false when the person stopped the batch.
// Pieces are written in the encoding of the text they come from.
bool WritePieces(TForm1& f, int mode, const std::vector<std::string>& headings, const std::vector<TextPiece>& pieces,
                 textenc::Form form, TForm1::Batch& batch) {
  const std::string& text = f.FnemYenf5.Text;
  const size_t k = headings.size();
  if (k == 0 || pieces.empty()) return true;
  FilterChars(f.ListBox2, 7);
  const bool named = f.ListBox2.Items.size() == k;
  const std::string folder = f.DirectoryListBox1.Directory;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const TextPiece& p = pieces[i];
    const bool last = i + 1 == pieces.size();
    if (!batch.Step(p.pass - 1, k, Progress(p.pass, k))) return false;
    if (last && named) {
      f.Edit8.SetText("");
      f.Edit7.SetText("");
      Event e;
      e.sender = "RadioButton3";
      f.RadioButton3DblClick(e);
    }
    std::string name = named ? At(f.ListBox2.Items, static_cast<long>(p.heading)) : SanitizeName(headings[p.heading]);
    std::string_view front = mode == 2 ? std::string_view(headings[p.heading]) : std::string_view();
    std::string piece(front);
    piece.append(text, p.begin, p.end - p.begin);
    piece += "\r\n";
    CreateFreeFile(folder, CheckedName(name), ".txt", "", textenc::BytesFor(folder + "/" + name + ".txt", piece, form), "");
  }
  f.SetAppTitle(Progress(k, k));
  return true;
}

}  // namespace

void SplitByHeadings(TForm1& f, int mode) {
  std::vector<std::string> headings = f.ListBox4.Items;
  std::vector<TextPiece> pieces = CutAtHeadings(f.FnemYenf5.Text, headings, mode);
  // The editor's text is the shown file's, in its encoding, or text of the program's own.
  const ShownFile& shown = f.State<ShownFile>();
  textenc::Form form = shown.path.empty() ? textenc::NewFileForm(f.places.configDir) : shown.form;
  TForm1::Batch batch(f);
  WritePieces(f, mode, headings, pieces, form, batch);
}

void TForm1::Button11MouseDown(Event& e) {
  SplitByHeadings(*this, e.button == MouseButton::Left ? 1 : 2);
  RefreshLists(*this);
}

void TForm1::N72Click(Event&) {
  const int n = StrToInt(dialogs.InputBox("按记录分解", "录入间隔数", "3500"));
  JoinLists(ListBox4, ListBox4, ListBox1);
  const std::vector<std::string> files = ListBox1.Items;
  size_t skipped = 0;
  bool shortFile = false;  // a file of n lines or fewer ends the command, without the refresh
  {
    Batch batch(*this);
    for (const std::string& file : files) {
      ListBox2.Clear();
      ListBox4.Clear();
      // A missing or empty file has no lines of its own: it is passed over, never split under
      // its name from the text of the file before. What is not text is passed over too.
      std::string text;
      textenc::Form form;
      if (!LoadFileText(file, text) || (form = textenc::ToText(text), !IsTextContent(text))) {
        ++skipped;
        continue;
      }
      FnemYenf5.Text = std::move(text);
      FnemYenf5.SelStart = FnemYenf5.SelLength = 0;
      if (n == 0) throw EngineError("Division by zero");
      LineBlocks blocks = CutIntoLineBlocks(FnemYenf5.Text, n);
      if (n > 0 && static_cast<size_t>(n) >= blocks.lines) {
        shortFile = true;
        break;
      }
      std::string name = ExtractFileName(file);
      std::string base = name.substr(0, name.size() > 4 ? name.size() - 4 : 0);
      std::vector<std::string> firsts, names;
      for (size_t j = 0; j < blocks.firstLines.size(); ++j) {
        firsts.emplace_back(blocks.firstLines[j]);
        names.push_back(base + std::to_string(j + 1));
      }
      ListBox4.Assign(firsts);
      ListBox2.Assign(names);
      // The blocks are cut where their lines start, not where the first line's text next occurs
      // (an empty or repeated line would cut elsewhere).
      if (!WritePieces(*this, 1, firsts, blocks.pieces, form, batch)) break;
    }
  }
  if (!shortFile) RefreshLists(*this);
  if (skipped) SetAppTitle("未分解：" + std::to_string(skipped));
}

static RegisterHandlers splitHandlers({
    {"Button11MouseDown", &TForm1::Button11MouseDown},
    {"N72Click", &TForm1::N72Click},
});
