// The batch's lookups and renames through folder handles answer as the path functions do: one
// scenario is run on three copies of the same tree, through the path functions, through a batch
// that lists every folder and through one that lists none; every answer and the trees left
// behind (names as bytes, modes, contents) must agree.
#include "base/folder_batch.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/gbk.h"

namespace {

std::string Temp() {
  char tmpl[] = "/tmp/quorvel-folders-XXXXXX";
  return ::mkdtemp(tmpl);
}

void Make(const std::string& nativePath, const std::string& content, mode_t mode = 0644) {
  int fd = ::open(nativePath.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
  ASSERT_GE(fd, 0) << nativePath;
  ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
  ::close(fd);
}

// Everything below a folder: relative native path -> mode and content (or the link's target).
void Snapshot(const std::string& root, const std::string& rel, std::map<std::string, std::string>& out) {
  DIR* d = ::opendir((root + rel).c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    std::string path = rel + "/" + n;
    struct stat st;
    ::lstat((root + path).c_str(), &st);
    std::string what = std::to_string(st.st_mode & 07777) + " ";
    if (S_ISDIR(st.st_mode)) {
      out[path] = what + "folder";
      Snapshot(root, path, out);
    } else if (S_ISLNK(st.st_mode)) {
      char buf[256];
      ssize_t len = ::readlink((root + path).c_str(), buf, sizeof buf);
      out[path] = what + "link " + std::string(buf, len > 0 ? len : 0);
    } else {
      std::string s;
      int fd = ::open((root + path).c_str(), O_RDONLY);
      char buf[64];
      ssize_t got;
      while ((got = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, got);
      ::close(fd);
      out[path] = what + s;
    }
  }
  ::closedir(d);
}

// The tree: names in UTF-8 and in raw GBK bytes, one name in both spellings, a read-only file,
// trailing blanks and dots, a sub-folder and a link to it, and a target folder with names taken.
void MakeTree(const std::string& r) {
  const std::string u = gbk::ToUtf8("第一章.txt"), g2 = "第二章.txt", u3 = gbk::ToUtf8("第三章.txt"), g3 = "第三章.txt";
  Make(r + "/a.txt", "a");
  Make(r + "/ro.txt", "ro", 0444);
  Make(r + "/" + u, "1");
  Make(r + "/" + g2, "2");
  Make(r + "/" + u3, "3u");
  Make(r + "/" + g3, "3g");
  Make(r + "/b.txt ", "blank");
  Make(r + "/c.txt", "c");
  Make(r + "/第四章.txt", "4");
  Make(r + "/" + gbk::ToUtf8("第五章.txt"), "5");
  ::mkdir((r + "/sub").c_str(), 0755);
  Make(r + "/sub/in.txt", "in");
  ASSERT_EQ(::symlink("sub", (r + "/lnk").c_str()), 0);
  ::mkdir((r + "/t").c_str(), 0755);
  Make(r + "/t/a.txt", "ta");
  Make(r + "/t/第四章.txt", "t4");
  Make(r + "/t/第五章.txt", "t5");
}

// The operations of the scenario, on a root (GBK) through either side.
struct Side {
  std::function<int(const std::string&)> codingOf, exists, fileExists, folderCoding;
  std::function<bool(const std::string&, const std::string&, bool clear, bool notFolder)> rename;
  std::function<bool(const std::string&, std::string&)> readFile;

  // What reading the file gives: its content, nothing, or a refusal.
  std::string Read(const std::string& path) {
    std::string out = "as it was";
    try {
      return readFile(path, out) ? "read " + out : "not read, " + out;
    } catch (const std::exception&) {
      return "refused";
    }
  }
};

std::vector<std::string> Scenario(const std::string& root, Side& s) {
  std::vector<std::string> said;
  auto R = [&](const std::string& rel) { return root + "/" + rel; };
  auto ask = [&](const std::string& rel) {
    said.push_back(rel + ": coding " + std::to_string(s.codingOf(R(rel))) + " exists " +
                   std::to_string(s.exists(R(rel))) + " file " + std::to_string(s.fileExists(R(rel))) + " " +
                   s.Read(R(rel)));
  };
  auto ren = [&](const std::string& a, const std::string& b, bool clear, bool notFolder = false) {
    said.push_back(a + " -> " + b + ": " + std::to_string(s.rename(R(a), R(b), clear, notFolder)));
  };
  const char* names[] = {"a.txt",    "ro.txt", "第一章.txt", "第二章.txt", "第三章.txt", "第九章.txt", "b.txt ", "b.txt",
                         "c.txt. ",  "sub",    "lnk",        "lnk/in.txt", "sub/in.txt", "t/第四章.txt", "t/第五章.txt"};
  for (const char* n : names) ask(n);
  said.push_back("coding of the folders " + std::to_string(s.folderCoding(root)) + " " +
                 std::to_string(s.folderCoding(R("t/"))));
  ren("ro.txt", "ro2.txt", true);               // read-only cleared on the way
  ren("第一章.txt", "第1章.txt", true);          // UTF-8 stays UTF-8
  ren("第二章.txt", "第2章.txt", true);          // GBK bytes stay GBK bytes
  ren("第三章.txt", "x.txt", true);              // one name for two items: refused
  ren("a.txt", "第2章.txt", true);               // taken in its other spelling: nothing replaced
  ren("a.txt", "第三章.txt", true);              // taken in both
  ren("c.txt. ", "d.txt..", true);               // the name without its dots, both ways
  ren("b.txt ", "e.txt", true);                  // the exact name first
  ren("第四章.txt", "t/第四章.txt", false, true);  // moves into a folder holding the names
  ren("第五章.txt", "t/第五章.txt", false, true);
  ren("a.txt", "t/a.txt", false, true);
  ren("第1章.txt", "t/第1章.txt", false, true);
  ren("sub", "sub2", true);                      // a folder renamed: what lay in it is gone
  ren("sub/in.txt", "sub/x.txt", true);
  ren("sub2/in.txt", "sub2/y.txt", true);
  ren("第1章.txt", "第一章.txt", true);           // moved away already
  ren("missing", "there", true);
  for (const char* n : {"第1章.txt", "t/第1章.txt", "第2章.txt", "ro2.txt", "d.txt", "e.txt", "sub/in.txt", "sub2/y.txt"})
    ask(n);
  return said;
}

TEST(FolderBatch, AnswersAndRenamesAsThePathFunctionsDo) {
  std::string base = Temp();
  std::vector<std::string> answers[3];
  std::map<std::string, std::string> trees[3];
  size_t listed[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    std::string root = base + "/run" + std::to_string(k);
    ::mkdir(root.c_str(), 0755);
    MakeTree(root);
    Side side;
    fs::FolderBatch batch(k == 1 ? fs::FolderBatch::Listing::Always : fs::FolderBatch::Listing::Never);
    if (k == 0) {
      side.codingOf = [](const std::string& p) { return static_cast<int>(fs::CodingOf(p)); };
      side.exists = [](const std::string& p) { return static_cast<int>(fs::Exists(p)); };
      side.fileExists = [](const std::string& p) { return static_cast<int>(fs::FileExists(p)); };
      side.folderCoding = [](const std::string& p) { return static_cast<int>(fs::FolderCoding(p)); };
      side.rename = [](const std::string& a, const std::string& b, bool clear, bool) {
        if (clear) fs::ClearAttributes(a);
        return fs::Rename(a, b);
      };
      side.readFile = [](const std::string& p, std::string& out) { return fs::ReadFile(p, out); };
    } else {
      side.codingOf = [&](const std::string& p) { return static_cast<int>(batch.CodingOf(p)); };
      side.exists = [&](const std::string& p) { return static_cast<int>(batch.Exists(p)); };
      side.fileExists = [&](const std::string& p) { return static_cast<int>(batch.FileExists(p)); };
      side.folderCoding = [&](const std::string& p) { return static_cast<int>(batch.FolderCoding(p)); };
      side.rename = [&](const std::string& a, const std::string& b, bool clear, bool notFolder) {
        return batch.Rename(a, b, fs::NameCoding::Any, clear, notFolder);
      };
      side.readFile = [&](const std::string& p, std::string& out) { return batch.ReadFile(p, out); };
    }
    answers[k] = Scenario(fs::FromNative(fs::DiskName(root)), side);
    Snapshot(root, "", trees[k]);
    listed[k] = batch.FoldersListed();
  }
  EXPECT_EQ(answers[1], answers[0]);
  EXPECT_EQ(answers[2], answers[0]);
  EXPECT_EQ(trees[1], trees[0]);
  EXPECT_EQ(trees[2], trees[0]);
  EXPECT_GE(listed[1], 3u);  // the root, t and sub2 at least
  EXPECT_EQ(listed[2], 0u);
  // The scenario did what it says.
  EXPECT_EQ(trees[0]["/ro2.txt"], "420 ro");
  EXPECT_EQ(trees[0]["/" + gbk::ToUtf8("第三章.txt")], "420 3u");
  EXPECT_EQ(trees[0]["/第三章.txt"], "420 3g");
  EXPECT_EQ(trees[0]["/t/" + gbk::ToUtf8("第1章.txt")], "420 1");
  EXPECT_EQ(trees[0]["/第2章.txt"], "420 2");
  EXPECT_EQ(trees[0]["/t/第四章.txt"], "420 t4");
  EXPECT_EQ(trees[0]["/第四章.txt"], "420 4");
  EXPECT_EQ(trees[0]["/sub2/y.txt"], "420 in");
  EXPECT_EQ(trees[0]["/lnk"], "511 link sub");
  std::string cmd = "rm -rf '" + base + "'";
  ASSERT_EQ(::system(cmd.c_str()), 0);
}

TEST(FolderBatch, ReadsOnlyPlainFilesAndNeverWaitsOnAPipe) {
  std::string root = Temp();
  Make(root + "/a.txt", "a");
  ASSERT_EQ(::mkfifo((root + "/pipe.txt").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("a.txt", (root + "/to-a.txt").c_str()), 0);
  ASSERT_EQ(::symlink("pipe.txt", (root + "/to-pipe.txt").c_str()), 0);
  ::mkdir((root + "/sub").c_str(), 0755);
  for (auto listing : {fs::FolderBatch::Listing::Always, fs::FolderBatch::Listing::Never}) {
    fs::FolderBatch batch(listing);
    const std::string r = fs::FromNative(fs::DiskName(root));
    std::string out = "kept";
    EXPECT_FALSE(batch.ReadFile(r + "/pipe.txt", out));
    EXPECT_FALSE(batch.ReadFile(r + "/to-pipe.txt", out));
    EXPECT_FALSE(batch.ReadFile(r + "/sub", out));
    EXPECT_FALSE(batch.ReadFile(r + "/missing.txt", out));
    EXPECT_EQ(out, "kept");
    ASSERT_TRUE(batch.ReadFile(r + "/to-a.txt", out));
    EXPECT_EQ(out, "a");
    ASSERT_TRUE(batch.ReadFile(r + "/a.txt", out));
    EXPECT_EQ(out, "a");
  }
  std::string cmd = "rm -rf '" + root + "'";
  ASSERT_EQ(::system(cmd.c_str()), 0);
}

// A listed folder of many long names (more name bytes than one piece of the listing holds),
// every one renamed through the batch, some to longer names and some back to names that were
// renamed away: the listing answers for every old and new name as the disk does, and gives
// the items' own identities.
TEST(FolderBatch, AListedFolderOfManyLongNamesAnswersForEachAfterItsRenames) {
  std::string root = Temp();
  constexpr int kNames = 3000;
  auto name = [](int i, int form) {
    std::string n = "item-" + std::to_string(i) + "-" + std::string(form == 0 ? 40 : form == 1 ? 90 : 7, 'x') + ".txt";
    return n;
  };
  for (int i = 0; i < kNames; ++i) Make(root + "/" + name(i, 0), std::to_string(i));
  const std::string r = fs::FromNative(fs::DiskName(root)) + "/";
  fs::FolderBatch batch(fs::FolderBatch::Listing::Always);
  batch.Expect(r, kNames);
  // Every name to its long form; then the even ones on to a short form and the odd ones back.
  for (int i = 0; i < kNames; ++i) ASSERT_TRUE(batch.Rename(r + name(i, 0), r + name(i, 1), fs::NameCoding::Any, true));
  for (int i = 0; i < kNames; ++i)
    ASSERT_TRUE(batch.Rename(r + name(i, 1), r + name(i, i % 2 ? 0 : 2), fs::NameCoding::Any, true));
  EXPECT_EQ(batch.FoldersListed(), 1u);
  for (int i = 0; i < kNames; ++i) {
    for (int form = 0; form < 3; ++form) {
      const std::string p = r + name(i, form);
      ASSERT_EQ(batch.Exists(p), fs::Exists(p)) << p;
      ASSERT_EQ(batch.FileExists(p), fs::Exists(p)) << p;
    }
    const std::string now = r + name(i, i % 2 ? 0 : 2);
    ASSERT_TRUE(fs::Exists(now)) << now;
    fs::FileId listed, disk;
    ASSERT_TRUE(batch.Identify(now, listed));
    ASSERT_TRUE(fs::Identify(now, disk));
    EXPECT_EQ(listed, disk) << now;
  }
  std::string cmd = "rm -rf '" + root + "'";
  ASSERT_EQ(::system(cmd.c_str()), 0);
}

// A listed folder of UTF-8 names alone is never asked about raw GBK spellings, until the batch
// itself makes one: from then on that name is found in its raw spelling, as the disk has it.
TEST(FolderBatch, AFolderOfUtf8NamesFindsTheRawNameItsOwnRenameMade) {
  std::string root = Temp();
  for (const char* n : {"第一章.txt", "第三章.txt", "第四章.txt"}) Make(root + "/" + gbk::ToUtf8(n), n);
  Make(root + "/a.txt", "a");
  Make(root + "/b.txt", "b");
  const std::string r = fs::FromNative(fs::DiskName(root)) + "/";
  fs::FolderBatch batch(fs::FolderBatch::Listing::Always);
  batch.Expect(r, 5);
  ASSERT_TRUE(batch.Exists(r + "第一章.txt"));
  ASSERT_FALSE(batch.Exists(r + "第二章.txt"));
  ASSERT_TRUE(batch.Rename(r + "a.txt", r + "第二章.txt", fs::NameCoding::Gbk, true));
  struct stat st;
  ASSERT_EQ(::lstat((root + "/第二章.txt").c_str(), &st), 0) << "made in its raw GBK spelling";
  EXPECT_TRUE(batch.Exists(r + "第二章.txt"));
  EXPECT_TRUE(batch.FileExists(r + "第二章.txt"));
  EXPECT_EQ(batch.CodingOf(r + "第二章.txt"), fs::NameCoding::Gbk);
  fs::FileId id;
  EXPECT_TRUE(batch.Identify(r + "第二章.txt", id));
  // Taken in its raw spelling: a rename to its UTF-8 spelling replaces nothing.
  EXPECT_FALSE(batch.Rename(r + "b.txt", r + "第二章.txt", fs::NameCoding::Utf8, true));
  EXPECT_EQ(::lstat((root + "/" + gbk::ToUtf8("第二章.txt")).c_str(), &st), -1);
  EXPECT_EQ(batch.FolderCoding(r), fs::NameCoding::Utf8);
  EXPECT_EQ(batch.FoldersListed(), 1u);
  std::string cmd = "rm -rf '" + root + "'";
  ASSERT_EQ(::system(cmd.c_str()), 0);
}

// Many paths asked at once (answered on two threads) get what each asked alone gets, and the
// same spots: names in UTF-8, in raw GBK and in both, ASCII ones, missing ones, trailing dots,
// paths in a folder not listed, and paths not asked.
TEST(FolderBatch, ManyPathsAskedAtOnceAnswerAsEachAskedAlone) {
  std::string root = Temp();
  ASSERT_EQ(::mkdir((root + "/few").c_str(), 0755), 0);
  constexpr int kNames = 6000;
  auto name = [](int i) { return (i % 3 ? "第" : "f") + std::to_string(i) + (i % 3 == 1 ? "章.txt" : ".txt"); };
  for (int i = 0; i < kNames; i += 2)
    Make(root + "/" + (i % 5 == 0 ? name(i) : gbk::ToUtf8(name(i))), std::to_string(i));
  Make(root + "/" + name(1), "raw");  // 第1章.txt in both spellings
  Make(root + "/" + gbk::ToUtf8(name(1)), "utf-8");
  Make(root + "/few/a.txt", "a");
  const std::string r = fs::FromNative(fs::DiskName(root)) + "/";
  std::vector<std::string> paths;
  for (int i = 0; i < kNames + 10; ++i) {
    if (i % 97 == 0) paths.push_back("");
    else if (i % 89 == 0) paths.push_back(r + "few/" + (i % 2 ? "a.txt" : "b.txt"));
    else if (i % 83 == 0) paths.push_back(r + name(i) + ".");
    else paths.push_back(r + name(i));
  }
  auto run = [&](bool atOnce, std::vector<char>& out, std::vector<fs::FolderBatch::Spot>& spots) {
    fs::FolderBatch batch;
    batch.Expect(r, paths.size());
    batch.Expect(r + "few/", 1);
    if (atOnce) {
      batch.ExistAll(paths.size(), [&](size_t i) { return std::string_view(paths[i]); }, out, &spots);
      return;
    }
    out.assign(paths.size(), 0);
    spots.assign(paths.size(), {});
    for (size_t i = 0; i < paths.size(); ++i)
      if (!paths[i].empty()) out[i] = batch.Exists(paths[i], &spots[i]);
  };
  std::vector<char> alone, together;
  std::vector<fs::FolderBatch::Spot> aloneSpots, togetherSpots;
  run(false, alone, aloneSpots);
  run(true, together, togetherSpots);
  ASSERT_EQ(together.size(), paths.size());
  size_t found = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    ASSERT_EQ(together[i], alone[i]) << paths[i];
    const fs::FolderBatch::Spot a = aloneSpots[i], b = togetherSpots[i];
    EXPECT_TRUE(a.coding == b.coding && a.both == b.both && a.slot == b.slot && a.record == b.record &&
                (a.folder != 0) == (b.folder != 0))
        << paths[i];
    found += together[i];
  }
  EXPECT_GT(found, static_cast<size_t>(kNames / 3));
  std::string cmd = "rm -rf '" + root + "'";
  ASSERT_EQ(::system(cmd.c_str()), 0);
}

}  // namespace

// Names a listing read before (a browse's) stand in for the batch's own reading of the folder
// while the folder shows no change since, and only then: whatever happened in between, the batch
// answers as the disk does.
TEST(FolderBatch, NamesReadBeforeStandForTheFolderOnlyWhileItShowsNoChange) {
  const std::string root = Temp();
  const std::string r = fs::FromNative(fs::DiskName(root)) + "/";
  const std::vector<std::string> names = {"a.txt", "第一章.txt", "第二章.txt", "b"};
  struct Case {
    const char* what;
    std::function<void()> between;  // after the listing, before the batch
    bool taken;
  };
  const Case cases[] = {
      {"nothing", [] {}, true},
      {"a file made", [&] { Make(root + "/new.txt", "n"); }, false},
      {"a file removed", [&] { ASSERT_EQ(::unlink((root + "/a.txt").c_str()), 0); }, false},
      {"a file renamed", [&] { ASSERT_EQ(::rename((root + "/a.txt").c_str(), (root + "/c.txt").c_str()), 0); }, false},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(::system(("rm -rf '" + root + "'/* '" + root + "'/.??*").c_str()), 0);
    Make(root + "/a.txt", "a");
    Make(root + "/" + gbk::ToUtf8("第一章.txt"), "1");
    Make(root + "/第二章.txt", "2");  // its raw GBK spelling
    ASSERT_EQ(::mkdir((root + "/b").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("b", (root + "/link").c_str()), 0);
    std::vector<fs::Entry> entries;
    fs::FolderNames fresh;
    ASSERT_TRUE(fs::ListDir(r, entries, &fresh));
    EXPECT_FALSE(fresh.provable) << "listed right after a change";
    ::usleep(40'000);  // the folder's last change some clock ticks before the listing
    auto listed = [&] {
      auto known = std::make_shared<fs::FolderNames>();
      EXPECT_TRUE(fs::ListDir(r, entries, known.get()));
      EXPECT_TRUE(known->provable);
      EXPECT_EQ(known->pool.Count(), entries.size());
      return known;
    };
    auto known = listed(), again = listed();
    c.between();
    fs::FolderBatch batch(fs::FolderBatch::Listing::Always);
    batch.Offer(std::move(known));
    for (const char* n : {"a.txt", "第一章.txt", "第二章.txt", "b", "link", "new.txt", "c.txt", "d.txt"})
      EXPECT_EQ(batch.Exists(r + n), fs::Exists(r + n)) << c.what << ": " << n;
    EXPECT_EQ(batch.FoldersTaken(), c.taken ? 1u : 0u) << c.what;
    EXPECT_EQ(batch.FoldersListed(), 1u) << c.what;
    EXPECT_EQ(batch.CodingOf(r + "第二章.txt"), fs::NameCoding::Gbk) << c.what;
    // Names of another folder are never taken for this one.
    fs::FolderBatch other(fs::FolderBatch::Listing::Always);
    other.Offer(std::move(again));
    EXPECT_FALSE(other.Exists(r + "b/a.txt")) << c.what;
    EXPECT_EQ(other.FoldersTaken(), 0u) << c.what;
  }
  std::string cmd = "rm -rf '" + root + "'";
  ASSERT_EQ(::system(cmd.c_str()), 0);
}
