/*
 * Tests the one-item rename and the list-driven renames by firing form handlers on files the
 * fixture makes, then checking the disk, ListBox1 and the messages shown. Edit17 holds the typed
 * name and ListBox1's current item is its target. A done rename moves the current index on to the
 * next entry. A refused rename leaves files and list as they were and writes no journal.
 * GroupBox2DblClick and N74Click take their names from ListBox2.
 */
#include <gtest/gtest.h>

#include "base/fs.h"
#include "fixture.h"

class ItemRenameTest : public StartedFormTest {
};

TEST_F(ItemRenameTest, TypedExtensionIsKeptOtherwiseTheItemsOwnIsAdded) {
  // Each file holds the typed text as its content, so reading the result name proves the rename
  // landed there. A typed "B.C" still gets ".txt" added, while "B.HTM" and "B.JPEG" are kept as
  // typed.
  struct Case {
    std::string file, typed, result;
  } cases[] = {
      {"a.txt", "B", "B.txt"},       {"a.txt", "B.HTM", "B.HTM"}, {"a.txt", "B.JPEG", "B.JPEG"},
      {"a.txt", "B.C", "B.C.txt"},   {"noext", "B", "B"},         {"a.txt", "第一章", "第一章.txt"},
  };
  for (const Case& c : cases) {
    MakeFile(Path(c.file), c.typed);
    // "next" is a second entry so the test can see the current index move from 0 to 1.
    form->ListBox1.Assign({Path(c.file), Path("next")});
    form->ListBox1.ItemIndex = 0;
    form->Edit17.SetText(c.typed);
    Run("Edit17DblClick");
    EXPECT_EQ(ReadAll(Path(c.result)), c.typed) << c.typed;
    EXPECT_EQ(form->ListBox1.Items[0], c.result);
    EXPECT_EQ(form->ListBox1.ItemIndex, 1);
    EXPECT_FALSE(form->ListBox1.MultiSelect);
    // Removes the renamed file so no later case finds a leftover at its target.
    fs::DeleteFile(Path(c.result));
  }
}

TEST_F(ItemRenameTest, ARefusedNameSaysWhyAndChangesNothing) {
  struct Case {
    std::string typed, reason;
  } cases[] = {
      {"taken", "新名已被占用"},
      {".AB", "扩展名前没有名称"},  // it would hide the file
      {"sub/b", "新名含有“/”、回车、换行或空字符"},
  };
  // taken.txt stays for every case, so typed "taken" collides with it.
  MakeFile(Path("taken.txt"), "T");
  MakeDir(Path("sub"));
  for (const Case& c : cases) {
    MakeFile(Path("a.txt"), "A");
    form->ListBox1.Assign({Path("a.txt"), Path("taken.txt")});
    form->ListBox1.ItemIndex = 0;
    form->Edit17.SetText(c.typed);
    // Cleared per case so exactly one message is counted for each refusal.
    dialogs.shown.clear();
    Run("Edit17DblClick");
    ASSERT_EQ(dialogs.shown.size(), 1u) << c.typed;
    EXPECT_EQ(dialogs.shown[0].kind, "message");
    EXPECT_EQ(dialogs.shown[0].text, "1 个文件不能改名：a.txt（" + c.reason + "）。");
    EXPECT_EQ(ReadAll(Path("a.txt")), "A") << c.typed;
    EXPECT_EQ(ReadAll(Path("taken.txt")), "T");
    EXPECT_EQ(form->ListBox1.Items[0], Path("a.txt"));  // still there to be mended
    EXPECT_EQ(form->ListBox1.ItemIndex, 0);
    EXPECT_EQ(form->StatusLine, "没有改名：1 个文件不能改名：a.txt（" + c.reason + "）");
  }
  // Three refusals leave the rename journal folder without visible entries.
  EXPECT_TRUE(VisibleNames(home + "/改名日记").empty());  // no journal
}

TEST_F(ItemRenameTest, NothingHappensWithoutACurrentItemOrWithTheDesignedText) {
  MakeFile(Path("a.txt"));
  form->ListBox1.Assign({Path("a.txt")});
  form->Edit17.SetText("B");
  // ItemIndex is not set yet, so this fire has no current item; the next one uses the field's
  // designed text.
  Run("Edit17DblClick");
  form->ListBox1.ItemIndex = 0;
  form->Edit17.SetText("逐项改名");
  Run("Edit17DblClick");
  EXPECT_TRUE(fs::FileExists(Path("a.txt")));
  EXPECT_EQ(form->ListBox1.Items, std::vector<std::string>{Path("a.txt")});
}

