// Reading the bytes of listed media files. Only regular files are read: a listed pipe or device
// is refused at once instead of blocking the batch.
#pragma once
#include <string>

// The last n bytes of the file (all of it when it is shorter). False when the path names no
// regular file or it cannot be read.
bool ReadFileTail(const std::string& path, size_t n, std::string& out);
// The whole file; false as above.
bool ReadRegularFile(const std::string& path, std::string& out);

// Makes a new file holding data, never replacing anything at path (a link included). A new file
// puts no old content at risk, so it is not flushed to disk file by file; a failed write removes
// what was made.
enum class NewFile { Written, Exists, Failed };
NewFile CreateNewFile(const std::string& path, const std::string& data);
