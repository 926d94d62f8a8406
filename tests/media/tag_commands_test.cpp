/*
 * Runs the tag menu handlers on files made in a temporary tree. For the single-field handlers an
 * answer of 2 writes the ListBox2 items into the tags of the ListBox1 files, and other answers
 * extract a field into ListBox2. N53Click's answer chooses the order of a join or the whole tag.
 * The fixture makes song.mp3 with a tag after 2000 bytes of audio, 第一首.mp3 with audio only, a
 * 60-byte tiny.mp3 and a text file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/fs.h"
#include "undo/rewrite_journal.h"
#include "fixture.h"
#include "samples.h"

namespace {

class TagCommandsTest : public StartedFormTest {
 protected:
  void SetUp() override {
    StartedFormTest::SetUp();
    song = Path("song.mp3");
    bare = Path("第一首.mp3");
    tiny = Path("tiny.mp3");
    text = Path("notes.txt");
    audio = Audio(2000);
    MakeFile(song, audio + Tag("Song", "Singer      ", "月亮之歌", "2005", "Track 05"));
    MakeFile(bare, audio);
    MakeFile(tiny, Audio(60));
    MakeFile(text, "第一章\r\n");
  }
  void List(std::vector<std::string> paths, std::vector<std::string> names) {
    form->ListBox1.Assign(paths);
    form->ListBox2.Assign(names);
  }
  FireResult Menu(const std::string& handler, const std::string& answer) {
    dialogs.QueueText(answer);
    return Run(handler);
  }
  std::string song, bare, tiny, text, audio;
};

TEST_F(TagCommandsTest, ExtractionFillsTheTargetNamesAndCountsWhatWasFound) {
  List({song, bare, tiny, Path("missing.mp3"), text}, {"a", "b", "c", "d", "e"});
  FireResult r = Menu("N51Click", "1");
  ASSERT_FALSE(r.failed) << r.error;
  // A source with no usable information gets two spaces and its file name without extension.
  EXPECT_EQ(form->ListBox2.Items, (std::vector<std::string>{"Song", "  第一首", "  tiny", "  missing", "  notes"}));
  EXPECT_EQ(form->Caption, "已找到：1条信息；其余：4首无信息。");
  EXPECT_EQ(form->AppHint, "当前记录：5");
  // Extraction minimises the window once and restores it once.
  EXPECT_EQ(window.minimized, 1);
  EXPECT_EQ(window.restored, 1);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].caption, "1为提取，2为修改");
  EXPECT_EQ(dialogs.shown[0].text, "提取或修改标签");
  EXPECT_EQ(dialogs.shown[0].def, "1");

  struct Case {
    const char* handler;
    std::string answer;
    std::string want;
  } cases[] = {
      {"N52Click", "1", "Singer"},
      {"N49Click", "x", "月亮之歌"},
      {"N54Click", "", "2005"},
      {"N50Click", "1", "  song"},  // Track 05 is no information
      {"N53Click", "2", "Song_Singer"},
      {"N53Click", "1", "Singer_Song"},
      {"N53Click", "3", "TAGSong"},  // up to the title's first zero byte
  };
  // Song alone each time: N49 with "x" and N54 with an empty answer still extract. Song's comment
  // "Track 05" is a placeholder, so N50 falls back to its name.
  for (const Case& c : cases) {
    List({song}, {"x"});
    ASSERT_FALSE(Menu(c.handler, c.answer).failed) << c.handler;
    EXPECT_EQ(form->ListBox2.Items[0], c.want) << c.handler << " " << c.answer;
  }
  EXPECT_EQ(dialogs.shown.back().caption, "歌手-->>歌名位置");
  EXPECT_EQ(dialogs.shown.back().text, "歌手１在前=２在后,３为全部标签　      　");
  EXPECT_EQ(dialogs.shown.back().def, "2");
  // shown[3] is the fourth prompt, the year's, whose text ends in spaces.
  EXPECT_EQ(dialogs.shown[3].text, "提取或修改标签        ") << "the year's prompt";
}

TEST_F(TagCommandsTest, ExtractionNeedsATargetItemForEverySource) {
  List({song, song, song}, {"x", "y"});
  FireResult r = Menu("N51Click", "1");
  // Three sources against two targets fail at the third, after the first two items were replaced,
  // and the window is not left minimised.
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(form->ListBox2.Items, (std::vector<std::string>{"Song", "Song"})) << "what was done stays done";
  EXPECT_FALSE(form->Minimized);
}

TEST_F(TagCommandsTest, WritingChangesOnlyTheTagAndCanBeRestored) {
  const std::string songBefore = ReadAll(song), textBefore = ReadAll(text);
  const std::string locked = Path("locked.mp3");
  MakeFile(locked, audio + Tag("Old", "", "", "", ""));
  ::chmod(locked.c_str(), 0444);
  // Seven sources, six names. text is no MP3, locked is read-only, missing.mp3 does not exist and
  // the second song has no name. So only song, bare and tiny are written, and the journal restores
  // those three.
  List({song, bare, tiny, text, locked, Path("missing.mp3"), song}, {"  月亮 ", "第一首歌", "短", "x", "y", "z"});
  FireResult r = Menu("N51Click", "2");
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(window.minimized, 0) << "writing does not minimise";
  std::string pad = "月亮" + std::string(26, ' ');
  EXPECT_EQ(form->ListBox2.Items[0], pad) << "the items are padded";
  EXPECT_EQ(form->ListBox2.Items[5], "z" + std::string(29, ' '));
  // The last item of ListBox1 has no target name: skipped; the caption shows the last file done.
  EXPECT_EQ(form->Caption, "完成修改第：3条信息；");

  std::string s = ReadAll(song);
  ASSERT_EQ(s.size(), songBefore.size());
  EXPECT_EQ(s.substr(0, 2000), audio);
  // The title starts at 2000 + 3, after the audio and the header.
  EXPECT_EQ(s.substr(2003, 30), pad);
  EXPECT_EQ(s.substr(2033), songBefore.substr(2033)) << "the artist and the rest stay";

  std::string b = ReadAll(bare);
  // 2000 bytes of audio plus a new 128-byte tag.
  ASSERT_EQ(b.size(), 2128u) << "a file without a tag gets one appended";
  EXPECT_EQ(b.substr(0, 2000), audio);
  EXPECT_EQ(b.substr(2000, 3), "TAG");
  EXPECT_EQ(b.substr(2003, 30), "第一首歌" + std::string(22, ' '));
  EXPECT_EQ(ReadAll(tiny).size(), 60u + 128u);
  EXPECT_EQ(ReadAll(tiny).substr(0, 60), Audio(60));
  EXPECT_EQ(ReadAll(text), textBefore) << "a text file is no MP3";
  EXPECT_EQ(ReadAll(locked).substr(2003, 3), "Old") << "a read-only file is skipped";
  EXPECT_FALSE(fs::Exists(Path("missing.mp3")));

  // The batch's journal gives every file its old content back.
  std::vector<fs::Entry> batches;
  ASSERT_TRUE(fs::ListDir(home + "/改写日记", batches));
  ASSERT_EQ(batches.size(), 1u);
  std::vector<fs::Entry> files;
  std::string folder = home + "/改写日记/" + batches[0].name;
  ASSERT_TRUE(fs::ListDir(folder, files));
  std::string list;
  for (const fs::Entry& e : files)
    if (e.name.rfind("rw", 0) == 0) list = folder + "/" + e.name;
  ASSERT_FALSE(list.empty());
  RewriteRestore back = RestoreRewriteJournal(list);
  EXPECT_EQ(back.restored, 3u);
  EXPECT_EQ(ReadAll(song), songBefore);
  EXPECT_EQ(ReadAll(bare), audio);
  EXPECT_EQ(ReadAll(tiny), Audio(60));
}

TEST_F(TagCommandsTest, YearsAreWrittenAsTypedAndOtherFieldsCutToTheirWidth) {
  List({song}, {"99"});
  ASSERT_FALSE(Menu("N54Click", "2").failed);
  EXPECT_EQ(form->ListBox2.Items[0], "99") << "year items are not padded";
  // The year sits at 2000 + 3 + 90 = 2093. "99" replaces only the first two bytes of 2005.
  EXPECT_EQ(ReadAll(song).substr(2093, 4), "9905");

  std::string forty = std::string(40, 'w');
  List({song}, {forty});
  ASSERT_FALSE(Menu("N50Click", "2").failed);
  std::string s = ReadAll(song);
  // The comment at 2097 takes the first 30 of 40 bytes, and the genre byte at 2127 stays 0x0C.
  EXPECT_EQ(s.substr(2097, 30), forty.substr(0, 30));
  EXPECT_EQ(s.substr(2127), "\x0c") << "the genre stays";
  // "Singer" with six spaces, then the zero fill to 30 bytes.
  EXPECT_EQ(s.substr(2033, 30), "Singer" + std::string(6, ' ') + std::string(18, '\0')) << "the artist stays";
}

TEST_F(TagCommandsTest, APipeInTheListNeitherBlocksNorStopsTheBatch) {
  std::string pipe = Path("pipe.mp3");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  List({pipe, song}, {"a", "b"});
  ASSERT_FALSE(Menu("N51Click", "1").failed);
  // The pipe gives no information, and the song after it is still read. Writing then skips the
  // pipe and puts "b", padded to 30, into the song's artist.
  EXPECT_EQ(form->ListBox2.Items, (std::vector<std::string>{"  pipe", "Song"}));
  List({pipe, song}, {"a", "b"});
  ASSERT_FALSE(Menu("N52Click", "2").failed);
  EXPECT_EQ(ReadAll(song).substr(2033, 30), "b" + std::string(29, ' '));
  EXPECT_EQ(form->Caption, "完成修改第：2条信息；");
}

}  // namespace
