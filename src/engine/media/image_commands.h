// The image conversions of the source list's " bmp<=>jpg" menu, one file at a time.
#pragma once
#include <string>

class RewriteJournal;

// What Image1 shows: the last icon extracted from a program file (.ico bytes; empty: nothing).
struct ImagePreview {
  std::string icon;
};

// What the conversion of one file gave: nothing written, or the output of a whole source or of
// a damaged one (a JPEG cut short, whose missing part the picture shows grey).
enum class Converted { Nothing, Whole, Damaged };

// A ".bmp" source becomes folder + base + ".jpeg" at quality; any other source is decoded as a
// JPEG and becomes folder + base + ".bmp". An existing output file is replaced through the
// journal, so the batch can give it back.
Converted ConvertBmpJpeg(const std::string& source, const std::string& base, const std::string& folder,
                         int quality, RewriteJournal& journal);
// An ".ico" source becomes folder + base + ".bmp"; any other source is read as a program file
// whose first count icons become folder + base + "_" + k + ".ico". Each icon written is put in
// shown. Gives the number of files written.
int ConvertIcons(const std::string& source, const std::string& base, const std::string& folder, int count,
                 RewriteJournal& journal, std::string& shown);
