// Excerpts: the recording switch, the two excerpt files and their format, view and clear.
#include <gtest/gtest.h>

#include "base/fs.h"
#include "fixture.h"

namespace {

class Excerpts : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Start();
    flat = home + "/cutboard.txt";
    kept = home + "/cutboard1.txt";
  }
  void Pick(const std::string& text, int start, int length) {
    form->FnemYenf5.Text = text;
    form->FnemYenf5.SelStart = start;
    form->FnemYenf5.SelLength = length;
    Run("FnemYenf5SelectionChange");
  }
  std::string Caption() { return form->Menu("N57")->Caption; }
  std::string flat, kept;
};

TEST_F(Excerpts, SwitchCaptionsCursorAndFiles) {
  EXPECT_EQ(Caption(), "逐条摘录F4");
  const char* captions[] = {"停止摘录", "逐条摘录", "停止摘录"};
  for (const char* c : captions) {
    Run("N57Click");
    EXPECT_EQ(Caption(), c);
    EXPECT_EQ(form->FnemYenf5.HandCursor, Caption() == "停止摘录");
  }
  EXPECT_EQ(ReadAll(flat), "");
  EXPECT_EQ(ReadAll(kept), "");

  // Existing files are left as they are.
  MakeFile(flat, "old\r\n");
  Run("N57Click");
  EXPECT_EQ(ReadAll(flat), "old\r\n");
}

TEST_F(Excerpts, EachSelectionIsAppendedToBothFiles) {
  Run("N57Click");
  Pick("前第一行\r\n第二行后", 2, 14);
  Pick("   ", 0, 3);  // blanks only: an empty line, and the blanks after the asterisks
  Pick("abc", 1, 0);  // a caret move: nothing
  EXPECT_EQ(ReadAll(flat), "第一行第二行\r\n\r\n");
  EXPECT_EQ(ReadAll(kept), "*****第一行\r\n第二行\r\n*****   \r\n");
}

TEST_F(Excerpts, AppendKeepsTheLinesAlreadyThere) {
  MakeFile(flat, "one\ntwo\rthree");  // any line end, and none after the last line
  MakeFile(kept, "");
  Run("N57Click");
  Pick("a\nb", 0, 3);  // a lone line end is flattened too
  Pick("c\r\n", 0, 3);  // a selection ending in a line end leaves an empty line after it
  EXPECT_EQ(ReadAll(flat), "one\r\ntwo\r\nthree\r\nab\r\nc\r\n");
  EXPECT_EQ(ReadAll(kept), "*****a\r\nb\r\n*****c\r\n\r\n");
}

TEST_F(Excerpts, NothingIsRecordedWhenOffMissingOrSavingAsYouType) {
  Pick("x", 0, 1);  // off
  EXPECT_FALSE(fs::Exists(flat));

  Run("N57Click");
  form->RadioButton12.SetChecked(true);
  Pick("y", 0, 1);
  EXPECT_EQ(ReadAll(flat), "");
  form->RadioButton12.SetChecked(false);

  // Cleared while on: both files are gone and stay gone.
  Run("N62Click");
  EXPECT_EQ(Caption(), "停止摘录");
  EXPECT_FALSE(fs::Exists(flat));
  EXPECT_FALSE(fs::Exists(kept));
  Pick("z", 0, 1);
  EXPECT_FALSE(fs::Exists(flat));

  // Only one of the files there: only that one grows.
  MakeFile(kept, "");
  Pick("w", 0, 1);
  EXPECT_FALSE(fs::Exists(flat));
  EXPECT_EQ(ReadAll(kept), "*****w\r\n");

  // Two presses resume into new, empty files.
  Run("N57Click");
  Run("N57Click");
  Pick("v", 0, 1);
  EXPECT_EQ(ReadAll(flat), "v\r\n");
}

TEST_F(Excerpts, ViewOpensBothFilesEvenWhenMissing) {
  Run("N58Click");
  EXPECT_EQ(shell.opened, (std::vector<std::string>{flat, kept}));
  EXPECT_FALSE(fs::Exists(flat));
}

}  // namespace
