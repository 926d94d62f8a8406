#include <gtest/gtest.h>

#include "base/fs.h"
#include "fixture.h"

class FindBarTest : public StartedFormTest {
 protected:
  void Editor(const std::string& text, int start = 0, int length = 0) {
    form->FnemYenf5.Text = text;
    form->FnemYenf5.SelStart = start;
    form->FnemYenf5.SelLength = length;
  }
  std::pair<int, int> Selection() const { return {form->FnemYenf5.SelStart, form->FnemYenf5.SelLength}; }
};

TEST_F(FindBarTest, FindSelectsThenDeletesReplaceReplaces) {
  form->Edit19.SetText("ab");
  form->Edit20.SetText("X");
  Editor("ab AB ab");
  Run("Panel10Click");  // "查找": selects the first
  EXPECT_EQ(Selection(), std::make_pair(0, 2));
  EXPECT_EQ(form->FocusedControl, "FnemYenf5");
  Run("Panel10Click");  // again: deletes it, selects the next (case ignored)
  EXPECT_EQ(form->FnemYenf5.Text, " AB ab");
  EXPECT_EQ(Selection(), std::make_pair(1, 2));
  Run("Panel11Click");  // "替换": the selected one becomes the replacement
  EXPECT_EQ(form->FnemYenf5.Text, " X ab");
  EXPECT_EQ(Selection(), std::make_pair(3, 2));
  // Replace all from the caret: what stands before it stays.
  Editor("ab ab ab", 3);
  Run("Panel11DblClick");
  EXPECT_EQ(form->FnemYenf5.Text, "ab X X");
  EXPECT_EQ(form->MarkerLoop, 0);
  // An empty find field: nothing.
  form->Edit19.SetText("");
  Editor("ab", 0, 2);
  Run("Panel10Click");
  Run("Panel11DblClick");
  EXPECT_EQ(form->FnemYenf5.Text, "ab");
}

TEST_F(FindBarTest, FindDoubleClickStepsOnToTheNextFile) {
  std::string a = Path("a.txt"), b = Path("b.txt");
  MakeFile(a, "no");
  MakeFile(b, "one hit");
  form->ListBox4.Assign({a, b});
  form->ListBox4.ItemIndex = 0;
  form->ListBox4.SetSelected(0, true);
  form->Edit19.SetText("hit");
  Editor("no\r\n");
  Run("Panel10DblClick");  // nothing here: on to the next file
  EXPECT_FALSE(form->ListBox4.MultiSelect);
  EXPECT_EQ(form->ListBox4.ItemIndex, 1);
  EXPECT_EQ(form->FnemYenf5.Text, "one hit\r\n");
  Run("Panel10DblClick");  // found there
  EXPECT_EQ(Selection(), std::make_pair(4, 3));
  Run("Panel10DblClick");  // deleted; nothing more: after the last, the first
  EXPECT_EQ(form->ListBox4.ItemIndex, 0);
  EXPECT_EQ(ReadAll(b), "one hit");  // the editor's change is not saved by the bar
  // With no current item the step stays in the editor.
  form->ListBox4.ItemIndex = -1;
  Editor("zz");
  Run("Panel10DblClick");
  EXPECT_EQ(form->FnemYenf5.Text, "zz");
}

TEST_F(FindBarTest, FieldsTakeTheSelectionSwapAndFillFromKeys) {
  Editor("前后文", 2, 2);
  Run("Edit19DblClick");
  EXPECT_EQ(form->Edit19.Text(), "后");
  form->FnemYenf5.SelLength = 0;
  Run("Edit20DblClick");
  EXPECT_EQ(form->Edit20.Text(), "");
  form->Edit20.SetText("新");
  Run("GroupBox8Click");
  EXPECT_EQ(form->Edit19.Text(), "新");
  EXPECT_EQ(form->Edit20.Text(), "后");

  const std::pair<int, const char*> keys[] = {{vk::F1, "。”"},           {vk::F2, "。"},
                                               {vk::F3, "”"},            {vk::F4, "］"},
                                               {vk::F5, "<重命名文件>"}, {vk::F6, "<改上级目录>"}};
  for (auto [key, text] : keys) {
    form->FocusedControl = "ListBox4";
    Event e;
    e.key = key;
    Run("Edit19KeyUp", e);
    EXPECT_EQ(form->Edit19.Text(), text);
    EXPECT_EQ(form->FocusedControl, "Edit19");
  }
  Event other;
  other.key = 'A';
  form->FocusedControl = "ListBox4";
  Run("Edit19KeyUp", other);
  EXPECT_EQ(form->Edit19.Text(), "<改上级目录>");
  EXPECT_EQ(form->FocusedControl, "ListBox4");
}

TEST_F(FindBarTest, ReplaceFieldKeysRunTheStableEngine) {
  std::string a = Path("a.txt");
  form->ListBox4.Assign({a});
  form->Edit19.SetText("旧");
  form->Edit20.SetText("新");
  for (int key : {vk::F1, vk::F2}) {
    MakeFile(a, "旧的");
    form->HoldFlag = 1;
    Event e;
    e.key = key;
    FireResult r = Run("Edit20KeyUp", e);
    ASSERT_FALSE(r.failed) << r.error;
    EXPECT_EQ(ReadAll(a), "新的\r\n\r\n");
    EXPECT_EQ(form->HoldFlag, 0);
    EXPECT_EQ(form->FnemYenf5.PlainText, key == vk::F2);  // F2 saves with the plain switch set
  }
  // F1 minimises as "b替换字符_稳定" does; F2 does not.
  EXPECT_EQ(window.minimized, 1);
}
