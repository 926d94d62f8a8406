// The history's commands: every deleting command's batch is in the history and comes back from
// it; undo and redo through the view's entries, as the window and quorvel-batch fire them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "base/fs.h"
#include "fixture.h"
#include "rename/history_commands.h"

namespace {

class HistoryCommands : public StartedFormTest {
 protected:
  HistoryView& View() { return form->State<HistoryView>(); }
  // Opens the history, chooses entry number n (1 = newest) and fires the handler on it.
  void OnEntry(size_t n, const std::string& handler) {
    ASSERT_FALSE(Run("HistoryClick").failed);
    ASSERT_LE(n, View().entries.size());
    View().selected = static_cast<int>(n) - 1;
    FireResult r = Run(handler);
    ASSERT_FALSE(r.failed) << r.error;
  }
  std::vector<std::string> Names(const std::string& dir) {
    std::vector<fs::Entry> entries;
    fs::ListDir(dir, entries);
    std::vector<std::string> names;
    for (const fs::Entry& e : entries) names.push_back(e.name);
    return names;
  }
  Event Key(int key, bool ctrl = false) {
    Event e;
    e.key = key;
    e.shift.ctrl = ctrl;
    return e;
  }
};

// Each command that deletes the user's files: its items are one batch of the history, and its
// undo puts them back where they were.
TEST_F(HistoryCommands, EveryDeletionIsABatchThatComesBackFromTheTrash) {
  struct Case {
    const char* what;
    std::function<void()> run;
    std::vector<std::string> gone;
  } cases[] = {
      {"N36Click: the listed files",
       [&] {
         form->ListBox1.Assign({Path("d1/a.txt"), Path("d1/b.doc"), Path("d1/README")});
         dialogs.QueueYes();
         Run("N36Click");
       },
       {"d1/a.txt", "d1/b.doc"}},
      {"N37Click: the listed folders",
       [&] {
         form->ListBox1.Assign({Path("d2/x"), Path("d2/y")});
         dialogs.QueueYes();
         Run("N37Click");
       },
       {"d2/x", "d2/y"}},
      {"N71Click: the selected files",
       [&] {
         form->ListBox1.Assign({Path("d3/a.txt"), Path("d3/b.txt")});
         form->ListBox1.SetSelected(1, true);
         Run("N71Click");
       },
       {"d3/b.txt"}},
      {"Ctrl+Delete in a list",
       [&] {
         form->ListBox4.Assign({Path("d4/a.txt")});
         form->ListBox4.SetSelected(0, true);
         Event e = Key(vk::Delete, true);
         e.sender = "ListBox4";
         Run("ListBox1KeyDown", e);
       },
       {"d4/a.txt"}},
      {"Delete in the folder tree",
       [&] {
         Browse(Path("d5"));
         Run("DirectoryListBox1KeyDown", Key(vk::Delete));
       },
       {"d5"}},
  };
  for (const char* f : {"d1/a.txt", "d1/b.doc", "d1/README", "d2/x/1.txt", "d2/y/.hidden/2.txt", "d3/a.txt",
                        "d3/b.txt", "d4/a.txt", "d5/sub/a.txt"})
    MakeFile(Path(f), f);
  size_t n = 0;
  for (const Case& c : cases) {
    c.run();
    for (const std::string& g : c.gone) EXPECT_FALSE(fs::Exists(Path(g))) << c.what << ": " << g;
    ASSERT_FALSE(Run("HistoryClick").failed);
    ASSERT_EQ(View().entries.size(), ++n) << c.what;
    const HistoryEntry& e = View().entries[0];
    EXPECT_EQ(e.kind, BatchKind::Deletion) << c.what;
    EXPECT_EQ(e.count, c.gone.size()) << c.what;
    std::vector<HistoryItem> items = ItemsOf(e);
    ASSERT_EQ(items.size(), c.gone.size()) << c.what;
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].before, Path(c.gone[i])) << c.what;
  }
  for (size_t k = 1; k <= n; ++k) OnEntry(k, "HistoryUndoClick");
  for (const char* f : {"d1/a.txt", "d1/b.doc", "d1/README", "d2/x/1.txt", "d2/y/.hidden/2.txt", "d3/a.txt",
                        "d3/b.txt", "d4/a.txt", "d5/sub/a.txt"})
    EXPECT_EQ(ReadAll(Path(f)), f);
  EXPECT_TRUE(Names(trash + "/files").empty());
  ASSERT_FALSE(Run("HistoryClick").failed);
  for (const HistoryEntry& e : View().entries) EXPECT_TRUE(e.undone);
}

