#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/fs.h"
#include "fixture.h"
#include "undo/journal.h"

class JournalTest : public FormTest {};

TEST_F(JournalTest, TakenNamesGetACounterAndAreNeverReplaced) {
  std::string dir = home + "/";
  EXPECT_EQ(FreeJournalPath(dir, "ren2004-5-12x25"), dir + "ren2004-5-12x25.ini");
  EXPECT_EQ(WriteJournal(dir, "ren2004-5-12x25", {"[new-old]", "a=b"}), dir + "ren2004-5-12x25.ini");
  EXPECT_EQ(WriteJournal(dir, "ren2004-5-12x25", {"[new-old]", "c=d"}), dir + "ren2004-5-12x25-2.ini");
  // A gap is filled before the counter goes on.
  MakeFile(dir + "ren2004-5-12x25-4.ini", "other");
  EXPECT_EQ(WriteJournal(dir, "ren2004-5-12x25", {"[new-old]"}), dir + "ren2004-5-12x25-3.ini");
  EXPECT_EQ(FreeJournalPath(dir, "ren2004-5-12x25"), dir + "ren2004-5-12x25-5.ini");
  EXPECT_EQ(ReadAll(dir + "ren2004-5-12x25.ini"), "[new-old]\r\na=b\r\n\r\n");
  EXPECT_EQ(ReadAll(dir + "ren2004-5-12x25-2.ini"), "[new-old]\r\nc=d\r\n\r\n");
  EXPECT_EQ(ReadAll(dir + "ren2004-5-12x25-4.ini"), "other");
  // Only journals in the folder: no temporary file is left behind.
  std::vector<fs::Entry> entries;
  fs::ListDir(home, entries);
  EXPECT_EQ(entries.size(), 4u);
}

TEST_F(JournalTest, UnwritableFolderRaisesAndLeavesNothing) {
  EXPECT_THROW(WriteJournal(home + "/missing/", "ren", {"[new-old]"}), EInOutError);
  EXPECT_FALSE(fs::Exists(home + "/missing"));
}

TEST_F(JournalTest, PairsSplitAtTheFirstEqualsSign) {
  std::string path = home + "/j.ini";
  MakeFile(path,
           "[other]\r\nx=y\r\n"
           "[New-Old]\r\n"
           " /d/a=b.txt = /d/c.txt \r\n"  // key and value trimmed, the first "=" splits
           "no pair here\r\n"
           "/d/" "\xB5\xDA" "1.txt=/d/1.txt\r\n"
           "\r\n"
           "[later]\r\nz=w\r\n");
  EXPECT_EQ(ReadJournalPairs(path),
            (std::vector<std::string>{"/d/a=b.txt = /d/c.txt", "/d/\xB5\xDA" "1.txt=/d/1.txt"}));
  EXPECT_TRUE(ReadJournalPairs(home + "/none.ini").empty());
}

TEST_F(JournalTest, LongJournalsAreReadWhole) {
  std::vector<std::string> lines{"[new-old]"};
  for (int i = 0; i < 5000; ++i) lines.push_back("/some/long/folder/name/new" + std::to_string(i) + ".txt=/old");
  std::string path = WriteJournal(home + "/", "big", lines);
  EXPECT_EQ(ReadJournalPairs(path).size(), 5000u);  // far past the 16 KB key buffer of old
}
