// Names from the text inside the files of ListBox4: the search behind "提取标题" and the smart
// rename of chapter files.
#pragma once
#include <string>

#include "names/titles.h"

class TForm1;
class TListBox;

// Fills target item m with what file m of files holds at the marker (see TitleRule), or with
// "nofind" + its number; with "nofind" items in the target, only those are searched again.
// Writes the found list to fz.txt and the not-found list to listbox4S.txt (retry mode: what
// is still not found to listbox2S.txt) in the program folder; reports in the caption. A number
// that does not parse raises EConvertError and a target shorter than files EListError, both
// before anything changes.
TitleSearch FindTitles(TForm1& f, const TListBox& files, TListBox& target, const std::string& left,
                       const std::string& right, const std::string& marker);

// Names like 12章 初入江湖 from chapter headings: the number between the two markers, made
// digits and padded, then the title that follows the right marker.
void SmartRename(TForm1& f, const std::string& leftMarker, const std::string& rightMarker);
