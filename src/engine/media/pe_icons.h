// Icons of Windows program files and libraries (the PE format of .exe and .dll): each icon
// group resource (RT_GROUP_ICON) with the images it lists (RT_ICON), as the bytes of an .ico
// file. Every offset and size read from the file is checked against the file; a malformed file
// or group gives nothing rather than a partial guess.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The first max icons of the file, in the order of its resource directory. Groups none of whose
// images can be found are not counted. Empty when the file is no PE file or has no icons.
std::vector<std::string> ExtractPeIcons(std::string_view file, size_t max);
