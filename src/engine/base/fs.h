// The file system as the handlers see it: GBK paths with "/" as the one separator.
// Every path is converted to the disk's name at this border (see ToNative), trailing dots and
// blanks of its components are dropped, and nothing here ever overwrites on a rename or move.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "base/disk_name.h"
#include "base/name_pool.h"
#include "base/unique_fd.h"

struct stat;

namespace fs {

// An item on disk, whatever its name: its file system and inode. A journal keeps it beside each
// step, so a restore acts only on the very item the batch put there.
struct FileId {
  uint64_t dev = 0, ino = 0;
  bool Known() const { return ino != 0; }
  bool operator==(const FileId&) const = default;
};

// How a name is spelt on disk. A name that was not UTF-8 when it was listed is GBK bytes and
// keeps them; every other non-ASCII name is UTF-8. Plain ASCII names have no spelling of their
// own (Any).
enum class NameCoding { Any, Utf8, Gbk };

// GBK path to the bytes the kernel gets. Each component is taken as it is on disk: in UTF-8,
// or as its raw GBK bytes (a name that was not UTF-8 when it was listed), so a listed name
// always reaches the same item. A component on disk in neither spelling is new and written in
// UTF-8. A component with trailing dots or blanks reaches the exact name where that exists,
// else the name without them. The lookup walks the path once, without recursion. Raises
// EInOutError for a path longer than PATH_MAX (on disk), one holding a NUL byte, and one
// with a component that stands for two items (its GBK bytes and its UTF-8 form both exist):
// neither is taken for the other.
DiskName ToNative(const std::string& path);
// The same for a name to create or rename to: its last component drops its trailing dots and
// blanks and, where no item holds it yet, is written in `coding` (Gbk: as raw GBK bytes where
// those cannot be read as other text; Any or Utf8: UTF-8).
DiskName ToNewNative(const std::string& path, NameCoding coding);
// The spelling the item at path has on disk (of its last component); Any for a plain ASCII
// name or a missing item.
NameCoding CodingOf(const std::string& path);
// The spelling most of the folder's non-ASCII names have; Any when it has none.
NameCoding FolderCoding(const std::string& folder);
// A name or path from the kernel to GBK: valid UTF-8 is converted, anything else kept raw.
std::string FromNative(const DiskName& native);
std::string FromNative(DiskName&& native);  // the bytes moved where they stay as they are
// The path with every link resolved (realpath); empty when it does not exist.
DiskName RealPath(const DiskName& path);
// Drops trailing dots and blanks of every component (a component of dots alone stays).
std::string StripTrailingDotsAndBlanks(const std::string& path);

struct Entry {
  std::string name;  // GBK
  bool isDir = false;   // a folder, or a symbolic link to one
  bool isLink = false;  // a symbolic link; walks never descend into one
  bool readOnly = false;  // filled only when ListDir is asked for details
  bool hidden = false;    // the name starts with "."
  int64_t size = 0;       // filled only when ListDir is asked for details
  FileId id;              // filled only when ListDir is asked for details
};

// Lists a folder without "." and "..", in a Windows listing's order (by the names' characters,
// letters without regard to case). False when the folder cannot be read. details: also each
// item's identity and the size and read-only mark of files (a stat each).
bool ListDir(const std::string& dir, std::vector<Entry>& out, bool details = false);

// A folder's names as a listing read them off the disk, kept so that a batch soon after need not
// read the folder again. They stand for the folder for as long as its change time is the one
// read just before them: every name made, removed or renamed in a folder sets that time to the
// clock's, which moves on by a tick at most a few milliseconds long. So where the folder had
// last changed some ticks before the listing began, a change since would have given it another
// time. (Only file systems of this machine are trusted to keep that time so.)
struct FolderNames {
  uint64_t dev = 0, ino = 0;  // the folder
  struct timespec changed {};
  bool provable = false;  // the folder's time can tell a change since
  bool utf8Only = false;  // no name is other than ASCII or UTF-8 (none in raw GBK)
  NamePool pool;          // its names with their types and inodes, in the order it gave them
  // Whether the names still stand for the folder, whose state is `now`.
  bool StillAt(const struct stat& now) const;
};
// ListDir, keeping the names as read (names, where not null).
bool ListDir(const std::string& dir, std::vector<Entry>& out, FolderNames* names);
// The names alone, in the same order: each name (GBK) and whether it is a folder (or a link to
// one), after `lead` empty places for the caller's own first items; the names as read kept in
// `kept`, where not null.
bool ListNames(const std::string& dir, std::vector<std::string>& names, std::vector<char>& isDir, size_t lead,
               FolderNames* kept);
// A folder opened for reading, as ListDir opens it; not ok() when it cannot be.
UniqueFd OpenFolder(const std::string& dir);
// The same for a folder opened for reading (at its start), names looked at relative to it;
// natives, where asked for, gets each entry's name as it is on disk, in the same order.
bool ListOpenDir(int dirFd, std::vector<Entry>& out, bool details = false, std::vector<DiskName>* natives = nullptr,
                 FolderNames* names = nullptr);
// The same for an open folder (from its start, whatever was read of it), with details;
// natives gets each entry's name as the disk has it.
bool ListDirAt(int folderFd, std::vector<Entry>& out, std::vector<DiskName>& natives);

bool Exists(const std::string& path);      // anything, links included
bool FileExists(const std::string& path);  // not a folder
bool DirExists(const std::string& path);   // a folder (a link to one counts)
bool IsLink(const std::string& path);
int64_t FileSize(const std::string& path);  // -1 when missing
// The identity of the item at path (a link is an item of its own); false when nothing is there.
bool Identify(const std::string& path, FileId& id);

// Renames or moves; false when the target exists or the move fails, and when ToNative refuses
// either path. Across file systems the item is copied (never over an existing one) and then the
// source deleted by the safe walk of base/walk.h; a pipe, socket or device is not moved there.
// A new name is written in `coding`; Any: in the spelling the source's name has on disk (a GBK
// name gets a GBK new name), UTF-8 for a plain ASCII source.
bool Rename(const std::string& from, const std::string& to, NameCoding coding = NameCoding::Any);
// Copies a plain file (a pipe, socket or device is refused, never read). The copy gets the
// source's permission bits and times; the source is never changed. failIfExists: an existing
// target is left alone and false returned; otherwise the target is replaced whole (a link there
// is replaced, not written through; a copy onto the file itself changes nothing).
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists);
// Deletes a file or a link for good (a read-only file is refused). User files go to the trash
// instead (base/trash.h): this is for the program's own files.
bool DeleteFile(const std::string& path);
bool RemoveDir(const std::string& path);   // an empty folder
bool CreateDir(const std::string& path);
bool ForceDirectories(const std::string& path);  // with every missing parent
// A folder only the user can enter, made if missing (parents as ForceDirectories); false when
// the path is a link, not a folder, or someone else's: a shared temporary folder is no place to
// trust a name another user may have taken first.
bool EnsurePrivateDir(const std::string& path);
// Removes read-only (adds the owner's write permission); the rest has no meaning here.
void ClearAttributes(const std::string& path);

