// How far a JPEG file's data runs. The platform's decoder, like libjpeg's djpeg, makes a picture
// of a file cut short (its missing part grey); the conversion counts such a file as damaged.
#pragma once
#include <string_view>

// True when data starts as a JPEG file (a start-of-image marker) but ends before its
// end-of-image marker: every segment is stepped over by its length and every scan's coded data
// to the marker after it, so a marker inside a segment (an EXIF thumbnail's end) is no end.
bool JpegCutShort(std::string_view data);
