#include <gtest/gtest.h>

#include "base/gbk.h"
#include "fixture.h"
#include "names/name_edits.h"

namespace {

std::string U(const std::string& gbkText) { return gbk::ToUtf8(gbkText); }

class ContentEdits : public FormTest {
 protected:
  void Names(std::vector<std::string> items) { form->ListBox2.Items = std::move(items); }
  const std::vector<std::string>& Names() const { return form->ListBox2.Items; }
  FireResult Key(const std::string& handler, const std::string& sender, int key) {
    Event e;
    e.sender = sender;
    e.key = key;
    return Run(handler, e);
  }
};

}  // namespace

TEST(ReverseName, TheTwoSwitches) {
  struct Case {
    std::string name;
    bool chineseOnly, spaced;
    std::string want;
  } cases[] = {
      {"第一章abc", false, false, "cba章一第"},
      {"第一章abc", true, false, "章一第"},
      {"第一章abc", false, true, "cba 章 一 第"},
      {"abc第", false, true, " 第cba"},
      {"abc", true, false, ""},
      {"", false, false, ""},
      {"ab\xB5", false, false, "\xB5" "ba"},  // a lone lead byte at the end is one character
      {"\x7F" "a", false, false, "\x7F" "a"},  // 0x7F starts a two-byte character here
      // A character outside GBK (GB18030 four bytes, here an emoji) stays whole.
      {"a\x95\x32\x82\x36第", false, true, " 第 \x95\x32\x82\x36" "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(U(ReverseName(c.name, c.chineseOnly, c.spaced)), U(c.want)) << U(c.name);
}

TEST(Markers, FirstWholeCharacterOccurrence) {
  EXPECT_EQ(U(AfterMarker("小说第十二章", "第")), U("十二章"));
  EXPECT_EQ(U(BeforeMarker("十二章", "章")), U("十二"));
  EXPECT_EQ(U(AfterMarker("无标记", "第")), U("无标记"));
  EXPECT_EQ(U(AfterMarker("第一第二", "第")), U("一第二"));
  EXPECT_EQ(U(BeforeMarker("a章b章", "章")), U("a"));
  // 恋诓 is C1 B5 DA B2: the bytes of 第 across two characters are no marker.
  EXPECT_EQ(U(AfterMarker("恋诓第五", "第")), U("五"));
  EXPECT_EQ(U(BeforeMarker("恋诓", "第")), U("恋诓"));
}

TEST(MiddleEdits, RangesInsideTheName) {
  struct Case {
    std::string name;
    int64_t s, c;
    std::string cut, kept;
  } cases[] = {
      {"abcdef", 2, 3, "aef", "bcd"},
      {"abcd", 2, 3, "abcd", "bcd"},  // 2 + 3 > 4 for the cut, not > 4 + 1 for the keep
      {"abc", 2, 3, "abc", "abc"},
      {"abcdef", 1, 6, "abcdef", "abcdef"},
      {"abcdef", 1, 5, "f", "abcde"},
      {"abcdef", 3, -1, "abcdef", ""},  // a negative count cuts nothing (no byte doubled)
      {"abcdef", -1, 3, "bcdef", "abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MiddleCut(c.name, c.s, c.c), c.cut) << c.name << " " << c.s << " " << c.c;
    EXPECT_EQ(MiddleKeep(c.name, c.s, c.c), c.kept) << c.name << " " << c.s << " " << c.c;
  }
}

TEST(ClearBlanks, LineBreakPairsAndIdeographicBlanks) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"a\r\rb\n\nc\n\rd", "abcd"},
      {"a\r\nb", "a\r\nb"},
      {"a　b", "a b"},
      {"a　　b", "a b"},
      {"a　　　b", "a  b"},
      {"a　　　　b", "a  b"},
      {"　", " "},
      // 啊 ends in A1: with an ideographic blank after it the bytes A1 A1 appear across the two.
      {"啊　", "啊 "},
      {"啊啊", "啊啊"},
  };
  for (const Case& c : cases) EXPECT_EQ(U(ClearBlanks(c.in)), U(c.want)) << U(c.in);
}

TEST_F(ContentEdits, ReverseReadsItsSwitches) {
  Names({"第一章abc", ""});
  Run("Edit5DblClick");
  EXPECT_EQ(Names(), (std::vector<std::string>{"cba章一第", ""}));
  form->Edit6.SetText("");
  Names({"第一章abc"});
  Run("Edit5DblClick");
  EXPECT_EQ(Names(), std::vector<std::string>{"cba 章 一 第"});
  form->Edit5.SetText("x");
  Names({"第一章abc"});
  Run("Edit5DblClick");
  EXPECT_EQ(Names(), std::vector<std::string>{" 章 一 第"});
}

