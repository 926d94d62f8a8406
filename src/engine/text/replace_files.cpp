#include "text/replace_files.h"

namespace {

std::string Title(const char* done, size_t i, const char* left, size_t n) {
  return done + std::to_string(i) + left + std::to_string(n - i);
}

}  // namespace

QuickReplaceResult ReplaceInFiles(const std::vector<std::string>& list, const QuickReplace& q,
                                  RewriteJournal& journal, Progress& progress) {
  QuickReplaceResult r;
  if (q.Idle()) return r;
  r.ran = true;
  const size_t n = r.total = list.size();
  std::string content;
  textenc::Form form;
  for (size_t i = 1; i <= n; ++i) {
    if (!progress.Step(i - 1, n, Title("当前:", i, " 剩:", n))) break;
    const std::string& path = list[i - 1];
    Listed kind = ReadListedText(journal, path, content, form, r.tally);
    if (kind == Listed::Skipped) continue;
    if (kind != Listed::Text || content.find(q.find) == std::string::npos) {
      r.notReplaced.push_back(path);
      continue;
    }
    std::string text = QuickReplaceText(content, q);
    if (text == content) {
      ++r.tally.unchanged;
      continue;
    }
    text += "\r\n";  // as SaveFileText writes
    size_t failedBefore = r.tally.failed;
    RewriteListedText(journal, path, content, text, form, r.tally);
    if (r.tally.failed != failedBefore) r.notReplaced.push_back(path);
  }
  return r;
}

StableReplaceResult ReplaceInFilesStable(const std::vector<std::string>& list, const PassInEditor& pass,
                                         RewriteJournal& journal, Progress& progress) {
  StableReplaceResult r;
  const size_t n = list.size();
  std::string content;
  textenc::Form form;
  for (size_t i = 1; i <= n; ++i) {
    if (!progress.Step(i - 1, n, Title("当前文件：", i, " 剩余：", n))) break;
    const std::string& path = list[i - 1];
    if (ReadListedText(journal, path, content, form, r.tally) != Listed::Text) continue;
    EditorPass p = pass(path);
    r.replaced += p.replaced;
    if (!p.changed) {
      ++r.tally.unchanged;
      continue;
    }
    RewriteListedText(journal, path, content, *p.text + "\r\n", form, r.tally);
  }
  return r;
}

ListedTally CycleReplaceInFiles(const std::vector<std::string>& list, const std::string& find,
                                const std::vector<std::string>& replacements, size_t& next, RewriteJournal& journal,
                                Progress& progress) {
  ListedTally tally;
  const size_t n = list.size();
  std::string content;
  textenc::Form form;
  for (size_t i = 1; i <= n; ++i) {
    if (!progress.Step(i - 1, n, "")) break;
    const std::string& path = list[i - 1];
    if (ReadListedText(journal, path, content, form, tally) != Listed::Text) continue;
    if (content.find(find) == std::string::npos) {
      ++tally.unchanged;
      continue;
    }
    size_t turn = next;
    std::string text = ReplaceRepeatedly(content, find, replacements, turn);
    if (text == content) {
      ++tally.unchanged;
      next = turn;
      continue;
    }
    // A file left alone uses up no replacements: the next file takes them.
    if (RewriteListedText(journal, path, content, text + "\r\n", form, tally)) next = turn;
  }
  return tally;
}
