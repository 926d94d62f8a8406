// Folder-creation journals ("创建日记/jl*.ini"): the section [filename], in the order written,
// holds "naK=" the path a listed file was moved to and "diK=" the folder made for it (a folder
// journal), or "diK=" an empty file made (a file journal); and their undo.
#pragma once
#include <string>
#include <vector>

struct CreationJournal {
  bool folders = false;            // each file moved into a folder made for it
  std::vector<std::string> lines;  // "key=value", in file order
};
// Empty lines when the file holds none.
CreationJournal ReadCreationJournal(const std::string& path);

// A made file holds one line end and nothing else; whatever else it holds now is the user's, and
// an undo never deletes it, whatever the journal says.
bool HoldsWhatWasMade(const std::string& path);

// The value of a journal line (the whole line when it has no "=").
std::string CreationValue(const std::string& line);

// Undoes a journal in its line order: a folder journal moves each file back to the folder above
// its folder (never over an item there) and removes each made folder once it is empty; a file
// journal deletes each made file that still holds only what was made. Values that are no
// absolute paths are passed over. Gives the folder of the last value, for the file browser.
std::string UndoCreation(const CreationJournal& journal);