TEST_F(ItemRenameTest, ShiftPressedAndReleasedAloneRenamesLikeADoubleClick) {
  MakeFile(Path("a.txt"));
  MakeFile(Path("b.txt"));
  Browse(start);
  // Keys in order: down (with what is held) or up. Shift typing a capital or "_", or held with
  // Ctrl or Alt, renames nothing.
  struct Key {
    bool down;
    int key;
    ShiftState shift;
  };
  // Fields read as shift, ctrl, alt, as the Ctrl and Alt cases show.
  const ShiftState shift{true, false, false};
  struct Case {
    const char* what;
    std::vector<Key> keys;
    bool renames;
  } cases[] = {
      {"a capital", {{true, vk::Shift, shift}, {true, 'Z', shift}, {false, 'Z', shift}, {false, vk::Shift, {}}}, false},
      {"with Ctrl", {{true, vk::Shift, {true, true, false}}, {false, vk::Shift, {false, true, false}}}, false},
      {"with Alt", {{true, vk::Shift, {true, false, true}}, {false, vk::Shift, {false, false, true}}}, false},
      {"a release only", {{true, 'A', {}}, {false, vk::Shift, {}}}, false},
      {"Shift alone", {{true, vk::Shift, shift}, {false, vk::Shift, {}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // "Shift alone" comes last, so the Z.txt it makes cannot spoil the earlier cases' checks.
    form->ListBox1.ItemIndex = 0;
    form->Edit17.SetText("Z");
    for (const Key& k : c.keys) {
      Event e;
      e.key = k.key;
      e.shift = k.shift;
      Run(k.down ? "Edit17KeyDown" : "Edit17KeyUp", e);
    }
    EXPECT_EQ(fs::FileExists(Path("Z.txt")), c.renames);
  }
}

TEST_F(ItemRenameTest, ParentFoldersTakeTheNamesOneFilePerFolder) {
  MakeDir(Path("p1"));
  MakeDir(Path("p2"));
  MakeFile(Path("p1/one.txt"));
  MakeFile(Path("p1/two.txt"));
  form->ListBox1.Assign({Path("p1/one.txt"), Path("p1/two.txt"), Path("none/x.txt")});
  // p1 takes "q:1", which ends up as q1 on disk; "none" does not exist, so q3 is never made.
  form->ListBox2.Assign({"q:1", "q2", "q3"});
  Run("GroupBox2DblClick");
  // The second item lay in the renamed folder and is skipped.
  EXPECT_TRUE(fs::FileExists(Path("q1/one.txt")));
  EXPECT_TRUE(fs::FileExists(Path("q1/two.txt")));
  EXPECT_FALSE(fs::Exists(Path("q2")));
}

TEST_F(ItemRenameTest, RenameByListSkipsLinesWithoutEqualsAndFolders) {
  MakeFile(Path("a.txt"), "A");
  MakeFile(Path("c.txt"), "C");
  MakeFile(Path("d.txt"), "D");
  MakeDir(Path("dir"));
  Browse(start);
  // Skipped here: "c.txt" has no "=", "dir" is a folder, "d.txt" would take c.txt's name.
  form->ListBox2.Assign({"a.txt=b.txt", "c.txt", "dir=dir2", "d.txt=c.txt", "x=y=z"});
  dialogs.QueueYes();  // the others, without the one whose name is taken
  Run("N74Click");
  EXPECT_EQ(dialogs.shown.back().text, "1 个文件不能改名：d.txt（新名已被占用）。改其余的？");
  EXPECT_EQ(ReadAll(Path("b.txt")), "A");
  EXPECT_EQ(ReadAll(Path("c.txt")), "C");  // never overwritten
  EXPECT_EQ(ReadAll(Path("d.txt")), "D");
  EXPECT_TRUE(fs::DirExists(Path("dir")));
  // The reread finds b.txt, c.txt and d.txt.
  EXPECT_EQ(form->ListBox1.Count(), 3);  // the folder read again
}
