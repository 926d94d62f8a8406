// Find and replace in the editor's text. Positions are bytes of the text as the engine holds it
// (a CR LF counts two); comparisons ignore the case of ASCII letters only, byte by byte, and a
// replacement goes in as it is written.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "form/controls.h"

// The first occurrence of find in text starting at or after from, ignoring ASCII case; npos when
// there is none or find is empty.
size_t FindCaseBlind(std::string_view text, std::string_view find, size_t from = 0);

// One replace-and-find step: when the selection is find (ignoring ASCII case) it becomes the
// replacement and the caret stands after it; then the first occurrence at or after the caret
// (the selection's start) is selected. True when one was selected; false when find is empty or
// nothing more was found (the selection is then as the replacement left it).
bool ReplaceAndFindNext(TRichEdit& editor, const std::string& find, const std::string& replacement);

// The steps above repeated until nothing more is found, done in one pass: the selection when it
// is an occurrence, then every occurrence after the caret is replaced, each search starting after
// the text just put in (so a replacement holding the find text never makes it loop). Occurrences
// before the caret stay. The caret ends after the last replacement. Gives the number replaced.
size_t ReplaceAllInEditor(TRichEdit& editor, const std::string& find, const std::string& replacement);
