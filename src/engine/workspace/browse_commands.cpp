// The folder browser's handlers: the working lists from the browsed folder, finds and copies.
#include "workspace/browse_commands.h"

#include "form/form.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "base/two_threads.h"
#include "workspace/browse.h"
#include "workspace/list_plan.h"

// The most numbered folder items one prompt makes.
constexpr int kMaxNewFolders = 100000;

// The drive box gets the longest volume that is dir itself or a prefix followed by "/". For
// "/media/u/stick/a", "/media/u/stick" wins over "/", and "/media/u/stick2" does not match. A
// folder on no listed volume shows "/".
void BrowseTreeOnly(TForm1& f, const std::string& dir) {
  f.DirectoryListBox1.Directory = dir;
  f.FileListBox1.Directory = dir;
  fs::SetCurrentDir(dir);
  f.FileListBox1.Update();
  ++f.DirectoryListBox1.Reads;
  std::string best = "/";
  for (const std::string& v : f.DriveComboBox1.Drives)
    if (v.size() > best.size() && (dir == v || dir.rfind(v + "/", 0) == 0)) best = v;
  f.DriveComboBox1.Drive = best;
}

void ShowDiskAfterDeletion(TForm1& f, const TListBox* rows) {
  if (rows) f.Caption = CountersCaption(rows->Count(), rows->ItemIndex);
  std::string dir = f.DirectoryListBox1.Directory;
  // The loop climbs through ParentPath until a folder exists, and the caption set from rows is
  // then replaced by the folder's name.
  if (!dir.empty() && !fs::DirExists(dir)) {
    while (dir != "/" && !fs::DirExists(dir)) dir = ParentPath(dir);
    BrowseTreeOnly(f, dir);
    f.Caption = "注意当前目录：" + dir;
  } else {
    if (!f.FileListBox1.Directory.empty()) f.FileListBox1.Update();
    ++f.DirectoryListBox1.Reads;
  }
  // The plan is checked last, after the file list has been read again.
  ForgetListPlanDisk(f);
}

void RefreshLists(TForm1& f) {
  Event e;
  // Each list is made anew from the folder below: the old ones go first, so that a folder of
  // 300,000 names is never held in the old lists and the new listing at once.
  f.ListBox1.Clear();
  f.ListBox2.Clear();
  f.ListBox3.Clear();
  f.ListBox4.Items.clear();
  // The order matters: the file list is read again, FileListBox1Click builds ListBox1 from it, and
  // ListBox1DblClick then splits ListBox1 into ListBox2 and ListBox3.
  f.FileListBox1.Update();
  f.FileListBox1Click(e);
  f.ListBox1DblClick(e);
}

void TForm1::FileListBox1Click(Event& e) {
  ListBox1.Clear();
  const std::vector<std::string>& entries = FileListBox1.Items.Vec();
  // The paths are built once, each to its full size, and put into the list at once.
  const std::string prefix = JoinPath(FileListBox1.Directory, "");
  auto path = [&prefix](const std::string& entry, size_t from, size_t count) {
    std::string p;
    p.reserve(prefix.size() + count);
    p.append(prefix).append(entry, from, count);
    return p;
  };
  std::vector<std::string> paths;
  paths.reserve(entries.size());
  bool folders = RadioButton6.Checked();
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string& entry = entries[i];
    bool isFolder = FileListBox1.IsFolder(i);
    // Folder entries come bracketed, so the name is cut from 1 for size-2 bytes: "[docs]" gives
    // "docs".
    if (folders) {
      // "[.]" and "[..]" end in ".]"
      if (isFolder && entry.size() >= 2 && entry[entry.size() - 2] != '.') paths.push_back(path(entry, 1, entry.size() - 2));
    } else if (!isFolder) {
      paths.push_back(path(entry, 0, entry.size()));
    }
  }
  ListBox1.Items = std::move(paths);
  if (ListBox2.Items.empty()) ListBox2.Add(" ");
  if (ListBox3.Items.empty()) ListBox3.Add(" ");
  ListBox1Click(e);
  ListBox4.ShareItems(ListBox1.Items);
  if (ListBox4.Count() > 0) ListBox4.ItemIndex = 0;
}

