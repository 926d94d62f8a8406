/*
 * Tests for the commands that delete files and folders. Form handlers are driven by name through
 * Run, with synthetic events and with dialog answers queued beforehand. Each deletion is expected
 * to land in the home trash, which Trashed reads back, so a test checks both that a path is gone
 * and that the trash holds it whole with links unfollowed. Volume roots, the home, program and
 * configuration folders, a real home behind a link, and folders holding a mount are refused with a
 * message. Without a usable trash nothing is deleted.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/fs.h"
#include "undo/protected_folders.h"
#include "undo/trash.h"
#include "fixture.h"
#include "rename/file_commands.h"
#include "safety.h"

namespace {

// Adds link, permission, key-event and trash helpers that the tests below share.
class FilesDeletion : public StartedFormTest {
 protected:
  // The call fails the calling test if the link cannot be made. ASSERT_EQ inside a void helper
  // only returns from the helper, so the test body itself keeps running.
  void Link(const std::string& target, const std::string& at) { ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0); }
  // Sets mode 0444, read-only for everyone, and ignores the result. Tests use it to show that
  // deletion and trashing do not depend on the file being writable.
  void ReadOnly(const std::string& p) { ::chmod(p.c_str(), 0444); }
  // Builds an event that carries only the key code. Every other field stays as Event
  // default-constructs it.
  Event Key(int key) {
    Event e;
    e.key = key;
    return e;
  }
  // The original paths the home trash holds, sorted.
  std::vector<std::string> Trashed() {
    std::vector<std::string> paths;
    // Each item's recorded path goes through DiskName and FromNative before it is compared with
    // Path(...) strings. The sort makes the result independent of the order in which TrashedIn
    // returns items.
    for (const TrashedItem& i : TrashedIn(fs::ToNative(trash).bytes())) paths.push_back(fs::FromNative(fs::DiskName(i.path)));
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  // Makes the home trash impossible: its data folder is a file.
  void NoHomeTrash() {
    // setenv with 1 replaces any value already set, and this helper never puts the old value back.
    MakeFile(root + "/datafile");
    ::setenv("XDG_DATA_HOME", (root + "/datafile").c_str(), 1);
  }
};

// The tree holds a folder link, a hidden link in a subfolder and a file link, all pointing outside
// t. Deleting t must remove the links themselves and leave their targets' contents intact.
TEST_F(FilesDeletion, TreeWithLinksIsDeletedWithoutTouchingWhatTheyPointTo) {
  std::string outside = root + "/outside";
  MakeFile(outside + "/keep.txt", "precious");
  MakeFile(root + "/lone.txt", "also precious");
  MakeFile(Path("t/sub/a.txt"));
  Link(outside, Path("t/dirlink"));
  Link(outside, Path("t/sub/.hiddenlink"));
  Link(root + "/lone.txt", Path("t/filelink.txt"));
  // The Delete key acts on the browsed folder. Afterwards both the tree's directory and the
  // process working directory are expected back at start.
  Browse(Path("t"));
  ASSERT_FALSE(Run("DirectoryListBox1KeyDown", Key(vk::Delete)).failed);
  EXPECT_FALSE(fs::Exists(Path("t")));
  EXPECT_EQ(ReadAll(outside + "/keep.txt"), "precious");
  EXPECT_EQ(ReadAll(root + "/lone.txt"), "also precious");
  EXPECT_EQ(form->DirectoryListBox1.Directory, start);
  EXPECT_EQ(fs::CurrentDir(), start);
  // The folder went whole into the trash, links and all.
  EXPECT_EQ(Trashed(), std::vector<std::string>{Path("t")});
  // IsLink on the trashed entry shows the link went into the trash as a link, not as a copy of
  // outside.
  EXPECT_TRUE(fs::IsLink(trash + "/files/t/dirlink"));
  EXPECT_TRUE(fs::FileExists(trash + "/files/t/sub/a.txt"));
}

// DeleteFolderTree is called directly on a path that is itself a symlink to a folder. The link is
// removed, and the real folder with its file stays.
TEST_F(FilesDeletion, BrowsedFolderThatIsALinkLosesOnlyTheLink) {
  MakeFile(root + "/real/a.txt");
  Link(root + "/real", Path("via"));
  DeleteFolderTree(*form, Path("via"));
  EXPECT_FALSE(fs::Exists(Path("via")));
  EXPECT_TRUE(fs::FileExists(root + "/real/a.txt"));
}

TEST_F(FilesDeletion, DeleteKeyAsksNothingAndTakesHiddenAndReadOnlyFiles) {
  MakeFile(Path("t/.hidden.txt"));
  MakeFile(Path("t/ro.txt"));
  ReadOnly(Path("t/ro.txt"));
  MakeFile(Path("t/a/b/c.txt"));
  Browse(Path("t"));
  Run("DirectoryListBox1KeyDown", Key(vk::Delete));
  EXPECT_FALSE(fs::Exists(Path("t")));
  // The check passes when no dialog was shown, or when the last one shown was not a confirmation.
  EXPECT_TRUE(dialogs.shown.empty() || dialogs.shown.back().kind != "confirm");
}

// F1 and F2 on the folder tree start the file and folder finds, which fill ListBox1. Any other
// key, here 'A', lists nothing, and no key here deletes anything.
TEST_F(FilesDeletion, FunctionKeysInTheTreeRunTheFinds) {
  MakeFile(Path("t/d/a.txt"));
  Browse(Path("t"));
  struct Case {
    int key;
    std::vector<std::string> listed;
  } cases[] = {
      {vk::F1, {Path("t/d/a.txt")}},  // the file find, answered ".txt"
      {vk::F2, {Path("t/d")}},        // the folder find, answered ""
      {'A', {}},
  };
  for (const Case& c : cases) {
    form->ListBox1.Clear();
    // An answer is queued for every key, including 'A', which asks nothing. Clearing the answers
    // at the end of each round keeps an unused answer from feeding the next case.
    dialogs.QueueText(c.key == vk::F1 ? ".txt" : "");
    Run("DirectoryListBox1KeyDown", Key(c.key));
    // Streaming c.key names the failing case in the message.
    EXPECT_EQ(form->ListBox1.Items, c.listed) << c.key;
    dialogs.answers.clear();
  }
  EXPECT_TRUE(fs::FileExists(Path("t/d/a.txt")));
}

// Recursive deletion with *.* removes files everywhere except under a hidden folder. So .git and
// its parent a stay, while b, emptied of y.txt, goes as well.
TEST_F(FilesDeletion, HiddenSubFolderStaysWithItsParents) {
  MakeFile(Path("t/a/.git/config"));
  MakeFile(Path("t/a/x.txt"));
  MakeFile(Path("t/b/y.txt"));
  TrashCan can;
  // The folder is given with a trailing slash, and true asks for subfolders to be walked.
  DeleteFolderContents(Path("t/"), "*.*", true, can);
  EXPECT_TRUE(fs::FileExists(Path("t/a/.git/config")));
  EXPECT_FALSE(fs::Exists(Path("t/a/x.txt")));
  EXPECT_FALSE(fs::Exists(Path("t/b")));
  EXPECT_TRUE(fs::DirExists(Path("t/a")));
}

TEST_F(FilesDeletion, NonRecursiveTakesOnlyMatchingFiles) {
  MakeFile(Path("t/a.txt"));
  MakeFile(Path("t/b.doc"));
  MakeFile(Path("t/s/c.txt"));
  TrashCan can;
  // With false only the top level is matched. b.doc fails the pattern and s/c.txt lies below the
  // top level, so both stay.
  DeleteFolderContents(Path("t/"), "*.txt", false, can);
  EXPECT_FALSE(fs::Exists(Path("t/a.txt")));
  EXPECT_TRUE(fs::Exists(Path("t/b.doc")));
  EXPECT_TRUE(fs::Exists(Path("t/s/c.txt")));
}

// The Delete key must refuse each of these folders with the same message, the folder's path
// appended, and each must keep its files.
TEST_F(FilesDeletion, RefusesVolumesHomeAndProgramFolders) {
  // A home folder of the test's own, so that a fault here cannot reach the real one.
  std::string savedHome = ::getenv("HOME") ? ::getenv("HOME") : "";
  std::string fakeHome = root + "/user";
  MakeFile(fakeHome + "/notes.txt");
  ::setenv("HOME", fakeHome.c_str(), 1);
  MakeFile(home + "/改名日记/ren.ini");
  MakeFile(config + "/tool.ini");
  // The volume root is only asked about: a fault there must not start deleting.
  EXPECT_TRUE(IsProtectedFolder(places, "/"));
  // Directory is set directly instead of through Browse. Clearing the shown dialogs makes the last
  // message belong to this key press.
  for (const std::string& dir : {fakeHome, home, config, root}) {
    EXPECT_TRUE(IsProtectedFolder(places, dir)) << dir;
    form->DirectoryListBox1.Directory = dir;
    dialogs.shown.clear();
    Run("DirectoryListBox1KeyDown", Key(vk::Delete));
    ASSERT_FALSE(dialogs.shown.empty()) << dir;
    EXPECT_EQ(dialogs.shown.back().text, "此目录不能删除：" + dir);
  }
  ::setenv("HOME", savedHome.c_str(), 1);
  EXPECT_TRUE(fs::FileExists(fakeHome + "/notes.txt"));
  EXPECT_TRUE(fs::FileExists(home + "/改名日记/ren.ini"));
  EXPECT_TRUE(fs::FileExists(config + "/tool.ini"));
  // A link to a protected folder is only a link.
  Link(config, Path("cfglink"));
  EXPECT_FALSE(IsProtectedFolder(places, Path("cfglink")));
  // The start folder is an ordinary working folder and is not protected either.
  EXPECT_FALSE(IsProtectedFolder(places, start));
}

// N4 deletes the browsed folder only after a confirmation. A No answer leaves it and shows the
// warning; a Yes removes it and moves the tree back to start.
TEST_F(FilesDeletion, MenuDeleteAsksFirst) {
  MakeFile(Path("t/a.txt"));
  Browse(Path("t"));
  dialogs.QueueNo();
  Run("N4Click");
  EXPECT_TRUE(fs::FileExists(Path("t/a.txt")));
  EXPECT_EQ(dialogs.shown.back().text, "不可恢复，请确认是否删除！");
  dialogs.QueueYes();
  Run("N4Click");
  EXPECT_FALSE(fs::Exists(Path("t")));
  EXPECT_EQ(form->DirectoryListBox1.Directory, start);
}

// N35 takes a target folder from the file dialog and then asks. After Yes the tree is copied with
// its subfolder, and the source folder is gone.
TEST_F(FilesDeletion, MoveToCopiesThenDeletesAfterConfirmation) {
  MakeFile(Path("src/a.txt"), "A");
  MakeFile(Path("src/d/b.txt"), "B");
  Browse(Path("src"));
  dialogs.QueueFiles({Path("dst")});
  dialogs.QueueYes();
  Run("N35Click");
  EXPECT_EQ(ReadAll(Path("dst/a.txt")), "A");
  EXPECT_EQ(ReadAll(Path("dst/d/b.txt")), "B");
  EXPECT_FALSE(fs::Exists(Path("src")));
}

// N36 deletes listed entries whose names carry an extension. README has none and stays, and
// read-only ro.txt goes. The folder d.dir, added to the list by hand, is not deleted despite its
// dot.
TEST_F(FilesDeletion, ListedFilesWithAnExtensionAreDeleted) {
  for (const char* n : {"a.txt", "b.doc", "README", "ro.txt"}) MakeFile(Path(n));
  ReadOnly(Path("ro.txt"));
  MakeDir(Path("d.dir"));
  Browse(start);
  form->ListBox1.Add(Path("d.dir"));
  // A No answer must leave every file; the second run is answered Yes.
  dialogs.QueueNo();
  Run("N36Click");
  EXPECT_TRUE(fs::Exists(Path("a.txt")));
  EXPECT_EQ(dialogs.shown.back().text, "删除框内文件，请确认！");
  dialogs.QueueYes();
  Run("N36Click");
  EXPECT_FALSE(fs::Exists(Path("a.txt")));
  EXPECT_FALSE(fs::Exists(Path("b.doc")));
  EXPECT_FALSE(fs::Exists(Path("ro.txt")));
  EXPECT_TRUE(fs::Exists(Path("README")));
  EXPECT_TRUE(fs::DirExists(Path("d.dir")));
  // After the deletion only README remains listed. d.dir's entry is gone from the list although
  // the folder stays on disk.
  EXPECT_EQ(form->ListBox1.Items, std::vector<std::string>{Path("README")});
}

// With RadioButton6 checked, Browse fills ListBox1 with the folders a, b and the link c, and N37
// trashes each listed folder.
TEST_F(FilesDeletion, ListedFoldersGoWholeAndLinkTargetsStay) {
  MakeFile(Path("p/a/x.txt"), "X");
  MakeFile(Path("p/b/.hid/y.txt"), "Y");
  MakeFile(root + "/outside/keep.txt");
  Link(root + "/outside", Path("p/c"));
  form->RadioButton6.SetChecked(true);
  Browse(Path("p"));
  ASSERT_EQ(form->ListBox1.Count(), 3);
  dialogs.QueueYes();
  Run("N37Click");
  EXPECT_EQ(dialogs.shown.back().text, "删除框内目录，请确认！");
  for (const char* n : {"p/a", "p/b", "p/c"}) EXPECT_FALSE(fs::Exists(Path(n))) << n;
  EXPECT_TRUE(fs::FileExists(root + "/outside/keep.txt"));
  EXPECT_TRUE(form->ListBox1.Items.empty());
  // Each folder is one item of the trash, its hidden sub-folder with it.
  EXPECT_EQ(Trashed(), (std::vector<std::string>{Path("p/a"), Path("p/b"), Path("p/c")}));
  // Trash entries are named by the folder's last component, so p/b is stored as files/b with its
  // hidden .hid inside.
  EXPECT_EQ(ReadAll(trash + "/files/b/.hid/y.txt"), "Y");
  EXPECT_TRUE(fs::IsLink(trash + "/files/c"));
}

// N71 removes the selected ListBox1 entries and trashes their files. The unselected b.txt keeps
// both its entry and its file.
TEST_F(FilesDeletion, CtrlDeleteEntriesRemoveSelectedItemsAndTheirFiles) {
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) MakeFile(Path(n), n);
  Browse(start);
  form->ListBox1.SetSelected(0, true);
  form->ListBox1.SetSelected(2, true);
  Run("N71Click");
  EXPECT_EQ(form->ListBox1.Items, std::vector<std::string>{Path("b.txt")});
  EXPECT_FALSE(fs::Exists(Path("a.txt")));
  EXPECT_FALSE(fs::Exists(Path("c.txt")));
  EXPECT_EQ(Trashed(), (std::vector<std::string>{Path("a.txt"), Path("c.txt")}));
  EXPECT_EQ(ReadAll(trash + "/files/c.txt"), "c.txt");

  // PopupMenu3 acts only on ListBox4 when opened on it.
  form->ListBox4.Assign({Path("b.txt")});
  form->ListBox4.SetSelected(0, true);
  Event onNames;
  onNames.owner = "ListBox2";
  // owner says which list the popup was opened on. With ListBox2 as owner, N70 deletes nothing
  // even though ListBox4 has a selection.
  Run("N70Click", onNames);
  EXPECT_TRUE(fs::Exists(Path("b.txt")));
  Event onFiles;
  onFiles.owner = "ListBox4";
  Run("N70Click", onFiles);
  EXPECT_FALSE(fs::Exists(Path("b.txt")));
  EXPECT_TRUE(form->ListBox4.Items.empty());
  // A listed folder is not a file: it stays.
  MakeFile(Path("d/x.txt"));
  form->ListBox4.Assign({Path("d")});
  form->ListBox4.SetSelected(0, true);
  Run("N70Click", onFiles);
  EXPECT_TRUE(fs::FileExists(Path("d/x.txt")));
}

// Everything the deletion commands take is in the trash and comes back byte for byte.
TEST_F(FilesDeletion, WhatEveryCommandDeletesComesBackFromTheTrash) {
  // The length argument keeps the embedded zero byte, which a constructor taking a plain C string
  // would stop at.
  std::string gbk("\xB5\xDA\x00\r\n\xFF", 6);
  MakeFile(Path(G("书/第一章.txt")), gbk);
  MakeFile(Path(G("书/卷/第二章.txt")), "two");
  MakeFile(Path("listed/a.txt"), "A");
  MakeFile(Path("listed/ro.txt"), "RO");
  ReadOnly(Path("listed/ro.txt"));
  MakeFile(Path("keyed.txt"), "K");

  Browse(Path(G("书")));
  dialogs.QueueYes();
  Run("N4Click");
  Browse(Path("listed"));
  dialogs.QueueYes();
  Run("N36Click");
  Browse(start);
  form->ListBox1.Assign({Path("keyed.txt")});
  form->ListBox1.SetSelected(0, true);
  // Ctrl+Delete is sent as a key event with the ctrl modifier set, and sender names ListBox1 as
  // the list the key came from.
  Event ctrlDelete = Key(vk::Delete);
  ctrlDelete.sender = "ListBox1";
  ctrlDelete.shift.ctrl = true;
  Run("ListBox1KeyDown", ctrlDelete);
  // There are four trash items: the folder goes as one item together with its subfolder, and each
  // listed file goes as its own item.
  EXPECT_EQ(Trashed(), (std::vector<std::string>{Path("keyed.txt"), Path("listed/a.txt"), Path("listed/ro.txt"),
                                                 Path(G("书"))}));
  EXPECT_FALSE(fs::Exists(Path(G("书"))));
  // The restore renames files/<name> straight to i.path, using the raw path rather than the
  // converted form that Trashed compares.
  for (const TrashedItem& i : TrashedIn(fs::ToNative(trash).bytes()))
    ASSERT_EQ(::rename((fs::ToNative(trash).bytes() + "/files/" + i.name).c_str(), i.path.c_str()), 0) << i.path;
  EXPECT_EQ(ReadAll(Path(G("书/第一章.txt"))), gbk);
  EXPECT_EQ(ReadAll(Path(G("书/卷/第二章.txt"))), "two");
  EXPECT_EQ(ReadAll(Path("listed/a.txt")), "A");
  EXPECT_EQ(ReadAll(Path("listed/ro.txt")), "RO");
  EXPECT_EQ(ReadAll(Path("keyed.txt")), "K");
  struct stat st;
  ASSERT_EQ(::stat(fs::ToNative(Path("listed/ro.txt")).c_str(), &st), 0);
  // The mask keeps only the permission bits. 0444 shows the read-only mode survived the trip
  // through the trash.
  EXPECT_EQ(st.st_mode & 0777, 0444u);  // the trash took it as it was
}

// With the home trash made impossible, each command must delete nothing and say why. The Delete
// key also leaves the tree on t instead of moving it back to start.
TEST_F(FilesDeletion, WithoutATrashNothingIsDeletedAndTheMessageSaysWhy) {
  MakeFile(Path("t/a.txt"));
  MakeFile(Path("f/b.txt"));
  MakeFile(Path("f/c.txt"));
  NoHomeTrash();
  Browse(Path("t"));
  Run("DirectoryListBox1KeyDown", Key(vk::Delete));
  EXPECT_TRUE(fs::FileExists(Path("t/a.txt")));
  EXPECT_EQ(form->DirectoryListBox1.Directory, Path("t"));
  ASSERT_FALSE(dialogs.shown.empty());
  // rfind(prefix, 0) == 0 is a starts-with test. The message begins with the reason, the path and
  // a CRLF, and may go on after that.
  EXPECT_EQ(dialogs.shown.back().text.rfind("未删除，没有可用的回收站：" + Path("t") + "\r\n", 0), 0u);

  Browse(Path("f"));
  dialogs.QueueYes();
  Run("N36Click");
  EXPECT_TRUE(fs::FileExists(Path("f/b.txt")));
  EXPECT_TRUE(fs::FileExists(Path("f/c.txt")));
  // N36 reports how many items were left undeleted, here both files.
  EXPECT_NE(dialogs.shown.back().text.find("（共 2 项未删除）"), std::string::npos) << dialogs.shown.back().text;

  // Index 0 is f/b.txt, the first of the two files still listed after N36, as the message checked
  // below confirms.
  form->ListBox1.SetSelected(0, true);
  Run("N71Click");
  EXPECT_EQ(form->ListBox1.Count(), 1);  // the item leaves the list, the file stays
  EXPECT_TRUE(fs::FileExists(Path("f/b.txt")));
  EXPECT_EQ(dialogs.shown.back().text.rfind("未删除，没有可用的回收站：" + Path("f/b.txt"), 0), 0u);
}

// The home folder reached through a link: its real path is refused all the same; so are
// mounted volumes.
TEST_F(FilesDeletion, TheRealHomeBehindALinkAndMountedVolumesAreRefused) {
  // HOME goes through the link homes to real/user. The refused set is the resolved home, its
  // parent real, and /dev/shm, which is a mounted volume on typical Linux systems.
  std::string savedHome = ::getenv("HOME") ? ::getenv("HOME") : "";
  MakeFile(root + "/real/user/notes.txt");
  Link(root + "/real", root + "/homes");
  ::setenv("HOME", (root + "/homes/user").c_str(), 1);
  for (const std::string& dir : {root + "/real/user", root + "/real", std::string("/dev/shm")}) {
    form->DirectoryListBox1.Directory = dir;
    dialogs.shown.clear();
    Run("DirectoryListBox1KeyDown", Key(vk::Delete));
    ASSERT_FALSE(dialogs.shown.empty()) << dir;
    EXPECT_EQ(dialogs.shown.back().text, "此目录不能删除：" + dir);
  }
  ::setenv("HOME", savedHome.c_str(), 1);
  EXPECT_TRUE(fs::FileExists(root + "/real/user/notes.txt"));
  EXPECT_TRUE(fs::DirExists("/dev/shm"));
}

// ScopedTmpfs mounts a tmpfs on t/usb. Without root the mount fails, and the test is skipped
// instead of failing.
TEST_F(FilesDeletion, AFolderHoldingAMountedVolumeIsRefused) {
  MakeFile(Path("t/a.txt"));
  MakeDir(Path("t/usb"));
  ScopedTmpfs tmpfs(fs::ToNative(Path("t/usb")).bytes());
  if (!tmpfs.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root; deleting a folder holding a mount is not tested";
  MakeFile(Path("t/usb/volume.txt"), "V");
  Browse(Path("t"));
  dialogs.QueueYes();
  Run("N4Click");
  EXPECT_EQ(dialogs.shown.back().text, "此目录不能删除：" + Path("t"));
  // The same folder is then reached as an entry in start's folder list, and N37 must refuse it
  // with the same message.
  form->RadioButton6.SetChecked(true);
  Browse(start);
  dialogs.QueueYes();
  Run("N37Click");
  EXPECT_EQ(dialogs.shown.back().text, "此目录不能删除：" + Path("t"));
  EXPECT_EQ(ReadAll(Path("t/usb/volume.txt")), "V");
  EXPECT_TRUE(fs::FileExists(Path("t/a.txt")));
  // Nothing reached the trash, not even t/a.txt beside the mount.
  EXPECT_TRUE(Trashed().empty());
}

// Listed folders in folder mode on the home folder's parent: the home and program folders are
// listed, and answering yes deletes nothing at all.
TEST_F(FilesDeletion, ListedFoldersHaveTheDeleteKeysProtection) {
  std::string savedHome = ::getenv("HOME") ? ::getenv("HOME") : "";
  MakeFile(root + "/user/notes.txt");
  MakeFile(root + "/other/x.txt");
  ::setenv("HOME", (root + "/user").c_str(), 1);
  form->RadioButton6.SetChecked(true);
  Browse(root);
  ASSERT_GE(form->ListBox1.Count(), 5);  // config, home (the program folder), other, start, user
  dialogs.QueueYes();
  // One refused entry stops the whole batch: other is not protected, yet it keeps its file.
  Run("N37Click");
  ::setenv("HOME", savedHome.c_str(), 1);
  std::string text = dialogs.shown.back().text;
  // The refused folders follow the prefix joined by CRLF, and start and other are not among them.
  EXPECT_EQ(text, "此目录不能删除：" + config + "\r\n" + home + "\r\n" + root + "/user");
  EXPECT_TRUE(fs::FileExists(root + "/user/notes.txt"));
  EXPECT_TRUE(fs::FileExists(root + "/other/x.txt"));
  EXPECT_TRUE(fs::DirExists(start));
  EXPECT_TRUE(fs::DirExists(home + "/改名日记"));
  EXPECT_TRUE(Trashed().empty());
}


}  // namespace
