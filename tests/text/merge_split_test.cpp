#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <thread>

#include "base/errors.h"
#include "base/fs.h"
#include "undo/rewrite_journal.h"
#include "fixture.h"
#include "textkit/contexts.h"
#include "text/merge.h"
#include "base/new_file.h"
#include "textkit/split.h"
#include "text/split_commands.h"

namespace {

std::vector<std::string> Collect(const std::string& text, const std::string& search, int64_t before, int64_t after) {
  std::vector<std::string> list;
  CollectContexts(text, search, before, list, after);
  return list;
}

// Each piece as its file would hold it (without the final line end).
std::vector<std::string> Pieces(const std::string& text, const std::vector<std::string>& headings, int mode) {
  std::vector<std::string> out;
  for (const TextPiece& p : CutAtHeadings(text, headings, mode))
    out.push_back((mode == 2 ? headings[p.heading] : "") + text.substr(p.begin, p.end - p.begin));
  return out;
}

}  // namespace

TEST(CollectContexts, TakesEachHitWithItsBytesAroundIt) {
  const std::string text = "  intro#one two\r\nbody#end";
  struct Case {
    const char* why;
    std::string text, search;
    int64_t before, after;
    std::vector<std::string> want;
  } cases[] = {
      {"after 0 means 18; trimmed; the last hit runs out at the end", text, "#", 0, 0, {"#one two\r\nbody#end", "#end"}},
      {"bytes before and after", text, "#", 4, 3, {"ntro#one", "body#end"}},
      {"bytes before never reach back past the previous hit", "a#b#cdef", "#", 4, 2, {"a#b#cde", "b#cdef"}},
      {"near the start the count stays: more bytes behind", "xy#abcdefgh", "#", 5, 1, {"xy#abcd"}},
      {"a count that cuts a character keeps its first byte", "第一章 开始的地方\r\n正文", "第", 0, 0,
       {std::string("第一章 开始的地方\r\n") + "\xD5"}},
      {"not present", text, "%", 0, 18, {}},
      {"longer than the text", text, std::string(200, 'x'), 0, 18, {}},
      {"an empty search text", text, "", 0, 18, {}},
      {"an empty text", "", "#", 0, 18, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Collect(c.text, c.search, c.before, c.after), c.want) << c.why;
}

TEST(ExtractMarkedHits, CutsEachHitToItsMarkedPiece) {
  const std::string text = "a http://x.cn/1.htm b http://y.cn/2 c http://z.cn/3.htm d";
  MarkedHits h;
  h.start = "http://";
  h.end = ".htm";
  h.after = 14;
  std::vector<std::string> list;
  h.mode = 1;
  // mode 1: through the end mark; a hit without the end mark is an empty item, left out of the text
  EXPECT_EQ(*ExtractMarkedHits(h, text, list), "http://x.cn/1.htm\r\nhttp://z.cn/3.htm\r\n");
  EXPECT_EQ(list, (std::vector<std::string>{"http://x.cn/1.htm", "", "http://z.cn/3.htm"}));
  // other modes: between the marks, framed by the two parts of the decoration; extra bytes in mode 1
  list.clear();
  h.mode = 2;
  h.decoration = "<a> </a>";
  EXPECT_EQ(*ExtractMarkedHits(h, text, list), "<a>x.cn/1</a>\r\n<a>z.cn/3</a>\r\n");
  list.clear();
  h.mode = 1;
  h.decoration = "";
  h.end = "/";
  h.extra = 2;
  h.after = 8;
  // the first "/" lies inside the start mark, after its start: kept through it and two bytes more
  EXPECT_EQ(*ExtractMarkedHits(h, "http://x.cn/1", list), "http://x\r\n");
  // an end mark before the start mark leaves the item as collected
  list.clear();
  h.start = "b";
  h.end = "a";
  h.before = 2;
  h.after = 1;
  EXPECT_EQ(*ExtractMarkedHits(h, "xab", list), "xab\r\n");
  // an empty mark: nothing, and the list is left alone
  list = {"kept"};
  h.end = "";
  EXPECT_FALSE(ExtractMarkedHits(h, text, list).has_value());
  EXPECT_EQ(list, std::vector<std::string>{"kept"});
}

TEST(CutAtHeadings, CutsBeforeEachHeadingAndKeepsMissingHeadingsWithThePieceBefore) {
  struct Case {
    const char* why;
    std::string text;
    std::vector<std::string> headings;
    int mode;
    std::vector<std::string> want;
  } cases[] = {
      {"equal headings, mode 1: each found at the start of what is left", "X a X b", {"X", "X", "X"}, 1, {"", "", "X a X b"}},
      {"equal headings, mode 2: each taken out, the next found in turn", "X a X b", {"X", "X", "X"}, 2, {"X", "X a ", "X b"}},
      {"text before the first heading goes with the first piece", "pre H1 a H2 b", {"H1", "H2"}, 1, {"pre H1 a ", "H2 b"}},
      {"mode 2 puts heading 0 in front of the first piece as well", "H1 a H2 b", {"H1", "H2"}, 2, {"H1H1 a ", "H2 b"}},
      {"one heading: the whole text", "all of it", {"all"}, 2, {"allall of it"}},
      {"a heading not in what is left gets no piece and cuts nothing", "A 1 C 3", {"A", "B", "C"}, 1, {"A 1 ", "C 3"}},
      {"the same in mode 2", "A 1 C 3", {"A", "B", "C"}, 2, {"AA 1 ", "C 3"}},
      {"an empty heading is never found", "A 1 C 3", {"A", "", "C"}, 1, {"A 1 ", "C 3"}},
      {"a heading found only before the cut is missing", "A B C", {"A", "B", "A"}, 2, {"AA ", "B C"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Pieces(c.text, c.headings, c.mode), c.want) << c.why;
  EXPECT_TRUE(CutAtHeadings("text", {}, 1).empty());
}

TEST(CutIntoLineBlocks, CutsWhereTheBlocksLinesStart) {
  // 7 lines with every kind of line end, the block starts empty or repeating earlier lines
  const std::string text = "a\r\n\nb\rsame\r\nsame\r\n\r\nz";
  LineBlocks b = CutIntoLineBlocks(text, 2);
  EXPECT_EQ(b.lines, 7u);
  EXPECT_EQ(b.firstLines, (std::vector<std::string_view>{"a", "b", "same", "z"}));
  std::vector<std::string> pieces;
  for (const TextPiece& p : b.pieces) pieces.push_back(text.substr(p.begin, p.end - p.begin));
  EXPECT_EQ(pieces, (std::vector<std::string>{"a\r\n\n", "b\rsame\r\n", "same\r\n\r\n", "z"}));
  EXPECT_TRUE(CutIntoLineBlocks(text, 7).pieces.empty());
  EXPECT_TRUE(CutIntoLineBlocks(text, 0).pieces.empty());
  EXPECT_EQ(HardLines("a\r\nb\n\nc\r\n"), (std::vector<std::string>{"a", "b", "", "c"}));
}

class MergeFilesTest : public StartedFormTest {
 protected:
  void TearDown() override {
    MergeWithoutWriterForTests(false);
    StartedFormTest::TearDown();
  }
  // The merge button over items into out.txt, each under a heading with the mark "篇"; the
  // merged file is not opened.
  FireResult MergeIntoOut(const std::vector<std::string>& items) {
    form->ListBox4.Assign(items);
    dialogs.QueueText("篇");
    dialogs.QueueFiles({Path("out.txt")});
    dialogs.QueueNo();
    return Run("Button9Click");
  }
};

TEST_F(MergeFilesTest, AppendsHeadingAndBytesOnlyBetweenPlainFiles) {
  const std::string target = Path("out.txt"), source = Path("in.txt");
  MakeFile(target, "T");
  MakeFile(source, std::string("one\0two", 7));
  EXPECT_TRUE(AppendFileTo(source, target, "H"));
  EXPECT_EQ(ReadAll(target), std::string("TH\r\none\0two", 11));
  EXPECT_EQ(AppendTextFileTo(source, target, "H"), Appended::NotText);
  // what cannot be opened as a plain file writes nothing: a missing file, a folder, a pipe
  MakeDir(Path("dir"));
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  for (const std::string& bad : {Path("none.txt"), Path("dir"), Path("pipe")}) {
    EXPECT_FALSE(AppendFileTo(bad, target, "H")) << bad;
    EXPECT_FALSE(AppendFileTo(source, bad, "H")) << bad;
  }
  EXPECT_EQ(ReadAll(target), std::string("TH\r\none\0two", 11));
  // a file appended to itself takes its bytes as they were when opened
  EXPECT_TRUE(AppendFileTo(target, target, ""));
  EXPECT_EQ(ReadAll(target).size(), 2 * 11u + 2);
  EXPECT_EQ(MergeHeading(3, "篇"), "10003_篇");
  EXPECT_EQ(MergeHeading(3, ""), "");
}

TEST_F(MergeFilesTest, AManyFileMergeTakesEveryListedFileInOrderAndPassesOverAPipe) {
  // Enough files for their folder to be listed once; one named in raw GBK bytes, one a pipe.
  std::vector<std::string> items;
  for (int i = 1; i <= 80; ++i) {
    const std::string name = i == 40 ? "第四十.txt" : std::to_string(i) + ".txt";
    MakeFile(Path("m/" + name), "<" + std::to_string(i) + ">");
    items.push_back(Path("m/" + name));
    if (i == 50) {
      ASSERT_EQ(::mkfifo(fs::ToNative(Path("m/pipe.txt")).c_str(), 0600), 0);
      items.push_back(Path("m/pipe.txt"));
    }
  }
  FireResult r = MergeIntoOut(items);
  ASSERT_FALSE(r.failed) << r.error;
  // The pipe keeps its place in the numbering and adds nothing.
  std::string got = ReadAll(Path("out.txt"));
  std::string expected = "\r\n";
  for (int i = 1; i <= 80; ++i) {
    const int position = i <= 50 ? i : i + 1;
    expected += std::to_string(10000 + position) + "_篇\r\n<" + std::to_string(i) + ">";
  }
  EXPECT_EQ(got, expected);
}

// Many sources, written on a thread of their own while the next are read, or on the command's
// own: whatever their encodings, sizes and order, the target holds each in its place, converted
// to the first one's encoding.
TEST_F(MergeFilesTest, AManyFileMergeOfMixedEncodingsKeepsEverySourceInItsPlace) {
  // 滚滚长江东逝水 in UTF-8 and in GBK (the literals of the tests are GBK)
  const std::string line = "\xe6\xbb\x9a\xe6\xbb\x9a\xe9\x95\xbf\xe6\xb1\x9f\xe4\xb8\x9c\xe9\x80\x9d\xe6\xb0\xb4\r\n";
  const std::string gbkLine = "滚滚长江东逝水\r\n";
  std::string bigGbk;  // past the bytes read to tell text: the rest is copied on its own
  while (bigGbk.size() < 150000) bigGbk += gbkLine;
  std::string utf16 = "\xFF\xFE";
  for (unsigned char c : std::string("ab\r\n")) utf16 += std::string(1, static_cast<char>(c)) + '\0';
  struct Kind {
    std::string bytes, inTarget;  // "" in the target: left out
  };
  const std::vector<Kind> kinds = {
      {gbkLine, gbkLine},
      {line, gbkLine},                     // UTF-8
      {"\xEF\xBB\xBF" + line, gbkLine},   // UTF-8 with its mark
      {utf16, "ab\r\n"},
      {bigGbk, bigGbk},
      {std::string("ID3\0\0bin", 8), ""},  // not text
      {"", ""},                           // empty: only its heading
  };
  std::vector<std::string> items;
  std::string expected = "\r\n";
  for (int i = 1; i <= 42; ++i) {
    const Kind& k = kinds[static_cast<size_t>(i - 1) % kinds.size()];
    const std::string path = Path("mix/" + std::to_string(100 + i) + ".txt");
    items.push_back(path);
    if (i == 30) continue;  // listed but gone
    MakeFile(path, k.bytes);
    if (!k.inTarget.empty() || k.bytes.empty())
      expected += std::to_string(10000 + i) + "_篇\r\n" + k.inTarget;
  }
  for (bool without : {false, true}) {
    MergeWithoutWriterForTests(without);
    fs::DeleteFile(Path("out.txt"));
    FireResult r = MergeIntoOut(items);
    ASSERT_FALSE(r.failed) << r.error;
    EXPECT_EQ(ReadAll(Path("out.txt")), expected) << without;
    EXPECT_EQ(form->AppTitle(), "非文本未合并：6");
  }
}

// A write that fails part way ends the merge with the error (not a hang, not a success), and
// nothing of the sources after it reaches the target: a failure amid the sources, and one in
// the last source, after every source was taken.
TEST_F(MergeFilesTest, AFailedWriteEndsAManyFileMergeWithItsError) {
  // 40 sources of 100,000 bytes, each after a bare line end, into a target begun with one
  struct Case {
    rlim_t limit;  // how large files may grow
    char last;     // the last byte the target gets
  };
  for (const Case& c : {Case{1000000, 'j'}, Case{2 + 39 * 100002 + 50000, 'n'}}) {
    std::vector<std::string> items;
    for (int i = 0; i < 40; ++i) {
      items.push_back(Path("big/" + std::to_string(i) + ".txt"));
      MakeFile(items.back(), std::string(100000, static_cast<char>('a' + i % 26)));
    }
    fs::DeleteFile(Path("out.txt"));
    form->ListBox4.Assign(items);
    dialogs.QueueText("");
    dialogs.QueueFiles({Path("out.txt")});  // the error comes before the question to open it
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = c.limit;
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    FireResult r = Run("Button9Click");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    ASSERT_TRUE(r.failed) << c.limit;
    EXPECT_NE(r.error.find("cannot write"), std::string::npos) << r.error;
    const std::string got = ReadAll(Path("out.txt"));
    EXPECT_EQ(got.size(), c.limit);
    EXPECT_EQ(got.back(), c.last);
  }
}

TEST_F(MergeFilesTest, NewFilesNeverReplaceOldOnes) {
  MakeFile(Path("a.txt"), "old");
  MakeFile(Path("a(2).txt"), "old2");
  EXPECT_FALSE(CreateNewFile(Path("a.txt"), "new"));
  EXPECT_EQ(CreateFreeFile(start, "a", ".txt", "new", "\r\n"), Path("a(3).txt"));
  EXPECT_EQ(ReadAll(Path("a.txt")), "old");
  EXPECT_EQ(ReadAll(Path("a(3).txt")), "new\r\n");
  EXPECT_THROW(CreateNewFile(Path("no/such/dir.txt"), "x"), EInOutError);
}

TEST_F(MergeFilesTest, TheChosenOutputIsReplacedRestorablyAndACancelWritesNothing) {
  MakeFile(Path("a.txt"), "甲\r\n");
  MakeFile(Path("out.txt"), "precious");
  form->ListBox4.Assign({Path("a.txt")});
  dialogs.QueueText("篇");
  dialogs.QueueCancel();
  FireResult r = Run("Button9Click");
  EXPECT_FALSE(r.failed) << r.error;
  EXPECT_EQ(ReadAll(Path("out.txt")), "precious");
  EXPECT_FALSE(fs::Exists(home + "/改写日记"));

  form->ListBox4.Assign({Path("a.txt")});
  dialogs.QueueText("篇");
  dialogs.QueueFiles({Path("out.txt")});
  dialogs.QueueYes();
  r = Run("Button9Click");
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(ReadAll(Path("out.txt")), "\r\n10001_篇\r\n甲\r\n");
  EXPECT_EQ(form->FnemYenf5.Text, "\r\n10001_篇\r\n甲\r\n");
  std::vector<fs::Entry> batches;
  ASSERT_TRUE(fs::ListDir(home + "/改写日记", batches));
  ASSERT_EQ(batches.size(), 1u);
  std::vector<fs::Entry> files;
  fs::ListDir(home + "/改写日记/" + batches[0].name, files);
  std::string list;
  for (const fs::Entry& e : files)
    if (e.name.rfind("rw", 0) == 0) list = home + "/改写日记/" + batches[0].name + "/" + e.name;
  RewriteRestore back = RestoreRewriteJournal(list);
  EXPECT_EQ(back.restored, 1u);
  EXPECT_EQ(ReadAll(Path("out.txt")), "precious");
}

TEST_F(MergeFilesTest, FolderMergeBeginsEachTargetOncePerRunOfItsFolder) {
  MakeFile(Path("b/1.txt"), "1");
  MakeFile(Path("b/2.lst"), "2");
  MakeFile(Path("b/3.txt"), "3");
  MakeFile(Path("b/noext"), "n");
  MakeFile(Path("c/1.txt"), "c");
  MakeFile(Path("b.lst"), "someone's list");
  // b's files of two extensions go to two targets; a folder that comes back starts over
  form->ListBox4.Assign({Path("b/1.txt"), Path("b/2.lst"), Path("b/noext"), Path("b/3.txt"), Path("c/1.txt"), Path("b/3.txt")});
  FireResult r = Run("N67Click");
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(ReadAll(Path("b.txt")), "\r\n\r\n3");
  EXPECT_EQ(ReadAll(Path("b.lst")), "\r\n\r\n2");
  EXPECT_EQ(ReadAll(Path("c.txt")), "\r\n\r\nc");
  EXPECT_TRUE(fs::DirExists(Path("b")));
  EXPECT_EQ(form->Caption, "共合并文件数:   6");
}

class SplitTest : public StartedFormTest {
 protected:
  void SetUp() override {
    StartedFormTest::SetUp();
    MakeDir(Path("out"));
    form->DirectoryListBox1.Directory = Path("out");
  }
};

TEST_F(SplitTest, PiecesTakeTheNamesOfListBox2WhenItMatches) {
  form->FnemYenf5.Text = "intro A body B end";
  form->ListBox4.Assign({"A", "B"});
  form->ListBox2.Assign({"first name.", "sec ond"});
  form->Edit7.SetText("x");
  form->Edit8.SetText("y");
  MakeFile(Path("out/secondy.txt"), "there before");
  SplitByHeadings(*form, 1);
  // names cleaned of blanks and dots; Edit7/Edit8 emptied before the last name is cleaned again
  EXPECT_EQ(ReadAll(Path("out/firstname.txt")), "intro A body \r\n");
  EXPECT_EQ(ReadAll(Path("out/second.txt")), "B end\r\n");
  EXPECT_EQ(ReadAll(Path("out/secondy.txt")), "there before");
  EXPECT_EQ(form->Edit7.Text(), "");
  EXPECT_EQ(window.titles, (std::vector<std::string>{"当前为:1剩余:1", "当前为:2剩余:0", "当前为:2剩余:0"}));
}

TEST_F(SplitTest, AHeadingThatCannotNameAFileEndsTheSplitKeepingEarlierPieces) {
  form->FnemYenf5.Text = "A:1 B\r\nx 2";
  form->ListBox4.Assign({"A:", "B\r\nx"});
  EXPECT_THROW(SplitByHeadings(*form, 2), EInOutError);
  EXPECT_EQ(ReadAll(Path("out/A.txt")), "A:A:1 \r\n");
  // nothing to cut at: nothing written
  form->ListBox4.Clear();
  SplitByHeadings(*form, 1);
  std::vector<fs::Entry> files;
  fs::ListDir(Path("out"), files);
  EXPECT_EQ(files.size(), 1u);
}

TEST_F(SplitTest, FiltersKeepChaptersAndDropTheUnwanted) {
  const std::vector<std::string> headings = {"第一章 甲", "第八 章 乙", "附录", "第十二节"};
  form->Edit7.SetText("");
  form->Edit8.SetText("");
  form->ListBox4.Assign(headings);
  dialogs.QueueText("");
  ASSERT_FALSE(Run("Button3Click").failed);
  EXPECT_EQ(form->ListBox4.Items, (std::vector<std::string>{"第一章 甲", "第八 章 乙"}));
  EXPECT_EQ(form->ListBox2.Items, form->ListBox4.Items);

  form->ListBox4.Assign(headings);
  dialogs.QueueText("");
  ASSERT_FALSE(Run("Button5Click").failed);
  EXPECT_EQ(form->ListBox4.Items, (std::vector<std::string>{"第一章 甲", "第八 章 乙", "第十二节"}));
  form->ListBox4.Assign(headings);
  dialogs.QueueText("章");
  ASSERT_FALSE(Run("Button5Click").failed);
  EXPECT_EQ(form->ListBox4.Items, (std::vector<std::string>{"附录", "第十二节"}));
}

TEST_F(SplitTest, OnePressOfTheSearchButtonSearchesOnce) {
  form->FnemYenf5.Text = "第一 第二";
  Event press;
  press.button = MouseButton::Left;
  ASSERT_FALSE(Fire(*form, "Button10", "OnMouseDown", press).failed);
  EXPECT_TRUE(dialogs.shown.empty());
  dialogs.QueueText("第");
  dialogs.QueueText("0");
  dialogs.QueueText("2");
  ASSERT_FALSE(Fire(*form, "Button10", "OnClick", Event{}).failed);
  EXPECT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(form->ListBox4.Items, (std::vector<std::string>{"第一", "第二"}));
}
