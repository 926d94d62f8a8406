/*
 * Checks script conversion of files. ScriptBytes reports whether converted text can be written in
 * the file's encoding and fills out with the bytes. ConvertScriptFiles rewrites files through a
 * RewriteJournal whose list RestoreRewriteJournal later uses to put the old bytes back.
 */
#include "text/script_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/errors.h"
#include "base/fs.h"
#include "fixture.h"

TEST(ScriptBytes, AFileKeepsItsEncodingOrIsLeftAlone) {
  using textenc::Encoding;
  const std::string four = "\x95\x32\x82\x36";  // a GB18030 four-byte character (CJK Extension B)
  struct Case {
    const char* why;
    std::string before, converted;
    textenc::Form form;
    bool holds;
  } cases[] = {
      {"GBK holds Traditional characters", "头发", "頭髮", {}, true},
      {"a four-byte character is no GBK", "头发", "頭" + four, {}, false},
      {"unless the file held such characters already (GB18030)", four + "头发", four + "頭髮", {}, true},
      {"UTF-8 holds everything", "头发", "頭" + four, {Encoding::Utf8, false}, true},
      {"Big5 holds no Simplified character", "頭髮", "头发", {Encoding::Big5, false}, false},
      {"Big5 holds Traditional ones", "头发", "頭髮", {Encoding::Big5, false}, true},
  };
  // A default-built Form is treated as GBK here, widened to GB18030 only when the original bytes
  // already hold a four-byte character.
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(ScriptBytes(c.before, c.converted, c.form, out), c.holds) << c.why;
  }
  std::string out;
  ASSERT_TRUE(ScriptBytes("头发", "頭髮", {Encoding::Utf16Le, true}, out));
  EXPECT_EQ(out.substr(0, 2), "\xFF\xFE");  // the mark stays
}

class ScriptFilesTest : public FormTest {};

// UTF-16 with its mark is converted and stays UTF-16; a read-only file is left alone and named
// once the others are done; the restore puts every byte back.
TEST_F(ScriptFilesTest, EncodingsKeptAndAReadOnlyFileLeftAlone) {
  const std::string utf16 = std::string("\xFF\xFE\x34\x59\xD1\x53", 6);  // 头发 in UTF-16LE
  MakeFile(Path("a.txt"), utf16);
  MakeFile(Path("ro.txt"), "头发");
  ::chmod(fs::ToNative(Path("ro.txt")).c_str(), 0444);
  // This conversion turns 头发 into 頭髮, as the byte checks below show.
  ScriptConverter s2t(ScriptConversions()[1]);
  ScriptFilesResult r;
  std::string list;
  {
    RewriteJournal journal(form->ExeDir, places.configDir, start);
    SilentProgress progress;
    r = ConvertScriptFiles({Path("a.txt"), Path("ro.txt")}, s2t, [](const std::string&) { return false; }, journal,
                           progress);
    list = journal.ListPath();
  }
  EXPECT_EQ(r.converted, 1u);
  // The read-only file is counted as failed, not converted, and its bytes stay as they were. The
  // failure surfaces as EInOutError only when ThrowIfFailed is called.
  EXPECT_EQ(r.tally.failed, 1u);
  EXPECT_EQ(ReadAll(Path("a.txt")), std::string("\xFF\xFE\x2D\x98\xEE\x9A", 6));  // 頭髮
  EXPECT_EQ(ReadAll(Path("ro.txt")), "头发");
  EXPECT_THROW(r.tally.ThrowIfFailed(), EInOutError);
  RestoreRewriteJournal(list);
  EXPECT_EQ(ReadAll(Path("a.txt")), utf16);
}
