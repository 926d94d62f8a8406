// The source list against a downloaded list (N111), the folder list dir.txt of the program
// folder (N46, N47, N48), and the source and target lists joined item by item (N73).
#include "form/form.h"
#include "base/convert.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "textkit/split.h"
#include "workspace/list_procs.h"

void TForm1::N111Click(Event&) {
  OpenDialog1.initialDir = fs::HomeDir();
  OpenDialog1.title = "选择列表文件 *.txt";
  std::vector<std::string> files;
  // No list chosen: nothing to sort by, and the list files stay as they are.
  if (!dialogs.OpenFiles(OpenDialog1, files) || files.empty()) return;
  const std::string chosen = files[0];
  dialogs.ShowMessage(chosen);
  std::string text;
  if (!fs::ReadFile(chosen, text)) text.clear();
  std::vector<std::string> found, missing;
  for (const std::string& item : ListBox1.Items)
    (Pos(ExtractFileName(item), text) ? found : missing).push_back(item);
  SaveListFile(missing, ExeDir + "fz.txt");
  SaveListFile(found, ExeDir + "listbox2S.txt");
  Caption = "未找到已经复制:" + std::to_string(missing.size()) + "\r\n" + "找到已导出:" + std::to_string(found.size()) + "    ";
}

void TForm1::N46Click(Event&) {
  const std::string path = places.DirListFile();
  if (!fs::FileExists(path)) SaveFileText(path, "");
  std::string text;
  if (!fs::ReadFile(path, text)) text.clear();
  std::vector<std::string> lines = HardLines(text);
  if (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  for (const std::string& item : ListBox1.Items)
    if (!item.empty()) lines.push_back(item);
  fs::WriteFile(path, ListFileText(lines));
}

void TForm1::N47Click(Event&) {
  const std::string path = places.DirListFile();
  if (fs::FileExists(path)) SaveFileText(path, "");
}

void TForm1::N48Click(Event&) {
  const std::string path = places.DirListFile();
  if (fs::FileExists(path)) shell.Open(path);
}

void TForm1::N73Click(Event&) {
  JoinLists(ListBox1, ListBox2, ListBox4);
  JoinLists(ListBox4, ListBox4, ListBox2);
}

static RegisterHandlers folderListHandlers({
    {"N111Click", &TForm1::N111Click},
    {"N46Click", &TForm1::N46Click},
    {"N47Click", &TForm1::N47Click},
    {"N48Click", &TForm1::N48Click},
    {"N73Click", &TForm1::N73Click},
});