TEST_F(HistoryCommands, RenamesAndNameEncodingsAreRedoneAfterTheirUndo) {
  MakeFile(Path("a.txt"), "A");
  MakeFile(Path("b.txt"), "B");
  std::ofstream(fs::ToNative(start).bytes() + "/\xBC\xD7.txt") << "G";  // 甲.txt in GBK bytes
  // a and b exchange their names; then the GBK name becomes UTF-8.
  form->ListBox1.Assign({Path("a.txt"), Path("b.txt")});
  form->ListBox2.Assign({"b", "a"});
  form->ListBox3.Assign({"txt", "txt"});
  ASSERT_FALSE(Run("Button2Click").failed);
  form->ListBox1.Assign({Path("\xBC\xD7.txt")});
  ASSERT_FALSE(Run("NameGbkToUtf8Click").failed);
  ASSERT_EQ(ReadAll(Path("a.txt")), "B");
  ASSERT_TRUE(fs::FileExists(fs::FromNative(fs::DiskName(fs::ToNative(start).bytes() + "/" + "\xE7\x94\xB2.txt"))));

  OnEntry(1, "HistoryUndoClick");
  OnEntry(2, "HistoryUndoClick");
  EXPECT_EQ(ReadAll(Path("a.txt")), "A");
  EXPECT_EQ(ReadAll(Path("b.txt")), "B");
  std::ifstream gbk(fs::ToNative(start).bytes() + "/\xBC\xD7.txt");
  EXPECT_TRUE(gbk.good());
  // Undone already: said so, nothing done.
  size_t shown = dialogs.shown.size();
  OnEntry(2, "HistoryUndoClick");
  ASSERT_EQ(dialogs.shown.size(), shown + 1);
  EXPECT_EQ(dialogs.shown.back().text.rfind("这批操作已经撤销：[2] 改名 ", 0), 0u) << dialogs.shown.back().text;
  EXPECT_EQ(ReadAll(Path("a.txt")), "A");

  OnEntry(2, "HistoryRedoClick");
  OnEntry(1, "HistoryRedoClick");
  EXPECT_EQ(ReadAll(Path("a.txt")), "B");
  EXPECT_EQ(ReadAll(Path("b.txt")), "A");
  std::ifstream utf8(fs::ToNative(start).bytes() + "/\xE7\x94\xB2.txt");
  EXPECT_TRUE(utf8.good());
  EXPECT_FALSE(std::ifstream(fs::ToNative(start).bytes() + "/\xBC\xD7.txt").good());
  ASSERT_FALSE(Run("HistoryClick").failed);
  EXPECT_FALSE(View().entries[0].undone);
  EXPECT_FALSE(View().entries[1].undone);
}

