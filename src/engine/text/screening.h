// Screening files by their content or their names, and the byte position table of a file.
// Texts are GBK; lengths are bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/progress.h"

// How often s can be deleted from text, the leftmost occurrence first and the search started
// again each time (so an occurrence a deletion forms anew counts too), stopping at limit.
// An empty s is never found.
int64_t CountDeletions(const std::string& text, const std::string& s, int64_t limit);

// True when no line ended by CR LF is longer than limit bytes. Text after the last CR LF is not
// measured, and a text without CR LF passes whatever its length.
bool LinesWithin(const std::string& text, int64_t limit);

// The text before the first CR LF; without one, before the first CR, then before the first LF;
// empty when the text holds no line break.
std::string FirstLine(const std::string& text);
// n = 0: the first line is empty; n = 1: it holds a blank or an ideographic blank "　";
// otherwise: it is not empty and shorter than n bytes.
bool FirstLineMatches(const std::string& firstLine, int64_t n);

// Every run of two or more consecutive paths whose file names share their first n bytes, in
// list order; names shorter than n bytes are passed over without ending a run. With n <= 0
// every path stays.
std::vector<std::string> RunsOfLikeNames(const std::vector<std::string>& paths, int64_t n);

// The position table of data in pieces of a bytes: per piece a line
// "start *piece* bytes-to-the-end" + CR LF, and for a shorter last piece "start=piece=length".
// a = 0 raises the division error. progress gets "当前:" i "剩余:" (pieces - i).
std::string BytePositionTable(const std::string& data, int64_t a, Progress& progress);
