// The split of the editor's text into files, which the chat-log split drives too.
#pragma once

class TForm1;

// Cuts the editor's text at the headings listed in ListBox4 into one file per heading in the
// browsed folder (mode 1 or 2, see CutAtHeadings). The pieces are named after the items of
// ListBox2 (cleaned as file names) when it has as many items as ListBox4, else after their
// headings; a name that is taken gets the first free "(2)", "(3)", ... so no file is replaced.
void SplitByHeadings(TForm1& f, int mode);
