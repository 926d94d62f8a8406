/*
 * Tests for building web pages from texts. They cover the path and link arithmetic between a root
 * folder and the texts' folders, and SitePlan, which numbers page i as 10001+i and derives each
 * page's path and its previous, next and contents links for a layout, passing over texts marked
 * absent. They also cover turning plain text into a page body, filling template placeholders,
 * building the contents list, and finding the images a template uses. PageCommandsTest drives the
 * form's commands end to end, answering the dialogs in the order each command asks.
 */
#include "text/page_builder.h"

#include <gtest/gtest.h>

#include "base/fs.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"
#include "fixture.h"
#include "text/page_templates.h"

// Both helpers give an empty string when the folder is not under the root, including "/rx/a" under
// "/r", whose name only starts with the root's. PathUpToRoot yields one "../" per level below the
// root, so "/r/a/b" gives "../../".
TEST(PageBuilder, PathsAndLinksBetweenFolders) {
  struct {
    std::string root, folder, up, below;
  } paths[] = {
      {"/r", "/r", "", ""},
      {"/r", "/r/a", "../", "a"},
      {"/r", "/r/a/b", "../../", "a/b"},
      {"/", "/a", "../", "a"},  // below the root of the file system
      {"/", "/a/b", "../../", "a/b"},
      {"/r", "/rx/a", "", ""},  // a folder that only starts with the root's name
      {"/r", "/s/a", "", ""},
  };
  for (const auto& c : paths) {
    EXPECT_EQ(PathUpToRoot(c.root, c.folder), c.up) << c.root << " " << c.folder;
    // PathBelowRoot takes the root with its trailing slash, while PathUpToRoot takes it bare.
    EXPECT_EQ(PathBelowRoot(WithTrailingSlash(c.root), c.folder), c.below) << c.root << " " << c.folder;
  }
  // RelativeLink climbs from the first folder to the folder both share, then descends. For
  // example, from "/r/a/b" to "/r/c" the shared folder is "/r", two levels up give "../../", and
  // then "c/" and the name follow.
  struct {
    std::string from, to, link;
  } links[] = {
      {"/r", "/r", "10002.htm"},
      {"/r/A", "/r/B", "../B/10002.htm"},
      {"/r", "/r/A", "A/10002.htm"},  // never a link starting with "/"
      {"/r/A", "/r", "../10002.htm"},
      {"/r/a/b", "/r/c", "../../c/10002.htm"},
      {"/r/x/ch", "/r/y/ch", "../../y/ch/10002.htm"},
      {"/", "/a", "a/10002.htm"},
      {"/a", "/", "../10002.htm"},
  };
  for (const auto& c : links) EXPECT_EQ(RelativeLink(c.from, c.to, "10002.htm"), c.link) << c.from << " " << c.to;
}

TEST(PageBuilder, LinksOfEveryLayout) {
  std::vector<std::string> files = {"/r/1.txt", "/r/A/2.txt", "/r/B/3.txt"};
  // In PerFolder each page sits beside its text and the links wrap around. Page 0's previous is
  // the last page (B/10003.htm), and the last page's next is the first (../10001.htm). The
  // contents link is always the bare "index.htm" of the page's own folder.
  SitePlan beside("/r", PageLayout::PerFolder, files);
  EXPECT_EQ(beside.PagePath(1), "/r/A/10002.htm");
  EXPECT_EQ(beside.PreviousLink(0), "<a href=\"B/10003.htm\">上一页</a>");
  EXPECT_EQ(beside.PreviousLink(2), "<a href=\"../A/10002.htm\">上一页</a>");
  EXPECT_EQ(beside.NextLink(2), "<a href=\"../10001.htm\">下一页</a>");
  EXPECT_EQ(beside.ContentsLink(1), "<a href=\"index.htm\">目录页</a>");
  // Pages all in the root link by bare names, wherever their texts are.
  SitePlan together("/r", PageLayout::Sections, files);
  EXPECT_EQ(together.PagePath(1), "/r/10002.htm");
  EXPECT_EQ(together.PreviousLink(0), "<a href=\"10003.htm\">上一页</a>");
  EXPECT_EQ(together.NextLink(0), "<a href=\"10002.htm\">下一页</a>");
  // A single page links to itself both ways.
  SitePlan one("/r", PageLayout::OneList, {"/r/a/1.txt"});
  EXPECT_EQ(one.PreviousLink(0), "<a href=\"10001.htm\">上一页</a>");
  EXPECT_EQ(one.NextLink(0), "<a href=\"10001.htm\">下一页</a>");
  // A text without a folder, or with a relative one, counts as in the root.
  SitePlan bare("/r", PageLayout::PerFolder, {"1.txt", "a/2.txt"});
  EXPECT_EQ(bare.PagePath(0), "/r/10001.htm");
  EXPECT_EQ(bare.PagePath(1), "/r/a/10002.htm");
  // Folder names that would end or redirect a URL are encoded.
  SitePlan odd("/r", PageLayout::PerFolder, {"/r/a#1/1.txt", "/r/b&c%/2.txt"});
  EXPECT_EQ(odd.NextLink(0), "<a href=\"../b&amp;c%25/10002.htm\">下一页</a>");
  EXPECT_EQ(odd.PreviousLink(1), "<a href=\"../a%231/10001.htm\">上一页</a>");
}

