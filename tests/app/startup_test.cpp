#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/desktop_entry.h"
#include "base/fs.h"
#include "base/ini.h"
#include "fixture.h"

using Startup = FormTest;

TEST_F(Startup, FirstStartAndCloseWriteToolIniInOrder) {
  MakeFile(Path("a.txt"));
  MakeFile(Path("b.txt"));
  MakeFile(Path("c.txt"));
  Start();
  // The defaults before anything is stored.
  EXPECT_EQ(form->FnemYenf5.Font.Name, "宋体");
  EXPECT_EQ(form->FnemYenf5.Font.Size, 10);
  EXPECT_EQ(form->FnemYenf5.Font.Color, 8421376);
  EXPECT_EQ(form->FnemYenf5.Color, -2147483633);
  EXPECT_EQ(form->ComboBox1.Text(), "宋体");
  for (const char* j : {"移动日记", "改名日记", "创建日记"}) EXPECT_TRUE(fs::DirExists(home + "/" + j)) << j;
  EXPECT_EQ(form->PageControl1.ActivePage, 2);
  Fire(*form, "Form1", "OnClose", Event{});
  EXPECT_EQ(ReadAll(config + "/tool.ini"),
            "[文件目录]\r\nid=" + start + "/a.txt;" + start + "/b.txt;" + start + "/c.txt;\r\n"
            "[字体]\r\nid=宋体\r\n[大小]\r\nid=10\r\n[前景]\r\nid=8421376\r\n[背景]\r\nid=-2147483633\r\n");
  // The desktop entry stands in for the shell menu keys: a visible launcher with the program's
  // icon, handing the chosen file or folder to the program.
  std::string entry = ReadAll(places.desktopFile);
  EXPECT_NE(entry.find("\nExec=" + places.programFile + " %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nMimeType=inode/directory;"), std::string::npos);
  EXPECT_NE(entry.find("\nIcon=quorvel\n"), std::string::npos);
  EXPECT_NE(entry.find("\nCategories=Utility;FileTools;\n"), std::string::npos);
  EXPECT_EQ(entry.find("NoDisplay"), std::string::npos);
  std::string icon = ReadAll(root + "/icons/hicolor/scalable/apps/quorvel.svg");
  EXPECT_EQ(icon.rfind("<?xml", 0), 0u);
  EXPECT_NE(icon.find("<svg"), std::string::npos);
}

TEST(DesktopEntry, ExecQuotesAProgramPathWithReservedCharacters) {
  struct Case {
    const char* program;
    const char* exec;
  } cases[] = {
      {"/opt/quorvel/bin/quorvel", "Exec=/opt/quorvel/bin/quorvel %f\n"},
      {"/home/me/my apps/quorvel", "Exec=\"/home/me/my apps/quorvel\" %f\n"},
      {"/home/me/100%/quorvel", "Exec=/home/me/100%%/quorvel %f\n"},
      {"/home/me/a$b/quorvel", "Exec=\"/home/me/a\\\\$b/quorvel\" %f\n"},
      {"/home/me/a\\b/quorvel", "Exec=\"/home/me/a\\\\\\\\b/quorvel\" %f\n"},
  };
  for (const Case& c : cases) {
    std::string entry = DesktopEntryText(c.program);
    EXPECT_NE(entry.find(std::string("\n") + c.exec), std::string::npos) << c.program << "\n" << entry;
  }
  EXPECT_EQ(DesktopIconFile("/d/applications/quorvel.desktop"), "/d/icons/hicolor/scalable/apps/quorvel.svg");
}

// What a program in its build folder writes is the installed entry and icon, started by path.
TEST(DesktopEntry, IsTheInstalledEntryWithTheProgramsPath) {
  std::string data = std::string(QUORVEL_TESTS_DIR) + "/../data/";
  std::string installed;
  ASSERT_TRUE(fs::ReadFile(data + "quorvel.desktop", installed));
  std::string entry = DesktopEntryText("/opt/q/quorvel");
  const std::string exec = "\nExec=quorvel %f\n";
  size_t at = installed.find(exec);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(entry, installed.replace(at, exec.size(), "\nExec=/opt/q/quorvel %f\n"));
  std::string svg;
  ASSERT_TRUE(fs::ReadFile(data + "icons/hicolor/scalable/apps/quorvel.svg", svg));
  EXPECT_EQ(DesktopIconSvg(), svg);
}

