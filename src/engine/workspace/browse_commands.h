// Browsing procedures that other commands call on the window.
#pragma once
#include <string>

class TForm1;
class TListBox;

// Re-reads the browsed folder, then rebuilds ListBox1/ListBox4 and splits into ListBox2/ListBox3.
void RefreshLists(TForm1& f);

// Makes dir the browsed folder of the folder tree and the file list without rebuilding the
// four lists.
void BrowseTreeOnly(TForm1& f, const std::string& dir);

// After a deletion the browser shows the disk as it is: a browsed folder that went gives way to
// the nearest one that is there (the caption says which), the file list and the folder tree are
// read again, and the rename lists' plan is checked against the disk again, so rows whose file
// went count as refused. rows: the list the deleted rows were taken from (the caption counts it
// as a click would).
void ShowDiskAfterDeletion(TForm1& f, const TListBox* rows = nullptr);