TEST_F(ContentEdits, FunctionKeysExtractClasses) {
  struct Case {
    int key;
    std::string want;
  } cases[] = {
      {vk::F1, "第12章abc"}, {vk::F2, "第12章"}, {vk::F3, "12 abc"}, {vk::F4, "第章"}, {vk::F5, "12"},
      {vk::F6, "第章 abc"},  {vk::F7, "12abc"},  {vk::F8, "第章 "},    {vk::F9, "第12章 abc"},
  };
  for (const Case& c : cases) {
    Names({"第12章 abc", "abc"});
    Key("Edit5KeyDown", "Edit5", c.key);
    EXPECT_EQ(U(Names()[0]), U(c.want)) << c.key;
  }
  Names({"abc"});
  Key("Edit5KeyDown", "Edit5", vk::F4);
  EXPECT_EQ(Names(), std::vector<std::string>{""});  // nothing of the class left: an empty item

  Run("Edit5Enter");
  EXPECT_EQ(form->Caption, "F1-4提取：(中英数|中数|非中|中)=F5-8提取:(数|非数|英数|非英数|)");
}

TEST_F(ContentEdits, MarkersAndTheirPresets) {
  Names({"小说第十二章标题", "无标记"});
  Run("Edit13DblClick");
  Run("Edit14DblClick");
  EXPECT_EQ(Names(), (std::vector<std::string>{"十二", "无标记"}));

  form->Edit13.SetText("");
  form->Edit14.SetText("");
  Names({"第一章"});
  Run("Edit13DblClick");
  Run("Edit14DblClick");
  EXPECT_EQ(Names(), std::vector<std::string>{"第一章"});

  const char* left[] = {"章", "节", "回", "讲", "卷", "部", "集", "编"};
  const char* right[] = {"章", "节", "回", "讲", "卷", "部", "集", "第"};
  for (int k = 0; k < 8; ++k) {
    form->Edit13.SetText("x");
    Key("Edit13KeyDown", "Edit13", vk::F1 + k);
    EXPECT_EQ(form->Edit13.Text(), left[k]);
    Key("Edit14KeyDown", "Edit14", vk::F1 + k);
    EXPECT_EQ(form->Edit14.Text(), right[k]);
    EXPECT_EQ(form->Edit13.Text(), "第");
  }
  // Any key in Edit14, a typed letter too, puts 第 back into Edit13.
  form->Edit13.SetText("卷");
  form->Edit14.SetText("回");
  Key("Edit14KeyDown", "Edit14", 'A');
  EXPECT_EQ(form->Edit13.Text(), "第");
  EXPECT_EQ(form->Edit14.Text(), "回");
}

TEST_F(ContentEdits, FieldKeysClearOrFillTheField) {
  Names({"第一章 标题", "其二"});
  form->ListBox2.ItemIndex = 1;
  for (const char* field : {"Edit7", "Edit8", "Edit1", "Edit2", "Edit19", "Edit20"}) {
    TEdit* e = form->EditNamed(field);
    e->SetText("old");
    Key("Edit8KeyDown", field, vk::Down);
    EXPECT_EQ(e->Text(), field == std::string("Edit1") ? "0" : "") << field;  // Edit1 never stays empty
    e->SetText("old");
    Key("Edit8KeyDown", field, vk::End);
    EXPECT_NE(e->Text(), "old") << field;
    dialogs.QueueText("其");
    Key("Edit8KeyDown", field, vk::Insert);
    EXPECT_EQ(e->Text(), "其") << field;
    e->SetText("kept");
    Key("Edit8KeyDown", field, 'A');
    EXPECT_EQ(e->Text(), "kept") << field;
  }
  const DialogRecord& prompt = dialogs.shown.back();
  EXPECT_EQ(prompt.caption, "提取字符");
  EXPECT_EQ(prompt.text, "修改");
  EXPECT_EQ(prompt.def, "其二");

  // OK on the prompt as it stands gives the whole selected name; with no current item, an
  // empty default. A cancelled prompt leaves the field as it was.
  dialogs.QueueDefault();
  Key("Edit13KeyDown", "Edit13", vk::Insert);
  EXPECT_EQ(form->Edit13.Text(), "其二");
  dialogs.QueueCancel();
  form->Edit13.SetText("kept");
  Key("Edit13KeyDown", "Edit13", vk::Insert);
  EXPECT_EQ(form->Edit13.Text(), "kept");
  form->ListBox2.ItemIndex = -1;
  dialogs.QueueDefault();
  Key("Edit14KeyDown", "Edit14", vk::Insert);
  EXPECT_EQ(form->Edit14.Text(), "");
  Key("Edit13KeyDown", "Edit13", vk::Down);
  EXPECT_EQ(form->Edit13.Text(), "");
}

