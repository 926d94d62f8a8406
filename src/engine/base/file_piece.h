// A piece of a file read without loading the whole file (the screening commands, ID3v1 tags).
#pragma once
#include <cstdint>
#include <string>

// count bytes of the file at path, or fewer where the file ends. Reading starts at the 0-based
// offset position when position > 0 and position + count <= the size; -position bytes before
// the end when position < 0 and count <= -position <= the size; at the start otherwise.
// A path that names no regular file (missing, a folder, a pipe, a device) gives an empty text.
std::string ReadFilePiece(const std::string& path, int64_t position, int64_t count);