void TForm1::ListBox1DblClick(Event&) {
  ListBox2.Clear();
  ListBox3.Clear();
  ListBox3.Font.Size = 9;
  const std::vector<std::string>& items = ListBox1.Items.Vec();
  // One message box shows for each empty item, with its zero-based index.
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].empty()) dialogs.ShowMessage("空行在第：" + std::to_string(i) + "行.");
  // Each item's name and extension on its own: a long list is cut in two halves at once.
  std::vector<std::string> names(items.size()), exts(items.size());
  // Both vectors are sized before the split and each half writes only its own indices, so neither
  // half resizes shared storage.
  InHalves(items.size(), [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      const std::string& item = items[i];
      // The file-name part, and its extension from the last "." in it.
      size_t slash = item.rfind('/');
      size_t start = slash == std::string::npos ? 0 : slash + 1;
      size_t dot = item.rfind('.');
      // Only a dot after the last slash counts: "/a.b/c" has no extension, and "/x/y.tar.gz" gives
      // the name "y.tar" and the extension "gz". An item without one keeps an empty extension.
      bool hasExt = dot != std::string::npos && dot >= start;
      size_t end = hasExt ? dot : item.size();
      names[i] = SanitizeName(item.substr(start, end - start));
      if (hasExt) exts[i].assign(item, dot + 1);
    }
  });
  ListBox2.Items = std::move(names);
  ListBox3.Items = std::move(exts);
}

void TForm1::ListBox1Click(Event&) {
  Caption = CountersCaption(ListBox1.Count(), ListBox1.ItemIndex);
  bool current = ListBox1.ItemIndex >= 0 && ListBox1.ItemIndex < ListBox1.Count();
  if (current) ListBox1.Hint = ListBox1.Items[ListBox1.ItemIndex] + "\r" + "添加目录列表至c:\\dir.txt(ctrl)";
  std::string name = current ? ExtractFileName(ListBox1.Items[ListBox1.ItemIndex]) : std::string();
  size_t n = name.size();
  // Only three- or four-letter extensions are cut: "song.mp3" gives "song" and "page.html" gives
  // "page", while "a.tar.gz" and "x.gz" stay whole. No selection gives an empty name.
  if (n >= 4 && name[n - 4] == '.') name.resize(n - 4);
  else if (n >= 5 && name[n - 5] == '.') name.resize(n - 5);
  Edit17.SetText(name);
  Edit17.SelectAll();
}

void TForm1::ListBox3Click(Event& e) {
  TListBox* list = List(e.sender);
  // A sender that is not a list counts as ListBox3.
  if (!list) list = &ListBox3;
  Caption = CountersCaption(list->Count(), list->ItemIndex);
  if (list->ItemIndex >= 0 && list->ItemIndex < list->Count()) list->Hint = list->Items[list->ItemIndex];
}

void TForm1::DirectoryListBox1Click(Event&) {
  std::string dir = DirectoryListBox1.Directory;
  if (dir.empty()) dir = fs::CurrentDir();
  // An empty Directory means the current folder; a folder that cannot be entered throws before any
  // view changes.
  if (!fs::SetCurrentDir(dir)) throw EInOutError("Cannot open folder " + dir);
  DirectoryListBox1.Directory = dir;
  FileListBox1.Directory = dir;
  // the drive box follows: the mounted volume holding the folder
  DriveComboBox1.Drives = fs::MountedVolumes();
  std::string best = "/";
  for (const std::string& v : DriveComboBox1.Drives)
    if (v.size() > best.size() && (dir == v || dir.rfind(v + "/", 0) == 0)) best = v;
  DriveComboBox1.Drive = best;
  RefreshLists(*this);
  Caption = "注意当前目录：" + DirectoryListBox1.Directory;
}

