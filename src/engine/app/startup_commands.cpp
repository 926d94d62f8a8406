// The program's life: start-up, the stored editor settings, shut-down.
#include <exception>

#include "app/desktop_entry.h"
#include "app/tool_settings.h"
#include "form/form.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/work_file.h"

namespace {

const char* const kJournalFolders[] = {"移动日记", "改名日记", "创建日记"};

// The desktop entry stands where the registry keys stood: a launcher in the application menu,
// offered by file managers for files and folders. Only the window program names one.
void WriteDesktopEntry(TForm1& f) {
  if (f.places.desktopFile.empty()) return;
  InstallDesktopEntry(f.places.programFile, f.places.desktopFile);
}

}  // namespace

void TForm1::FormCreate(Event& e) {
  ExeDir = places.exeDir;
  FnemYenf5.Font.Size = 10;
  ListBox2.Add("");
  ListBox3.Add("");
  ComboBox1.Items = window.FontNames();
  ComboBox1.SetTextSilently("宋体");
  for (const char* folder : kJournalFolders) {
    std::string path = ExeDir + folder;
    if (!fs::DirExists(path)) fs::ForceDirectories(path);
  }
  RunStartupWork(*this);
  std::string here = fs::CurrentDir();
  DirectoryListBox1.Directory = here;
  FileListBox1.Directory = here;
  DriveComboBox1.Drives = fs::MountedVolumes();
  FileListBox1.Update();
  FileListBox1Click(e);
  ListBox1DblClick(e);
}

void TForm1::FormShow(Event&) {
  PageControl1.ActivePage = 2;
  // What is stored replaces what the editor has; the text list shows the editor's colours.
  ToolSettings s;
  s.font = FnemYenf5.Font.Name;
  s.size = FnemYenf5.Font.Size;
  s.fore = FnemYenf5.Font.Color;
  s.back = FnemYenf5.Color;
  // A value that is not a number is reported once the others are applied: otherwise the
  // user's colours would be replaced by the defaults at shut-down.
  std::exception_ptr bad = s.Read(places.SettingsFile());
  FnemYenf5.Font.Name = s.font;
  FnemYenf5.Font.Size = s.size;
  FnemYenf5.Font.Color = ListBox4.Font.Color = s.fore;
  FnemYenf5.Color = ListBox4.Color = s.back;
  if (bad) std::rethrow_exception(bad);
}

void TForm1::FormClose(Event&) {
  DeleteWorkFile(places.workFile);
  // A desktop entry that cannot be written is reported; the settings are written all the same.
  try {
    WriteDesktopEntry(*this);
  } catch (const EngineError& ex) {
    dialogs.Error(ex.what());
  }
  fs::ForceDirectories(places.configDir);
  ToolSettings s;
  const std::vector<std::string>& items = ListBox4.Items.Vec();
  size_t size = 0;
  for (const std::string& item : items) size += item.size() + 1;
  s.fileList.reserve(size);  // the text list's paths may run to megabytes
  for (const std::string& item : items) s.fileList.append(item).append(";");
  s.font = FnemYenf5.Font.Name;
  s.size = FnemYenf5.Font.Size;
  s.fore = FnemYenf5.Font.Color;
  s.back = FnemYenf5.Color;
  s.Write(places.SettingsFile());
}

static RegisterHandlers startupHandlers({
    {"FormCreate", &TForm1::FormCreate},
    {"FormShow", &TForm1::FormShow},
    {"FormClose", &TForm1::FormClose},
});