// An installed program has its package's entry: only one run from its build folder (CMake's
// cache beside it) writes one of its own, for its own path, at shut-down.
TEST_F(Startup, OnlyAProgramInItsBuildFolderWritesADesktopEntry) {
  MakeFile(root + "/build/quorvel");
  MakeFile(root + "/build/CMakeCache.txt");
  MakeFile(root + "/usr/bin/quorvel");
  MakeFile(root + "/usr/bin/CMakeCache.txt/x");  // a folder of that name is no build folder
  std::string data = root + "/user/.local/share";
  EXPECT_EQ(DefaultPlaces(root + "/build/quorvel").desktopFile, data + "/applications/quorvel.desktop");
  EXPECT_EQ(DefaultPlaces(root + "/usr/bin/quorvel").desktopFile, "");
  EXPECT_EQ(DefaultPlaces("quorvel").desktopFile, "");

  places.desktopFile = DefaultPlaces(root + "/usr/bin/quorvel").desktopFile;
  form = std::make_unique<TForm1>(places, dialogs, shell, window);
  Start();
  EXPECT_FALSE(Fire(*form, "Form1", "OnClose", Event{}).failed);
  EXPECT_TRUE(fs::FileExists(config + "/tool.ini"));
  EXPECT_FALSE(fs::DirExists(data + "/applications"));
  EXPECT_FALSE(fs::DirExists(data + "/icons"));
}

TEST_F(Startup, StoredSettingsAreAppliedAndKept) {
  fs::WriteFile(config + "/tool.ini", "[Other]\r\nx=1\r\n[字体]\r\nid=黑体\r\n[大小]\r\nid= 14 \r\n[前景]\r\nid=255\r\n[背景]\r\nid=16777215\r\n");
  Start();
  EXPECT_EQ(form->FnemYenf5.Font.Name, "黑体");
  EXPECT_EQ(form->FnemYenf5.Font.Size, 14);
  EXPECT_EQ(form->ListBox4.Font.Color, 255);
  EXPECT_EQ(form->ListBox4.Color, 16777215);
  Fire(*form, "Form1", "OnClose", Event{});
  // Existing sections keep their place; the new one goes to the end.
  EXPECT_EQ(ReadAll(config + "/tool.ini"),
            "[Other]\r\nx=1\r\n[字体]\r\nid=黑体\r\n[大小]\r\nid=14\r\n[前景]\r\nid=255\r\n[背景]\r\nid=16777215\r\n"
            "[文件目录]\r\nid=\r\n");
}

TEST_F(Startup, ABadValueIsReportedAndTheSettingsAfterItStillApply) {
  // A size that is not a number must not cost the user the colours stored after it: those are
  // applied, the error is reported, and shut-down writes the colours back as they were.
  fs::WriteFile(config + "/tool.ini", "[字体]\r\nid=黑体\r\n[大小]\r\nid=big\r\n[前景]\r\nid=255\r\n[背景]\r\nid=16777215\r\n");
  EXPECT_FALSE(Fire(*form, "Form1", "OnCreate", Event{}).failed);
  FireResult r = Fire(*form, "Form1", "OnShow", Event{});
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "'big' is not a valid integer value");
  EXPECT_EQ(form->FnemYenf5.Font.Name, "黑体");
  EXPECT_EQ(form->FnemYenf5.Font.Size, 10);
  EXPECT_EQ(form->FnemYenf5.Font.Color, 255);
  EXPECT_EQ(form->ListBox4.Color, 16777215);
  EXPECT_FALSE(form->Minimized);
  Fire(*form, "Form1", "OnClose", Event{});
  IniFile ini(config + "/tool.ini");
  EXPECT_EQ(ini.ReadString("前景", "id", ""), "255");
  EXPECT_EQ(ini.ReadString("背景", "id", ""), "16777215");
  EXPECT_EQ(ini.ReadString("大小", "id", ""), "10");
}

TEST_F(Startup, CountersOfAnEmptyAndAFullFolder) {
  Start();
  for (TListBox* l : {&form->ListBox1, &form->ListBox2, &form->ListBox3, &form->ListBox4}) EXPECT_EQ(l->Count(), 0);
  EXPECT_EQ(form->Caption, "全部记录：0　当前：0　距后：0");

  for (int i = 0; i < 12; ++i) MakeFile(Path("f" + std::to_string(i) + ".txt"));
  form = std::make_unique<TForm1>(places, dialogs, shell, window);
  Start();
  EXPECT_EQ(form->Caption, "全部记录：12　当前：0　距后：12");
  EXPECT_EQ(form->Edit17.Text(), "");
  EXPECT_EQ(form->ListBox4.ItemIndex, 0);
}

TEST_F(Startup, ADesktopEntryThatCannotBeWrittenIsReportedAndSettingsStillWritten) {
  places.desktopFile = "/proc/quorvel-cannot/quorvel.desktop";
  form = std::make_unique<TForm1>(places, dialogs, shell, window);
  Start();
  FireResult r = Fire(*form, "Form1", "OnClose", Event{});
  EXPECT_FALSE(r.failed);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back().kind, "error");
  EXPECT_TRUE(fs::FileExists(config + "/tool.ini"));
}

TEST_F(Startup, JournalFoldersComeBackAndTheWorkFileGoes) {
  Start();
  fs::RemoveDir(home + "/改名日记");
  fs::ForceDirectories(root + "/work");
  MakeFile(places.workFile, "work");
  Fire(*form, "Form1", "OnClose", Event{});
  EXPECT_FALSE(fs::Exists(places.workFile));
  form = std::make_unique<TForm1>(places, dialogs, shell, window);
  Start();
  EXPECT_TRUE(fs::DirExists(home + "/改名日记"));
}

