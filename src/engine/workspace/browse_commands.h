// Browsing procedures that other commands call on the window.
#pragma once

class TForm1;

// Re-reads the browsed folder, then rebuilds ListBox1/ListBox4 and splits into ListBox2/ListBox3.
void RefreshLists(TForm1& f);
