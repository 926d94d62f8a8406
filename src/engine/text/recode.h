// "文本编码": the listed text files from GBK to UTF-8 or back, every byte kept in the rewrite
// journal. A file is converted only when it is in the source encoding and every character of
// it has a form in the target; any other file is left as it is and counted.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/progress.h"
#include "text/listed_files.h"
#include "undo/rewrite_journal.h"

enum class Recode { GbkToUtf8, Utf8ToGbk };

// The file's bytes in the target encoding; false when the file is not in the source encoding
// (detected as another, or nothing past ASCII to convert) or holds a character the target
// cannot hold.
bool RecodeText(std::string_view bytes, Recode direction, std::string& out);

struct RecodeResult {
  size_t converted = 0, notConverted = 0;  // read text files, by outcome
  ListedTally tally;
};
// Each listed file in turn; the title of each is "当前文件：" + i + " 剩余：" + (n - i).
RecodeResult RecodeFiles(const std::vector<std::string>& list, Recode direction, RewriteJournal& journal,
                         Progress& progress);
