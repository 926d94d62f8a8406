#pragma once
class TForm1;
// Flips between the rename page and the text page; on the text page ListBox4 gets the focus.
void SwitchPages(TForm1& f);