TEST(IniFile, ProfileSemantics) {
  char tmpl[] = "/tmp/quorvel-ini-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  std::string path = std::string(tmpl) + "/x.ini";
  fs::WriteFile(path, "; note\r\n[Sec]\r\n Key = \"quoted value\" \r\n\r\n[二]\r\nk=v=w\r\n");
  IniFile ini(path);
  EXPECT_EQ(ini.ReadString("sec", "KEY", "d"), "quoted value");
  EXPECT_EQ(ini.ReadString("二", "k", "d"), "v=w");
  EXPECT_EQ(ini.ReadString("missing", "k", "d"), "d");
  ini.WriteString("SEC", "new", "1");
  ini.WriteString("Sec", "key", "2");
  EXPECT_EQ(ini.ReadSection("二"), std::vector<std::string>{"k"});
  std::string data;
  fs::ReadFile(path, data);
  EXPECT_EQ(data, "; note\r\n[Sec]\r\nkey=2\r\nnew=1\r\n\r\n[二]\r\nk=v=w\r\n");
  fs::DeleteFile(path);
  fs::RemoveDir(tmpl);
}

// A line ends at CR LF, a lone CR or a lone LF, mixed in one file, and the last one needs no end.
TEST(IniFile, LinesEndAtCrLfCrOrLf) {
  char tmpl[] = "/tmp/quorvel-ini-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string path = std::string(tmpl) + "/x.ini", list(100000, 'p');
  fs::WriteFile(path, "[a]\nx=1\ry=2\r\n\r\n\n\rlong=" + list + "\r[b]\rz=3");
  IniFile ini(path);
  EXPECT_EQ(ini.ReadSection("a"), (std::vector<std::string>{"x", "y", "long"}));
  EXPECT_EQ(ini.ReadString("a", "y", "d"), "2");
  EXPECT_EQ(ini.ReadString("a", "long", "d"), list);
  EXPECT_EQ(ini.ReadString("b", "z", "d"), "3");
  fs::DeleteFile(path);
  fs::RemoveDir(tmpl);
}

// Values that leave the file as it was read are not written again (the file keeps its inode),
// unless the file changed on disk since it was read: then it gets the values written.
TEST(IniFile, UnchangedSettingsAreNotRewrittenButAFileChangedSinceIs) {
  char tmpl[] = "/tmp/quorvel-ini-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string path = std::string(tmpl) + "/x.ini", content = "[字体]\r\nid=宋体\r\n";
  auto inode = [&] {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
  };
  fs::WriteFile(path, content);
  const ino_t first = inode();
  IniFile ini(path);
  ini.WriteStrings({{"字体", "id", "宋体"}});
  EXPECT_EQ(inode(), first);

  IniFile stale(path);
  fs::WriteFile(path, "[字体]\r\nid=黑体\r\n");
  stale.WriteStrings({{"字体", "id", "宋体"}});
  std::string data;
  ASSERT_TRUE(fs::ReadFile(path, data));
  EXPECT_EQ(data, content);
  fs::DeleteFile(path);
  fs::RemoveDir(tmpl);
}

// Several values written at once leave the file byte for byte as one write after the other
// does: replaced in place, added to their section after its last line, new sections at the end,
// whatever the file held before (nothing, comments, blank lines, quoted and long values).
TEST(IniFile, SeveralValuesAtOnceAsOneAfterTheOther) {
  char tmpl[] = "/tmp/quorvel-ini-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl, one = dir + "/one.ini", many = dir + "/many.ini";
  const std::string longValue(3 << 20, 'x');
  const std::vector<std::string> before = {
      "",
      "[文件目录]\r\nid=" + longValue + "\r\n[字体]\r\nid=宋体\r\n[大小]\r\nid=10\r\n",
      "; note\r\n[大小]\r\n  ID = \"9\" \r\n\r\n[other]\r\nk=v\r\n\r\n[字体]\r\nx=1\r\n\r\n",
      "[背景]\nid=1\n[文件目录]\r\n;id=commented\r\nid=\r\n",
  };
  for (const std::string& content : before) {
    fs::WriteFile(one, content);
    fs::WriteFile(many, content);
    IniFile a(one);
    a.WriteString("文件目录", "id", longValue + ";");
    a.WriteString("字体", "id", "黑体");
    a.WriteString("大小", "id", "12");
    a.WriteString("新", "id", "");
    IniFile b(many);
    b.WriteStrings({{"文件目录", "id", longValue + ";"}, {"字体", "id", "黑体"}, {"大小", "id", "12"}, {"新", "id", ""}});
    std::string x, y;
    ASSERT_TRUE(fs::ReadFile(one, x));
    ASSERT_TRUE(fs::ReadFile(many, y));
    EXPECT_TRUE(x == y) << content.substr(0, 80);
    EXPECT_EQ(IniFile(many).ReadString("大小", "id", ""), "12");
  }
  fs::DeleteFile(one);
  fs::DeleteFile(many);
  fs::RemoveDir(tmpl);
}
