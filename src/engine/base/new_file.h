// New files that commands write: a new file never takes the place of one that is there already
// (a file a command may replace goes through RewriteJournal::Write).
#pragma once
#include <string>
#include <string_view>

// Creates path holding the parts one after the other; false, with nothing written, when anything
// is there already. Raises EInOutError when the file cannot be created or written (a partial file
// is removed).
bool CreateNewFile(const std::string& path, std::string_view a, std::string_view b = {},
                   std::string_view c = {});

// Writes a new file folder + name + ext holding the parts; where that name is taken, the first
// free name among name(2), name(3), ...; a lone lead byte at the end of name (half a character
// left by a byte cut) is dropped. Gives back the path written. Raises EInOutError as above.
std::string CreateFreeFile(const std::string& folder, const std::string& name, const std::string& ext,
                           std::string_view a, std::string_view b = {}, std::string_view c = {});