TEST(PageBuilder, TextsThatAreNotThereArePassedOver) {
  const std::vector<std::string> files = {"/r/1.txt", "/r/2.txt", "/r/A/3.txt", "/r/B/4.txt", "/r/5.txt"};
  // The last argument marks which texts are present. Links skip absent pages: page 1's previous
  // wraps past absent page 0 to page 4 (10005), page 2's next skips page 3, and page 4's next
  // wraps to page 1 (10002).
  SitePlan plan("/r", PageLayout::PerFolder, files, {false, true, true, false, true});
  EXPECT_FALSE(plan.Present(0));
  EXPECT_EQ(plan.PreviousLink(1), "<a href=\"10005.htm\">上一页</a>");
  EXPECT_EQ(plan.NextLink(2), "<a href=\"../10005.htm\">下一页</a>");
  EXPECT_EQ(plan.NextLink(4), "<a href=\"10002.htm\">下一页</a>");
  EXPECT_EQ(plan.PagePath(4), "/r/10005.htm") << "pages keep their numbers";
  // Contents groups hold only present pages, by folder. Folder B holds only the absent page 3, so
  // it gets no group and is missing from SiteFolders as well.
  auto contents = plan.ContentsPages();
  ASSERT_EQ(contents.size(), 2u);
  EXPECT_EQ(contents[0].pages, (std::vector<size_t>{1, 4}));
  EXPECT_EQ(contents[1].folder, "/r/A");
  EXPECT_EQ(plan.SiteFolders(), (std::vector<std::string>{"/r", "/r/A"}));
  // The one page there links to itself; with none there, there is no contents page.
  SitePlan one("/r", PageLayout::OneList, files, {false, false, true, false, false});
  EXPECT_EQ(one.PreviousLink(2), "<a href=\"10003.htm\">上一页</a>");
  EXPECT_EQ(one.NextLink(2), "<a href=\"10003.htm\">下一页</a>");
  EXPECT_TRUE(SitePlan("/r", PageLayout::OneList, {"/r/1.txt"}, {false}).ContentsPages().empty());
}

TEST(PageBuilder, ContentsPagesGroupWholeFolders) {
  // Two folders of the same name stay apart, and a folder that comes back gets one whole list.
  SitePlan plan("/r", PageLayout::PerFolder, {"/r/x/ch/1.txt", "/r/y/ch/2.txt", "/r/x/ch/3.txt"});
  auto contents = plan.ContentsPages();
  ASSERT_EQ(contents.size(), 2u);
  EXPECT_EQ(contents[0].folder, "/r/x/ch");
  EXPECT_EQ(contents[0].pages, (std::vector<size_t>{0, 2}));
  EXPECT_EQ(contents[1].folder, "/r/y/ch");
  EXPECT_EQ(plan.SiteFolders(), (std::vector<std::string>{"/r", "/r/x/ch", "/r/y/ch"}));
  // SiteFolders always includes the root, even when no text lies directly in it.
  EXPECT_EQ(SitePlan("/r", PageLayout::OneList, {"/r/a/1.txt"}).SiteFolders(), std::vector<std::string>{"/r"});
}

// Every kind of line end (\r\n, \n\r, \r, \n) becomes "<BR>\r\n". Leading blanks become an indent
// of two full-width spaces, and at most four blanks are used up: five blanks leave one behind,
// while one or two give the same indent.
TEST(PageBuilder, PlainTextBodies) {
  struct {
    std::string text, body;
  } cases[] = {
      {"a\r\nb", "a<BR>\r\nb"},
      {"a\n\rb\rc\nd", "a<BR>\r\nb<BR>\r\nc<BR>\r\nd"},
      {"a\r\n     b", "a<BR>\r\n　　 b"},  // five blanks: four become the indent, one stays
      {"a\r\n  b\r\n c", "a<BR>\r\n　　b<BR>\r\n　　c"},
      {"<br>a\r\n  b", "<br>a\r\n  b"},  // HTML already: unchanged
      {"x</P>\r\ny", "x</P>\r\ny"},
      {"1 < 2 & 3", "1 < 2 & 3"},  // plain text otherwise goes in as it is
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToPageBody(c.text), c.body) << c.text;
}

