// Reading the bytes of listed media files. Only regular files are read: a listed pipe or device
// is refused at once instead of blocking the batch.
#pragma once
#include <string>

// The last n bytes of the file (all of it when it is shorter). False when the path names no
// regular file or it cannot be read.
bool ReadFileTail(const std::string& path, size_t n, std::string& out);
// The whole file; false as above.
bool ReadRegularFile(const std::string& path, std::string& out);
