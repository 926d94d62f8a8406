// File housekeeping: copies and moves of the listed files with their move journal, and the
// deletion of folder trees.
#pragma once
#include <string>
#include <vector>

class TForm1;

enum class CopyOrMove { Copy, Move };

// Asks for a target folder, writes the move journal, then copies or moves every listed file
// that exists there (never over an existing file) and re-opens the browsed folder.
void CopyOrMoveListed(TForm1& f, CopyOrMove kind);

// The lines of the move journal of the listed paths for a target folder (ending in "/"):
// "[new-old]", then one "new=old" line per item, whether or not it will be copied or moved.
std::vector<std::string> MoveJournalLines(const std::vector<std::string>& items, const std::string& targetDir);

// True when path is folder or lies below it, as written or with links resolved.
bool IsSameOrInside(const std::string& path, const std::string& folder);

// True for a folder whose deletion would take a volume, the user's home folder or the
// program's own folders with it (the folder is one of them or holds one of them).
bool IsProtectedFolder(const TForm1& f, const std::string& path);

// Deletes a file, or a folder with everything below it, then browses the parent folder
// (without rebuilding the four lists). A symbolic link is removed as a link. A protected
// folder is refused with a message; nothing is deleted then.
void DeleteFolderTree(TForm1& f, std::string path);

// Deletes the files of folder (ending in "/") that match mask, read-only ones too, and with
// recursive also every sub-folder that is not hidden, with its contents. Links are removed as
// links and never followed. Failures are silent.
void DeleteFolderContents(const std::string& folder, const std::string& mask, bool recursive);

// Makes dir the browsed folder of the folder tree and the file list without rebuilding the
// four lists.
void BrowseTreeOnly(TForm1& f, const std::string& dir);