// The redo of a journal with its companion goes step by step: an exchange through its temporary
// name, a new name spelt as the batch spelt it (GBK, as most names of the folder are, though the
// old name was plain ASCII), and an item changed after the undo left alone with the one that
// would have taken its name, none of them stranded under a temporary name.
TEST_F(HistoryCommands, ARedoDoesTheStepsAgainAndLeavesWhatChangedSinceTheUndo) {
  const std::string dir = fs::ToNative(start).bytes() + "/";
  for (const char* n : {"a", "b", "c", "d", "x"}) MakeFile(Path(std::string(n) + ".txt"), n);
  std::ofstream(dir + "\xBC\xD7.txt") << "jia";  // 甲.txt and 丙.txt in GBK bytes
  std::ofstream(dir + "\xB1\xFB.txt") << "bing";
  form->ListBox1.Assign({Path("a.txt"), Path("b.txt"), Path("c.txt"), Path("d.txt"), Path("x.txt")});
  form->ListBox2.Assign({"b", "a", "d", "c", "\xD2\xD2"});  // x.txt becomes 乙.txt
  form->ListBox3.Assign({"txt", "txt", "txt", "txt", "txt"});
  ASSERT_FALSE(Run("Button2Click").failed);
  const std::string yiGbk = dir + "\xD2\xD2.txt", yiUtf8 = dir + "\xE4\xB9\x99.txt";
  ASSERT_EQ(ReadAll(Path("a.txt")), "b");
  ASSERT_TRUE(std::ifstream(yiGbk).good());

  OnEntry(1, "HistoryUndoClick");
  ASSERT_EQ(ReadAll(Path("a.txt")), "a");
  ASSERT_EQ(ReadAll(Path("x.txt")), "x");
  ASSERT_FALSE(std::ifstream(yiGbk).good());
  // d.txt is another file now (the same name, new content, a new item: saved beside it and put
  // in its place, as editors save).
  MakeFile(Path("d.new"), "new d");
  ASSERT_EQ(std::rename((dir + "d.new").c_str(), (dir + "d.txt").c_str()), 0);

  OnEntry(1, "HistoryRedoClick");
  EXPECT_EQ(ReadAll(Path("a.txt")), "b");
  EXPECT_EQ(ReadAll(Path("b.txt")), "a");
  EXPECT_TRUE(std::ifstream(yiGbk).good());
  EXPECT_FALSE(std::ifstream(yiUtf8).good());
  EXPECT_EQ(ReadAll(Path("c.txt")), "c");
  EXPECT_EQ(ReadAll(Path("d.txt")), "new d");
  for (const std::string& name : Names(start)) EXPECT_EQ(name.find(".quorvel-"), std::string::npos) << name;
  ASSERT_FALSE(dialogs.shown.empty());
  const std::string& said = dialogs.shown.back().text;
  EXPECT_NE(said.find("以下文件在撤销后又有改动或已不在，未重做：\r\n" + Path("d.txt")), std::string::npos) << said;
  EXPECT_NE(said.find("以下文件未能重做（新名已被占用）：\r\n" + Path("c.txt")), std::string::npos) << said;
  EXPECT_FALSE(View().entries.at(0).undone);
}

TEST_F(HistoryCommands, FolderPerFileComesBackAndIsNotRedone) {
  MakeFile(Path("a.txt"), "A");
  MakeFile(Path("a.jpg"), "J");
  Browse(start);
  form->ListBox2.Assign({"a", "a"});
  dialogs.QueueYes();
  ASSERT_FALSE(Run("Button6Click").failed);
  ASSERT_EQ(ReadAll(Path("a/a.txt")), "A");
  OnEntry(1, "HistoryUndoClick");
  EXPECT_EQ(ReadAll(Path("a.txt")), "A");
  EXPECT_EQ(ReadAll(Path("a.jpg")), "J");
  EXPECT_FALSE(fs::Exists(Path("a")));
  EXPECT_EQ(View().entries.at(0).kind, BatchKind::FolderPerFile);
  EXPECT_TRUE(View().entries.at(0).undone);
  OnEntry(1, "HistoryRedoClick");
  EXPECT_EQ(dialogs.shown.back().text, "这类操作不能重做：建目录移入");
  EXPECT_FALSE(fs::Exists(Path("a")));
}

TEST_F(HistoryCommands, AJournalRemovedWhileTheViewWasOpenIsNamedAndNothingIsDone) {
  MakeFile(Path("a.txt"), "A");
  form->ListBox1.Assign({Path("a.txt")});
  form->ListBox2.Assign({"b"});
  form->ListBox3.Assign({"txt"});
  ASSERT_FALSE(Run("Button2Click").failed);
  ASSERT_FALSE(Run("HistoryClick").failed);
  ASSERT_EQ(View().entries.size(), 1u);
  std::string journal = View().entries[0].journal;
  ASSERT_TRUE(fs::DeleteFile(journal));
  View().selected = 0;
  ASSERT_FALSE(Run("HistoryUndoClick").failed);
  EXPECT_EQ(dialogs.shown.back().text, "这批操作的记录已不在：" + journal);
  EXPECT_EQ(ReadAll(Path("b.txt")), "A");
  EXPECT_TRUE(View().entries.empty());
  EXPECT_EQ(View().selected, -1);
  // Nothing chosen: nothing happens.
  ASSERT_FALSE(Run("HistoryUndoClick").failed);
  ASSERT_FALSE(Run("HistoryRedoClick").failed);
}

}  // namespace
