/*
 * Tests the batch rename behind Button2Click. ListBox1 holds the paths, ListBox2 the new names and
 * ListBox3 the extensions. Each batch that renames writes its own journal of new=old pairs into
 * the journal folder under home. RadioButton7Click undoes the journal chosen in the file dialog.
 * The tests cover what stops a batch before any file or journal changes, how swaps and chains are
 * ordered, the progress shown in the window title, and a batch stopped part way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "base/convert.h"
#include "base/fs.h"
#include "fixture.h"
#include "rename/batch_rename_commands.h"

class BatchRenameTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // The tests need a started form, and journals names the folder every batch writes into.
    Start();
    journals = home + "/" + "改名日记";
  }
  // The files of the start folder, sorted, as names.
  std::vector<std::string> Names(const std::string& dir) {
    std::vector<fs::Entry> entries;
    // The result of ListDir is not checked, so the journal checks expect a folder that does not
    // exist to give an empty list.
    fs::ListDir(dir, entries);
    std::vector<std::string> out;
    for (auto& e : entries) out.push_back(e.name);
    std::sort(out.begin(), out.end());
    return out;
  }
  // A journal name is "ren", ShortDate(), "x", a number and an optional counter. The second and
  // third batch of the day add "-2" and "-3", as in ren…x1-2.ini.
  std::string JournalPath(int n, const std::string& counter = "") {
    return journals + "/ren" + ShortDate() + "x" + std::to_string(n) + counter + ".ini";
  }
  std::string journals;
};

// An empty ListBox1, an empty first path or an empty first name ends the command quietly. An empty
// ListBox2 raises, because its first item is read. No case renames a file, writes a journal, shows
// a dialog or leaves the window minimized.
TEST_F(BatchRenameTest, PreconditionsEndTheCommandWithoutATrace) {
  MakeFile(Path("a.txt"));
  struct Case {
    std::vector<std::string> l1, l2, l3;
    bool raises;
  } cases[] = {
      {{}, {"x"}, {"txt"}, false},
      {{""}, {"x"}, {"txt"}, false},
      {{Path("a.txt")}, {}, {"txt"}, true},  // ListBox2[0] read from an empty list
      {{Path("a.txt")}, {""}, {"txt"}, false},
  };
  for (const Case& c : cases) {
    form->ListBox1.Assign(c.l1);
    form->ListBox2.Assign(c.l2);
    form->ListBox3.Assign(c.l3);
    FireResult r = Run("Button2Click");
    EXPECT_EQ(r.failed, c.raises);
    EXPECT_FALSE(form->Minimized);
  }
  EXPECT_EQ(Names(start), std::vector<std::string>{"a.txt"});
  EXPECT_TRUE(Names(journals).empty());
  EXPECT_TRUE(dialogs.shown.empty());
}

// Twelve files against eleven names: one information dialog gives both counts joined by ";", and
// no file or journal changes.
TEST_F(BatchRenameTest, UnequalCountsShowTheCountsAndRenameNothing) {
  std::vector<std::string> files, names;
  for (int i = 0; i < 12; ++i) {
    files.push_back(Path("f" + std::to_string(i)));
    MakeFile(files.back());
    if (i < 11) names.push_back("n" + std::to_string(i));
  }
  form->ListBox1.Assign(files);
  form->ListBox2.Assign(names);
  form->ListBox3.Assign(std::vector<std::string>(12, ""));
  Run("Button2Click");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "information");
  EXPECT_EQ(dialogs.shown[0].text, "请检查文件与名称数是否相等12;11");
  EXPECT_TRUE(fs::FileExists(files[0]));
  EXPECT_TRUE(Names(journals).empty());
}

TEST_F(BatchRenameTest, JournalFailureRenamesNothingAndSaysSo) {
  MakeFile(Path("a.txt"));
  Browse(start);
  form->ListBox2.Assign({"b"});
  // Without its folder the journal cannot be created. The command fails with that error, sets
  // HasError and restores the window. a.txt is not renamed, so no rename happens without a
  // journal.
  ASSERT_TRUE(fs::RemoveDir(journals));
  FireResult r = Run("Button2Click");
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "Cannot create file \"" + JournalPath(1) + "\"");
  EXPECT_TRUE(form->HasError);
  EXPECT_FALSE(form->Minimized);  // the window comes back
  EXPECT_EQ(Names(start), std::vector<std::string>{"a.txt"});
}

TEST_F(BatchRenameTest, ShortExtensionListRaisesBeforeAnythingIsWritten) {
  MakeFile(Path("a.txt"));
  MakeFile(Path("b.txt"));
  form->ListBox1.Assign({Path("a.txt"), Path("b.txt")});
  form->ListBox2.Assign({"x", "y"});
  // One extension for two items makes the command raise with no file renamed and no journal left.
  form->ListBox3.Assign({"txt"});
  EXPECT_TRUE(Run("Button2Click").failed);
  EXPECT_EQ(Names(start), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_TRUE(Names(journals).empty());
}

TEST_F(BatchRenameTest, ExchangedNamesAndChainsGoThroughAndLoseNoFile) {
  MakeFile(Path("a.txt"), "A");
  MakeFile(Path("b.txt"), "B");
  MakeFile(Path("keep.txt"), "K");
  Browse(start);
  // a.txt and b.txt exchange their names through a temporary step; keep.txt holds a name no
  // item of the batch frees, so the item that wants it stays as it is.
  form->ListBox1.Assign({Path("a.txt"), Path("b.txt"), Path("keep.txt")});
  form->ListBox2.Assign({"b", "a", "keep"});
  form->ListBox3.Assign({"txt", "txt", "txt"});
  Run("Button2Click");
  EXPECT_EQ(ReadAll(Path("a.txt")), "B");
  EXPECT_EQ(ReadAll(Path("b.txt")), "A");
  EXPECT_EQ(ReadAll(Path("keep.txt")), "K");
  // A chain whose first link waits for the second: b.txt -> a.txt goes once a.txt is c.txt.
  form->ListBox1.Assign({Path("b.txt"), Path("a.txt")});
  form->ListBox2.Assign({"a", "c"});
  form->ListBox3.Assign({"txt", "txt"});
  Run("Button2Click");
  EXPECT_EQ(ReadAll(Path("c.txt")), "B");
  EXPECT_EQ(ReadAll(Path("a.txt")), "A");
  EXPECT_EQ(Names(start), (std::vector<std::string>{"a.txt", "c.txt", "keep.txt"}));
}

TEST_F(BatchRenameTest, EveryBatchKeepsItsOwnJournal) {
  MakeFile(Path("a.txt"));
  Browse(start);
  for (const char* name : {"b", "c", "d"}) {
    form->ListBox2.Assign({name});
    Run("Button2Click");
  }
  EXPECT_EQ(Names(start), std::vector<std::string>{"d.txt"});
  // Each journal has a [new-old] section whose key is the new path and whose value is the old one,
  // followed by a blank line.
  EXPECT_EQ(ReadAll(JournalPath(1)), "[new-old]\r\n" + Path("b.txt") + "=" + Path("a.txt") + "\r\n\r\n");
  EXPECT_EQ(ReadAll(JournalPath(1, "-2")), "[new-old]\r\n" + Path("c.txt") + "=" + Path("b.txt") + "\r\n\r\n");
  EXPECT_EQ(ReadAll(JournalPath(1, "-3")), "[new-old]\r\n" + Path("d.txt") + "=" + Path("c.txt") + "\r\n\r\n");
  // Undo the last batch, then the one before: back to a.txt.
  for (const std::string& j : {JournalPath(1, "-3"), JournalPath(1, "-2"), JournalPath(1)}) {
    dialogs.QueueFiles({j});
    Run("RadioButton7Click");
  }
  EXPECT_EQ(Names(start), std::vector<std::string>{"a.txt"});
}

// A long batch titles its first items one by one, then one in many, and its last; a batch
// stopped part way says in the title exactly where it stopped.
TEST_F(BatchRenameTest, ALongBatchTitlesSomeItemsAndWhereItEndsOrStops) {
  // There are 600 items so that both the one-by-one titles and the thinned ones show up.
  constexpr int kItems = 600;
  for (int i = 0; i < kItems; ++i) MakeFile(Path("f" + std::to_string(i) + ".txt"));
  auto counts = [&] {
    std::vector<int> done;
    // Every title reads "当前:N剩余:M", and stoi takes N after the first ':' and stops at the first
    // non-digit.
    for (const std::string& t : window.titles) done.push_back(std::stoi(t.substr(t.find(':') + 1)));
    return done;
  };
  struct Case {
    size_t stopAfter;
    std::string last, status;
  } cases[] = {
      {SIZE_MAX, "当前:600剩余:0", "改名 600 个，未变 0 个"},
      {300, "当前:300剩余:300", "已停止：改名 300 个，300 个未改，未变 0 个"},
  };
  int round = 0;
  for (const Case& c : cases) {
    Browse(start);
    const std::vector<std::string> was = form->ListBox1.Items;
    std::vector<std::string> names;
    // The round number keeps each batch's names apart, because the second round renames the files
    // the first one produced.
    for (int i = 0; i < kItems; ++i) names.push_back("r" + std::to_string(round) + "-" + std::to_string(i));
    form->ListBox2.Assign(names);
    window.titles.clear();
    // stopAfter makes the window report a stop after that many items, and SIZE_MAX never stops.
    window.stopAfter = c.stopAfter;
    Run("Button2Click");
    window.stopAfter = SIZE_MAX;
    ASSERT_FALSE(window.titles.empty());
    EXPECT_EQ(window.titles.back(), c.last);
    EXPECT_EQ(form->StatusLine, c.status);
    const std::vector<int> done = counts();
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_LT(done.size(), 400u);  // not one per item
    // The first 200 items each get their own title, 1 to 200.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(done[i], i + 1);
    // For the full batch min gives 600, and for the stopped one 300.
    const size_t renamed = std::min<size_t>(c.stopAfter, kItems);
    size_t now = 0;
    // rfind with position 0 only matches at the start, so this counts names that begin with this
    // round's prefix.
    for (const std::string& n : Names(start)) now += n.rfind("r" + std::to_string(round) + "-", 0) == 0;
    EXPECT_EQ(now, renamed);
    ++round;
  }
}

TEST_F(BatchRenameTest, ProgressInTheTitleAndListsReadAgain) {
  for (int i = 0; i < 3; ++i) MakeFile(Path(std::to_string(i) + ".txt"));
  Browse(start);
  form->ListBox2.Assign({"x", "y", "z"});
  window.titles.clear();
  Run("Button2Click");
  // Three items are few enough for one title each.
  EXPECT_EQ(window.titles, (std::vector<std::string>{"当前:1剩余:2", "当前:2剩余:1", "当前:3剩余:0"}));
  EXPECT_EQ(window.minimized, 0);  // the window stays up, its bar and Esc in reach
  EXPECT_FALSE(form->Minimized);
  // ListBox1 is read again from the folder, so it holds the new paths.
  EXPECT_EQ(form->ListBox1.Items, (std::vector<std::string>{Path("x.txt"), Path("y.txt"), Path("z.txt")}));
  EXPECT_EQ(form->Caption, "注意当前目录：" + start);
}

TEST_F(BatchRenameTest, FolderModeRenamesFoldersAndNamesCannotLeaveTheirFolder) {
  MakeDir(Path("d1"));
  MakeFile(Path("d1/in.txt"));
  MakeFile(Path("f.txt"), "F");
  form->ListBox1.Assign({Path("d1"), Path("f.txt")});
  form->ListBox2.Assign({"第一卷", "../up/f"});  // the slashes and dots are taken out
  // An empty extension makes the item a folder, and its contents move with it. "../up/f" loses its
  // dots and slashes and becomes upf.txt in the start folder.
  form->ListBox3.Assign({"", "txt"});
  Run("Button2Click");
  EXPECT_TRUE(fs::FileExists(Path("第一卷/in.txt")));
  EXPECT_EQ(ReadAll(Path("upf.txt")), "F");
}
