/*
 * Finds and replaces in the editor's text through TextFinder in case-blind mode. ClampSelection
 * brings SelStart and SelLength inside the text before either replace step uses them, so an
 * out-of-range selection never reaches substr or replace.
 */
#include "form/editor_find.h"

#include <algorithm>

#include "base/replace_engine.h"

namespace {

// On a 6-byte text, SelStart 10 gives start 6 and length 0.
void ClampSelection(const TRichEdit& e, size_t& start, size_t& length) {
  start = static_cast<size_t>(std::clamp<long>(e.SelStart, 0, static_cast<long>(e.Text.size())));
  length = static_cast<size_t>(std::clamp<long>(e.SelLength, 0, static_cast<long>(e.Text.size() - start)));
}

}  // namespace

size_t FindCaseBlind(std::string_view text, std::string_view find, size_t from) {
  return TextFinder(find, /*caseBlind=*/true).Find(text, from);
}

bool ReplaceAndFindNext(TRichEdit& editor, const std::string& find, const std::string& replacement) {
  if (find.empty()) return false;
  size_t start, length;
  ClampSelection(editor, start, length);
  // The clamped selection is written back so SetSelText and the search that follows use the same
  // start.
  editor.SelStart = static_cast<int>(start);
  editor.SelLength = static_cast<int>(length);
  const TextFinder finder(find, /*caseBlind=*/true);
  // Only a selection of exactly the find's length that matches it is replaced; otherwise the
  // search starts at the selection's start and may select that very text.
  if (length && length == finder.size() && finder.At(editor.Text.data() + start)) {
    editor.SetSelText(replacement);
    // The search then starts after the replacement, so text just put in is not found again.
    start = static_cast<size_t>(editor.SelStart);
  }
  size_t at = finder.Find(editor.Text, start);
  if (at == std::string::npos) return false;
  editor.SelStart = static_cast<int>(at);
  editor.SelLength = static_cast<int>(find.size());
  return true;
}

size_t ReplaceAllInEditor(TRichEdit& editor, const std::string& find, const std::string& replacement) {
  if (find.empty()) return 0;
  size_t start, length;
  ClampSelection(editor, start, length);
  // The selection, when it is an occurrence, is the first one found from its start.
  size_t caret = 0;
  const size_t count = ReplaceEachFrom(editor.Text, start, TextFinder(find, /*caseBlind=*/true), replacement, caret);
  if (count == 0) return 0;  // nothing found: the text and the selection stay as they were
  editor.SelStart = static_cast<int>(caret);
  editor.SelLength = 0;
  editor.Modified = true;
  return count;
}
