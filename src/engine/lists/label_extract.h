// Lists that drive whole batches: the values after labels in a text, and the keyword that sorts a
// file into a sub-folder.
#pragma once
#include <optional>
#include <string>

// The text with every line end made one blank and every run of blanks made one blank.
std::string LabelWork(const std::string& text);
// The value that follows the label: from the label's first occurrence up to and including the
// next blank (empty when no blank follows); for the label "客服记录" the whole rest with every
// blank made "*". "null " when the label does not occur in the text. work is LabelWork(text).
std::string ExtractByLabel(const std::string& text, const std::string& work, const std::string& label);
std::string ExtractByLabel(const std::string& text, const std::string& label);

// The text of one file, read once and only when asked for.
class LazyText {
 public:
  explicit LazyText(std::string path) : path_(std::move(path)) {}
  const std::string& Get();

 private:
  std::string path_;
  std::optional<std::string> text_;
};

// The sub-folder folder + sub, made with its missing parents if need be; empty when sub is no
// single folder name (empty, ".", "..", or holding "/"): such a keyword sorts nothing.
std::string KeywordFolder(const std::string& folder, const std::string& sub);

// Where a keyword sorts a file: folder + sub + "/" + the file's name when the keyword occurs in
// the file's path or, failing that, in its text; empty when it does not, when the file is not
// there, or when sub is no single folder name (empty, ".", "..", or holding "/"). The sub-folder
// is made first (with missing parents) for every usable keyword, also when nothing moves.
std::string KeywordMoveTarget(const std::string& keyword, const std::string& file, const std::string& folder,
                              const std::string& sub, LazyText& text);
