// Image files through the platform's image classes: BMP, JPEG and icons. The engine sees only
// these functions; their one implementation lives in the media target, the only part of the
// engine that links a graphics library.
#pragma once
#include <string>

// Reads the image at in and writes it to out in format ("BMP", "JPEG" or "ICO"); quality (1 to
// 100) is used for JPEG. An existing out is replaced only when replace is set. False when in
// holds no image this can read, or out cannot be written.
bool ConvertImageFile(const std::string& in, const std::string& out, const std::string& format, int quality,
                      bool replace);
