// The "mp3 改名" menu: a tag field of each listed file into the target names, or the target
// names into that field.
#include <exception>

#include "form/form.h"
#include "base/fs.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"
#include "media/tag_commands.h"

namespace {

// Compares the extension only after lower-casing it, so Song.MP3 counts as an mp3 file just as
// song.mp3 does; WriteTags passes this to SetTagField.
bool Mp3Name(const std::string& path) { return AnsiLower(ExtractFileExt(path)) == ".mp3"; }

// Only an answer of exactly "2" writes ListBox2 into the field; any other answer, the preset "1"
// included, extracts names by the matching choice.
void ExtractOrWrite(TForm1& f, TagField field, TagChoice choice, const char* prompt) {
  if (f.dialogs.InputBox("1为提取，2为修改", prompt, "1") == "2") WriteTags(f, field);
  else ExtractTags(f, choice);
}

}  // namespace

void ExtractTags(TForm1& f, TagChoice choice) {
  // The window stays minimized for the whole batch and is restored only after the inner block has
  // closed, so the Batch is gone before Restore and the caption.
  f.Minimize();
  int found = 0, without = 0;
  {
    TForm1::Batch batch(f);
    const int n = f.ListBox1.Count();
    for (int i = 0; i < n; ++i) {
      // When Step returns false the loop ends early, and the caption then counts only the items
      // handled up to that point.
      if (!batch.Step(static_cast<size_t>(i), static_cast<size_t>(n), "")) break;
      TagName t = NameFromTag(f.ListBox1.Items[i], choice);
      // ListBox2 must hold at least as many items as ListBox1: at the first missing index this
      // throws, after the earlier items were already replaced, and Restore and the caption below
      // are not reached.
      if (i >= f.ListBox2.Count()) throw EListError(i);
      f.ListBox2.Items[i] = std::move(t.name);
      // Example: 10 files of which 7 have tag information give the caption "已找到：7条信息；其余：3首无信息。".
      ++(t.found ? found : without);
      f.AppHint = "当前记录：" + std::to_string(i + 1);
    }
  }
  f.Restore();
  f.Caption = "已找到：" + std::to_string(found) + "条信息；" + "其余：" + std::to_string(without) + "首无信息。";
}

void WriteTags(TForm1& f, TagField field) {
  // Every field except Year first has each ListBox2 item replaced by PadTagItem in the list
  // itself, so the padded text stays visible after the command.
  if (field != TagField::Year)
    for (std::string& item : f.ListBox2.Items.Edit()) item = PadTagItem(item);
  // One journal for the whole batch; it is built before the Batch, so by the language's rules it
  // is destroyed after it.
  RewriteJournal journal(f.ExeDir, f.places.configDir);
  TForm1::Batch batch(f);
  const int n = f.ListBox1.Count();
  for (int i = 0; i < n; ++i) {
    if (!batch.Step(static_cast<size_t>(i), static_cast<size_t>(n), "")) break;
    // Unlike ExtractTags, a ListBox2 shorter than ListBox1 is not an error here: files past its
    // end are skipped.
    if (i >= f.ListBox2.Count()) continue;
    const std::string path = f.ListBox1.Items[i];
    try {
      std::string before, after;
      if (!fs::ReadFile(path, before)) continue;
      after = before;
      // A false result leaves the file untouched and its caption line unwritten.
      if (!SetTagField(after, field, TagFieldValue(f.ListBox2.Items[i], field), Mp3Name(path))) continue;
      // Only the tag's 128 bytes differ; the journal keeps the old file for the restore and
      // refuses a read-only file.
      if (after != before) journal.Rewrite(path, after);
      // Written for every file that passed SetTagField, also when its content was already the
      // same.
      f.Caption = "完成修改第：" + std::to_string(i + 1) + "条信息；";
    } catch (const std::exception&) {
      // one file that cannot be written does not stop the batch
    }
  }
}

void TForm1::N51Click(Event&) { ExtractOrWrite(*this, TagField::Title, TagChoice::Title, "提取或修改标签"); }
void TForm1::N52Click(Event&) { ExtractOrWrite(*this, TagField::Artist, TagChoice::Artist, "提取或修改标签"); }
void TForm1::N49Click(Event&) { ExtractOrWrite(*this, TagField::Album, TagChoice::Album, "提取或修改标签"); }
void TForm1::N54Click(Event&) { ExtractOrWrite(*this, TagField::Year, TagChoice::Year, "提取或修改标签        "); }
void TForm1::N50Click(Event&) { ExtractOrWrite(*this, TagField::Comment, TagChoice::Comment, "提取或修改标签"); }

void TForm1::N53Click(Event&) {
  // An answer of "2" gives TagChoice::TitleArtist, "1" gives ArtistTitle, and any other text gives
  // WholeTag.
  std::string a = dialogs.InputBox("歌手-->>歌名位置", "歌手１在前=２在后,３为全部标签　      　", "2");
  ExtractTags(*this, a == "2" ? TagChoice::TitleArtist : a == "1" ? TagChoice::ArtistTitle : TagChoice::WholeTag);
}

static RegisterHandlers tagHandlers({
    {"N49Click", &TForm1::N49Click},
    {"N50Click", &TForm1::N50Click},
    {"N51Click", &TForm1::N51Click},
    {"N52Click", &TForm1::N52Click},
    {"N53Click", &TForm1::N53Click},
    {"N54Click", &TForm1::N54Click},
});
