// The temporary files the program writes beside user files and its own (a new content before it
// takes a file's place, a journal before it appears): ".quorvel-" and six random characters,
// marked as the program's own (an extended attribute) and locked while written. So a later start
// can tell a stray one a kill left from anything else, and never takes one that a running
// program is still writing.
#pragma once
#include <cstddef>
#include <string>

#include "base/disk_name.h"

namespace fs {

// Creates such a file in the folder ("" for the current folder), locked for as long as the
// descriptor stays open. Gives the descriptor, or -1 with errno set; path gets its path.
int MakeTempFile(const DiskName& folder, DiskName& path);

// Takes the mark off before the file takes its real name: a user's file never keeps it.
void UnmarkTempFile(int fd);

// Removes from the folder (a GBK path) the temporary files a killed run of the program left:
// plain files of that name, marked as its own, that no running program holds locked. Nothing
// else is ever removed. Gives how many went.
size_t RemoveStrayTempFiles(const std::string& folder);

}  // namespace fs
