#include <gtest/gtest.h>

#include <unistd.h>

#include "base/errors.h"
#include "base/fs.h"
#include "fixture.h"
#include "undo/journal.h"
#include "undo/step_journal.h"

class JournalTest : public FormTest {
 protected:
  // A journal of one step a -> b that ran, under the stem.
  std::string OneStep(const std::string& stem) {
    StepJournal j(JournalKind::Rename, home + "/", stem, home);
    JournalStep s;
    s.from = "/d/a";
    s.to = "/d/b";
    s.id = {1, 2};
    j.Intend({s});
    j.Ran({s}, {1}, {s.id});
    j.Finish();
    return j.Path();
  }
  std::vector<std::string> Names(const std::string& dir) {
    std::vector<fs::Entry> entries;
    fs::ListDir(dir, entries);
    std::vector<std::string> out;
    for (const fs::Entry& e : entries) out.push_back(e.name);
    return out;
  }
};

TEST_F(JournalTest, TakenNamesGetACounterAndAreNeverReplaced) {
  std::string dir = home + "/";
  EXPECT_EQ(OneStep("ren2004-5-12x25"), dir + "ren2004-5-12x25.ini");
  EXPECT_EQ(OneStep("ren2004-5-12x25"), dir + "ren2004-5-12x25-2.ini");
  // A gap is filled before the counter goes on; a file there is never touched.
  MakeFile(dir + "ren2004-5-12x25-4.ini", "other");
  EXPECT_EQ(OneStep("ren2004-5-12x25"), dir + "ren2004-5-12x25-3.ini");
  EXPECT_EQ(OneStep("ren2004-5-12x25"), dir + "ren2004-5-12x25-5.ini");
  EXPECT_EQ(ReadAll(dir + "ren2004-5-12x25.ini"), "[new-old]\r\n/d/b=/d/a\r\n\r\n");
  EXPECT_EQ(ReadAll(dir + "ren2004-5-12x25-4.ini"), "other");
  // Beside each journal its hidden companion, and nothing else.
  EXPECT_EQ(Names(home), (std::vector<std::string>{".ren2004-5-12x25-2.ini.steps", ".ren2004-5-12x25-3.ini.steps",
                                                  ".ren2004-5-12x25-5.ini.steps", ".ren2004-5-12x25.ini.steps",
                                                  "ren2004-5-12x25-2.ini", "ren2004-5-12x25-3.ini",
                                                  "ren2004-5-12x25-4.ini", "ren2004-5-12x25-5.ini", "ren2004-5-12x25.ini"}));
}

TEST_F(JournalTest, UnwritableFolderRaisesAndLeavesNothing) {
  StepJournal j(JournalKind::Rename, home + "/missing/", "ren", home);
  EXPECT_THROW(j.Open(), EInOutError);
  EXPECT_FALSE(fs::Exists(home + "/missing"));
}

// The journal holds the steps that ran, in their order; the companion tells every intent, what
// failed, the identities that changed, and whether the batch ended.
TEST_F(JournalTest, OnlyStepsThatRanAreJournalledAndTheCompanionTellsTheRest) {
  StepJournal j(JournalKind::Rename, home + "/", "ren", "/d/");
  std::vector<JournalStep> block(3);
  const char* names[][2] = {{"/d/a", "/d/.quorvel-exchange-1"}, {"/d/b", "/d/a"}, {"/d/\xB5\xDA=1", "/d/b"}};
  for (size_t i = 0; i < 3; ++i) {
    block[i].from = names[i][0];
    block[i].to = names[i][1];
    block[i].id = {7, 10 + i};
  }
  block[2].fromCoding = fs::NameCoding::Gbk;
  EXPECT_EQ(j.Intend(block), 1u);
  j.Ran(block, {1, 0, 1}, {block[0].id, {}, {9, 99}});
  JournalStep more;
  more.from = "/d/c";
  more.to = "/d/e";
  more.id = {7, 20};
  EXPECT_EQ(j.Intend({more}), 4u);
  StepRecord open;
  ASSERT_TRUE(ReadStepRecord(CompanionOf(j.Path()), open));
  EXPECT_FALSE(open.finished);
  ASSERT_EQ(open.steps.size(), 4u);
  EXPECT_EQ(open.steps[3].outcome, RecordedStep::Unknown);  // its block is running
  j.Ran({more}, {1}, {more.id});
  j.Finish();

  EXPECT_EQ(ReadAll(j.Path()),
            "[new-old]\r\n/d/.quorvel-exchange-1=/d/a\r\n/d/b=/d/\xB5\xDA=1\r\n/d/e=/d/c\r\n[old-coding]\r\n2=gbk\r\n\r\n");
  StepRecord r;
  ASSERT_TRUE(ReadStepRecord(CompanionOf(j.Path()), r));
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.kind, JournalKind::Rename);
  EXPECT_EQ(r.folder, "/d/");
  ASSERT_EQ(r.steps.size(), 4u);
  EXPECT_EQ(r.steps[1].outcome, RecordedStep::Failed);
  EXPECT_EQ(r.steps[2].outcome, RecordedStep::Ran);
  EXPECT_EQ(r.steps[2].step.from, "/d/\xB5\xDA=1");  // a name holding "=" is kept whole
  EXPECT_EQ(r.steps[2].step.fromCoding, fs::NameCoding::Gbk);
  EXPECT_EQ(r.steps[2].after, (fs::FileId{9, 99}));
  EXPECT_EQ(r.steps[0].after, block[0].id);
  EXPECT_EQ(JournalLinesOf(r), (std::vector<std::string>{"[new-old]", "/d/.quorvel-exchange-1=/d/a", "/d/b=/d/\xB5\xDA=1",
                                                         "/d/e=/d/c", "[old-coding]", "2=gbk"}));
  RecordUndone(j.Path(), 3, 0);
  ASSERT_TRUE(ReadStepRecord(CompanionOf(j.Path()), r));
  EXPECT_EQ(r.undone.size(), 1u);
}