void TForm1::FilterComboBox1Change(Event& e) {
  FileListBox1.Mask = FilterComboBox1.Mask();
  FileListBox1.Update();
  // After a mask change the first entry is selected, or -1 when the list is empty, and the lists
  // are rebuilt from it.
  FileListBox1.ItemIndex = FileListBox1.Items.empty() ? -1 : 0;
  FileListBox1Click(e);
  ListBox1DblClick(e);
}

void TForm1::FilterComboBox1KeyDown(Event&) {
  std::string r = dialogs.InputBox("请添加自定义后缀", "如:exe", "sys");
  // The typed suffix goes first in the filter list, so it becomes entry 0, and is selected.
  FilterComboBox1.Filter = "me(*." + r + ")|*." + r + "|" + FilterComboBox1.Filter;
  FilterComboBox1.ItemIndex = 0;
}

// Switches between the folder list and the file list, with the caption naming the new one, then
// rebuilds all four lists.
void TForm1::RadioButton6MouseDown(Event&) {
  if (RadioButton6.Checked()) {
    RadioButton6.SetChecked(false);
    RadioButton6.Caption = "文件列表";
  } else {
    RadioButton6.SetChecked(true);
    RadioButton6.Caption = "目录列表";
  }
  RefreshLists(*this);
}

void TForm1::RadioButton6DblClick(Event&) {
  for (std::string& item : ListBox2.Items) {
    std::string kept;
    kept.reserve(item.size());
    // Drops ASCII digits from each name: "IMG_0012" gives "IMG_". Bytes at 0x80 and above are kept
    // under either char signedness, and GBK trail bytes never fall in '0'..'9'.
    for (char c : item)
      if (c < '0' || c > '9') kept += c;
    item = std::move(kept);
  }
}

void TForm1::FileListBox1MouseDown(Event& e) {
  if (e.button == MouseButton::Left) {
    RunHandler(*this, "FormClick", e);  // the page switch
    return;
  }
  std::string answer = dialogs.InputBox("输入新增目录个数", "？？？", "50");
  // Each item takes a path in three lists: a count past this would fill the memory. Refused
  // before the list changes.
  int n = 0;
  if (TryStrToInt(answer, n) && n > kMaxNewFolders)
    throw EngineError("新增目录个数过大：" + std::to_string(n) + "（上限 " + std::to_string(kMaxNewFolders) + "）");
  ListBox1.Clear();
  n = StrToInt(answer);
  // For n=3 in "/home/u", this gives "/home/u/1", "/home/u/2" and "/home/u/3", which are then
  // split into names; n of 0 or less leaves ListBox1 empty.
  for (int64_t k = 1; k <= n; ++k) ListBox1.Add(JoinPath(FileListBox1.Directory, std::to_string(k)));
  ListBox1DblClick(e);
}

void TForm1::Panel1Click(Event&) { shell.Open(DirectoryListBox1.Directory); }

void TForm1::Panel4DblClick(Event&) { shell.Open(places.configDir); }

namespace {

// Adds the closing slash FindInTree needs, and "" becomes "/".
std::string RootOf(const std::string& browsed) { return browsed.empty() || browsed.back() != '/' ? browsed + "/" : browsed; }

// The found paths, with the browsed folder's parent path cut from their front, as names.
void FoundIntoNames(TForm1& f) {
  // Runs only while ListBox3 is empty. With "/home/u/docs" browsed, the parent "/home/u" gives a
  // cut of 7, so "/home/u/docs/a/x.txt" becomes "/docs/a/x.txt" in ListBox2. Edit3 shows the 7.
  if (!f.ListBox3.Items.empty()) return;
  f.ListBox2.Assign(f.ListBox1.Items);
  f.Edit4.SetText("");
  size_t cut = ParentPath(f.DirectoryListBox1.Directory).size();
  f.Edit3.SetText(std::to_string(cut));
  for (std::string& item : f.ListBox2.Items) item.erase(0, std::min(cut, item.size()));
}

}  // namespace

