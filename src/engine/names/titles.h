// Names taken from the text inside files: the piece of each text around a marker, the search
// of a whole list of files, and the two ways a name is written back into its file.
// Texts are GBK; counts are bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/progress.h"


// The item a file without the marker gets: "nofind" and its 1-based number. An item holding
// "nofind" also switches the next search to retry mode.
inline constexpr const char* kNoFind = "nofind";
bool HoldsNoFind(const std::string& item);
bool AnyHoldsNoFind(const std::vector<std::string>& items);

// What to take around the first occurrence of the marker, read once before any file is searched.
struct TitleRule {
  std::string marker;     // lower case: texts are searched in lower case
  bool byCounts = false;  // the right part is a number
  int64_t left = 0, right = 0;
  bool byEndMarker = false;  // the left count is exactly "0": up to the end marker
  std::string endMarker;     // lower case
  // Neither marker holds a byte of an ASCII letter: they are found at the same places in the
  // text as in its lower-case form, so only the piece needs lowering.
  bool caseFree = false;
};
// left: a signed number of bytes before the marker; right: a number of bytes beyond it (when its
// first character after trimming is a digit) or an end marker. A number that does not parse
// raises EConvertError.
TitleRule ReadTitleRule(const std::string& left, const std::string& right, const std::string& marker);

enum class TitleMatch {
  NoMarker,  // the marker is not in the text
  Kept,      // the marker is there, but neither rule gives a piece
  Found,     // name holds the piece (by the end marker when both rules apply)
  FoundByCounts,  // the same, and the rule by counts applied too
};
// The piece of a text under the rule, searched and given in lower case.
TitleMatch TitleFromText(const TitleRule& rule, const std::string& text, std::string& name);

// A piece of text made fit to be a name: each run of control bytes (line breaks, tabs, ...) in
// it becomes one blank, and none is left at either end. A title that runs over a line end
// cannot put a line break into a list item, a list file or a rename journal.
std::string CleanFoundName(const std::string& piece);

// One search over a list of files. In retry mode only the items holding "nofind" are searched,
// found starts with the earlier found list and the paths found are taken out of retryList.
struct TitleSearch {
  bool retry = false;
  std::vector<std::string> found, notFound, retryList;
  std::vector<TitleMatch> outcome;  // per file
};
// A file that is missing, empty or cannot be read is searched as an empty text. targets must
// hold at least as many items as files. False when the progress stopped the search.
bool FindTitlesIn(const std::vector<std::string>& files, std::vector<std::string>& targets, const TitleRule& rule,
                  TitleSearch& search, Progress& progress);

// --- names into files ---
// The text of a file with the name in front: as a line of its own or on the first line.
std::string WithTitleLine(const std::string& name, const std::string& text, bool ownLine);

struct HtmlRetitle {
  size_t titleAt = 0, titleEndAt = 0;  // 1-based positions of <title> and </title>, 0 for none
  bool retitled = false;               // the page has a title element; text holds the new page
  std::string text;
};
// The page with its title renamed: every ">" + old title + "<" (the title and any element that
// repeats it exactly) becomes ">" + name + "<". A page whose title element is empty gets the name
// as its title and nothing else changes.
HtmlRetitle RetitlePage(const std::string& page, const std::string& name);
