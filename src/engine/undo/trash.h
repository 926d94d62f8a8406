// The desktop trash, laid out as freedesktop.org lays out every desktop's trash, so that any file
// manager shows what was deleted and can put it back: the home trash $XDG_DATA_HOME/Trash
// (default ~/.local/share/Trash) for items on the home folder's file system, and on any other
// volume $topdir/.Trash/$uid (when the administrator made a sticky .Trash) or $topdir/.Trash-$uid.
// Each item goes whole into files/ under a free name, with info/NAME.trashinfo holding its
// original path (percent-encoded) and the deletion date. Nothing is ever copied: an item that no
// trash on its own volume can take stays where it is.
//
// Every command whose purpose is to delete the user's files or folders uses this, never a
// permanent deletion. Folders are taken whole, so check the folder first with the
// protected-folder rule (base/protected_folders.h).
#pragma once
#include <memory>
#include <string>

enum class TrashOutcome {
  Trashed,   // in the trash, with its .trashinfo
  Missing,   // nothing at that path
  NotMoved,  // the item itself cannot be moved (no right to its folder, a mount point, ...)
  NoTrash,   // no trash can take it (none can be made on its volume): nothing was deleted
};

// Moves items to the trash, remembering for a whole batch where each volume's trash is. One
// object per command.
class TrashCan {
 public:
  TrashCan();
  ~TrashCan();
  TrashCan(const TrashCan&) = delete;
  TrashCan& operator=(const TrashCan&) = delete;

  // Moves a file, link (the link itself) or folder (with everything in it). gbkPath is relative
  // to the current folder when not absolute. why: a GBK text for a message, set when the result
  // is not Trashed. foldersToo=false: a folder (not a link to one) is left alone (NotMoved).
  TrashOutcome Move(const std::string& gbkPath, std::string& why, bool foldersToo = true);

  // After a batch: the message for the items that stayed because no trash could take them (the
  // first one's reason and how many there were); empty when there were none. Commands whose
  // failures are otherwise silent show this one.
  std::string NoTrashMessage() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Moves one item to the trash; false (with the reason in why) when it is not there afterwards.
bool MoveToTrash(const std::string& gbkPath, std::string& why);
