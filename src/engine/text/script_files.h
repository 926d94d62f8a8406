// "繁简转换" of the text tab's menu: the listed text files between Traditional and Simplified
// Chinese, each read and written in its own encoding, every rewrite kept in the rewrite journal.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/progress.h"
#include "base/text_encoding.h"
#include "text/listed_files.h"
#include "textkit/chinese_script.h"
#include "undo/rewrite_journal.h"

// The converted text as the file's bytes in form; false when the form cannot hold a character
// of it. A GBK file holds GB18030's four-byte characters only where it held some before (it is
// then a GB18030 file); before is the file's text as read.
bool ScriptBytes(std::string_view before, std::string_view converted, textenc::Form form, std::string& out);

struct ScriptFilesResult {
  size_t converted = 0;   // rewritten
  size_t unchanged = 0;   // nothing to convert: not written
  size_t cannotHold = 0;  // the result holds a character the file's encoding cannot: left alone
  size_t big5AsGbk = 0;   // of the converted, Big5 files written as GBK
  std::vector<std::string> written;  // the files rewritten, in list order
  ListedTally tally;                 // skipped, not text, outside the folder, failed
};

// Each listed file in turn; the title of each is "当前文件：" + i + " 剩余：" + (n - i). A file
// keeps its encoding; only a Big5 file converted to Simplified may be written as GBK instead,
// when big5AsGbk(path) (asked once, at the first such file) says so.
ScriptFilesResult ConvertScriptFiles(const std::vector<std::string>& list, const ScriptConverter& converter,
                                     const std::function<bool(const std::string& path)>& big5AsGbk,
                                     RewriteJournal& journal, Progress& progress);
