// Where the image conversions write: the browsed folder, under a name taken from the target
// list or, when its item is empty, from the source's name.
#pragma once
#include <string>

// The folder with "/" appended when its last byte is not one.
std::string FolderWithSlash(const std::string& folder);
// The target item when it is not empty; otherwise the source's file name without its last four
// bytes (the dot and a three-letter extension: photo.jpeg gives "photo."), never ending in half
// a two-byte character.
std::string ImageBaseName(const std::string& source, const std::string& item);
// True when base names a file in the output folder itself: no "/" in it, and not "." or "..".
// A name taken from file contents or tags can never send the output elsewhere.
bool IsPlainBaseName(const std::string& base);