void TForm1::N32Click(Event&) {
  std::string answer = dialogs.InputBox("请填写文件后缀.exe 或所含字符stst", "如空，则为所有文件！", ".htm");
  ListBox1.Clear();  // once the prompt is answered
  Minimize();
  std::string root = RootOf(DirectoryListBox1.Directory);
  std::vector<std::string> found;
  // An empty answer lists every entry with an extension, and "xx" only gets past FindInTree's
  // blank check. A leading "." matches extensions exactly, and anything else is searched for in
  // file names. The window stays minimized during the walk.
  if (answer.empty()) FindInTree(root, "xx", found, FindMode::WithExtension);
  else if (answer[0] == '.') FindInTree(root, answer, found, FindMode::ByExtension);
  else FindInTree(root, answer, found, FindMode::FilesNamed);
  ListBox1.Assign(found);
  FoundIntoNames(*this);
  Restore();
}

void TForm1::N1Click(Event&) {
  std::string answer = dialogs.InputBox("请填写文件夹所含字符", "如空，则为所有文件夹！", "");
  ListBox1.Clear();  // once the prompt is answered
  Minimize();
  std::string root = RootOf(DirectoryListBox1.Directory);
  std::vector<std::string> found;
  // An empty answer lists every folder; otherwise only folders whose lowered name holds the answer
  // are listed.
  if (answer.empty()) FindInTree(root, "xx", found, FindMode::Folders);
  else FindInTree(root, answer, found, FindMode::FoldersNamed);
  ListBox1.Assign(found);
  Restore();
}

void TForm1::N34Click(Event&) {
  std::string path = DirectoryListBox1.Directory;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  FileDialogOptions o;
  o.fileName = ExtractFileName(path);
  o.title = path;
  o.initialDir = fs::HomeDir();
  o.filter = "txt(*.txt)|*.txt|html(*.html)|*.html|htm(*.htm)|*.htm|all(*.*)|*.*";
  std::string dest;
  if (!dialogs.SaveFile(o, dest)) return;
  if (!fs::DirExists(dest)) fs::ForceDirectories(dest);
  CopyTree(path, dest);
}

void TForm1::N77Click(Event& e) {
  std::string volume = RemovableVolume();
  // The browse is refreshed whether or not a volume was found and copied.
  if (!volume.empty()) CopyTree(volume, DirectoryListBox1.Directory);
  DirectoryListBox1Click(e);
}

// The table ties each name to its member, so handlers can be reached by name, as RunHandler does.
static RegisterHandlers browseHandlers({
    {"FileListBox1Click", &TForm1::FileListBox1Click},
    {"ListBox1DblClick", &TForm1::ListBox1DblClick},
    {"ListBox1Click", &TForm1::ListBox1Click},
    {"ListBox3Click", &TForm1::ListBox3Click},
    {"DirectoryListBox1Click", &TForm1::DirectoryListBox1Click},
    {"FilterComboBox1Change", &TForm1::FilterComboBox1Change},
    {"FilterComboBox1KeyDown", &TForm1::FilterComboBox1KeyDown},
    {"RadioButton6MouseDown", &TForm1::RadioButton6MouseDown},
    {"RadioButton6DblClick", &TForm1::RadioButton6DblClick},
    {"FileListBox1MouseDown", &TForm1::FileListBox1MouseDown},
    {"Panel1Click", &TForm1::Panel1Click},
    {"Panel4DblClick", &TForm1::Panel4DblClick},
    {"N32Click", &TForm1::N32Click},
    {"N1Click", &TForm1::N1Click},
    {"N34Click", &TForm1::N34Click},
    {"N77Click", &TForm1::N77Click},
});
