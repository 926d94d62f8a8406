// Files that the splits and extractions write: a new file never takes the place of one that is
// there already, and a file that is replaced keeps its old content in the rewrite journal.
#pragma once
#include <string>
#include <string_view>

class RewriteJournal;

// Creates path holding the parts one after the other; false, with nothing written, when anything
// is there already. Raises EInOutError when the file cannot be created or written (a partial file
// is removed).
bool CreateNewFile(const std::string& path, std::string_view a, std::string_view b = {},
                   std::string_view c = {});

// Writes a new file folder + name + ext holding the parts; where that name is taken, the first
// free name among name(2), name(3), ... Gives back the path written. Raises EInOutError as above.
std::string CreateFreeFile(const std::string& folder, const std::string& name, const std::string& ext,
                           std::string_view a, std::string_view b = {}, std::string_view c = {});

// The folder and a name joined with one "/" (a root folder already ends in one).
std::string InFolder(const std::string& folder, const std::string& name);

// As SaveFileText: text and a final CR LF at path, which a command may replace: an existing file
// is rewritten through the journal (its old content kept), a missing one created.
void SaveTextReplacing(RewriteJournal& journal, const std::string& path, const std::string& text);
