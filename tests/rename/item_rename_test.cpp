#include <gtest/gtest.h>

#include "base/fs.h"
#include "fixture.h"

class ItemRenameTest : public StartedFormTest {
};

TEST_F(ItemRenameTest, TypedExtensionIsKeptOtherwiseTheItemsOwnIsAdded) {
  struct Case {
    std::string file, typed, result;
  } cases[] = {
      {"a.txt", "B", "B.txt"},       {"a.txt", "B.HTM", "B.HTM"}, {"a.txt", "B.JPEG", "B.JPEG"},
      {"a.txt", "B.C", "B.C.txt"},   {"noext", "B", "B"},         {"a.txt", ".AB", ".AB.txt"},
      {"a.txt", "第一章", "第一章.txt"},
  };
  for (const Case& c : cases) {
    MakeFile(Path(c.file), c.typed);
    form->ListBox1.Assign({Path(c.file), Path("next")});
    form->ListBox1.ItemIndex = 0;
    form->Edit17.SetText(c.typed);
    Run("Edit17DblClick");
    EXPECT_EQ(ReadAll(Path(c.result)), c.typed) << c.typed;
    EXPECT_EQ(form->ListBox1.Items[0], c.result);
    EXPECT_EQ(form->ListBox1.ItemIndex, 1);
    EXPECT_FALSE(form->ListBox1.MultiSelect);
    fs::DeleteFile(Path(c.result));
  }
}

TEST_F(ItemRenameTest, NothingHappensWithoutACurrentItemOrWithTheDesignedText) {
  MakeFile(Path("a.txt"));
  form->ListBox1.Assign({Path("a.txt")});
  form->Edit17.SetText("B");
  Run("Edit17DblClick");
  form->ListBox1.ItemIndex = 0;
  form->Edit17.SetText("逐项改名");
  Run("Edit17DblClick");
  EXPECT_TRUE(fs::FileExists(Path("a.txt")));
  EXPECT_EQ(form->ListBox1.Items, std::vector<std::string>{Path("a.txt")});
}

TEST_F(ItemRenameTest, ShiftAloneRenamesLikeADoubleClick) {
  MakeFile(Path("a.txt"));
  MakeFile(Path("b.txt"));
  Browse(start);
  struct Case {
    ShiftState shift;
    bool renames;
  } cases[] = {{{false, false, false}, false}, {{true, true, false}, false}, {{true, false, true}, false},
               {{true, false, false}, true}};
  for (const Case& c : cases) {
    form->ListBox1.ItemIndex = 0;
    form->Edit17.SetText("Z");
    Event e;
    e.key = vk::Shift;
    e.shift = c.shift;
    Run("Edit17KeyDown", e);
    EXPECT_EQ(fs::FileExists(Path("Z.txt")), c.renames);
  }
}

TEST_F(ItemRenameTest, ParentFoldersTakeTheNamesOneFilePerFolder) {
  MakeDir(Path("p1"));
  MakeDir(Path("p2"));
  MakeFile(Path("p1/one.txt"));
  MakeFile(Path("p1/two.txt"));
  form->ListBox1.Assign({Path("p1/one.txt"), Path("p1/two.txt"), Path("none/x.txt")});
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
  form->ListBox2.Assign({"a.txt=b.txt", "c.txt", "dir=dir2", "d.txt=c.txt", "x=y=z"});
  Run("N74Click");
  EXPECT_EQ(ReadAll(Path("b.txt")), "A");
  EXPECT_EQ(ReadAll(Path("c.txt")), "C");  // never overwritten
  EXPECT_EQ(ReadAll(Path("d.txt")), "D");
  EXPECT_TRUE(fs::DirExists(Path("dir")));
  EXPECT_EQ(form->ListBox1.Count(), 3);  // the folder read again
}
