// The file system as the handlers see it: GBK paths with "/" as the one separator.
// Every path is converted to the disk's name at this border (see ToNative), trailing dots and
// blanks of its components are dropped, and nothing here ever overwrites on a rename or move.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fs {

// GBK path to the bytes the kernel gets: UTF-8, except where a component exists on disk under
// its raw GBK bytes (a name that was not UTF-8 when it was listed), so listed names round-trip.
std::string ToNative(const std::string& path);
// A name or path from the kernel to GBK: valid UTF-8 is converted, anything else kept raw.
std::string FromNative(const std::string& native);
// Drops trailing dots and blanks of every component (a component of dots alone stays).
std::string StripTrailingDotsAndBlanks(const std::string& path);

struct Entry {
  std::string name;  // GBK
  bool isDir = false;   // a folder, or a symbolic link to one
  bool isLink = false;  // a symbolic link; walks never descend into one
  bool readOnly = false;  // filled only when ListDir is asked for details
  bool hidden = false;    // the name starts with "."
  int64_t size = 0;       // filled only when ListDir is asked for details
  std::string sortKey;  // the listing's order
};

// Lists a folder without "." and "..", in the order the file system gives. False when the
// folder cannot be read. details: also the size and read-only mark of files (a stat each).
bool ListDir(const std::string& dir, std::vector<Entry>& out, bool details = false);

bool Exists(const std::string& path);      // anything, links included
bool FileExists(const std::string& path);  // not a folder
bool DirExists(const std::string& path);   // a folder (a link to one counts)
bool IsLink(const std::string& path);
int64_t FileSize(const std::string& path);  // -1 when missing

// Renames or moves; false when the target exists or the move fails. Across file systems the
// item is copied (never over an existing one) and then the source deleted.
bool Rename(const std::string& from, const std::string& to);
// Copies a file. failIfExists: an existing target is left alone and false returned; otherwise
// the target is replaced.
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists);
bool DeleteFile(const std::string& path);  // a file or a link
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
bool ReadFile(const std::string& path, std::string& out);  // false when missing or unreadable
// Writes data, replacing the file; throws EInOutError on failure. An existing plain file is
// replaced only once the new content is wholly written (a full disk leaves the old content).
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
