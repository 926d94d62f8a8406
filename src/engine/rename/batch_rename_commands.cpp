// The batch rename and its journal: every pair is on disk before the first file is renamed.
#include "rename/batch_rename_commands.h"

#include "app/form.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "base/journal.h"

void BatchRename(TForm1& f) {
  const std::vector<std::string>& sources = f.ListBox1.Items;
  const std::vector<std::string>& names = f.ListBox2.Items;
  const std::vector<std::string>& exts = f.ListBox3.Items;
  if (sources.empty() || sources[0].empty()) return;
  if (At(names, 0).empty()) return;
  if (sources.size() != names.size()) {
    f.dialogs.Information("请检查文件与名称数是否相等" + std::to_string(sources.size()) + ";" +
                          std::to_string(names.size()));
    return;
  }
  f.Minimize();

  const size_t n = sources.size();
  std::vector<std::string> newNames;
  newNames.reserve(n);
  std::vector<std::string> lines;
  lines.reserve(n + 1);
  lines.push_back("[new-old]");
  for (size_t i = 0; i < n; ++i) {
    newNames.push_back(SanitizeName(names[i]) + "." + At(exts, static_cast<long>(i)));
    lines.push_back(DirWithSlash(sources[i]) + newNames.back() + "=" + sources[i]);
  }
  // Raises before anything is renamed when the journal cannot be written.
  WriteJournal(f.ExeDir + "改名日记/", "ren" + ShortDate() + "x" + std::to_string(n), lines);
  lines.clear();
  lines.shrink_to_fit();

  // RenameInPlace, with the folder made current only when it changes: a batch mostly lies in
  // one folder, and the new names are bare names inside it.
  std::string current;
  TForm1::Batch batch(f);
  for (size_t i = 0; i < n; ++i) {
    std::string folder = DirWithSlash(sources[i]);
    if (folder != current) {
      fs::SetCurrentDir(folder);
      current = std::move(folder);
    }
    fs::ClearAttributes(sources[i]);
    fs::Rename(sources[i], newNames[i]);
    if (!batch.Step(i + 1, n, "当前:" + std::to_string(i + 1) + "剩余:" + std::to_string(n - (i + 1)))) break;
  }

  f.Restore();
  Event e;
  e.sender = "DirectoryListBox1";
  f.DirectoryListBox1Click(e);
}

void TForm1::Button2Click(Event&) { BatchRename(*this); }

static RegisterHandlers batchRenameHandlers({{"Button2Click", &TForm1::Button2Click}});
