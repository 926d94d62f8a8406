// The byte position table of the selected file of ListBox4, written beside it.
#include "form/form.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"
#include "text/screening.h"

void TForm1::N104Click(Event&) {
  std::string path;
  SelectedItem(ListBox4, path);
  const int a = StrToInt(dialogs.InputBox("选择字符间距，过长可能遗漏     ", "当前为默认值   ", "3"));
  std::string data;
  if (path.empty() || !fs::FileExists(path) || !fs::ReadFile(path, data))
    throw EInOutError("Cannot open file \"" + path + "\"");
  std::string table;
  {
    Batch batch(*this);
    table = BytePositionTable(data, a, batch);
  }
  table += "\r\n";
  // An earlier table is replaced, its content kept in the rewrite journal.
  const std::string out = path + ".txt";
  if (fs::Exists(out)) {
    RewriteJournal journal(ExeDir, places.configDir);
    journal.Rewrite(out, table);
  } else if (!fs::WriteFileDurably(out, table, false)) {
    throw EInOutError("Cannot create file \"" + out + "\"");
  }
  Restore();
}

static RegisterHandlers byteTableHandlers({{"N104Click", &TForm1::N104Click}});
