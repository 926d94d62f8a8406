// Numbered download lists (".lst") written into the browsed folder, and the links, paths and
// marked pieces taken out of texts.
#include "form/form.h"
#include "base/text_encoding.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"
#include "lists/numbered_list.h"
#include "textkit/contexts.h"
#include "base/new_file.h"
#include "textkit/split.h"

namespace {

// Format codes as NumberedLines reads them; the answer is passed on unchecked, and any other
// answer leaves out the numbers below 10.
const char* const kFormatCaption = "1:1,2:01,3:1-01,4:001";
const char* const kFormatPrompt = "必须填写,文件保存在当前       ";
const char* const kLengthCaption = "录入文本长度";
const char* const kLengthPrompt = "大于提取文本长度          ";
const char* const kNoMarks = "未选择文本或查找替换栏无内容    ";

// ListBox3 shows the lines; the list file gets them, replacing a list of that name.
void GenerateNumberedList(TForm1& f, RewriteJournal& journal, int64_t last, const std::string& pattern,
                          const std::string& path, const std::string& format) {
  const NumberedSize size = NumberedListSize(last, pattern, format);
  // Checked before any line is made: last 10,000,000 with a 30-byte pattern in format 1 gives
  // 10,000,000 lines of 2*50+2+48 = 150 bytes, about 1.5 GB against 256 MiB, so the handler throws
  // and the list file is left as it was.
  if (size.memory > static_cast<double>(kMaxNumberedListBytes))
    throw EngineError("序列终止数过大：" + std::to_string(last) + "（" + std::to_string(size.lines) + " 行，约 " +
                      std::to_string(static_cast<int64_t>(size.memory / (1 << 20))) + " MB，上限 " +
                      std::to_string(kMaxNumberedListBytes >> 20) + " MB）");
  // The lines go into the list without a copy; the file is written from there.
  f.ListBox3.Assign({});
  f.ListBox3.Items = NumberedLines(last, pattern, format);
  std::string text = ListFileText(f.ListBox3.Items);
  text += "\r\n";  // as SaveFileText ends it
  journal.Write(path, text);
}

// The editor's text cut down to the hits of start..end into ListBox4, which is emptied first.
void ExtractIntoListBox4(TForm1& f, const MarkedHits& h) {
  f.ListBox4.Clear();
  std::vector<std::string> items;
  // When ExtractMarkedHits reports nothing, the message shows and ListBox4 still receives whatever
  // items it gave.
  if (!ExtractMarkedHits(h, f.FnemYenf5.Text, items)) f.dialogs.ShowMessage(kNoMarks);
  f.ListBox4.Assign(items);
}

}  // namespace

void TForm1::N63Click(Event&) {
  // The selected text is the pattern, with its blank marking where the number goes, and Edit19
  // holds the last number; if either is missing the handler stops.
  if (FnemYenf5.SelLength <= 0 || Edit19.Text().empty()) {
    dialogs.ShowMessage("抹黑文字串，序列填充处代以空格\r\n请在查找栏中输入序列终止数");
    return;
  }
  const std::string pattern = FnemYenf5.SelText();
  if (Edit20.Text().empty()) Edit20.SetText("list");
  const std::string format = dialogs.InputBox(kFormatCaption, kFormatPrompt, "1");
  const std::string path = JoinPath(DirectoryListBox1.Directory, Edit20.Text() + ".lst");
  {
    RewriteJournal journal(ExeDir, places.configDir);
    GenerateNumberedList(*this, journal, StrToInt64(Edit19.Text()), pattern, path, format);
  }
  ListBox4.Add(path);
}

void TForm1::N17Click(Event& e) {
  const std::string selected = FnemYenf5.SelText();
  const std::string format = dialogs.InputBox(kFormatCaption, kFormatPrompt, "1");
  Minimize();
  const size_t count = ListBox2.Items.size();
  {
    RewriteJournal journal(ExeDir, places.configDir);
    Batch batch(*this);
    for (size_t i = 0; i < count; ++i) {
      const size_t n = i + 1;
      if (!batch.Step(i, count, "当前:" + std::to_string(n) + "剩余:" + std::to_string(count - n))) break;
      Edit19.SetText(At(ListBox2.Items, static_cast<long>(i)));
      // Row i pairs ListBox1's prefix with ListBox2's last number: prefix "a/", selection ".jpg",
      // last 3 and format 2 give a/01.jpg, a/02.jpg and a/03.jpg in 2.lst for i = 1.
      const std::string pattern = At(ListBox1.Items, static_cast<long>(i)) + " " + selected;
      const std::string path = JoinPath(DirectoryListBox1.Directory, std::to_string(n) + ".lst");
      GenerateNumberedList(*this, journal, StrToInt64(Edit19.Text()), pattern, path, format);
      // Slot i of ListBox4 takes this list's path, so ListBox4 ends up listing the generated files
      // in order; when ListBox4 is shorter, the path is appended.
      if (ListBox4.Items.size() > i) ListBox4.Items[i] = path;
      else ListBox4.Add(path);
    }
  }
  // N67Click runs once the journal's block has closed, on the ListBox4 just rewritten; the
  // folder's own .lst path is listed after it.
  N67Click(e);
  ListBox4.Add(DirectoryListBox1.Directory + ".lst");
  Restore();
  Caption = "完成\\合并输出--＞上层目录：" + std::to_string(count);
}