// FillPage fills [PAGETYPE], [CREATIONDATE] and [PART0] at their first occurrence only. The body
// goes in before the links are filled, so a [GONEXT] inside the body becomes "N". [GOPREV] is
// filled at each occurrence, [PART2] is left as it is, and the title in [PART1] is HTML-escaped.
TEST(PageBuilder, PlaceholdersOfPagesAndContentsPages) {
  const std::string tmpl =
      "<title>[PART1]</title>[PAGETYPE] [PAGETYPE] [CREATIONDATE] [CREATIONDATE] [PART0][PART0] [PART2] "
      "[GOPREV][GONEXT][GOINDEX][GOPREV]";
  EXPECT_EQ(FillPage(tmpl, "A&B<c>", "2004-5-12", "body[GONEXT]", "P", "N", "I"),
            "<title>A&amp;B&lt;c&gt;</title>page [PAGETYPE] 2004-5-12 [CREATIONDATE] bodyN[PART0] [PART2] PNIP");
  // Preparing a contents template fills every [PAGETYPE] with "index" and every [CREATIONDATE]
  // with the date. [PART2] and the link placeholders vanish and only their blanks remain.
  // FillContents then puts the list into the first [PART0]; for OneList the folder name "x" goes
  // nowhere.
  std::string prepared = PrepareContentsTemplate(tmpl, PageLayout::OneList, "书&", "2004-5-12");
  EXPECT_EQ(prepared, "<title>书&amp;</title>index index 2004-5-12 2004-5-12 [PART0][PART0]      ");
  EXPECT_EQ(FillContents(prepared, PageLayout::OneList, "x", "LIST"),
            "<title>书&amp;</title>index index 2004-5-12 2004-5-12 LIST[PART0]      ");
  // Each folder's own contents page carries its folder's name.
  std::string own = PrepareContentsTemplate("[PART1]:[PART0]", PageLayout::PerFolder, "root", "d");
  EXPECT_EQ(FillContents(own, PageLayout::PerFolder, "卷<一>", "L"), "卷&lt;一&gt;:L");
}

// Entries link to 10001+index and their titles are HTML-escaped. With sections on, a "*" line
// naming the folder's last part is inserted where the folder changes from the entry before. None
// comes before the first entry, so "*A" never appears.
TEST(PageBuilder, ContentsListWithSections) {
  std::vector<std::string> titles = {"一", "二", "三<", "四"};
  std::vector<std::string> folders = {"/r/A", "/r/A", "/r/B", "/r/B"};
  const std::string open =
      "<div class=\"TitleLinks\"><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\"><tr><td><div class=\"content\">";
  const std::string close = "</div></td><td width=\"20\"></td></tr></table></div>";
  auto entry = [](int page, const std::string& title) {
    return "<img src=\"icon.gif\" align=\"absmiddle\"> <A HREF=\"" + std::to_string(page) + ".htm\" >" + title +
           "</A><BR>\r\n";
  };
  EXPECT_EQ(ContentsList({0, 1, 2, 3}, titles, folders, true),
            open + entry(10001, "一") + entry(10002, "二") + "<img src=\"icon.gif\" align=\"absmiddle\">*B</A><BR>\r\n" +
                entry(10003, "三&lt;") + entry(10004, "四") + close);
  EXPECT_EQ(ContentsList({2, 3}, titles, folders, false), open + entry(10003, "三&lt;") + entry(10004, "四") + close);
}

// Only references that follow "images/" inside quotes are taken, such as a.gif, sub/b.png and the
// 45-character name. The unquoted, longer one is passed over, and so are references that climb
// with "..", are empty, or begin with "/".
TEST(PageBuilder, ImagesATemplateRefersTo) {
  const std::string far(45, 'x');
  std::string tmpl = "<img src=\"images/a.gif\"><body background=\"images/sub/b.png\"> url(\"images/" + far +
                     "\") images/" + far + "123456\" <img src=\"images/../../secret\"> \"images/\" \"images//etc\"";
  EXPECT_EQ(TemplateImages(tmpl), (std::vector<std::string>{"a.gif", "sub/b.png", far}));
  EXPECT_EQ(PageLayoutFromAnswer("2"), PageLayout::Sections);
  EXPECT_EQ(PageLayoutFromAnswer("3"), PageLayout::PerFolder);
  // Only an exact "2" or "3" picks a layout. Anything else, including "3" with a trailing blank or
  // an empty answer, falls back to OneList.
  for (const char* other : {"1", "4", "3 ", "", "exit"}) EXPECT_EQ(PageLayoutFromAnswer(other), PageLayout::OneList);
}

