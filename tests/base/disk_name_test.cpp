/*
 * Checks, at compile time and at run time, that fs::DiskName keeps names in the disk's bytes apart
 * from GBK text. The static_asserts forbid implicit conversion and assignment between DiskName and
 * std::string, string_view or const char*. They use requires-expressions to check that the file
 * layer's functions accept DiskName and reject plain strings. The tests then check how paths split
 * into folder and last part, join at a slash, drop trailing slashes, and how SameOrBelow compares
 * folders.
 */
#include "base/disk_name.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "base/fs.h"
#include "base/native_names.h"
#include "base/temp_files.h"
#include "base/walk.h"

namespace {

using fs::DiskName;

// A name as the disk has it and GBK text never pass for each other: the compiler refuses both
// ways, and the file layer's borders take and give only the one they mean.
static_assert(!std::is_convertible_v<std::string, DiskName>);
static_assert(!std::is_convertible_v<const char*, DiskName>);
static_assert(!std::is_convertible_v<std::string_view, DiskName>);
static_assert(!std::is_convertible_v<DiskName, std::string>);
static_assert(!std::is_convertible_v<DiskName, std::string_view>);
static_assert(!std::is_convertible_v<DiskName, const char*>);
static_assert(!std::is_assignable_v<std::string&, DiskName>);
static_assert(!std::is_assignable_v<DiskName&, std::string>);
static_assert(!std::is_assignable_v<DiskName&, const char*>);

static_assert(std::is_same_v<decltype(fs::ToNative(std::string())), DiskName>);
static_assert(std::is_same_v<decltype(fs::ToNewNative(std::string(), fs::NameCoding::Any)), DiskName>);

// Each requires-expression is true only if the calls in it compile with T, so asserting it false
// shows the border refuses a plain string rather than converting it.
template <class T>
constexpr bool kFromNativeTakes = requires(const T& t) { fs::FromNative(t); };
static_assert(kFromNativeTakes<DiskName>);
static_assert(!kFromNativeTakes<std::string>);
static_assert(!kFromNativeTakes<const char*>);

template <class T>
constexpr bool kFolderTakes = requires(const fs::NativeFolder& f, const T& t, fs::FileId& id) {
  f.Has(t);
  f.Identify(t, id);
  f.Rename(t, t);
};
static_assert(kFolderTakes<DiskName>);
static_assert(!kFolderTakes<std::string>);

template <class T>
constexpr bool kWriteBesideTakes = requires(const T& t, T& tmp) { fs::WriteBeside(t, "", 0644, false, tmp); };
static_assert(kWriteBesideTakes<DiskName>);
static_assert(!kWriteBesideTakes<std::string>);

template <class T>
constexpr bool kWalkTakes = requires(const T& t) {
  walk::RemoveTreeNative(t);
  walk::MoveAcrossFileSystems(t, t);
};
static_assert(kWalkTakes<DiskName>);
static_assert(!kWalkTakes<std::string>);

// ListDirAt is checked on its output: the names it fills in must be DiskName, not std::string.
template <class T>
constexpr bool kListingGives = requires(std::vector<fs::Entry>& out, std::vector<T>& names) {
  fs::ListDirAt(0, out, names);
};
static_assert(kListingGives<DiskName>);
static_assert(!kListingGives<std::string>);

template <class T>
constexpr bool kTempFileTakes = requires(const T& folder, T& path) { fs::MakeTempFile(folder, path); };
static_assert(kTempFileTakes<DiskName>);
static_assert(!kTempFileTakes<std::string>);

// What a path is made of, in the disk's bytes, as the journals and the walk take it apart.
TEST(DiskName, PathsJoinAndSplitAtTheirSlashes) {
  const struct {
    const char* path;
    const char* folder;
    const char* last;
  } cases[] = {
      {"/a/b.txt", "/a", "b.txt"},
      {"/b.txt", "/", "b.txt"},
      {"b.txt", ".", "b.txt"},
      {"/a/\xB5\xDA/", "/a/\xB5\xDA", ""},
      {"/", "/", ""},
  };
  // A path with no slash has "." as its folder, and a path ending in a slash has an empty last
  // part, with that slash dropped from the folder.
  for (const auto& c : cases) {
    DiskName p(c.path);
    EXPECT_EQ(p.FolderPart().bytes(), c.folder) << c.path;
    EXPECT_EQ(p.LastPart().bytes(), c.last) << c.path;
  }
  EXPECT_EQ((DiskName("/a") / DiskName("b")).bytes(), "/a/b");
  EXPECT_EQ((DiskName("/") / DiskName("b")).bytes(), "/b");  // never "//b"
  EXPECT_EQ((DiskName("/a/") / DiskName("b")).bytes(), "/a/b");
  EXPECT_EQ(fs::WithoutTrailingSlash(DiskName("/a//")).bytes(), "/a");
  EXPECT_EQ(fs::WithoutTrailingSlash(DiskName("/")).bytes(), "/");
}

// SameOrBelow compares whole path parts: /ab begins with the text /a but is not inside /a, while
// every path is below /.
TEST(DiskName, BelowMeansInsideTheFolderNotAFolderOfALongerName) {
  EXPECT_TRUE(fs::SameOrBelow(DiskName("/a/b"), DiskName("/a")));
  EXPECT_TRUE(fs::SameOrBelow(DiskName("/a"), DiskName("/a")));
  EXPECT_TRUE(fs::SameOrBelow(DiskName("/anything"), DiskName("/")));
  EXPECT_FALSE(fs::SameOrBelow(DiskName("/ab"), DiskName("/a")));
  EXPECT_FALSE(fs::SameOrBelow(DiskName("/a"), DiskName("/a/b")));
}

}  // namespace