void TForm1::N69Click(Event& e) {
  MarkedHits h;
  h.start = Edit19.Text();
  h.end = Edit20.Text();
  h.decoration = FnemYenf5.SelText();
  const std::string modes = dialogs.InputBox("依次为提取模式，向左，向右", "默认在当前，如果前为1则扩展有效          ", "2:0:0");
  const std::string after = dialogs.InputBox(kLengthCaption, kLengthPrompt, "60");
  // "mode:before:extra"; a part that is missing or not a number is the conversion error.
  std::vector<std::string> parts;
  // Split at every colon: "2:0:0" gives 2, 0, 0; "2" is padded to 2, "", "" and the empty parts
  // fail conversion; a fourth part is dropped by the resize.
  for (size_t from = 0;;) {
    size_t colon = modes.find(':', from);
    parts.push_back(modes.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  parts.resize(3);
  h.mode = StrToInt(parts[0]);
  h.before = StrToInt(parts[1]);
  h.extra = StrToInt(parts[2]);
  h.after = StrToInt(after);
  Minimize();
  const size_t count = ListBox4.Items.size();
  {
    RewriteJournal journal(ExeDir, places.configDir);
    Batch batch(*this);
    for (size_t i = 0; i < count && i < ListBox4.Items.size(); ++i) {
      const size_t n = i + 1;
      if (!batch.Step(i, count, "当前:" + std::to_string(n) + "剩余:" + std::to_string(count - n))) break;
      ListBox3.Clear();
      const std::string item = ListBox4.Items[i];
      std::string text;
      if (!fs::ReadFile(item, text)) text.clear();
      textenc::ToText(text);
      std::vector<std::string> pieces;
      std::optional<std::string> result = ExtractMarkedHits(h, text, pieces);
      if (!result) dialogs.ShowMessage(kNoMarks);
      ListBox3.Assign(pieces);
      // Four characters are cut as the extension: /d/a.txt writes /d/a.log and /d/a.lst, and every
      // log line reads "a_", one per line of the result.
      const std::string base = item.substr(0, item.size() > 4 ? item.size() - 4 : 0);
      const std::string name = ExtractFileName(item);
      const std::string from = name.substr(0, name.size() > 4 ? name.size() - 4 : 0) + "_";
      std::vector<std::string> log(result ? HardLines(*result).size() : 0, from);
      journal.WriteText(base + ".log", ListFileText(log));
      journal.WriteText(base + ".lst", result ? *result : std::string());
      // The item now names the output, so ListBox4 lists the outputs when N67Click runs.
      ListBox4.Items[i] = base + ".lst";
    }
  }
  N67Click(e);
  Restore();
  Caption = "提取\\合并输出>上层目录";
}

void TForm1::N68Click(Event&) {
  MarkedHits h;
  h.end = dialogs.InputBox("录入文件类型", "必须填写", ".htm");
  h.after = StrToInt(dialogs.InputBox(kLengthCaption, kLengthPrompt, "60"));
  h.start = "http://";
  h.mode = 1;
  ExtractIntoListBox4(*this, h);
}

void TForm1::N43Click(Event&) {
  const int64_t after = StrToInt(dialogs.InputBox(kLengthCaption, kLengthPrompt, "60"));
  // Designated initializers must follow MarkedHits' member order. The marks pick out Windows-style
  // paths: a drive colon and backslash up to a dot.
  MarkedHits h{.decoration = "", .start = ":\\", .end = ".", .before = 1, .after = after, .mode = 1, .extra = 3};
  ExtractIntoListBox4(*this, h);
}

// Ties each handler name to its member function when this file's static objects are initialised.
static RegisterHandlers numberedListHandlers({
    {"N63Click", &TForm1::N63Click},
    {"N17Click", &TForm1::N17Click},
    {"N69Click", &TForm1::N69Click},
    {"N68Click", &TForm1::N68Click},
    {"N43Click", &TForm1::N43Click},
});
