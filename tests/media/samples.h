// Sample media files for the tests, made here (MP3) or by make_samples.py beside this file.
#pragma once
#include <string>

// n bytes of MPEG audio: a frame header, then zero bytes.
std::string Audio(size_t n);
// An ID3v1 tag: header, the five text fields each cut or filled to its width with fill, and a
// genre byte.
std::string Tag(const std::string& title, const std::string& artist, const std::string& album,
                const std::string& year, const std::string& comment, char fill = '\0',
                const std::string& header = "TAG");
// The bytes make_samples.py writes for its arguments ("pe 2", "ico", "bmp 40 30").
std::string Generated(const std::string& args);