TEST_F(ContentEdits, ClicksFillOnlyEmptyFields) {
  Names({"第三章"});
  form->ListBox2.ItemIndex = 0;
  dialogs.QueueDefault();
  Event e;
  e.sender = "Edit13";
  Run("Edit14Click", e);  // Edit13 holds 第: no prompt
  EXPECT_TRUE(dialogs.shown.empty());
  form->Edit13.SetText("");
  Run("Edit14Click", e);
  EXPECT_EQ(form->Edit13.Text(), "第三章");

  form->FnemYenf5.Text = "前文选中后文";
  form->FnemYenf5.SelStart = 4;
  form->FnemYenf5.SelLength = 4;
  form->Edit19.SetText("");
  form->Edit20.SetText("x");
  e.sender = "Edit20";
  Run("Edit19Click", e);
  EXPECT_EQ(form->Edit20.Text(), "x");
  dialogs.QueueText("选");
  e.sender = "Edit19";
  Run("Edit19Click", e);
  EXPECT_EQ(form->Edit19.Text(), "选");
  EXPECT_EQ(dialogs.shown.back().def, "选中");
  form->Edit19.SetText("");
  form->FnemYenf5.SelLength = 0;
  size_t before = dialogs.shown.size();
  Run("Edit19Click", e);
  EXPECT_EQ(dialogs.shown.size(), before);  // no selection: no prompt
}

TEST_F(ContentEdits, MiddleEditsNeedTwoNonZeroNumbers) {
  Names({"abcdef", "abcd"});
  form->Edit3.SetText("2");
  form->Edit4.SetText("3");
  Run("RadioButton1DblClick");
  EXPECT_EQ(Names(), (std::vector<std::string>{"aef", "abcd"}));

  Names({"abcdef", "abcd", "abc"});
  form->Edit5.SetText("2");
  form->Edit6.SetText("3");
  Run("RadioButton2DblClick");
  EXPECT_EQ(Names(), (std::vector<std::string>{"bcd", "bcd", "abc"}));

  for (auto [s, c] : {std::pair{"", "3"}, {"2", ""}, {"0", "3"}, {"2", "0"}}) {
    Names({"abcdef"});
    form->Edit3.SetText(s);
    form->Edit4.SetText(c);
    form->Edit5.SetText(s);
    form->Edit6.SetText(c);
    EXPECT_FALSE(Run("RadioButton1DblClick").failed);
    EXPECT_FALSE(Run("RadioButton2DblClick").failed);
    EXPECT_EQ(Names(), std::vector<std::string>{"abcdef"}) << s << "/" << c;
  }
}

TEST_F(ContentEdits, ClearAndReplace) {
  struct Case {
    const char *find, *with;
    std::vector<std::string> in, want;
  } cases[] = {
      {"A", "Z", {"AbA", "aaA"}, {"ZbZ", "aaZ"}},
      {"A", "", {"AbA"}, {"aba"}},  // lowered; the capital A of the field no longer occurs
      {"a", "", {"AbA", "x"}, {"b", "x"}},
      {"", "b", {"ABC"}, {"ac"}},
      {"", "", {"AbA　　c"}, {"AbA c"}},
      {"第", "卷", {"第一　第二", ""}, {"卷一 卷二", ""}},
      {"x", "", {"丄AB"}, {"丄ab"}},  // 丄 is 81 41: its second byte is no letter to lower
      // The text replaces the list line by line, also with both fields empty: a name holding a
      // line break becomes two (CR LF, a lone CR or a lone LF), an empty name stays one.
      {"", "", {"第一\r\n第二", "a\rb", "", "c\nd"}, {"第一", "第二", "a", "b", "", "c", "d"}},
      {"A", "Z", {"A\r\nA", "x"}, {"Z", "Z", "x"}},
  };
  for (const Case& c : cases) {
    form->Edit7.SetText(c.find);
    form->Edit8.SetText(c.with);
    Names(c.in);
    Run("RadioButton3DblClick");
    EXPECT_EQ(Names(), c.want) << c.find << "/" << c.with;
  }
}
