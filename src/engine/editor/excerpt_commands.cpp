// Excerpts: while recording is on, every text selected in the editor is added to two files in
// the program folder, one passage per line in cutboard.txt and the passages as they stand, each
// after a line of five asterisks, in cutboard1.txt.
#include <string>
#include <vector>

#include "form/form.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "editor/pane_commands.h"

namespace {

const char kFlat[] = "cutboard.txt";
const char kKept[] = "cutboard1.txt";
const char kOn[] = "停止摘录";
const char kOff[] = "逐条摘录";

bool Recording(TForm1& f) { return f.Menu("N57")->Caption.compare(0, 8, kOn) == 0; }

// Appends the item to the file's lines and writes every line back with CR LF after it. Any of
// CR LF, CR or LF ends a line, in the file and in the item alike; a final line end of the file
// opens no empty line, one of the item does (it stands for the empty rest of the selection).
void AppendLine(const std::string& path, const std::string& item) {
  std::string text;
  if (!fs::ReadFile(path, text)) throw EInOutError("Cannot open file " + path);
  std::string out;
  out.reserve(text.size() + item.size() + 4);
  auto lines = [&out](const std::string& s, bool keepLast) {
    size_t i = 0, n = s.size();
    while (i < n) {
      size_t j = s.find_first_of("\r\n", i);
      if (j == std::string::npos) j = n;
      out.append(s, i, j - i);
      out += "\r\n";
      if (j == n) return;
      i = s[j] == '\r' && j + 1 < n && s[j + 1] == '\n' ? j + 2 : j + 1;
      if (i == n && keepLast) out += "\r\n";
    }
    if (n == 0 && keepLast) out += "\r\n";
  };
  lines(text, false);
  lines(item, true);
  fs::WriteFile(path, out);
}

// The passage on one line. The editor's text keeps the file's own line ends, so a lone CR or LF
// goes too, not only CR LF.
std::string Flatten(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '\r' && c != '\n') out += c;
  return Trim(out);
}

}  // namespace

void RecordExcerpt(TForm1& f) {
  if (!Recording(f)) return;
  std::string sel = f.FnemYenf5.SelText();
  if (sel.empty()) return;
  std::string flat = f.ExeDir + kFlat, kept = f.ExeDir + kKept;
  if (fs::FileExists(flat)) AppendLine(flat, Flatten(sel));
  if (fs::FileExists(kept)) AppendLine(kept, "*****" + sel);
}

void TForm1::N57Click(Event&) {
  for (const char* name : {kFlat, kKept}) {
    std::string path = ExeDir + name;
    if (!fs::FileExists(path)) fs::WriteFile(path, "");
  }
  TMenuItem* item = Menu("N57");
  if (item->Caption.compare(0, 8, kOff) == 0) {
    FnemYenf5.HandCursor = true;
    item->Caption = kOn;
  } else {
    item->Caption = kOff;
    FnemYenf5.HandCursor = false;
  }
}

void TForm1::N58Click(Event&) {
  shell.Open(ExeDir + kFlat);
  shell.Open(ExeDir + kKept);
}

void TForm1::N62Click(Event&) {
  for (const char* name : {kKept, kFlat}) {
    std::string path = ExeDir + name;
    if (fs::FileExists(path)) fs::DeleteFile(path);
  }
}

static RegisterHandlers excerptHandlers({
    {"N57Click", &TForm1::N57Click},
    {"N58Click", &TForm1::N58Click},
    {"N62Click", &TForm1::N62Click},
});
