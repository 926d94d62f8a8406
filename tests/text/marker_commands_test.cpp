#include <gtest/gtest.h>

#include "base/fs.h"
#include "fixture.h"
#include "text/marker_cuts.h"

TEST(MarkerCuts, CutsAndInsertions) {
  struct Case {
    const char* why;
    std::string text, marker;
    MarkerCut kind;
    bool found;
    std::string want;
  } cases[] = {
      {"through the marker", "序言\r\n第一章 正文", "第一章", MarkerCut::ThroughMarker, true, " 正文"},
      {"before the marker", "序言\r\n第一章 正文", "第一章", MarkerCut::Before, true, "第一章 正文"},
      {"from the marker", "正文（完）广告（完）", "（完）", MarkerCut::From, true, "正文"},
      {"absent", "正文", "（完）", MarkerCut::From, false, "正文"},
  };
  for (const Case& c : cases) {
    std::string t = c.text;
    EXPECT_EQ(CutAtMarker(t, c.marker, c.kind), c.found) << c.why;
    EXPECT_EQ(t, c.want) << c.why;
  }
  // Positions: 1-based, on the lines each followed by CR LF.
  EXPECT_EQ(PositionInLines({"ab", "cd"}, "cd"), 5);
  EXPECT_EQ(PositionInLines({"ab"}, "b\r\n"), 2);
  EXPECT_EQ(PositionInLines({"ab"}, "x"), 0);
  EXPECT_EQ(InsertAtPosition("abc", 2, "-"), "a-bc");
  EXPECT_EQ(InsertAtPosition("abc", -5, "-"), "-abc");
  EXPECT_EQ(InsertAtPosition("abc", 4, "-"), "abc-");
  EXPECT_EQ(InsertAtPosition("abc", 99, "-"), "abc-");
}

class MarkerCommandsTest : public StartedFormTest {
 protected:
  void SetUp() override {
    StartedFormTest::SetUp();
    a = Path("a.txt");
    b = Path("b.txt");
    c = Path("c.txt");
  }
  void Select(const std::string& text, int start, int length) {
    form->FnemYenf5.Text = text;
    form->FnemYenf5.SelStart = start;
    form->FnemYenf5.SelLength = length;
  }
  std::string a, b, c;
};

TEST_F(MarkerCommandsTest, CutBeforeTheMarker) {
  for (auto [answer, want] : {std::pair<std::string, std::string>{"1", " 正文\r\n"}, {"0", "第一章 正文\r\n"}}) {
    MakeFile(a, "序言\r\n第一章 正文");
    MakeFile(b, "没有标记");
    MakeFile(c, "第一章 已经在前");
    form->ListBox4.Assign({a, Path("missing.txt"), b, c});
    Select("第一章", 0, 6);
    dialogs.QueueText(answer);
    FireResult r = Run("Button7Click");
    ASSERT_FALSE(r.failed) << r.error;
    EXPECT_EQ(ReadAll(a), want) << answer;
    EXPECT_EQ(ReadAll(b), "没有标记") << answer;
    // With the marker kept, a file that starts with it is not changed, so not written.
    EXPECT_EQ(ReadAll(c), answer == "1" ? " 已经在前\r\n" : "第一章 已经在前") << answer;
    EXPECT_EQ(ReadAll(home + "/listbox4S.txt"), b + "\r\n\r\n");
    EXPECT_EQ(form->Caption, "未除去记录: 1  (表单已导出)");
    EXPECT_EQ(form->FnemYenf5.Text, want);
    EXPECT_EQ(window.titles.back(), "当前:4剩余:0");
    EXPECT_FALSE(form->Minimized);
  }
  EXPECT_EQ(dialogs.shown[0].caption, "如果为默认删除所选     ");
  EXPECT_EQ(dialogs.shown[0].text, "当前为默认值   ");
  EXPECT_EQ(dialogs.shown[0].def, "1");
}

TEST_F(MarkerCommandsTest, CutFromTheMarkerAndNothingWithoutASelection) {
  MakeFile(a, "正文（完）广告");
  form->ListBox4.Assign({a});
  Select("x", 0, 0);
  EXPECT_FALSE(Run("Button8Click").failed);
  EXPECT_FALSE(Run("Button7Click").failed);
  EXPECT_EQ(ReadAll(a), "正文（完）广告");
  EXPECT_EQ(window.minimized, 0);
  EXPECT_TRUE(dialogs.shown.empty());

  Select("（完）", 0, 6);
  EXPECT_FALSE(Run("Button8Click").failed);
  EXPECT_EQ(ReadAll(a), "正文\r\n");
  EXPECT_EQ(form->Caption, "未除去记录: 0  (表单已导出)");
  // An empty list: the list is written, then the list-index error.
  form->ListBox4.Clear();
  Select("（完）", 0, 6);
  FireResult r = Run("Button8Click");
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "List index out of bounds (0)");
  EXPECT_FALSE(form->Minimized);
}

