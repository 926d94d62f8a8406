// The program's life: start-up, the stored editor settings, shut-down.
#include <exception>

#include "app/desktop_entry.h"
#include "form/form.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/ini.h"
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
  IniFile ini(places.SettingsFile());
  std::string font = ini.ReadString("字体", "id", "");
  std::string size = ini.ReadString("大小", "id", "");
  std::string fore = ini.ReadString("前景", "id", "");
  std::string back = ini.ReadString("背景", "id", "");
  if (!font.empty()) FnemYenf5.Font.Name = font;
  // A value that is not a number is reported, but the settings after it are still applied:
  // otherwise the user's colours would be replaced by the defaults at shut-down.
  std::exception_ptr firstError;
  auto apply = [&](const std::string& value, auto set) {
    if (value.empty()) return;
    try {
      set(value);
    } catch (const EConvertError&) {
      if (!firstError) firstError = std::current_exception();
    }
  };
  apply(size, [&](const std::string& v) { FnemYenf5.Font.Size = StrToInt(v); });
  apply(fore, [&](const std::string& v) {
    int64_t c = StrToInt64(v);
    FnemYenf5.Font.Color = c;
    ListBox4.Font.Color = c;
  });
  apply(back, [&](const std::string& v) {
    int64_t c = StrToInt64(v);
    FnemYenf5.Color = c;
    ListBox4.Color = c;
  });
  if (firstError) std::rethrow_exception(firstError);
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
  IniFile ini(places.SettingsFile());
  const std::vector<std::string>& items = ListBox4.Items.Vec();
  std::string dirs;
  size_t size = 0;
  for (const std::string& item : items) size += item.size() + 1;
  dirs.reserve(size);
  for (const std::string& item : items) dirs.append(item).append(";");
  // One write for the five values: the text list's paths may run to megabytes.
  ini.WriteStrings({{"文件目录", "id", dirs},
                    {"字体", "id", FnemYenf5.Font.Name},
                    {"大小", "id", std::to_string(FnemYenf5.Font.Size)},
                    {"前景", "id", std::to_string(FnemYenf5.Font.Color)},
                    {"背景", "id", std::to_string(FnemYenf5.Color)}});
}

static RegisterHandlers startupHandlers({
    {"FormCreate", &TForm1::FormCreate},
    {"FormShow", &TForm1::FormShow},
    {"FormClose", &TForm1::FormClose},
});
