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
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/disk_name.h"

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
  // Also keeps a deletion record (below) under exeDir (the program folder, ending in "/") of
  // every item it sends to the trash, so the history can put the batch back.
  explicit TrashCan(const std::string& exeDir);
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

  // The deletion record; empty when none is kept or nothing went yet.
  const std::string& RecordPath() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Moves one item to the trash; false (with the reason in why) when it is not there afterwards.
bool MoveToTrash(const std::string& gbkPath, std::string& why);

// The folder of the deletion records under the program folder.
inline constexpr char kDeletionRecords[] = "删除日记";

// A deletion record, "删除日记/del<date>.ini" (then "-2", "-3", ... never one replaced): GBK,
// the section [deleted], made before the first item goes; then for the k-th item sent to the
// trash, as soon as it is there, "fromK=" its original path, "pathK=" and "trashK=" the original
// and trash paths as the disk spells them (percent-encoded bytes) and "idK=" its device:inode.
struct DeletedItem {
  std::string from;                // GBK
  fs::DiskName original, trashed;
  uint64_t dev = 0, ino = 0;
};
// The items of a record in the order they went; empty when it cannot be read.
std::vector<DeletedItem> ReadDeletionRecord(const std::string& path);

struct TrashRestore {
  size_t restored = 0;
  std::vector<std::string> taken;   // the original place is taken (or reached through a link now)
  std::vector<std::string> gone;    // no longer in the trash, or not the item deleted
  std::vector<std::string> failed;  // could not be moved back
};
// Puts back the items of a record, last deleted first, as a file manager's restore does: each
// item still in the trash as it was deleted goes back under its original name (its missing
// folders made again) and its .trashinfo goes. Nothing is ever put over an existing item.
TrashRestore RestoreDeletionRecord(const std::string& path);
