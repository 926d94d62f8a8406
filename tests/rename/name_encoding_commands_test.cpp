// The two name encoding commands on real folders: names whose bytes are GBK become UTF-8 and
// back, nothing is replaced, and the journal holds exactly the items renamed.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "base/fs.h"
#include "base/native_names.h"
#include "fixture.h"

namespace {

// UTF-8 and GBK spellings of 第1章.txt ... (literals are GBK at run time, so UTF-8 is escaped)
std::string Gbk(int i) { return "\xb5\xda" + std::to_string(i) + "\xd5\xc2.txt"; }
std::string Utf8(int i) { return "\xe7\xac\xac" + std::to_string(i) + "\xe7\xab\xa0.txt"; }

// Stops the batch once `after` items are done.
class StoppingWindow : public ScriptedWindow {
 public:
  explicit StoppingWindow(size_t after) : after_(after) {}
  bool BatchProgress(size_t done, size_t) override { return done < after_; }

 private:
  size_t after_;
};

class NameEncodingCommands : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    dir = Path("names");
    MakeDir(dir);
    native = fs::ToNative(dir).bytes();
  }
  // Creates a file under exactly these bytes.
  void Touch(const std::string& rawName, const std::string& content = "x") {
    int fd = ::open((native + "/" + rawName).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0) << rawName;
    ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    ::close(fd);
  }
  std::vector<std::string> OnDisk() {
    std::vector<std::string> names;
    DIR* d = ::opendir(native.c_str());
    while (dirent* e = ::readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  std::string OnlyJournal() {
    std::vector<std::string> all = VisibleNames(home + "/改名日记");
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? "" : ReadAll(home + "/改名日记/" + all[0]);
  }

  std::string dir, native;
};

TEST_F(NameEncodingCommands, GbkNamesBecomeUtf8AndTheRestIsLeftAndCounted) {
  Touch(Gbk(1), "A");
  Touch(Gbk(2), "B");
  Touch("bad\xff.txt");  // not GBK: left alone, counted
  Touch("plain.txt");    // nothing to do
  Touch(Utf8(3));        // UTF-8 already
  Touch(Gbk(4));         // its UTF-8 spelling is taken: never replaced (both spellings list as
  Touch(Utf8(4));        // one name twice, and both items are refused)
  Start();
  Browse(dir);
  dialogs.QueueYes();
  Run("NameGbkToUtf8Click");
  EXPECT_EQ(dialogs.shown.back().text, "2 个文件不能改名：第4章.txt（与第7行的新名相同）。改其余的？");
  EXPECT_EQ(form->Caption, "文件名编码 GBK→UTF-8：改名 2　无法转换 3　无需转换 2");
  EXPECT_EQ(OnDisk(), Sorted({Utf8(1), Utf8(2), "bad\xff.txt", "plain.txt", Utf8(3), Gbk(4), Utf8(4)}));
  EXPECT_EQ(ReadAll(dir + "/第1章.txt"), "A");
  EXPECT_EQ(OnlyJournal(), "[new-old]\r\n" + dir + "/第1章.txt=" + dir + "/第1章.txt\r\n" + dir + "/第2章.txt=" + dir +
                               "/第2章.txt\r\n[old-coding]\r\n1=gbk\r\n2=gbk\r\n\r\n");
}

TEST_F(NameEncodingCommands, ARespellingKeepsTrailingDotsAndBlanksAndIsNotTakenForTheNameWithout) {
  const std::string gbk = "\xb5\xda\x31\xd5\xc2", utf8 = "\xe7\xac\xac\x31\xe7\xab\xa0";  // 第1章
  Touch(gbk + ".", "dot");
  Touch(gbk + " ", "blank");
  Touch(utf8, "plain");
  Start();
  Browse(dir);
  const size_t shown = dialogs.shown.size();
  Run("NameGbkToUtf8Click");
  EXPECT_EQ(dialogs.shown.size(), shown);  // nothing refused, nothing asked
  EXPECT_EQ(OnDisk(), Sorted({utf8 + ".", utf8 + " ", utf8}));
  EXPECT_EQ(form->Caption, "文件名编码 GBK→UTF-8：改名 2　无法转换 0　无需转换 1");
}

TEST_F(NameEncodingCommands, ASpellingTooLongForTheDiskIsAskedAboutBeforeAnyRename) {
  std::string stem;
  for (int i = 0; i < 90; ++i) stem += "第";  // 180 bytes in GBK, 270 in UTF-8
  Touch(stem + ".txt", "long");
  Touch(Gbk(1), "A");
  Start();
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    Browse(dir);
    if (yes) dialogs.QueueYes();
    else dialogs.QueueNo();
    Run("NameGbkToUtf8Click");
    EXPECT_EQ(dialogs.shown.back().text, "1 个文件不能改名：" + stem + ".txt（新名超过255字节）。改其余的？");
    EXPECT_EQ(OnDisk(), Sorted({stem + ".txt", yes ? Utf8(1) : Gbk(1)}));
  }
  // Only the rename that took place is journalled; the declined batch wrote nothing.
  EXPECT_EQ(OnlyJournal(), "[new-old]\r\n" + dir + "/第1章.txt=" + dir + "/第1章.txt\r\n[old-coding]\r\n1=gbk\r\n\r\n");
}

