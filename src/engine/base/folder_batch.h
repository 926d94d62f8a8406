// Lookups, renames and moves of many items, each through its folder's open handle: renameat2
// and fstatat with names relative to the folder, instead of a walk of the whole path per call.
// A folder that holds many items of the batch is listed once, and its names are then looked up
// in that listing (kept up to date by the batch's own renames) instead of on disk: an item costs
// no probe for its name, in its folder or in its target's. Other folders are asked item by item.
//
// Every member gives what the fs function of the same name gives for the same path (GBK paths,
// the same spellings, trailing dots and blanks, refusals and fallbacks); paths this cannot take
// through a handle (a bare name, a folder that stands for two items, ...) go to those functions.
// A renamed folder or link takes every other folder out of the batch's hands, to be opened again
// by its path: nothing is reached through a handle that its path would no longer reach.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/fs.h"
#include "base/unique_fd.h"

namespace fs {

namespace spelling {
struct Spellings;
}

class FolderBatch {
 public:
  // Which folders are listed: those worth it (many of the batch's items, not far fewer than the
  // folder holds), or for tests every folder or none.
  enum class Listing { WhenWorthIt, Always, Never };
  explicit FolderBatch(Listing listing = Listing::WhenWorthIt);
  ~FolderBatch();
  FolderBatch(const FolderBatch&) = delete;
  FolderBatch& operator=(const FolderBatch&) = delete;

  // The batch is about to touch `items` items of the folder (its path with the "/" at its end):
  // said before the first lookup there, it lets a folder worth it be listed.
  void Expect(const std::string& folder, size_t items);

  NameCoding CodingOf(const std::string& path);
  NameCoding FolderCoding(const std::string& folder);  // folder with or without its "/"
  bool Exists(const std::string& path);
  // Where Exists found an item in a listed folder's listing: Identify takes the item from there
  // without looking its name up again, while the listing still holds it there.
  struct Spot {
    uint32_t folder : 29 = 0;  // the folder's serial; 0: none
    uint32_t coding : 2 = 0;   // how its name is spelt (NameCoding)
    uint32_t both : 1 = 0;     // it was there in both spellings
    uint32_t slot = 0, record = 0;
  };
  bool Exists(const std::string& path, Spot* spot);
  // Exists(path(i), spot i) for many paths at once, out[i]; an empty path is not asked (false).
  // Paths in listed folders are answered on two threads where they are many (their folders are
  // found, and listed, first).
  void ExistAll(size_t n, const std::function<std::string_view(size_t)>& path, std::vector<char>& out,
                std::vector<Spot>* spots);
  bool FileExists(const std::string& path);
  // A name looked up by Identify, so that its rename later needs no second look-up (while no
  // folder or link was renamed meanwhile, which takes the folders out of the batch's hands).
  struct Looked {
    uint64_t generation = 0;
    const void* folder = nullptr;
    DiskName native;
    NameCoding coding = NameCoding::Any;
    unsigned char type = 0;
    size_t slot = SIZE_MAX;         // where the folder's listing holds it (where listed)
    uint32_t record = UINT32_MAX;
  };
  // The identity of the item at path (from the folder's listing where it was listed), and how
  // its name is spelt (as CodingOf); false when nothing is there. looked: also the name as it is
  // on disk for a later Rename, which refuses (as Rename does) a name standing for two items.
  // spot: where Exists found it, if it did.
  bool Identify(const std::string& path, FileId& id, NameCoding* coding = nullptr, Looked* looked = nullptr,
                const Spot* spot = nullptr);

  // What a journalled rename asks for and learns.
  struct Check {
    FileId expect;         // the item must be this one; unknown: whatever is there
    DiskName crossTemp;     // the temporary name a move to another file system copies under
    std::function<void(const FileId&)> placed;  // such a move put its whole copy in place
    FileId after;          // out: the item's identity once renamed (a move across file systems
                           // makes a new one)
    const Looked* looked = nullptr;  // from's name as Identify found it, where it did
  };
  // fs::ClearAttributes(from) (when clearReadOnly) and then fs::Rename(from, to, coding), with
  // one look at the item for both. notFolder: the caller knows from is no folder and no link.
  // check: renames only the item it expects (that look tells), and says what it became.
  bool Rename(const std::string& from, const std::string& to, NameCoding coding, bool clearReadOnly,
              bool notFolder = false, Check* check = nullptr);

