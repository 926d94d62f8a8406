// List procedures several commands share, and the list-file format: one item per line, each
// followed by CR LF, and one more CR LF at the end of the file.
#pragma once
#include <string>
#include <vector>

#include "form/controls.h"
#include "base/helpers.h"  // ListFileText

// d := a[i] + b[i] for every item i of a; a copy of a when a and b are the same list.
// A b shorter than a raises the list-index error (d then holds the items joined so far).
void JoinLists(const TListBox& a, const TListBox& b, TListBox& d);

// The menu acts on the control it was opened on (owner, by name) and on no other: when list is
// the owner, its selected items are removed; with alsoFiles, the file (or link) each removed
// item names goes to the desktop trash, in a deletion record under exeDir (the program folder)
// when one is given; folders stay. Other failures are silent; gives back the message for files
// that stayed because no trash could take them (empty when none).
std::string DeleteSelected(const std::string& owner, TListBox& list, bool alsoFiles, const std::string& exeDir = {});
// When list is the owner: only its selected items stay, in their order.
void KeepSelected(const std::string& owner, TListBox& list);

// The items of a list file's text: its lines (CR LF, LF or CR end a line) less the last one.
std::vector<std::string> ListFileItems(const std::string& text);
// Writes the items as a list file; raises EInOutError when it cannot be written.
void SaveListFile(const std::vector<std::string>& items, const std::string& path);
// When the file exists, the list's items become its items; false when it does not.
bool LoadListFile(TListBox& list, const std::string& path);

// Keeps in every item only the bytes of one class (1 ... 9); class 7 also passes the result
// through SanitizeName. Any other class leaves the items as they are.
void FilterChars(TListBox& list, int cls);
std::string FilterCharsOf(const std::string& item, int cls);

// target := the items of source, whole and in order, whose file name without its extension
// contains text. source and target may be the same list.
void FilterByName(const TListBox& source, TListBox& target, const std::string& text);
// The menu form: when list is the owner, filters it in place.
void FilterByName(const std::string& owner, TListBox& list, const std::string& text);