TEST_F(NameEncodingCommands, Utf8NamesBecomeGbkWhereGbkCanHoldThem) {
  Touch(Utf8(1));
  Touch("\xf0\x9f\x98\x80.txt");  // no GBK character for it
  Touch(Gbk(2));                   // GBK already
  Start();
  Browse(dir);
  Run("NameUtf8ToGbkClick");
  EXPECT_EQ(form->Caption, "文件名编码 UTF-8→GBK：改名 1　无法转换 1　无需转换 1");
  EXPECT_EQ(OnDisk(), Sorted({Gbk(1), "\xf0\x9f\x98\x80.txt", Gbk(2)}));
  EXPECT_EQ(OnlyJournal(), "[new-old]\r\n" + dir + "/第1章.txt=" + dir + "/第1章.txt\r\n[old-coding]\r\n\r\n");
  // The rename restore spells it back in UTF-8; the others stay as they are.
  std::vector<std::string> journals = VisibleNames(home + "/改名日记");
  dialogs.QueueFiles({home + "/改名日记/" + journals[0]});
  Run("RadioButton7Click");
  EXPECT_EQ(OnDisk(), Sorted({Utf8(1), "\xf0\x9f\x98\x80.txt", Gbk(2)}));
  // Converted again, and undone this time by the move restore ("移回") with the same journal.
  Browse(dir);
  Run("NameUtf8ToGbkClick");
  EXPECT_EQ(OnDisk(), Sorted({Gbk(1), "\xf0\x9f\x98\x80.txt", Gbk(2)}));
  journals = VisibleNames(home + "/改名日记");
  std::string second;
  for (const std::string& j : journals)
    if (j.find("-2") != std::string::npos) second = home + "/改名日记/" + j;
  ASSERT_FALSE(second.empty());
  dialogs.QueueFiles({second});
  Run("N8Click");
  EXPECT_EQ(OnDisk(), Sorted({Utf8(1), "\xf0\x9f\x98\x80.txt", Gbk(2)}));
}

TEST_F(NameEncodingCommands, AStoppedConversionJournalsExactlyWhatItDid) {
  for (int i = 1; i <= 5; ++i) Touch(Gbk(i));
  StoppingWindow stopping(2);
  form = std::make_unique<TForm1>(places, dialogs, shell, stopping);
  Start();
  Browse(dir);
  Run("NameGbkToUtf8Click");
  std::vector<std::string> disk = OnDisk();
  EXPECT_EQ(std::count_if(disk.begin(), disk.end(), [](const std::string& n) { return n[0] == '\xe7'; }), 2);
  std::string journal = OnlyJournal();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 7) << journal;  // 2 pairs, 2 codings
  for (const std::string& n : disk) {
    if (n[0] != '\xe7') continue;
    std::string path = dir + "/" + fs::FromNative(fs::DiskName(n));
    EXPECT_NE(journal.find(path + "=" + path + "\r\n"), std::string::npos) << journal;
  }
  EXPECT_NE(journal.find("[old-coding]\r\n1=gbk\r\n2=gbk\r\n\r\n"), std::string::npos);
  EXPECT_EQ(form->Caption, "文件名编码 GBK→UTF-8：改名 2　无法转换 0　无需转换 0");
}

}  // namespace

namespace {

// The step a restore takes for each item of a name encoding's journal.
TEST_F(NameEncodingCommands, AnItemIsSpeltBackTheWayItWas) {
  Touch(Gbk(1), "A");
  Touch("\xf0\x9f\x98\x80.txt");
  std::string path = dir + "/第1章.txt";
  EXPECT_FALSE(fs::RespellName(path, /*toGbk=*/true));  // spelt in GBK already
  EXPECT_TRUE(fs::RespellName(path, false));
  EXPECT_EQ(OnDisk(), Sorted({Utf8(1), "\xf0\x9f\x98\x80.txt"}));
  EXPECT_TRUE(fs::RespellName(path, true));
  EXPECT_EQ(OnDisk(), Sorted({Gbk(1), "\xf0\x9f\x98\x80.txt"}));
  EXPECT_EQ(ReadAll(path), "A");
  // 茅 has GBK bytes that read as UTF-8 (é): no GBK spelling; a missing item has none at all.
  Touch("\xe8\x8c\x85.txt");
  EXPECT_FALSE(fs::RespellName(dir + "/茅.txt", true));
  EXPECT_FALSE(fs::RespellName(dir + "/第9章.txt", false));
  // Both spellings there: neither replaces the other.
  Touch(Utf8(1));
  EXPECT_FALSE(fs::RespellName(path, false));
  EXPECT_FALSE(fs::RespellName(path, true));
  EXPECT_EQ(OnDisk(), Sorted({Gbk(1), Utf8(1), "\xf0\x9f\x98\x80.txt", "\xe8\x8c\x85.txt"}));
}

}  // namespace
