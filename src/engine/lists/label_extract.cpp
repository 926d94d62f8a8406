/*
 * Pulls labelled values out of texts and picks sub-folders for keyword sorting. LabelWork flattens
 * a text once, so ExtractByLabel can be called for each label against the same work text. LazyText
 * reads a file only when KeywordMoveTarget does not find the keyword in the path. KeywordFolder
 * makes the target folder as a side effect.
 */
#include "lists/label_extract.h"
#include "base/text_encoding.h"

#include "base/convert.h"
#include "base/fs.h"
#include "base/helpers.h"

std::string LabelWork(const std::string& text) {
  std::string work = ReplaceAll(text, "\r\n", " ");
  work = ReplaceAll(work, "\r", " ");
  work = ReplaceAll(work, "\n", " ");
  return ReplaceAll(work, "  ", " ");
}

std::string ExtractByLabel(const std::string& text, const std::string& work, const std::string& label) {
  if (Pos(label, text) == 0) return "null ";
  size_t at = Pos(label, work);
  if (at == 0) return {};  // the label held a line end or two blanks: it is not in the work text
  // Pos counts from 1, hence at - 1; for the work text "name:Bob age:9" and the label "name:",
  // rest is "Bob age:9" and the result is "Bob ".
  std::string rest = work.substr(at - 1 + label.size());
  if (label == "客服记录") return ReplaceAll(rest, " ", "*");
  size_t blank = rest.find(' ');
  return blank == std::string::npos ? std::string() : rest.substr(0, blank + 1);
}

std::string ExtractByLabel(const std::string& text, const std::string& label) {
  return ExtractByLabel(text, LabelWork(text), label);
}

const std::string& LazyText::Get() {
  if (!text_) {
    text_.emplace();
    // An unreadable file is cached as empty text and is not read again.
    if (!fs::ReadFile(path_, *text_)) text_->clear();
    textenc::ToText(*text_);
  }
  return *text_;
}

std::string KeywordFolder(const std::string& folder, const std::string& sub) {
  if (sub.empty() || sub == "." || sub == ".." || sub.find('/') != std::string::npos) return {};
  std::string dir = folder;
  if (dir.empty() || dir.back() != '/') dir += '/';
  dir += sub;
  if (!fs::DirExists(dir)) fs::ForceDirectories(dir);
  return dir;
}

std::string KeywordMoveTarget(const std::string& keyword, const std::string& file, const std::string& folder,
                              const std::string& sub, LazyText& text) {
  std::string dir = KeywordFolder(folder, sub);
  if (dir.empty()) return {};
  if (!fs::FileExists(file) || keyword.empty()) return {};
  if (Pos(keyword, file) == 0 && Pos(keyword, text.Get()) == 0) return {};
  return dir + "/" + ExtractFileName(file);
}