// The commands on a started form: the default library is installed, the browsed folder is the
// site's root.
class PageCommandsTest : public StartedFormTest {
 protected:
  // The answers are queued in the order the command asks for them: template file, icon file, then
  // layout. The icon is left out for commands that never ask for it, since a leftover answer would
  // stay queued.
  void Build(const std::string& handler, const std::string& layout, bool icon = true) {
    dialogs.QueueFiles({home + "/htm/" + "页面模板.htm"});
    if (icon) dialogs.QueueFiles({home + "/htm/icon.gif"});
    dialogs.QueueText(layout);
    FireResult r = Run(handler);
    EXPECT_FALSE(r.failed) << r.error;
  }
  void List(const std::vector<std::string>& files, const std::vector<std::string>& titles) {
    form->ListBox1.Assign(files);
    form->ListBox2.Assign(titles);
  }
};

TEST_F(PageCommandsTest, BuildKindsWriteWhatTheySay) {
  MakeFile(Path("site/A/1.txt"), "一\r\n二");
  MakeFile(Path("site/A/2.txt"), "");
  MakeFile(Path("site/B/3.txt"), "三");
  Browse(Path("site"));
  // Two of the five listed texts are absent: missing.txt, and gone.txt, the only text in folder C.
  List({Path("site/A/1.txt"), Path("site/A/missing.txt"), Path("site/A/2.txt"), Path("site/B/3.txt"),
        Path("site/C/gone.txt")},
       {"t1", "t2", "t3", "t4", "t5"});

  Build("N98Click", "3");  // contents only
  EXPECT_TRUE(fs::FileExists(Path("site/A/index.htm")));
  EXPECT_TRUE(fs::FileExists(Path("site/B/index.htm")));
  EXPECT_FALSE(fs::Exists(Path("site/A/10001.htm")));
  EXPECT_TRUE(fs::FileExists(Path("site/A/icon.gif")));
  // Texts that are not there are listed nowhere; a folder of such texts gets nothing.
  const std::string contentsA = ReadAll(Path("site/A/index.htm"));
  EXPECT_NE(contentsA.find("10001.htm\" >t1"), std::string::npos);
  EXPECT_NE(contentsA.find("10003.htm\" >t3"), std::string::npos);
  EXPECT_EQ(contentsA.find("10002.htm"), std::string::npos);
  EXPECT_FALSE(fs::Exists(Path("site/C/index.htm")));
  EXPECT_FALSE(fs::Exists(Path("site/C/images")));

  Build("N99Click", "3", /*icon=*/false);  // pages only: no icon is asked for
  // The empty queue shows that the pages-only command asked no icon question and consumed exactly
  // the answers given.
  EXPECT_TRUE(dialogs.answers.empty());
  std::string page1 = ReadAll(Path("site/A/10001.htm"));
  EXPECT_NE(page1.find("一<BR>\r\n二"), std::string::npos);
  // A text that is not there gives no page, and the pages beside it link past it; an empty
  // text gives an empty body, never the text of the page before.
  EXPECT_FALSE(fs::Exists(Path("site/A/10002.htm")));
  EXPECT_FALSE(fs::Exists(Path("site/C")));
  EXPECT_NE(page1.find("<a href=\"10003.htm\">下一页</a>"), std::string::npos);
  std::string page3 = ReadAll(Path("site/A/10003.htm"));
  EXPECT_NE(page3.find("<div class=\"text\"></div>"), std::string::npos);
  EXPECT_NE(page3.find("<a href=\"10001.htm\">上一页</a>"), std::string::npos);
  EXPECT_NE(ReadAll(Path("site/B/10004.htm")).find("<a href=\"../A/10003.htm\">上一页</a>"), std::string::npos);
  // Page 10004 is the last present page, so its next link wraps to the first, 10001, in folder A.
  EXPECT_NE(ReadAll(Path("site/B/10004.htm")).find("<a href=\"../A/10001.htm\">下一页</a>"), std::string::npos)
      << "the last page there is links back to the first";
  EXPECT_EQ(page1.substr(page1.size() - 2), "\r\n");
  // The title counts all five listed texts, the absent ones included.
  EXPECT_EQ(form->AppTitle(), "当前为:5剩余:0");
  // The template's images, the first one included, in every folder with pages.
  for (const char* image : {"site/images/paper.png", "site/A/images/paper.png", "site/B/images/banner.svg"})
    EXPECT_EQ(ReadAll(Path(image)), ReadAll(home + "/htm/images/" + ExtractFileName(image))) << image;
  EXPECT_EQ(form->ListBox3.Items.Vec(),
            (std::vector<std::string>{home + "/htm/images/paper.png", home + "/htm/images/banner.svg"}));
}

