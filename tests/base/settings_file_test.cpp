// Settings files read and written through one struct: a bad value costs only itself, and a
// write touches only what the file does not hold yet.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/errors.h"
#include "base/fs.h"
#include "base/program_settings.h"
#include "base/settings_file.h"
#include "fixture.h"

namespace {

struct Sample {
  std::string list = "none";
  std::string name = "宋体";
  int size = 10;
  int64_t colour = -2147483633;
  bool on = false;
};

const std::vector<settings::Field<Sample>> kFields = {
    {"列表", "id", &Sample::list, false},
    {"字体", "id", &Sample::name},
    {"大小", "id", &Sample::size},
    {"颜色", "id", &Sample::colour},
    {"window", "on", &Sample::on},
};

class SettingsFile : public FormTest {
 protected:
  std::string File() const { return config + "/s.ini"; }
  ino_t Inode() const {
    struct stat st {};
    ::stat(File().c_str(), &st);
    return st.st_ino;
  }
};

TEST_F(SettingsFile, ABadValueKeepsItsValueAndTheRestIsStillRead) {
  fs::WriteFile(File(), "[列表]\r\nid=a;b;\r\n[字体]\r\nid=黑体\r\n[大小]\r\nid=big\r\n[颜色]\r\nid=255\r\n"
                        "[window]\r\non=yes\r\n");
  Sample s;
  std::exception_ptr bad = settings::Read(File(), s, kFields);
  EXPECT_EQ(s.list, "none");  // written only
  EXPECT_EQ(s.name, "黑体");
  EXPECT_EQ(s.size, 10);
  EXPECT_EQ(s.colour, 255);
  EXPECT_FALSE(s.on);
  ASSERT_TRUE(bad);
  try {
    std::rethrow_exception(bad);
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'big' is not a valid integer value");  // the first one
  }

  // Empty and missing values keep theirs; good ones of every type are taken.
  fs::WriteFile(File(), "[字体]\r\nid=\r\n[大小]\r\nid= 12 \r\n[window]\r\non=1\r\n");
  Sample t;
  EXPECT_FALSE(settings::Read(File(), t, kFields));
  EXPECT_EQ(t.name, "宋体");
  EXPECT_EQ(t.size, 12);
  EXPECT_EQ(t.colour, -2147483633);
  EXPECT_TRUE(t.on);
  EXPECT_FALSE(settings::Read(config + "/missing.ini", t, kFields));
}

TEST_F(SettingsFile, AWriteChangesOnlyWhatTheFileDoesNotHold) {
  Sample s;
  s.list = "a;b;";
  // A new file gets every field, in their order.
  settings::Write(File(), s, kFields);
  EXPECT_EQ(ReadAll(File()), "[列表]\r\nid=a;b;\r\n[字体]\r\nid=宋体\r\n[大小]\r\nid=10\r\n[颜色]\r\nid=-2147483633\r\n"
                             "[window]\r\non=0\r\n");
  // Holding them all, it is not written again.
  ino_t before = Inode();
  settings::Write(File(), s, kFields);
  EXPECT_EQ(Inode(), before);

  // What the person wrote around the fields stays; a line that is not "key=value" to the byte
  // is written as the value is; a field gone from the file comes back at its end.
  fs::WriteFile(File(), "; mine\r\n[字体]\r\nid=宋体\r\nother=1\r\n[大小]\r\n ID = 10 \r\n[x]\r\ny=2\r\n");
  s.colour = 8421376;
  settings::Write(File(), s, kFields);
  EXPECT_EQ(ReadAll(File()), "; mine\r\n[字体]\r\nid=宋体\r\nother=1\r\n[大小]\r\nid=10\r\n[x]\r\ny=2\r\n"
                             "[列表]\r\nid=a;b;\r\n[颜色]\r\nid=8421376\r\n[window]\r\non=0\r\n");
}

TEST_F(SettingsFile, TheProgramsOwnSettingsKeepTheirRange) {
  std::string dir = config + "/";
  ProgramSettings s;
  s.rewriteKeep = 3;
  s.textEncoding = "UTF-8";
  s.Write(dir);
  EXPECT_EQ(ReadAll(dir + "quorvel.ini"), "[rewrite]\r\nkeep=3\r\n[text]\r\nencoding=UTF-8\r\n");
  ProgramSettings read;
  EXPECT_FALSE(read.Read(dir));
  EXPECT_EQ(read.rewriteKeep, 3);
  EXPECT_EQ(read.textEncoding, "UTF-8");
  for (const char* bad : {"0", "-2", "many"}) {
    fs::WriteFile(dir + "quorvel.ini", std::string("[rewrite]\r\nkeep=") + bad + "\r\n");
    ProgramSettings d;
    d.Read(dir);
    EXPECT_EQ(d.rewriteKeep, ProgramSettings{}.rewriteKeep) << bad;
  }
}

}  // namespace
