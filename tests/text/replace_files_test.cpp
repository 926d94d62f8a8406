#include "text/replace_files.h"

#include <gtest/gtest.h>

#include <map>

#include "base/gbk.h"
#include "base/text_encoding.h"
#include "text/listed_read_ahead.h"
#include "fixture.h"

namespace {

std::string U8(const std::string& gb) {
  std::string u;
  EXPECT_TRUE(gbk::ToUtf8Exact(gb, u));
  return u;
}

// What the quick replace makes of a file's bytes by converting them in, replacing in the
// GB18030 text and converting back; the bytes as they were where it leaves the file alone
// (failed: the result does not convert back; unchanged: the replacement left the text as it was).
std::string Converted(const std::string& bytes, const QuickReplace& q, bool& replaced, bool& failed,
                      bool& unchanged) {
  std::string text = bytes;
  const textenc::Form form = textenc::ToText(text);
  replaced = failed = unchanged = false;
  if (!IsTextContent(text) || text.find(q.find) == std::string::npos) return bytes;
  replaced = true;
  if (!QuickReplaceInPlace(text, q)) {
    unchanged = true;
    return bytes;
  }
  std::string out;
  if (textenc::Encode(text + "\r\n", form, out)) return out;
  replaced = false;
  failed = true;
  return bytes;
}

}  // namespace

class ReplaceFilesTest : public FormTest {};

// UTF-8 files, some replaced on their own bytes and some through their GB18030 form, end as the
// conversion makes them, beside GBK and UTF-16 files, in every mode, whether the next files are
// read ahead (and converted out) on another thread or each in turn; a file listed twice is
// replaced again from what the first pass left. The restore puts every byte back.
TEST_F(ReplaceFilesTest, QuickReplaceOverUtf8FilesGivesWhatConvertingGives) {
  const std::string novel = "第一章 旧词新说\r\n　　旧词" "\x94\x39\xFC\x36" "旧词" "\x95\x32\x82\x36" "。ab旧词 aab\r\n";
  const std::pair<const char*, std::string> files[] = {
      {"plain.txt", U8(novel)},
      {"mark.txt", "\xEF\xBB\xBF" + U8(novel)},
      {"plain.txt", ""},  // listed again, within what may be read ahead
      // "旧词" is met in the GB18030 form from a trail byte on: the conversion replaces there.
      {"inside.txt", U8("\xB0\xBE\xC9\xB4\xCA\xB1" + novel)},
      {"nul.txt", U8(novel) + std::string(1, '\0')},
      {"late-nul.txt", U8(novel) + std::string(70000, 'x') + std::string(1, '\0')},
      {"gbk.txt", novel},
      {"none.txt", U8("第二章")},
      {"utf16.txt", "\xFF\xFE" + std::string("\x2C\x7B\x00\x4E", 4)},
  };
  const QuickReplace queries[] = {
      {"旧词", "新词", 0, 0, false},
      {"旧词", "新词", 0, 0, true},
      {"ab", "ba", 0, 0, false},
      {"旧词", "x", 1, 1, false},  // bytes around: cut characters are refused
      {"词", "x", 0, 2, false},
      {"旧", "新", 0, 0, false},
      {"旧词", "", 0, 0, false},
  };
  enum Reading { kInTurn, kAhead, kAheadConvertingOut };
  int round = 0;
  for (Reading reading : {kInTurn, kAhead, kAheadConvertingOut}) {
    ReadAheadOffForTests(reading == kInTurn);
    ReadAheadConvertsOutForTests(reading == kAheadConvertingOut);
    for (const QuickReplace& q : queries) {
      const std::string dir = "q" + std::to_string(round++) + "/";
      std::vector<std::string> list, wantNotReplaced;
      std::map<std::string, std::string> original, want;
      for (const auto& [name, bytes] : files) {
        if (!original.count(name)) {
          MakeFile(Path(dir + name), bytes);
          original[name] = want[name] = bytes;
        }
        list.push_back(Path(dir + name));
      }
      std::string journalList;
      QuickReplaceResult r;
      {
        RewriteJournal journal(form->ExeDir, places.configDir, start);
        SilentProgress progress;
        r = ReplaceInFiles(list, q, journal, progress);
        journalList = journal.ListPath();
      }
      size_t wantFailed = 0, wantUnchanged = 0;
      for (const auto& [name, bytes] : files) {
        bool replaced, failed, unchanged;
        want[name] = Converted(want[name], q, replaced, failed, unchanged);
        if (!replaced) wantNotReplaced.push_back(Path(dir + name));
        wantFailed += failed;
        wantUnchanged += unchanged;
      }
      for (const auto& [name, bytes] : want) EXPECT_EQ(ReadAll(Path(dir + name)), bytes) << name << " in " << dir;
      EXPECT_EQ(r.notReplaced, wantNotReplaced) << dir;
      EXPECT_EQ(r.tally.failed, wantFailed) << dir;
      EXPECT_EQ(r.tally.unchanged, wantUnchanged) << dir;
      RestoreRewriteJournal(journalList);
      for (const auto& [name, bytes] : original) EXPECT_EQ(ReadAll(Path(dir + name)), bytes) << name << " in " << dir;
    }
  }
  ReadAheadOffForTests(false);
  ReadAheadConvertsOutForTests(false);
}
