// The heading search of the text tab, which the chat-log split drives too.
#pragma once

class TForm1;

// Button10's search: asks for the search text (the selection or "第" by default; "exit" stops),
// the bytes before and the bytes after each hit, and lists every occurrence in the editor's text
// with that context in ListBox4, which it empties first. A count that is not a number ends it
// with the conversion error.
void SearchEditorText(TForm1& f);
