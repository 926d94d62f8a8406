#include "form/editor_find.h"

#include <algorithm>

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool HasUpper(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}
bool HasLetter(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return Lower(c) >= 'a' && Lower(c) <= 'z'; });
}

std::string LowerCopy(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

// Searches over a text that is lowered once, so a pass over many occurrences stays linear.
class CaseBlindText {
 public:
  CaseBlindText(std::string_view text, std::string_view find) : find_(LowerCopy(find)) {
    // Without letters in the find text the case of the text never matters.
    if (HasLetter(find) && HasUpper(text)) {
      lowered_ = LowerCopy(text);
      text_ = lowered_;
    } else {
      text_ = text;
    }
  }
  size_t Find(size_t from) const {
    if (find_.empty() || from > text_.size()) return std::string_view::npos;
    return text_.find(find_, from);
  }

 private:
  std::string find_, lowered_;
  std::string_view text_;
};

void ClampSelection(const TRichEdit& e, size_t& start, size_t& length) {
  start = static_cast<size_t>(std::clamp<long>(e.SelStart, 0, static_cast<long>(e.Text.size())));
  length = static_cast<size_t>(std::clamp<long>(e.SelLength, 0, static_cast<long>(e.Text.size() - start)));
}

bool EqualCaseBlind(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace

size_t FindCaseBlind(std::string_view text, std::string_view find, size_t from) {
  if (find.empty() || from > text.size() || find.size() > text.size() - from) return std::string_view::npos;
  if (!HasLetter(find)) return text.find(find, from);
  const std::string lf = LowerCopy(find);
  const char first = lf[0];
  const bool letter = first >= 'a' && first <= 'z';
  const char upper = letter ? static_cast<char>(first - ('a' - 'A')) : first;
  for (size_t i = from, last = text.size() - find.size(); i <= last; ++i) {
    if (text[i] != first && text[i] != upper) continue;
    if (EqualCaseBlind(text.substr(i, find.size()), lf)) return i;
  }
  return std::string_view::npos;
}

bool ReplaceAndFindNext(TRichEdit& editor, const std::string& find, const std::string& replacement) {
  if (find.empty()) return false;
  size_t start, length;
  ClampSelection(editor, start, length);
  editor.SelStart = static_cast<int>(start);
  editor.SelLength = static_cast<int>(length);
  if (length && EqualCaseBlind(std::string_view(editor.Text).substr(start, length), find)) {
    editor.SetSelText(replacement);
    start = static_cast<size_t>(editor.SelStart);
  }
  size_t at = FindCaseBlind(editor.Text, find, start);
  if (at == std::string::npos) return false;
  editor.SelStart = static_cast<int>(at);
  editor.SelLength = static_cast<int>(find.size());
  return true;
}

size_t ReplaceAllInEditor(TRichEdit& editor, const std::string& find, const std::string& replacement) {
  if (find.empty()) return 0;
  size_t start, length;
  ClampSelection(editor, start, length);
  const std::string& text = editor.Text;
  const CaseBlindText search(text, find);

  std::string out;
  size_t count = 0, i = start;  // text[i..] is still to be searched
  auto replaceAt = [&](size_t at) {
    if (count == 0) {
      out.reserve(text.size() + (replacement.size() > find.size() ? text.size() / 4 : 0));
      out.append(text, 0, i);
    }
    out.append(text, i, at - i);
    out += replacement;
    i = at + find.size();
    ++count;
  };
  if (length == find.size() && search.Find(start) == start) replaceAt(start);
  for (size_t at; (at = search.Find(i)) != std::string::npos;) replaceAt(at);
  if (count == 0) return 0;  // nothing found: the text and the selection stay as they were

  const size_t caret = out.size();
  out.append(text, i, std::string::npos);
  editor.Text = std::move(out);
  editor.SelStart = static_cast<int>(caret);
  editor.SelLength = 0;
  editor.Modified = true;
  return count;
}