// Whole-file input and output of raw bytes.
// False when missing, unreadable or not a plain file: a pipe, socket or device is never read
// (nor opened in a way that could wait). out is left as it was when the file cannot be opened,
// and emptied when reading it fails part way.
bool ReadFile(const std::string& path, std::string& out);
// Reads a plain file open for reading whole into out, as ReadFile does (out's buffer kept for
// the next file); size is its size as fstat told it. False, with out emptied, when a read fails.
bool ReadOpenFile(int fd, int64_t size, std::string& out);
// A plain file opened for reading, as ReadFile opens it, for reading a part of it; not ok() when
// path names no plain file. size gets its size.
UniqueFd OpenPlainFile(const std::string& path, int64_t& size);
// Up to count bytes of an open file from offset (fewer where it ends); false on a read error.
bool ReadAt(int fd, int64_t offset, size_t count, std::string& out);
// Writes all of data to an open file; false on failure (errno set).
bool WriteAll(int fd, std::string_view data);
// The same at offset `at` (the file's own position left alone), which moves past what was
// written.
bool WriteAllAt(int fd, std::string_view data, off_t& at);
// Writes data to a new temporary file beside target, with the given permission bits, flushed to
// disk when durable; what then takes the target's place by a rename. tmp gets its path and st
// (when given) what it is. False with errno set and nothing left behind on failure; tmp is then
// empty when no such file could be made at all.
bool WriteBeside(const DiskName& target, std::string_view data, unsigned mode, bool durable, DiskName& tmp,
                 struct stat* st = nullptr);
// Writes data, replacing the file; throws EInOutError on failure. An existing plain file is
// replaced only once the new content is wholly written (a full disk leaves the old content).
// A pipe or device standing at path is refused without waiting for a reader.
void WriteFile(const std::string& path, const std::string& data);
// Writes to a temporary file in the same folder, flushes it to disk, then puts it in place.
// replace=false: an existing file is never replaced and false is returned.
bool WriteFileDurably(const std::string& path, const std::string& data, bool replace);

std::string CurrentDir();
bool SetCurrentDir(const std::string& dir);

// Windows-style wildcard match (* and ?), ASCII case-insensitive; "*.*" matches every name.
bool MatchesMask(const std::string& name, const std::string& mask);

std::string HomeDir();
// Mounted volumes, "/" first (for the drive box).
std::vector<std::string> MountedVolumes();

}  // namespace fs
