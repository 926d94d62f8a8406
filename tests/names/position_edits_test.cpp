/*
 * Tests byte-position name edits, first as the free functions CutName, KeepName and ChangeCase
 * over case tables, then through the form handlers that read their numbers from the Edit fields
 * and rewrite every item of ListBox2. Each fixture test sets fields and items, fires a handler by
 * name with Run, and checks ListBox2.Items, the FireResult and the dialog texts recorded in
 * dialogs.shown. Some handlers need an earlier event: a letter-sequence double click only acts
 * after a MouseMove on the same field.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/gbk.h"
#include "fixture.h"
#include "names/name_edits.h"

namespace {

// Converts GBK to UTF-8 so that both sides of a comparison, and any failure message, are printed
// as readable text.
std::string U(const std::string& gbkText) { return gbk::ToUtf8(gbkText); }
using Opt = std::optional<int64_t>;
// none stands for an empty start or count field.
constexpr Opt none = std::nullopt;

class NameEdits : public FormTest {
 protected:
  void Names(std::vector<std::string> items) { form->ListBox2.Items = std::move(items); }
  const std::vector<std::string>& Names() const { return form->ListBox2.Items; }
  // Only the text of each shown dialog is kept, in display order, so a test can compare the whole
  // message list at once.
  std::vector<std::string> Messages() const {
    std::vector<std::string> m;
    for (const DialogRecord& r : dialogs.shown) m.push_back(r.text);
    return m;
  }
};

}  // namespace

// With both s and c, c bytes go from position s, counting from 1: "abcdef", 2, 3 drops bcd and
// gives "aef". With s alone, the first s bytes go. With c alone, the last c bytes go.
TEST(CutName, EveryFieldCombination) {
  struct Case {
    std::string name;
    Opt s, c;
    std::string want;
  } cases[] = {
      {"abcdef", 2, 3, "aef"},
      {"a", 2, 3, "a"},        // shorter than the start
      {"abc", 2, 3, "abc"},    // not longer than the count
      {"abcd", 2, 3, "a"},     // fewer bytes when the name ends first
      {"abcdef", 2, none, "cdef"},
      {"ab", 5, none, ""},     // the whole name when s is at least its length
      {"abc", none, 3, ""},
      {"ab", none, 3, "ab"},   // a count beyond the name leaves it
      {"abc", none, 0, "abc"},
      {"abc", 0, none, "abc"},
      {"abc", none, -1, "abc"},
      {"abc", -1, 1, "abc"},
      {"", 1, none, ""},
      {"第一章", 1, none, "\xDA" "一章"},  // positions are bytes: half of 第 is left
      {"第一章", none, 1, "第一\xD5"},
  };
  for (const Case& c : cases) EXPECT_EQ(U(CutName(c.name, c.s, c.c)), U(c.want)) << c.name;
}

// Keeps a range instead of dropping it. "abcdef", 2, 3 keeps bcd. With s alone, the first s bytes
// stay ("abc"). With c alone, the last c bytes stay ("ef").
TEST(KeepName, EveryFieldCombination) {
  struct Case {
    std::string name;
    Opt s, c;
    std::string want;
  } cases[] = {
      {"abcdef", 2, 3, "bcd"},
      {"abc", 2, 3, "abc"},
      {"abcd", 3, 3, "cd"},
      {"abcdef", 3, none, "abc"},
      {"ab", 3, none, "ab"},
      {"abcdef", none, 2, "ef"},
      {"ab", none, 3, "ab"},
      {"ab", none, 2, "ab"},
      {"第一章", none, 3, "\xBB" "章"},
      {"第一章", 3, none, "第\xD2"},
  };
  for (const Case& c : cases) EXPECT_EQ(U(KeepName(c.name, c.s, c.c)), U(c.want)) << c.name;
}

// p is a position counting from 1 and c is a byte count. p 0 covers the whole name whatever c is.
TEST(ChangeCase, ByRange) {
  struct Case {
    std::string name;
    int64_t p, c;
    bool upper;
    std::string want;
  } cases[] = {
      {"abcdef", 2, 3, true, "aBCDef"},
      {"ABCDEF", 2, 3, false, "AbcdEF"},
      {"abcdef", 0, 1, true, "ABCDEF"},  // p 0: the whole name
      {"AbC中文", 0, 0, false, "abc中文"},
      {"abc", 3, 9, true, "abC"},        // a range past the end stops there
      {"abc", 5, 2, true, "abc"},
      // A range outside the name never duplicates or drops bytes.
      {"abcdef", -1, 3, true, "Abcdef"},
      {"abcdef", 3, -1, true, "abcdef"},
      // The second byte of a two-byte character (here 0x61, a) is not a letter.
      {"\x81\x61" "a", 0, 0, true, "\x81\x61" "A"},
  };
  for (const Case& c : cases) EXPECT_EQ(U(ChangeCase(c.name, c.p, c.c, c.upper)), U(c.want)) << c.name;
}

// Edit3 and Edit4 feed the cut; Edit5 and Edit6 feed the keep. Names too short for the range come
// back unchanged.
TEST_F(NameEdits, CutAndKeepHandlersReadTheirFields) {
  Names({"abcdef", "a", "abc"});
  form->Edit3.SetText("2");
  form->Edit4.SetText("3");
  Run("Edit4DblClick");
  EXPECT_EQ(Names(), (std::vector<std::string>{"aef", "a", "abc"}));

  Names({"abcdef", "abc"});
  form->Edit5.SetText("2");
  form->Edit6.SetText("3");
  Run("Edit6DblClick");
  EXPECT_EQ(Names(), (std::vector<std::string>{"bcd", "abc"}));
}

TEST_F(NameEdits, EmptyPairsAskForBothFields) {
  Names({"abc"});
  form->Edit3.SetText("");
  form->Edit4.SetText("");
  form->Edit5.SetText("");
  form->Edit6.SetText("");
  form->Edit7.SetText("");
  form->Edit8.SetText("");
  form->Edit10.SetText("");
  form->Edit11.SetText("");
  for (const char* h : {"Edit4DblClick", "Edit6DblClick", "Edit8DblClick", "Edit9DblClick", "Edit10DblClick",
                        "Edit11DblClick", "Edit12DblClick"}) {
    // Cleared for each handler, so that each one must show exactly one message of its own.
    dialogs.shown.clear();
    EXPECT_FALSE(Run(h).failed) << h;
    EXPECT_EQ(Messages(), std::vector<std::string>{"请填写好两格内后再执行"}) << h;
    EXPECT_EQ(Names(), std::vector<std::string>{"abc"}) << h;
  }
}

// Every numeric field is set to "1" first, so only the field chosen by the case holds a
// non-number. Each handler must fail with the conversion message and leave both names untouched.
TEST_F(NameEdits, ANonNumberEndsTheCommandBeforeAnyNameChanges) {
  struct Case {
    const char* handler;
    TEdit TForm1::*field;
  } cases[] = {
      {"Edit4DblClick", &TForm1::Edit3}, {"Edit4DblClick", &TForm1::Edit4}, {"Edit6DblClick", &TForm1::Edit5},
      {"Edit6DblClick", &TForm1::Edit6}, {"Edit9DblClick", &TForm1::Edit10}, {"Edit12DblClick", &TForm1::Edit11},
      {"Edit2Click", &TForm1::Edit1},    {"Edit2DblClick", &TForm1::Edit2}, {"RadioButton1DblClick", &TForm1::Edit4},
      {"RadioButton2DblClick", &TForm1::Edit5},
  };
  for (const Case& c : cases) {
    for (TEdit* e : {&form->Edit1, &form->Edit2, &form->Edit3, &form->Edit4, &form->Edit5, &form->Edit6,
                     &form->Edit9, &form->Edit10, &form->Edit11, &form->Edit12})
      e->SetText("1");
    Names({"abcdef", "ghijkl"});
    (form.get()->*c.field).SetText("x1");
    FireResult r = Run(c.handler);
    EXPECT_TRUE(r.failed) << c.handler;
    EXPECT_EQ(U(r.error), "'x1' is not a valid integer value") << c.handler;
    EXPECT_EQ(Names(), (std::vector<std::string>{"abcdef", "ghijkl"})) << c.handler;
  }
}

// With Edit8 empty, the start-up text A of Edit7 goes in front. With Edit7 empty, Edit8's "-x"
// goes at the end. An empty name still takes the text.
TEST_F(NameEdits, TextInFrontOrAtTheEnd) {
  Names({"a", ""});
  form->Edit8.SetText("");
  Run("Edit8DblClick");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Aa", "A"}));
  form->Edit7.SetText("");
  form->Edit8.SetText("-x");
  Run("Edit8DblClick");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Aa-x", "A-x"}));
}

// 28 names run past the alphabet. With Edit8 the letters go from Z down to A and wrap back to Z at
// index 26. LetterIndex ends at the number of names handled.
TEST_F(NameEdits, LetterSequencePastTwentySixNames) {
  std::vector<std::string> names(28, "n");
  Names(names);
  Run("Edit8MouseMove");
  Run("Edit8DblClick");  // start-up texts A and Z: letters appended, Z to A
  EXPECT_EQ(Names()[0], "nZ");
  EXPECT_EQ(Names()[1], "nY");
  EXPECT_EQ(Names()[25], "nA");
  EXPECT_EQ(Names()[26], "nZ");
  EXPECT_EQ(Names()[27], "nY");
  EXPECT_EQ(form->LetterIndex, 28);

  // Without a mouse move the run has ended: nothing happens.
  Run("Edit8DblClick");
  EXPECT_EQ(Names()[0], "nZ");

  // RadioButton3 checked: A to Z, in front.
  Names(names);
  form->RadioButton3.SetChecked(true);
  Run("Edit7MouseMove");
  Run("Edit7DblClick");
  EXPECT_EQ(Names()[0], "An");
  EXPECT_EQ(Names()[25], "Zn");
  EXPECT_EQ(Names()[26], "An");

  // An empty list: nothing, and no error.
  Names({});
  Run("Edit7MouseMove");
  EXPECT_FALSE(Run("Edit7DblClick").failed);
}

// Each of the 200 names gets a number from 0 to its own index. Index 0 can only get 0. More than
// 20 distinct results rule out a constant.
TEST_F(NameEdits, RandomNumbersStayBelowTheirPosition) {
  std::vector<std::string> names(200, "x");
  Names(names);
  form->Edit7.SetText("");
  Run("Edit7DblClick");
  std::set<std::string> seen;
  for (size_t k = 0; k < Names().size(); ++k) {
    const std::string& n = Names()[k];
    ASSERT_EQ(n.back(), 'x');
    long v = std::stol(n.substr(0, n.size() - 1));
    EXPECT_GE(v, 0);
    EXPECT_LE(v, static_cast<long>(k)) << k;
    seen.insert(n);
  }
  EXPECT_EQ(Names()[0], "0x");
  EXPECT_GT(seen.size(), 20u);  // not one value over and over
}

// Start and step are padded to three places. Decreasing from 1 by 1 gives 1, 0 and -1, shown as
// 001, 000 and 0-1. The last case reaches 3 × 2147483647 = 6442450941, so the numbers must be
// wider than 32 bits.
TEST_F(NameEdits, NumberingPaddedAndDecorated) {
  struct Case {
    const char* handler;
    const char *start, *step;
    bool decorated;
    std::vector<std::string> want;
  } cases[] = {
      {"Edit9DblClick", "8", "2", false, {"008a", "010b", "012c"}},
      {"Edit10DblClick", "8", "2", false, {"a008", "b010", "c012"}},
      {"Edit11DblClick", "1", "1", false, {"001a", "000b", "0-1c"}},  // the minus sign is padded too
      {"Edit12DblClick", "1", "2", false, {"a001", "b0-1", "c0-3"}},
      {"Edit9DblClick", "001", "1", true, {"第001章a", "第002章b", "第003章c"}},
      {"Edit12DblClick", "500", "100", true, {"a第500章", "b第400章", "c第300章"}},
      {"Edit10DblClick", "998", "1", false, {"a998", "b999", "c1000"}},  // longer than the pattern
      // the largest step: no wrap-around
      {"Edit9DblClick", "2147483647", "2147483647", false, {"2147483647a", "4294967294b", "6442450941c"}},
  };
  for (const Case& c : cases) {
    Names({"a", "b", "c"});
    // Edit9 and Edit10 run the increasing numbering from the pair Edit9/Edit10. The other two
    // handlers count down using Edit11/Edit12.
    bool increasing = std::string(c.handler) == "Edit9DblClick" || std::string(c.handler) == "Edit10DblClick";
    (increasing ? form->Edit9 : form->Edit11).SetText(c.start);
    (increasing ? form->Edit10 : form->Edit12).SetText(c.step);
    form->RadioButton4.SetChecked(increasing && c.decorated);
    form->RadioButton5.SetChecked(!increasing && c.decorated);
    if (!c.decorated) form->RadioButton1.SetChecked(true);
    Run(c.handler);
    std::vector<std::string> want;
    for (const std::string& w : c.want) want.push_back(w);
    EXPECT_EQ(Names(), want) << c.handler << " " << c.start << " " << c.step;
  }
}

// RadioButton8 pads each name to the pattern's length, two by default: "5" becomes "05" and an
// empty name becomes "00". Edit1DblClick fills the missing length with the pattern's leading
// characters. Under "abcd", "05" becomes "ab05" and "123" becomes "a123".
TEST_F(NameEdits, PaddingAndThePatternCaption) {
  Names({"5", "", "123", "45"});
  Run("RadioButton8DblClick");
  EXPECT_EQ(Names(), (std::vector<std::string>{"05", "00", "123", "45"}));
  form->Edit1.SetText("abcd");
  Run("Edit1DblClick");
  EXPECT_EQ(Names(), (std::vector<std::string>{"ab05", "ab00", "a123", "ab45"}));

  // Emptying Edit1 makes it show "0", and the caption mirrors each new pattern.
  form->Edit1.SetText("");  // typing the field empty
  EXPECT_EQ(form->Edit1.Text(), "0");
  EXPECT_EQ(form->Caption, "格式标准：0");
  form->Edit1.SetText("00000");
  EXPECT_EQ(form->Caption, "格式标准：00000");
}

// Edit2DblClick uppercases and Edit2Click lowercases, both from position Edit1 for Edit2 bytes. In
// "中ab", bytes 2 to 4 are 中's second byte and "ab", and only the two letters change.
TEST_F(NameEdits, CaseByRangeThroughTheFields) {
  Names({"abcdef", "ABCDEF", "中ab"});
  form->Edit1.SetText("2");
  form->Edit2.SetText("3");
  Run("Edit2DblClick");
  EXPECT_EQ(Names(), (std::vector<std::string>{"aBCDef", "ABCDEF", "中AB"}));
  Run("Edit2Click");
  EXPECT_EQ(Names(), (std::vector<std::string>{"abcdef", "AbcdEF", "中ab"}));
  // "000" reads as 0, so the whole of each name is uppercased.
  form->Edit1.SetText("000");  // reads as 0: the whole name
  Run("Edit2DblClick");
  EXPECT_EQ(Names(), (std::vector<std::string>{"ABCDEF", "ABCDEF", "中AB"}));
}
