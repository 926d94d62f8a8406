#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/fs.h"
#include "base/gbk.h"
#include "fixture.h"
#include "workspace/shown_file_commands.h"

// ---------------------------------------------------------------- KeepBetweenMarks

TEST(KeepBetweenMarks, KeepsWhatFollowsAnOpeningMarkUpToTheNextClosingOne) {
  struct Case {
    const char* why;
    std::string carry, text, a, b;
    std::string want, wantCarry;
  } cases[] = {
      {"text outside the tags", "", "<p>a</p>\r\n<p>b</p>", ">", "<", "a\r\nb", ""},
      {"adjacent tags merge and vanish", "", "<p>a</p><p>b</p>", ">", "<", "ab", ""},
      {"a stray closing mark drops what went before", "", "a > b", ">", "<", " b", ""},
      {"text without marks waits for the next piece", "", "no marks here", ">", "<", "", "no marks here"},
      {"text after the last tag waits", "", "<b>Hello wor", ">", "<", "", "Hello wor"},
      {"the held-over text goes in front", "Hello wor", "ld</b>", ">", "<", "Hello world", ""},
      {"a cut tag rejoins", "fo", "nt size=2>Hello<b>", ">", "<", "Hello", ""},
      {"attribute values with the default marks", "", "<a href=\"x.htm\" title=\"T\">", "=\"", "\"", "x.htmT", ">"},
      {"no opening mark: every closing mark goes, all is held over", "", "a\"b\"c", "", "\"", "", "abc"},
      {"no closing mark: every opening mark goes, all is held over", "", "a>b>c", ">", "", "", "abc"},
      {"script blocks", "", "x<script>var a;</script>y", "</script>", "<script", "x", "y"},
      {"a text of merged tags alone leaves nothing", "", ">><<", ">", "<", "", ""},
  };
  for (const Case& c : cases) {
    std::string carry = c.carry;
    EXPECT_EQ(KeepBetweenMarks(carry, c.text, c.a, c.b), c.want) << c.why;
    EXPECT_EQ(carry, c.wantCarry) << c.why;
  }
}

TEST(KeepBetweenMarks, EndsWhenBothMarksBeginAtTheSamePlace) {
  // Equal marks, or one mark the start of the other: the mark found there opens a stretch that
  // runs to the next closing mark after it.
  struct Case {
    std::string text, a, b, want, wantCarry;
  } cases[] = {
      {"say \"hi\" and \"bye\" end", "\"", "\"", "hibye", " end"},
      {"\"\"\"x\"", "\"", "\"", "x", ""},  // a doubled mark goes first, as for any marks
      {"xabKEEPay", "ab", "a", "KEEP", "y"},
      {"xaKEEPaby", "a", "ab", "KEEP", "y"},
      {"xabKEEPay", "a", "ab", "x", ""},     // no closing mark after it: the text before it stays
  };
  for (const Case& c : cases) {
    std::string carry;
    EXPECT_EQ(KeepBetweenMarks(carry, c.text, c.a, c.b), c.want) << c.text << " " << c.a << " " << c.b;
    EXPECT_EQ(carry, c.wantCarry) << c.text;
  }
}

TEST(KeepBetweenMarks, ManyMarksInOneLongTextAreReadOnce) {
  // Thousands of closing marks before the one opening mark: each is found once, not re-searched.
  std::string text = std::string(200000, '<') + ">tail";
  std::string carry;
  EXPECT_EQ(KeepBetweenMarks(carry, text, ">", "<"), "");
  EXPECT_EQ(carry, "tail");
  std::string tags;
  for (int i = 0; i < 50000; ++i) tags += "<i>" + std::to_string(i % 10) + "</i>\n";
  carry.clear();
  std::string out = KeepBetweenMarks(carry, tags, ">", "<");
  EXPECT_EQ(out.size(), 50000u * 2 - 1);  // a digit and a line end each, the last line end held over
  EXPECT_EQ(carry, "\n");
}

// ---------------------------------------------------------------- ConvertChunk

