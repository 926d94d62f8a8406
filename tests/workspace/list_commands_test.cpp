/*
 * Drives the form's list menu handlers through Run, with an Event whose owner names the control
 * the menu was opened on. Copy writes the owner's lines to fz.txt in the home folder, and paste
 * reads that file back. Copy and paste each flip HoldFlag. Export and import use a file named
 * after the lower-cased owner followed by S.txt. The ListBox1 menu, file moves, list copies, name
 * cleaning, scroll width and drops are checked on their own.
 */
#include <gtest/gtest.h>

#include "base/fs.h"
#include "workspace/list_procs.h"
#include "fixture.h"

// Owned fills only the owner of an event, and Exe builds a path in the home folder where the
// handlers keep their files.
class ListCommands : public StartedFormTest {
 protected:
  Event Owned(const std::string& owner) {
    Event e;
    e.owner = owner;
    return e;
  }
  std::string Exe(const std::string& name) { return home + "/" + name; }
};

TEST_F(ListCommands, ClipboardCopyAndPasteBetweenListsFlipHoldFlag) {
  form->ListBox3.Assign({"txt", "第一"});
  Run("N22Click", Owned("ListBox3"));
  // Each item ends with CR LF and one more CR LF closes the file, with the Chinese item written in
  // GBK.
  EXPECT_EQ(ReadAll(Exe("fz.txt")), "txt\r\n\xB5\xDA\xD2\xBB\r\n\r\n");
  EXPECT_EQ(form->HoldFlag, 1);
  form->ListBox4.Assign({"old"});
  Run("N15Click", Owned("ListBox4"));
  // Pasting replaces ListBox4's old item with the copied lines, and HoldFlag goes back to 0.
  EXPECT_EQ(form->ListBox4.Items, form->ListBox3.Items);
  EXPECT_EQ(form->HoldFlag, 0);
  // Into the editor: its lines, less the empty last one.
  Run("N15Click", Owned("FnemYenf5"));
  EXPECT_EQ(form->FnemYenf5.Text, "txt\r\n\xB5\xDA\xD2\xBB");
  EXPECT_EQ(form->HoldFlag, 1);
}

TEST_F(ListCommands, PasteWithoutClipboardFileDoesNothingAndKeepsHoldFlag) {
  form->ListBox2.Assign({"keep"});
  // With no fz.txt, paste and N11Click change neither the list nor HoldFlag.
  Run("N15Click", Owned("ListBox2"));
  Run("N11Click");
  EXPECT_EQ(form->ListBox2.Items, std::vector<std::string>{"keep"});
  EXPECT_EQ(form->HoldFlag, 0);
}

// With the editor as owner, copy writes no fz.txt and export creates no file, yet both flip
// HoldFlag.
TEST_F(ListCommands, EditorIsCopiedAndExportedOnlyOverAnExistingFile) {
  form->FnemYenf5.Text = "text";
  Run("N22Click", Owned("FnemYenf5"));
  Run("N28Click", Owned("FnemYenf5"));
  EXPECT_FALSE(fs::Exists(Exe("fz.txt")));
  EXPECT_FALSE(fs::Exists(Exe("fnemyenf5S.txt")));
  EXPECT_EQ(form->HoldFlag, 0);  // flipped twice
  MakeFile(Exe("fnemyenf5S.txt"), "old");
  Run("N28Click", Owned("FnemYenf5"));
  // Once the export file exists, it is overwritten with the editor's text plus CR LF.
  EXPECT_EQ(ReadAll(Exe("fnemyenf5S.txt")), "text\r\n");
}

TEST_F(ListCommands, ExportAndImportUseTheOwnersFile) {
  for (const char* name : {"ListBox2", "ListBox3", "ListBox4"}) {
    TListBox& l = *form->List(name);
    l.Assign({std::string(name), "x"});
    Run("N28Click", Owned(name));
    l.Assign({});
    // Each of the three lists exports and then imports its own file, so the cleared list gets its
    // two items back.
    Run("N19Click", Owned(name));
    EXPECT_EQ(l.Items, (std::vector<std::string>{name, "x"})) << name;
  }
  std::string lower[] = {"listbox2S.txt", "listbox3S.txt", "listbox4S.txt"};
  for (const std::string& f : lower) EXPECT_TRUE(fs::FileExists(Exe(f))) << f;
  // The editor imports its own file, less the last line.
  MakeFile(Exe("fnemyenf5S.txt"), "a\r\nb\r\n\r\n");
  Run("N19Click", Owned("FnemYenf5"));
  EXPECT_EQ(form->FnemYenf5.Text, "a\r\nb");
  // ListBox1 is no owner of this menu: nothing written.
  Run("N28Click", Owned("ListBox1"));
  EXPECT_FALSE(fs::Exists(Exe("listbox1S.txt")));
}