  // A rename that comes down to two system calls, the look at the item and the rename itself,
  // looked up here so that Perform can make those calls on another thread while this one looks
  // up the next: the item a plain file Identify found (check.looked), its identity expected.
  struct Folder;
  struct Ready {
    int sd = -1, td = -1;     // the folders' handles
    const DiskName* from = nullptr;  // the item's name on disk (check.looked's)
    DiskName to;
    FileId expect;
    Folder* sf = nullptr;
    Folder* tf = nullptr;
    size_t slot = SIZE_MAX;   // where sf's listing holds the item
    uint32_t record = UINT32_MAX;
    bool clearReadOnly = false;
  };
  // What Rename(from, to, coding, clearReadOnly, false, &check) would do, readied; false when it
  // takes more than those two calls (Rename is then to do it). Valid while no folder or link is
  // renamed.
  bool Prepare(const std::string& from, const std::string& to, NameCoding coding, bool clearReadOnly,
               const Check& check, Ready& r);
  enum class Outcome : unsigned char {
    Renamed,   // after: the item's identity
    Refused,   // not the item expected, or gone: nothing done (Rename would refuse it too)
    ToRename,  // nothing done: Rename is to do it (not a plain file, read-only, or a rename
               // refused in a way Rename has an answer for)
  };
  // The two calls; touches nothing of the batch, so any thread may make them.
  static Outcome Perform(const Ready& r, FileId& after);
  // The listings take in a rename Perform made.
  void Performed(const Ready& r, const FileId& after);

  // fs::ReadFile through the folder's handle: a name relative to it, no walk of the whole path.
  bool ReadFile(const std::string& path, std::string& out);
  // fs::OpenPlainFile the same way: a plain file opened for reading without waiting on
  // anything (O_NONBLOCK stays on); not ok() when path names no plain file. st gets its status.
  UniqueFd OpenPlainFile(const std::string& path, struct stat& st);

  // The names of a folder a listing read before the batch (a browse): the batch takes them over
  // for that folder instead of reading it again, where they still stand for it and nothing else
  // holds them.
  void Offer(std::shared_ptr<FolderNames> names) { offered_ = std::move(names); }

  // For tests: how many folders the batch listed so far, and how many of them from names offered.
  size_t FoldersListed() const { return listedCount_; }
  size_t FoldersTaken() const { return takenCount_; }

 private:
  struct Hit;
  Folder* Get(std::string_view folderPath);
  Folder* Open(const std::string& folderPath);
  // spelt: the name's spellings, where they were worked out already.
  bool Source(Folder& f, std::string_view name, bool lenient, Hit& hit, spelling::Spellings* spelt = nullptr);
  bool Target(Folder& f, std::string_view name, NameCoding coding, Hit& hit);
  // Where Source found an item in a listed folder's listing, for Identify to take it from there.
  static void Mark(const Folder& f, const Hit& hit, Spot& spot);
  void ForgetAllBut(const Folder* a, const Folder* b);

  std::vector<std::unique_ptr<Folder>> folders_;
  uint64_t generation_ = 1;  // a new one whenever folders are forgotten
  uint32_t serials_ = 0;     // the folders' serials, never used twice
  std::unordered_map<std::string, Folder*> byPath_;  // GBK folder path (with "/") -> its folder
  std::map<std::pair<dev_t, ino_t>, Folder*> byIdentity_;
  std::unordered_map<std::string, size_t> expected_;
  struct Recent {
    std::string path;
    Folder* folder = nullptr;
  };
  Recent recent_[2];
  Listing listing_;
  size_t listedCount_ = 0, takenCount_ = 0;
  std::shared_ptr<FolderNames> offered_;
};

}  // namespace fs