class ConvertChunkTest : public FormTest {
 protected:
  // Options by letters: 1-4 CheckBox1-4, R RadioButton12, 5 CheckBox5.
  void Options(const std::string& on) {
    auto has = [&](char c) { return on.find(c) != std::string::npos; };
    form->CheckBox1.Checked = has('1');
    form->CheckBox2.Checked = has('2');
    form->CheckBox3.Checked = has('3');
    form->CheckBox4.Checked = has('4');
    form->CheckBox5.Checked = has('5');
    form->RadioButton12.SetChecked(has('R'));
  }
};

TEST_F(ConvertChunkTest, RuleTablesByOption) {
  struct Case {
    const char* options;
    bool punctuation;
    std::string in, want;
  } cases[] = {
      {"", false, "&amp;lt;b&amp;gt; &quot;x&quot;&nbsp;&nbsp y", "<b> \"x\" y"},
      {"", false, "<p>kept as it is</p>", "<p>kept as it is</p>"},
      {"", false, "SCRIPT", "SCRIPT"},  // the case change belongs to tag removal
      {"1", false, "<b>SCRIPT</b>", "script"},
      {"1", false, "<p>x</p><SCRIPT>alert(1)</SCRIPT><p>y</p>", "xy"},
      {"1", false, "<p>x</p><Script>alert(1)</Script><p>y</p>", "xalert(1)y"},
      {"1", false, "<p>a &amp;amp; b</p>", "a & b"},
      {"", true, "他说！”好啊。\t　　x\xA1\x40\xA1\x40y\xA3\xA0\xA3\xA0\xA3\xA0z", "他说!\"好啊.xyz"},
      {"", false, "他说！”", "他说！”"},
      {"2", false, "a\r\n\r\n\r\nb\r\n  \r\nc", "a\r\nb\r\nc"},
      {"2", false, "a      b", "a    b"},
      {"2", false, "a\n\nb", "a\rb"},  // the collapse leaves no pair of line ends for the indent rules
      {"3", false, "a\r\nb\r\n\r\nc", "a b c"},
      {"34", false, "第一行\r\n第二行", "第一行 第二行"},  // the line ends are gone before the reflow
      {"4", false, "第一行\r\n第二行", "第一行第二行"},
      {"R", false, "甲 乙", "甲 乙"},
      {"2R", false, "甲 乙", "甲\r\n    乙"},
      {"2R", false, "甲   乙 丙", "甲\r\n    乙\r\n    丙"},
  };
  for (const Case& c : cases) {
    Options(c.options);
    form->ChunkCarry.clear();
    std::string got = ConvertChunk(ConvertOptionsOf(*form), form->ChunkCarry, c.in, c.punctuation);
    got += form->ChunkCarry;  // what a tag pass holds over shows up with the next piece
    EXPECT_EQ(got, c.want) << "options " << c.options << " on " << c.in;
  }
}

// ---------------------------------------------------------------- ReflowParagraphs

TEST_F(ConvertChunkTest, ReflowJoinsWrappedLinesAndKeepsParagraphs) {
  struct Case {
    bool checkBox5;
    std::string in, want;
  } cases[] = {
      {false, "第一行\r\n    第二行", "第一行\r\n    第二行"},
      {false, "第一行\r\n第二行", "第一行第二行"},
      {false, "12\r\n34", "1234"},
      {false, "见（\r\n下文）", "见（下文）"},
      {false, "他说“\r\n好", "他说“好"},
      {false, "see (\r\nthis)", "see (this)"},
      {false, "end\r\n    )", "end)"},
      {false, "end\r\n    》", "end》"},
      {false, "items:\r\n1. one\r\n2. two", "items:\r\n1. one\r\n2. two"},
      {false, "章\r\n三、丙", "章\r\n三、丙"},
      {false, "行\r\n　首", "行\r\n　首"},
      {false, "a\r\n\r\n\r\n\r\nb", "ab"},
      {false, "a  \r\nb", "ab"},
      {false, "last line\r\n", "last line"},
      {false, "no line end", "no line end"},
      {false, "x纟y", "xy"},  // the mark's own character counts as a line end
      {false, "行　\r\n续", "行　续"},
      {true, "行　\r\n续", "行续"},
      // deleting a mark can put a new one together from the bytes on either side
      {false, "\xE6\r\n\xF9x", "x"},
  };
  for (const Case& c : cases) {
    form->CheckBox5.Checked = c.checkBox5;
    EXPECT_EQ(ReflowParagraphs(c.in, form->CheckBox5.Checked), c.want) << c.in;
  }
}