// A batch intends its next block while the block before still runs, and tells the outcomes in
// the order the blocks were intended: each outcome lands on its own steps.
TEST_F(JournalTest, ABlockIntendedBeforeTheOneBeforeIsToldKeepsEachOutcomeOnItsOwnSteps) {
  StepJournal j(JournalKind::Rename, home + "/", "ren", "/d/");
  auto steps = [](std::vector<std::pair<const char*, const char*>> names, uint64_t ino) {
    std::vector<JournalStep> b(names.size());
    for (size_t i = 0; i < b.size(); ++i) b[i] = {JournalStep::Move, "", names[i].first, names[i].second,
                                                  fs::NameCoding::Any, fs::NameCoding::Any, {7, ino + i}};
    return b;
  };
  const std::vector<JournalStep> first = steps({{"/d/a", "/d/a2"}, {"/d/b", "/d/b2"}}, 10);
  const std::vector<JournalStep> second = steps({{"/d/c", "/d/c2"}, {"/d/e", "/d/e2"}, {"/d/g", "/d/g2"}}, 20);
  EXPECT_EQ(j.Intend(first), 1u);
  EXPECT_EQ(j.Intend(second), 3u);
  j.Placed(4, {8, 44});  // a step of the later block put in place already
  StepRecord r;
  ASSERT_TRUE(ReadStepRecord(CompanionOf(j.Path()), r));
  ASSERT_EQ(r.steps.size(), 5u);
  for (const RecordedStep& s : r.steps) EXPECT_EQ(s.outcome, RecordedStep::Unknown);

  j.Ran(first, {0, 1}, {{}, {9, 11}});
  ASSERT_TRUE(ReadStepRecord(CompanionOf(j.Path()), r));
  EXPECT_EQ(r.steps[0].outcome, RecordedStep::Failed);
  EXPECT_EQ(r.steps[1].outcome, RecordedStep::Ran);
  EXPECT_EQ(r.steps[1].after, (fs::FileId{9, 11}));
  for (size_t i = 2; i < 5; ++i) EXPECT_EQ(r.steps[i].outcome, RecordedStep::Unknown) << i;

  j.Ran(second, {1, 1, 0}, {second[0].id, {8, 44}, {}});
  j.Finish();
  ASSERT_TRUE(ReadStepRecord(CompanionOf(j.Path()), r));
  const RecordedStep::Outcome want[] = {RecordedStep::Failed, RecordedStep::Ran, RecordedStep::Ran, RecordedStep::Ran,
                                        RecordedStep::Failed};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(r.steps[i].outcome, want[i]) << i;
  EXPECT_EQ(r.steps[3].after, (fs::FileId{8, 44}));
  EXPECT_EQ(ReadAll(j.Path()), "[new-old]\r\n/d/b2=/d/b\r\n/d/c2=/d/c\r\n/d/e2=/d/e\r\n\r\n");
}

// A journal whose batch was killed: the companion is cut anywhere, even inside a record; what
// stands before the cut reads back, the rest is as never written.
TEST_F(JournalTest, ACompanionCutAnywhereReadsBackUpToTheCut) {
  StepJournal j(JournalKind::Move, home + "/", "fd2", "/d/");
  std::vector<JournalStep> block(2);
  block[0] = {JournalStep::Move, "", "/d/a b", "/e/a b", fs::NameCoding::Any, fs::NameCoding::Any, {3, 4}};
  block[1] = {JournalStep::Move, "", "/d/c", "/e/c", fs::NameCoding::Any, fs::NameCoding::Any, {3, 5}};
  j.Intend(block);
  j.Ran(block, {1, 1}, {block[0].id, block[1].id});
  j.Finish();
  std::string whole = ReadAll(CompanionOf(j.Path()));
  std::string cut = home + "/cut";
  size_t lastIntents = 0;
  for (size_t n = 0; n <= whole.size(); ++n) {
    MakeFile(cut, whole.substr(0, n));
    StepRecord r;
    if (!ReadStepRecord(cut, r)) continue;
    EXPECT_LE(r.steps.size(), 2u);
    EXPECT_GE(r.steps.size(), lastIntents) << n;
    lastIntents = r.steps.size();
    for (const RecordedStep& s : r.steps) EXPECT_TRUE(s.step.from == "/d/a b" || s.step.from == "/d/c") << n;
  }
  EXPECT_EQ(lastIntents, 2u);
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
  std::string text = "[new-old]\r\n";
  for (int i = 0; i < 5000; ++i) text += "/some/long/folder/name/new" + std::to_string(i) + ".txt=/old\r\n";
  MakeFile(home + "/big.ini", text + "\r\n");
  EXPECT_EQ(ReadJournalPairs(home + "/big.ini").size(), 5000u);  // far past the 16 KB key buffer of old
}
