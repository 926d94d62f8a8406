// Permanent deletions and the copy side of moves across file systems, walked by open folder
// handles. Whatever happens to the tree meanwhile (a folder swapped for a link, a volume mounted
// inside), a walk never follows a link, never leaves the file system and the mount it started
// on, and never goes above where it started. What it cannot take safely it leaves in place.
//
// Deleting the user's files is the trash's business (base/trash.h); these are for what stays
// permanent: undoing created empty files, temporary files, old journal batches and the source of
// a copy-then-delete move.
#pragma once
#include <functional>
#include <string>

#include "base/fs.h"

namespace walk {

// Deletes a file, link or folder with everything below it, for good. A link is removed as a
// link; a folder that is the mount point of another volume is refused, and a volume mounted
// anywhere below stays with the folders above it. True when nothing is left at path.
// GBK path.
bool RemoveTree(const std::string& gbkPath);
// The same for a path already as the disk spells it.
bool RemoveTreeNative(const fs::DiskName& path);

// Moves a file, link or folder to another file system: copies it under tempName in to's folder
// (empty: a name of its own), puts the whole copy in place under to's name (never replacing
// anything), tells placed the copy's identity, then deletes from the source only what was
// copied and has not changed since. So a move cut short leaves no partial file under the real
// name: at worst the temporary copy, or the copy in place beside the untouched source. False
// when the copy could not be made whole or put in place (the source then stays as it was and
// the copy is removed): a pipe, socket or device in it, another volume mounted in it, a tree
// too deep for the open-handle limit, a full disk, to taken meanwhile.
bool MoveAcrossFileSystems(const fs::DiskName& from, const fs::DiskName& to, const fs::DiskName& tempName = {},
                           const std::function<void(const fs::FileId&)>& placed = {});

// An entry met by WalkTree.
struct TreeEntry {
  std::string path;     // GBK full path
  std::string name;     // GBK
  bool isDir = false;   // a folder, or a link to one
  bool isLink = false;  // never descended into
  fs::FileId id;        // the entry itself (a link is its own)
};
// Walks the tree below folder (a GBK path) by open folder handles: visit gets the entries of a
// folder in the listing's order (fs::ListDir's), then the walk goes down into the sub-folders
// visit said yes to, one after the other. It goes down only into the very folder it listed:
// never through a link, never into another file system or mount, never into a folder swapped
// meanwhile for a link or another folder. False when folder cannot be opened.
bool WalkTree(const std::string& folder, const std::function<bool(const TreeEntry&)>& visit);

// Copies all that is left to read from in to out (file descriptors); false on a read or write
// error.
bool CopyBytes(int in, int out);

// For tests: called with the native path of each sub-folder after the walk has seen it as a
// folder and before it opens it, the moment another process could swap it for a link. An empty
// function removes the hook.
void SetHookForTests(std::function<void(const fs::DiskName& path)> hook);

}  // namespace walk
