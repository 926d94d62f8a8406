// Picture files through the platform's image classes: BMP, JPEG and icon files. The engine sees
// only these functions; their one implementation lives in the media target, the only part of
// the engine that links a graphics library.
#pragma once
#include <string>
#include <string_view>

#include "base/errors.h"

enum class ImageType { Bmp, Jpeg, Ico };

// Decodes data as a picture of type from, and nothing else (a PNG named .jpg, or a BMP read as
// a JPEG, is refused), and encodes it as to into out:
//  - a BMP is written with 24-bit colour; the 5- and 6-bit channels of a 16-bit one are read
//    widened to 8 bits (white stays white);
//  - a JPEG is baseline colour at quality, which is clamped to 1 ... 100; grey stays grey (one
//    channel), also from a palette of greys in any order;
//  - of an icon file the largest image is taken, of equal sizes the deepest as the file's
//    directory gives it;
//  - transparent parts are laid over white.
// False when data holds no picture of type from, or encoding fails.
bool ConvertImage(std::string_view data, ImageType from, ImageType to, int quality, std::string& out);

// Raised when the picture functions cannot be had at all (quorvel-batch without its picture
// module): the command ends with it instead of skipping every file as a bad picture.
struct EPicturesUnavailable : EInOutError {
  using EInOutError::EInOutError;
};

// The JPEG quality a prompt's answer gives: clamped to 1 ... 100.
inline int ClampJpegQuality(long long q) { return q < 1 ? 1 : q > 100 ? 100 : static_cast<int>(q); }