// N87Click replaces the existing page 10001.htm, which was text, and keeps a copy in the rewrite
// journal. The binary 10002.htm is left untouched, so restoring the journal brings back exactly
// one file.
TEST_F(PageCommandsTest, ReplacedPagesAreKeptInTheJournalAndFilesThatAreNotTextStay) {
  MakeFile(Path("site/1.txt"), "new");
  MakeFile(Path("site/2.txt"), "two");
  MakeFile(Path("site/10001.htm"), "my own page");
  MakeFile(Path("site/10002.htm"), std::string("bin\0ary", 7));
  Browse(Path("site"));
  List({Path("site/1.txt"), Path("site/2.txt")}, {"a", "b"});
  Build("N87Click", "1");
  EXPECT_NE(ReadAll(Path("site/10001.htm")).find("new"), std::string::npos);
  EXPECT_EQ(ReadAll(Path("site/10002.htm")), std::string("bin\0ary", 7));
  std::vector<fs::Entry> batches;
  ASSERT_TRUE(fs::ListDir(home + "/改写日记", batches));
  ASSERT_EQ(batches.size(), 1u);
  std::vector<fs::Entry> kept;
  fs::ListDir(home + "/改写日记/" + batches[0].name, kept);
  std::string list;
  for (const fs::Entry& e : kept)
    if (ExtractFileExt(e.name) == ".ini") list = home + "/改写日记/" + batches[0].name + "/" + e.name;
  ASSERT_FALSE(list.empty());
  RewriteRestore restored = RestoreRewriteJournal(list);
  EXPECT_EQ(restored.restored, 1u);
  EXPECT_EQ(ReadAll(Path("site/10001.htm")), "my own page");
}

// The first case has a title list one entry longer than the file list, so the command refuses with
// a message and writes nothing.
TEST_F(PageCommandsTest, RefusalsWriteNothing) {
  MakeFile(Path("site/1.txt"), "x");
  Browse(Path("site"));
  List({Path("site/1.txt")}, {"a", "b"});
  Build("N87Click", "1");
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back().text, "模板文件不存在\r\n或者两框记录不相等");

  List({Path("site/1.txt")}, {"a"});
  dialogs.QueueCancel();  // no template
  dialogs.QueueCancel();
  dialogs.QueueText("1");
  EXPECT_FALSE(Run("N87Click").failed);
  EXPECT_EQ(dialogs.shown.back().text, "模板文件不存在\r\n或者两框记录不相等");

  // With both lists empty the command fails, yet the form is not left minimized and the site
  // folder still holds only 1.txt.
  List({}, {});
  dialogs.QueueFiles({home + "/htm/" + "页面模板.htm"});
  dialogs.QueueFiles({home + "/htm/icon.gif"});
  dialogs.QueueText("1");
  FireResult r = Run("N87Click");
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(form->Minimized);
  std::vector<fs::Entry> entries;
  fs::ListDir(Path("site"), entries);
  EXPECT_EQ(entries.size(), 1u);  // 1.txt alone
}

// InstallPageTemplates keeps an existing user template as it is, but puts back a picture that was
// deleted.
TEST_F(PageCommandsTest, DefaultLibraryKeepsTheUsersFiles) {
  const std::string mine = home + "/htm/" + "页面模板.htm";
  fs::WriteFile(mine, "my template [PART0]");
  fs::DeleteFile(home + "/htm/images/paper.png");
  InstallPageTemplates(form->ExeDir);
  EXPECT_EQ(ReadAll(mine), "my template [PART0]");
  // The pictures are the repository's files, byte for byte.
  for (const char* picture : {"images/paper.png", "images/banner.svg", "icon.gif"}) {
    std::string committed;
    ASSERT_TRUE(fs::ReadFile(QUORVEL_TESTS_DIR "/../data/htm/" + std::string(picture), committed)) << picture;
    EXPECT_EQ(ReadAll(home + "/htm/" + picture), committed) << picture;
  }
  std::string contents = ReadAll(home + "/htm/" + "目录模板.htm");
  EXPECT_NE(contents.find("charset=gbk"), std::string::npos);
  EXPECT_NE(contents.find("[PART0]"), std::string::npos);
}
