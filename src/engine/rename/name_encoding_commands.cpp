// The folder tree's menu "文件名编码": the names of the listed items (ListBox1) from GBK bytes to
// UTF-8 ("GBK→UTF-8") or back ("UTF-8→GBK"). Only the spelling on disk changes, never what a
// name says: the batch is journalled as a rename, so the rename restore puts the old bytes back.
#include <memory>

#include "form/form.h"
#include "base/convert.h"
#include "base/gbk.h"
#include "undo/journal.h"
#include "base/native_names.h"
#include "rename/name_encoding.h"

namespace {

struct Planned {
  size_t item;           // index in ListBox1
  std::string folder;    // GBK path of the item's folder
  std::string from, to;  // the name's bytes on disk now and after
};

// A rename journal whose pairs name each item twice (its path is the same in both spellings);
// its [old-coding] section says how the old names were spelt, so the restore spells them so.
std::vector<std::string> JournalLines(const std::vector<std::string>& paths, NameDirection d) {
  return RenameJournalLines(paths, paths,
                            std::vector<fs::NameCoding>(paths.size(), d == NameDirection::GbkToUtf8
                                                                          ? fs::NameCoding::Gbk
                                                                          : fs::NameCoding::Utf8));
}

// The open folder of the item at hand; items of one folder mostly come together.
class Folders {
 public:
  const fs::NativeFolder& At(const std::string& folder) {
    if (!open_ || folder != path_) {
      open_ = std::make_unique<fs::NativeFolder>(folder);
      path_ = folder;
    }
    return *open_;
  }

 private:
  std::unique_ptr<fs::NativeFolder> open_;
  std::string path_;
};

void ConvertNames(TForm1& f, NameDirection d) {
  const std::vector<std::string>& items = f.ListBox1.Items;
  NameConverter converter(d);
  Folders folders;
  size_t unconvertible = 0, unchanged = 0, renamed = 0;

  // Every item's spelling on disk and what it becomes, before anything is renamed.
  std::vector<Planned> plan;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string& path = items[i];
    size_t slash = path.rfind('/');
    if (path.empty() || slash == std::string::npos || slash + 1 == path.size()) continue;
    std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    std::string name = path.substr(slash + 1);
    if (gbk::AllAscii(name)) {
      ++unchanged;
      continue;
    }
    const fs::NativeFolder& dir = folders.At(folder);
    std::string native;
    if (!gbk::IsValidUtf8(name) && dir.Has(name)) {
      native = name;  // listed from raw GBK bytes
    } else if (std::string utf8 = gbk::ToUtf8(name); dir.Has(utf8)) {
      native = utf8;
    } else {
      ++unconvertible;  // not on disk under either spelling
      continue;
    }
    std::string to;
    switch (converter.Convert(native, to)) {
      case NameVerdict::Unchanged:
        ++unchanged;
        break;
      case NameVerdict::Unconvertible:
        ++unconvertible;
        break;
      case NameVerdict::Convert:
        if (dir.Has(to)) ++unconvertible;  // its other spelling is taken: never replaced
        else plan.push_back({i, folder, native, to});
        break;
    }
  }

  if (!plan.empty()) {
    std::vector<std::string> paths;
    paths.reserve(plan.size());
    for (const Planned& p : plan) paths.push_back(items[p.item]);
    std::string journal = WriteJournal(f.ExeDir + "改名日记/", "ren" + ShortDate() + "x" + std::to_string(plan.size()),
                                       JournalLines(paths, d));

    std::vector<std::string> done;
    TForm1::Batch batch(f);
    for (size_t k = 0; k < plan.size(); ++k) {
      const Planned& p = plan[k];
      if (folders.At(p.folder).Rename(p.from, p.to)) {
        ++renamed;
        done.push_back(paths[k]);
      } else {
        ++unconvertible;
      }
      if (!batch.Step(k + 1, plan.size(), "")) break;
    }
    // Stopped part way, or an item refused: the journal holds exactly what was renamed.
    if (done.size() != paths.size()) ReplaceJournal(journal, JournalLines(done, d));
  }

  Event e;
  e.sender = "DirectoryListBox1";
  f.DirectoryListBox1Click(e);
  f.Caption = NameEncodingCaption(d, renamed, unconvertible, unchanged);
}

}  // namespace

void TForm1::NameGbkToUtf8Click(Event&) { ConvertNames(*this, NameDirection::GbkToUtf8); }
void TForm1::NameUtf8ToGbkClick(Event&) { ConvertNames(*this, NameDirection::Utf8ToGbk); }

static RegisterHandlers nameEncodingHandlers({
    {"NameGbkToUtf8Click", &TForm1::NameGbkToUtf8Click},
    {"NameUtf8ToGbkClick", &TForm1::NameUtf8ToGbkClick},
});
