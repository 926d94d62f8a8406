// File housekeeping: copies and moves of the listed files with their move journal, and the
// deletion of folder trees.
#pragma once
#include <string>
#include <vector>

class TForm1;
class TrashCan;

enum class CopyOrMove { Copy, Move };

// Asks for a target folder, then copies or moves every listed file that exists there (never
// over an existing file) with the move journal of those that went, and re-opens the browsed
// folder.
void CopyOrMoveListed(TForm1& f, CopyOrMove kind);

// Moves a file, or a folder whole, to the trash; the browser then shows the disk as it is (see
// ShowDiskAfterDeletion). A symbolic link goes as a link. A protected folder
// (base/protected_folders.h) is refused with a message, and so is an item no trash can take;
// nothing is deleted then.
void DeleteFolderTree(TForm1& f, std::string path);

// Moves to the trash the files of folder (ending in "/") that match mask, hidden and read-only
// ones too, and with recursive does the same in every sub-folder that is not hidden, removing
// the sub-folders it empties. Links go as links and are never followed. Failures are silent;
// trash collects what no trash could take for the caller's message.
void DeleteFolderContents(const std::string& folder, const std::string& mask, bool recursive, TrashCan& trash);