// Every list has item 1 selected, but only the owner is changed. N29Click deletes the selected
// item, and N25Click keeps only the selected one.
TEST_F(ListCommands, MenuKeepAndDeleteActOnTheOwnerOnly) {
  for (TListBox* l : {&form->ListBox2, &form->ListBox3, &form->ListBox4}) {
    l->Assign({"a", "b", "c"});
    l->SetSelected(1, true);
  }
  Run("N29Click", Owned("ListBox3"));
  EXPECT_EQ(form->ListBox3.Items, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(form->ListBox2.Count(), 3);
  Run("N25Click", Owned("ListBox4"));
  EXPECT_EQ(form->ListBox4.Items, std::vector<std::string>{"b"});
  EXPECT_EQ(form->ListBox2.Count(), 3);
}

TEST_F(ListCommands, ListBox1MenuKeepsDeletesAndSortsCaseInsensitively) {
  form->ListBox1.Assign({"b", "A", "第二", "a", "B2", "第一"});
  Run("N12Click");
  // GBK puts 第一 (B5DA D2BB) after 第二 (B5DA B6FE): byte order, ASCII case folded, stable.
  EXPECT_EQ(form->ListBox1.Items, (std::vector<std::string>{"A", "a", "b", "B2", "第二", "第一"}));
  form->ListBox1.Add("0");  // later additions are appended again
  EXPECT_EQ(form->ListBox1.Items.back(), "0");
  form->ListBox1.SetSelected(0, true);
  form->ListBox1.SetSelected(6, true);
  // Items 0 and 6, "A" and the appended "0", are removed. N26Click then keeps only the selected
  // "B2".
  Run("N31Click");
  EXPECT_EQ(form->ListBox1.Items, (std::vector<std::string>{"a", "b", "B2", "第二", "第一"}));
  form->ListBox1.SetSelected(2, true);
  Run("N26Click");
  EXPECT_EQ(form->ListBox1.Items, std::vector<std::string>{"B2"});
}

// N2Click moves ListBox1's files up one folder only after a Yes, and a No leaves them where they
// are. An existing b.txt above is kept and the lower one stays in place, while the missing
// none.txt raises no error.
TEST_F(ListCommands, MoveUpNeverOverwritesAndAsksFirst) {
  MakeDir(Path("sub"));
  MakeFile(Path("sub/a.txt"), "new");
  MakeFile(Path("sub/b.txt"), "lower");
  MakeFile(Path("b.txt"), "upper");
  form->ListBox1.Assign({Path("sub/a.txt"), Path("sub/b.txt"), Path("sub/none.txt")});
  dialogs.QueueNo();
  Run("N2Click");
  EXPECT_TRUE(fs::FileExists(Path("sub/a.txt")));
  dialogs.QueueYes();
  Run("N2Click");
  EXPECT_EQ(ReadAll(Path("a.txt")), "new");
  EXPECT_EQ(ReadAll(Path("b.txt")), "upper");
  EXPECT_EQ(ReadAll(Path("sub/b.txt")), "lower");
  EXPECT_EQ(dialogs.shown.back().text, "不可恢复，请确认是否上移！");
  EXPECT_EQ(form->ListBox1.Count(), 3);  // the lists are not rebuilt
}

TEST_F(ListCommands, CopiesBetweenListsAndNameCleaning) {
  form->ListBox1.Assign({"/a/1", "/a/2"});
  Run("Panel3Click");
  EXPECT_EQ(form->ListBox4.Items, form->ListBox1.Items);
  form->ListBox4.Assign({"p", "q"});
  Run("ListBox2DblClick");
  EXPECT_EQ(form->ListBox2.Items, form->ListBox4.Items);
  form->ListBox2.Assign({" 第 1:章\t", "a~b.c"});
  Run("GroupBox1MouseDown");
  // The cleaning drops spaces, tabs and the characters ':', '~' and '.' from each item.
  EXPECT_EQ(form->ListBox2.Items, (std::vector<std::string>{"第1章", "abc"}));
}

TEST_F(ListCommands, ScrollRangeFollowsTheWidestItem) {
  form->ListBox2.Assign({"ab", std::string(40, 'x'), "第一章"});
  Event e;
  e.sender = "ListBox2";
  // The handler acts on the list named by sender, not owner.
  Run("ListBox1MouseMove", e);
  int wide = form->ListBox2.ScrollWidth;
  EXPECT_GT(wide, 35);
  form->ListBox2.Add(std::string(80, 'x'));
  Run("ListBox1MouseMove", e);
  EXPECT_GT(form->ListBox2.ScrollWidth, wide);
  form->ListBox2.Assign({});
  Run("ListBox1MouseMove", e);
  // An empty list brings ScrollWidth to 35, the value this test expects.
  EXPECT_EQ(form->ListBox2.ScrollWidth, 35);
  EXPECT_EQ(form->ListBox1.ScrollWidth, 0);  // only the list under the mouse
}

TEST_F(ListCommands, DropTakesOnlyListBox2) {
  form->ListBox2.Assign({"A"});
  form->ListBox3.Assign({"x", "y"});
  Event e;
  e.owner = "ListBox3";
  // A drop whose owner is not ListBox2 changes nothing. From ListBox2, the dropped "A" is appended
  // to "x".
  Run("ListBox3DragDrop", e);
  EXPECT_EQ(form->ListBox3.Items, (std::vector<std::string>{"x", "y"}));
  e.owner = "ListBox2";
  Run("ListBox3DragDrop", e);
  EXPECT_EQ(form->ListBox3.Items, (std::vector<std::string>{"xA", "y"}));
}