TEST_F(MarkerCommandsTest, InsertAtTheMarkersPosition) {
  struct Case {
    const char* why;
    const char* handler;
    MouseButton button;
    std::vector<std::string> list2;
    std::string wantA, wantB;
  } cases[] = {
      // The selection "cd" stands at byte 5 of the editor's lines ("ab\r\ncd\r\n").
      {"left: the selection at its position", "Button19MouseDown", MouseButton::Left, {}, "0123cd456789\r\n", "xycd\r\n"},
      {"right: ListBox2's item of the same index", "Button19MouseDown", MouseButton::Right, {"A", "B"}, "0123A456789\r\n", "xyB\r\n"},
      {"right with counts that differ: nothing", "Button19MouseDown", MouseButton::Right, {"A"}, "0123456789", "xy"},
      {"middle: nothing", "Button19MouseDown", MouseButton::Middle, {"A", "B"}, "0123456789", "xy"},
      // From the end: d = 2 - 5 = -3, so the point is the file's length + 3: past the end.
      {"from the end", "Button20MouseDown", MouseButton::Left, {}, "0123456789cd\r\n", "xycd\r\n"},
  };
  for (const Case& k : cases) {
    MakeFile(a, "0123456789");
    MakeFile(b, "xy");
    form->ListBox4.Assign({a, b});
    form->ListBox2.Assign(k.list2);
    Select("ab\ncd", 3, 2);
    Event e;
    e.button = k.button;
    FireResult r = Run(k.handler, e);
    ASSERT_FALSE(r.failed) << k.why << ": " << r.error;
    EXPECT_EQ(ReadAll(a), k.wantA) << k.why;
    EXPECT_EQ(ReadAll(b), k.wantB) << k.why;
    EXPECT_EQ(window.titles.back(), "当前为:2剩余:0") << k.why;
  }
}

class ResplitTest : public MarkerCommandsTest {};

TEST_F(ResplitTest, CurrentFileFromTheCaretOn) {
  const std::string br = "\r\n    ";
  // "下移" with the marker selected: every "第" from there on starts an indented paragraph.
  Select("前第一。第二章。第三", 2, 2);
  EXPECT_FALSE(Run("N82Click").failed);
  EXPECT_EQ(form->FnemYenf5.Text, "前" + br + "第一。" + br + "第二章。" + br + "第三");
  EXPECT_EQ(form->Edit19.Text(), "第");
  EXPECT_EQ(form->Edit20.Text(), br + "第");
  // "复位" with the same marker selected: the break goes back behind it, from 7 bytes before on.
  form->FnemYenf5.SelStart = 8;  // the first "第"
  form->FnemYenf5.SelLength = 2;
  EXPECT_FALSE(Run("N96Click").failed);
  EXPECT_EQ(form->FnemYenf5.Text, "前第" + br + "一。第" + br + "二章。第" + br + "三");
  // "中分": the blank of the marker marks the break.
  Select("他说。“好。”又说。“不”", 0, 0);
  form->Edit19.SetText("。 “");
  EXPECT_FALSE(Run("N90Click").failed);
  EXPECT_EQ(form->FnemYenf5.Text, "他说。" + br + "“好。”又说。" + br + "“不”");
  // Without a blank nothing happens; "清除" deletes.
  Select("a★b★", 1, 2);
  EXPECT_FALSE(Run("N90Click").failed);
  EXPECT_EQ(form->FnemYenf5.Text, "a★b★");
  EXPECT_EQ(form->Edit19.Text(), "★");
  EXPECT_FALSE(Run("N94Click").failed);
  EXPECT_EQ(form->FnemYenf5.Text, "ab");
  // Nothing selected and an empty find field: nothing.
  form->Edit19.SetText("");
  Select("ab", 0, 0);
  EXPECT_FALSE(Run("N81Click").failed);
  EXPECT_EQ(form->FnemYenf5.Text, "ab");
  EXPECT_EQ(form->Edit19.Text(), "");
}

TEST_F(ResplitTest, TheEditorsKeysReachTheCommands) {
  const std::string br = "\r\n    ";
  MakeFile(a, "一。二。");
  MakeFile(b, "三。");
  form->ListBox4.Assign({a, b});
  // F8: the current file; the marker stays at the end of its line.
  Select("x。y", 1, 2);
  Event f8;
  f8.key = vk::F8;
  EXPECT_FALSE(Run("FnemYenf5KeyDown", f8).failed);
  EXPECT_EQ(form->FnemYenf5.Text, "x。" + br + "y");
  EXPECT_EQ(ReadAll(a), "一。二。");
  // Ctrl+F8: every listed file, through the display and saved with its line ends.
  Select("x。y", 1, 2);
  f8.shift.ctrl = true;
  EXPECT_FALSE(Run("FnemYenf5KeyDown", f8).failed);
  EXPECT_EQ(ReadAll(a), "一。" + br + "二。" + br + "\r\n\r\n");
  EXPECT_EQ(ReadAll(b), "三。" + br + "\r\n\r\n");
  EXPECT_TRUE(form->FnemYenf5.PlainText);
  // Shift+F5 is the current-file command, Ctrl+F5 the all-files one.
  Select("a★b", 1, 2);
  Event f5;
  f5.key = vk::F5;
  f5.shift.shift = true;
  EXPECT_FALSE(Run("FnemYenf5KeyDown", f5).failed);
  EXPECT_EQ(form->FnemYenf5.Text, "ab");
  // F11: back up, from 7 bytes before the selected marker.
  Select("x" + br + "第一", 7, 2);
  Event f11;
  f11.key = vk::F11;
  EXPECT_FALSE(Run("FnemYenf5KeyDown", f11).failed);
  EXPECT_EQ(form->FnemYenf5.Text, "x第" + br + "一");
}