// ---------------------------------------------------------------- ConvertTextFile

class ConvertFileTest : public ConvertChunkTest {
 protected:
  std::string Convert(const std::string& content, size_t chunk, ConvertMode mode = ConvertMode::Clean) {
    std::string in = Path("in.htm"), out = Path("out.txt");
    MakeFile(in, content);
    if (fs::FileExists(out)) fs::DeleteFile(out);
    ConvertTextFile(ConvertOptionsOf(*form), in, out, chunk, mode);
    return ReadAll(out);
  }
};

TEST_F(ConvertFileTest, PiecesJoinAcrossChunkBoundaries) {
  Options("1");
  struct Case {
    std::string content;
    size_t chunk;
    std::string want;
  } cases[] = {
      {"<p>text<font size=2>Hello<b>", 10, "textHello\r\n"},
      {"<b>Hello world</b>", 12, "Hello world\r\n"},
      {"<p>a</p>\r\n<script>var x = 1;</script><p>b</p>", 5000, "a\r\nb\r\n"},
      // cut inside the script, the line end before it goes with the script
      {"<p>a</p>\r\n<script>var x = 1;</script><p>b</p>", 20, "ab\r\n"},
      {"plain text without any tag", 5000, "\r\n"},
      {"<p>kept</p>dropped after the last tag", 5000, "kept\r\n"},
      {"", 5000, "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.content, c.chunk), c.want) << c.content << " / " << c.chunk;
}

TEST_F(ConvertFileTest, ModesAndTheHeldOverText) {
  Options("");
  EXPECT_EQ(Convert("", 5000), "\r\n");
  EXPECT_EQ(Convert("他说！”", 5000, ConvertMode::CleanPunctuation), "他说!\"\r\n");
  form->Edit19.SetText("=\"");
  form->Edit20.SetText("\"");
  EXPECT_EQ(Convert("<a href=\"x.htm\" title=\"T\">", 5000, ConvertMode::KeepBetweenMarks), "x.htmT\r\n");
  EXPECT_EQ(Convert("<a href=\"x.htm\" title=\"T\">", 9, ConvertMode::KeepBetweenMarks), "x.htmT\r\n");
  form->Edit19.SetText("");
  EXPECT_EQ(Convert("<a href=\"x.htm\">", 5000, ConvertMode::KeepBetweenMarks), "\r\n");

  // Nothing held over from one file reaches the next.
  Options("1");
  EXPECT_EQ(Convert("<b>first file's tail", 5000), "\r\n");
  EXPECT_EQ(Convert("<i>x</i>", 5000), "x\r\n");
  EXPECT_TRUE(form->ChunkCarry.empty());
}

TEST_F(ConvertFileTest, AMissingFileReadsAndWritesNothing) {
  std::string out = Path("out.txt");
  MakeFile(out, "untouched");
  ConvertTextFile(ConvertOptionsOf(*form), Path("missing.htm"), out, 5000, ConvertMode::Clean);
  ConvertTextFile(ConvertOptionsOf(*form), start, out, 5000, ConvertMode::Clean);  // a folder is no file
  EXPECT_EQ(ReadAll(out), "untouched");
}

TEST_F(ConvertFileTest, InPlaceAndWithoutOutput) {
  Options("1");
  std::string in = Path("page.htm");
  MakeFile(in, "<p>x</p>");
  ConvertTextFile(ConvertOptionsOf(*form), in, "", 5000, ConvertMode::Clean);
  EXPECT_EQ(ReadAll(in), "<p>x</p>");
  ConvertTextFile(ConvertOptionsOf(*form), in, in, 5000, ConvertMode::Clean);
  EXPECT_EQ(ReadAll(in), "x\r\n");
}

// A page as a browser saves it, in GBK, longer than one chunk.
static std::string SavedPage() {
  std::string p =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
      "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n"
      "<title>第一章 远行</title>\r\n"
      "<SCRIPT language=\"javascript\">\r\nvar a = \"<b>\"; if (a < b) { document.write(a); }\r\n</SCRIPT>\r\n"
      "<style type=\"text/css\">\r\n</style>\r\n"
      "</head>\r\n<body bgcolor=\"#ffffff\">\r\n"
      "<table width=\"100%\"><tr><td>\r\n"
      "<h1>第一章 远行</h1>\r\n";
  for (int i = 1; i <= 120; ++i) {
    p += "<p>&nbsp;&nbsp;这是第" + std::to_string(i) +
         "段，他说：&quot;走吧。&quot;天色已晚&amp;路还很长。</p>\r\n";
    p += "<br>\r\n\r\n";
  }
  p += "</td></tr></table>\r\n<script>\r\ncount();\r\n</script>\r\n</body>\r\n</html>\r\n";
  return p;
}

TEST_F(ConvertFileTest, ASavedWebPageBecomesCleanText) {
  std::string page = SavedPage();
  ASSERT_GT(page.size(), 2 * kConvertChunkSize);
  Options("12");
  std::string text = Convert(page, kConvertChunkSize);

  EXPECT_EQ(text.find('<'), std::string::npos) << "a tag is left";
  EXPECT_EQ(text.find('>'), std::string::npos) << "a tag is left";
  EXPECT_EQ(text.find("document"), std::string::npos) << "script text is left";
  EXPECT_EQ(text.find("&"), text.find("&路")) << "an entity is left";
  // The page's own last line end stands before the one the save adds.
  ASSERT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
  EXPECT_EQ(text.substr(0, text.size() - 2).find("\r\n\r\n"), std::string::npos) << "a blank line is left";
  EXPECT_NE(text.find("第一章 远行"), std::string::npos);
  // Every paragraph is there once, whole, in order.
  size_t at = 0;
  for (int i = 1; i <= 120; ++i) {
    std::string para = "这是第" + std::to_string(i) + "段，他说：\"走吧。\"天色已晚&路还很长。";
    size_t found = text.find(para, at);
    ASSERT_NE(found, std::string::npos) << "paragraph " << i;
    at = found + para.size();
  }
}

// ---------------------------------------------------------------- ShowFileConverted

TEST_F(ConvertChunkTest, ShowFileConvertedShowsTheConvertedFileByMode) {
  std::string page = Path("page.htm");
  MakeFile(page, "<a href=\"x.htm\">他说！”</a>");
  form->ListBox4.Assign({page, Path("other")});
  form->ListBox4.ItemIndex = 0;

  struct Case {
    const char* options;
    std::string edit20, want;
  } cases[] = {
      {"", "\"", "<a href=\"x.htm\">他说！”</a>\r\n"},
      {"1", "\"", "他说！”\r\n"},
      {"5", "\"", "<a href=\"x.htm\">他说!\"</a>\r\n"},  // "模式" turns the punctuation rules on
      {"R", "\"", "x.htm\r\n"},                           // the marks of the find fields
      {"R5", "\"", "x.htm\r\n"},
      {"R", "", "<a href=\"x.htm\">他说！”</a>\r\n"},   // no closing mark, no mark mode
      {"1R", "\"", "他说！”\r\n"},
  };
  for (const Case& c : cases) {
    Options(c.options);
    form->Edit19.SetText("=\"");
    form->Edit20.SetText(c.edit20);
    ShowFileConverted(*form, page);
    EXPECT_EQ(form->FnemYenf5.Text, c.want) << c.options;
  }
  EXPECT_EQ(ReadAll(places.workFile), "他说！”\r\n");

  // The display does not check the marks: equal ones must still end.
  Options("R");
  form->Edit19.SetText("\"");
  form->Edit20.SetText("\"");
  ShowFileConverted(*form, page);
  EXPECT_EQ(form->FnemYenf5.Text, "x.htm\r\n");
}

TEST_F(ConvertChunkTest, ShowFileConvertedCountsUnlessSavingAsYouGo) {
  form->ListBox4.Assign({Path("a"), Path("b"), Path("c")});
  form->ListBox4.ItemIndex = 1;
  MakeFile(Path("b"), "b");
  form->Caption = "before";
  ShowFileConverted(*form, Path("b"));
  EXPECT_EQ(form->Caption, "全部记录：3　当前为：2");
  form->RadioButton12.SetChecked(true);
  form->Caption = "before";
  ShowFileConverted(*form, Path("b"));
  EXPECT_EQ(form->Caption, "before");
}

TEST_F(ConvertChunkTest, AMissingFileLeavesTheEditorEmpty) {
  MakeFile(Path("shown.txt"), "shown before");
  ShowFileConverted(*form, Path("shown.txt"));
  ASSERT_EQ(form->FnemYenf5.Text, "shown before\r\n");
  form->FnemYenf5.SelStart = 5;
  ShowFileConverted(*form, Path("gone.txt"));
  EXPECT_EQ(form->FnemYenf5.Text, "");
  EXPECT_EQ(form->FnemYenf5.SelStart, 0);
  ShowFileConverted(*form, "");
  EXPECT_EQ(form->FnemYenf5.Text, "");
}

TEST_F(ConvertChunkTest, AnEmptyFileShowsNothingRatherThanTheLastFile) {
  MakeFile(Path("shown.txt"), "shown before");
  MakeFile(Path("empty.txt"), "");
  ShowFileConverted(*form, Path("shown.txt"));
  ShowFileConverted(*form, Path("empty.txt"));
  EXPECT_EQ(form->FnemYenf5.Text, "\r\n");
}

TEST_F(ConvertChunkTest, TheWorkFileIsNeverWrittenThroughALink) {
  MakeFile(Path("page.txt"), "page");
  MakeFile(Path("victim.txt"), "precious");
  MakeDir(Path("elsewhere"));
  struct Case {
    const char* why;
    std::string linkAt, target;
    bool refused;  // else the link is replaced by a work file of the program's own
  } cases[] = {
      {"the work file is a link", places.workFile, Path("victim.txt"), false},
      {"the work folder is a link", root + "/work", Path("elsewhere"), true},
  };
  for (const Case& c : cases) {
    fs::ForceDirectories(root + "/work");
    if (fs::FileExists(places.workFile)) fs::DeleteFile(places.workFile);
    if (c.linkAt == root + "/work") fs::RemoveDir(c.linkAt);
    ASSERT_EQ(::symlink(c.target.c_str(), c.linkAt.c_str()), 0) << c.why;
    form->FnemYenf5.Text = "old";
    if (c.refused) {
      EXPECT_THROW(ShowFileConverted(*form, Path("page.txt")), EInOutError) << c.why;
      EXPECT_EQ(form->FnemYenf5.Text, "") << c.why;
      fs::DeleteFile(c.linkAt);
    } else {
      ShowFileConverted(*form, Path("page.txt"));
      EXPECT_EQ(form->FnemYenf5.Text, "page\r\n") << c.why;
      EXPECT_FALSE(fs::IsLink(c.linkAt)) << c.why;
    }
  }
  EXPECT_EQ(ReadAll(Path("victim.txt")), "precious");
  EXPECT_FALSE(fs::Exists(Path("elsewhere/123.txt")));
}

// ---------------------------------------------------------------- on UTF-8 bytes

namespace {

std::string Utf8Of(const std::string& gb) {
  std::string u;
  EXPECT_TRUE(gbk::ToUtf8Exact(gb, u));
  return u;
}

// Random pages in UTF-8 from the pieces the rules react to (tags, scripts in both cases and cut
// in two, entities, line ends, blanks, stray marks, a character whose GBK second byte is the S
// of "SCRIPT") and characters of every size in both forms, in runs.
std::string RandomPage(std::mt19937& rng, size_t pieces) {
  static const std::vector<std::string> kPieces = {
      "<p>", "</p>", "<br>", "<script>", "</script>", "<SCRIPT>", "</SCRIPT>", "<script type=\"a\">", "<scr",
      "ipt>", "<", ">", "&amp;", "&amp;amp;", "&quot;", "&lt;", "&gt;", "&nbsp;", "&nbsp", "&", "\r\n", "\n", "\r",
      "  ", "    ", "\t", "<meta charset=\"utf-8\">", "></script><script>", "\r\n\r\n", " \r\n"};
  // In some pages only: after a Chinese character these are left to converting.
  static const std::vector<std::string> kRare = {"CRIPT", "S", Utf8Of("\x81\x53") + "CRIPT>"};
  const bool rare = rng() % 5 == 0;
  static const char32_t kPoints[] = {0x4E2D, 0x6587, 0x3002, 0xFF0C, 0x201C, 0x00B7, 0x00E9, 0x00C0, 0x0410,
                                     0x9FA6, 0x9FB4, 0x4DB5, 0x1F600, 0x20087, 'a', 'S', '1', ' '};
  std::string s;
  for (size_t k = 0; k < pieces; ++k) {
    if (rng() % 3 == 0) {
      s += rare && rng() % 4 == 0 ? kRare[rng() % kRare.size()] : kPieces[rng() % kPieces.size()];
      continue;
    }
    for (size_t run = 1 + rng() % 30; run > 0; --run) {
      const char32_t cp = rng() % 2 ? 0x4E00 + rng() % (0x9FA5 - 0x4E00) : kPoints[rng() % std::size(kPoints)];
      gbk::AppendUtf8(cp, s);
    }
  }
  return s;
}

}  // namespace

// The conversion on a UTF-8 page's own bytes gives, wherever it is taken, the bytes converting
// the page to GB18030, converting that piece by piece and converting back give; also where the
// pieces cut a character, a script or a tag in two. It is taken for most pages, and never for the
// options whose rules are over Chinese characters.
TEST(ConvertUtf8, GivesWhatTheGb18030FormGives) {
  std::mt19937 rng(30);
  size_t direct = 0, rounds = 0, largeDirect = 0;
  for (int round = 0; round < 1500; ++round) {
    const bool large = round % 10 == 0;
    const std::string page = RandomPage(rng, large ? 2000 : 1 + rng() % 60);
    std::string gb;
    ASSERT_TRUE(gbk::FromUtf8Exact(page, gb));
    ConvertOptions o;
    o.parseHtml = rng() % 4 != 0;
    o.blankLines = rng() % 3 == 0;
    o.joinLines = rng() % 4 == 0;
    o.splitAtBlanks = !o.parseHtml && !o.blankLines && !o.joinLines && rng() % 2;  // without effect then
    const size_t chunk = large ? kConvertChunkSize : 3 + rng() % 40;
    std::string got;
    ++rounds;
    if (!ConvertUtf8Text(o, page, chunk, ConvertMode::Clean, got)) continue;
    ++direct;
    const std::string want = ConvertText(o, gb, chunk, ConvertMode::Clean);
    std::string wantUtf8;
    ASSERT_TRUE(gbk::ToUtf8Exact(want, wantUtf8)) << round;
    ASSERT_EQ(got, wantUtf8) << round << " chunk " << chunk;
    if (large) {
      ++largeDirect;
      std::optional<std::string> made;
      ASSERT_TRUE(ConvertUtf8ForRewrite(o, page, ConvertMode::Clean, made));
      const std::optional<std::string> wantMade = ConvertForRewrite(o, gb, ConvertMode::Clean);
      ASSERT_EQ(made.has_value(), wantMade.has_value()) << round;
      if (made) {
        EXPECT_EQ(*made, Utf8Of(*wantMade)) << round;
      }
    }
  }
  EXPECT_GT(direct * 2, rounds);
  EXPECT_GT(largeDirect, 30u);

  // Blank pages and pages the conversion empties, a NUL, and the options it leaves to converting.
  std::optional<std::string> made;
  ConvertOptions html;
  html.parseHtml = true;
  ASSERT_TRUE(ConvertUtf8ForRewrite(html, "<p>", ConvertMode::Clean, made));
  EXPECT_FALSE(made.has_value());
  ASSERT_TRUE(ConvertUtf8ForRewrite(html, " \r\n", ConvertMode::Clean, made));
  EXPECT_EQ(made, std::optional<std::string>("\r\n"));  // a blank page: one line end
  EXPECT_FALSE(ConvertUtf8ForRewrite(html, std::string("<p>a\0b", 6), ConvertMode::Clean, made));
  std::string out;
  for (ConvertMode mode : {ConvertMode::CleanPunctuation, ConvertMode::KeepBetweenMarks})
    EXPECT_FALSE(ConvertUtf8Text(html, "<p>a</p>", 0, mode, out));
  ConvertOptions reflow = html, blanks = html;
  reflow.reflow = true;
  blanks.splitAtBlanks = true;
  EXPECT_FALSE(ConvertUtf8Text(reflow, "<p>a</p>", 0, ConvertMode::Clean, out));
  EXPECT_FALSE(ConvertUtf8Text(blanks, "<p>a</p>", 0, ConvertMode::Clean, out));
}
