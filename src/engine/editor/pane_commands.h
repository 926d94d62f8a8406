// The text tab's reader: stepping through ListBox4, paging, excerpts and the reading layout.
#pragma once
#include <string>

class TForm1;

// Scroll the editor's view by one page: up (1) or down (2); the caret stays.
void PageEditor(TForm1& f, int direction);

// Appends the editor's selection to the excerpt files while recording is on.
void RecordExcerpt(TForm1& f);

// Rewrites the editor's text through the work file at a new font size (0 and below keep it).
void ReloadWithFontSize(TForm1& f, int size);
// Tool panel hidden; file list and editor fill the tab; window maximised.
void CompactLayout(TForm1& f);
// File list hidden too; the editor fills the tab; window maximised.
void FullScreenLayout(TForm1& f);
// Maximises the window or returns it to its normal size.
void SetMaximized(TForm1& f, bool on);
