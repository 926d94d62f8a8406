// Batches of many items in one folder (enough for the folder to be listed once and every item
// looked up in that listing): names in GBK bytes and in UTF-8 side by side, exchanges and
// cycles, a read-only file, names already taken; the journals, the disk afterwards and the
// restores are as for a batch of a few items. Each at two sizes: the larger has the system calls
// of its plain renames made on a thread beside the batch's own.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>

#include "base/convert.h"
#include "base/fs.h"
#include "base/gbk.h"
#include "fixture.h"

namespace {

class ManyItems : public StartedFormTest, public ::testing::WithParamInterface<int> {
 protected:
  const int kItems = GetParam();
  // Item i (1-based) is 第i章.txt holding "i"; odd items are spelt in GBK bytes on disk, even
  // ones in UTF-8.
  static std::string Name(int i) { return "第" + std::to_string(i) + "章.txt"; }
  static std::string Native(int i, const std::string& gbkName) { return i % 2 ? gbkName : gbk::ToUtf8(gbkName); }
  void MakeItems(const std::string& dir) {
    MakeDir(dir);
    for (int i = 1; i <= kItems; ++i) MakeNative(dir, Native(i, Name(i)), std::to_string(i));
  }
  static void MakeNative(const std::string& dir, const std::string& native, const std::string& content,
                         mode_t mode = 0644) {
    std::string p = fs::ToNative(dir).bytes() + "/" + native;
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
    ASSERT_GE(fd, 0) << p;
    ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    ::close(fd);
  }
  // native name -> content, and the modes apart.
  std::map<std::string, std::string> Disk(const std::string& dir, std::map<std::string, mode_t>* modes = nullptr) {
    std::map<std::string, std::string> out;
    std::string nd = fs::ToNative(dir).bytes();
    DIR* d = ::opendir(nd.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      std::string s;
      int fd = ::open((nd + "/" + n).c_str(), O_RDONLY);
      char buf[64];
      ssize_t got;
      while ((got = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, got);
      ::close(fd);
      out[n] = s;
      struct stat st;
      if (modes && ::stat((nd + "/" + n).c_str(), &st) == 0) (*modes)[n] = st.st_mode & 0777;
    }
    ::closedir(d);
    return out;
  }
  std::string Only(const std::string& folder) {
    std::vector<fs::Entry> entries;
    fs::ListDir(folder, entries);
    return entries.size() == 1 ? folder + "/" + entries[0].name : "";
  }
};

TEST_P(ManyItems, BatchRenameOfAWholeFolder) {
  const std::string dir = Path("book");
  MakeItems(dir);
  // A read-only file amid the plain renames.
  const int readOnly = kItems - 30;
  ASSERT_EQ(::chmod((fs::ToNative(dir).bytes() + "/" + Native(readOnly, Name(readOnly))).c_str(), 0444), 0);
  MakeNative(dir, "keep.txt", "kept");
  const std::map<std::string, std::string> before = Disk(dir);
  // Every item to 第i回, except: 1 and 2 exchange their names, 3 -> 4 -> 5 -> 3 go round,
  // and 10 asks for the name of a file outside the batch.
  std::vector<std::string> items, names;
  for (int i = 1; i <= kItems; ++i) {
    items.push_back(dir + "/" + Name(i));
    std::string n = "第" + std::to_string(i) + "回";
    if (i == 1) n = "第2章";
    if (i == 2) n = "第1章";
    if (i >= 3 && i <= 5) n = "第" + std::to_string(i == 5 ? 3 : i + 1) + "章";
    if (i == 10) n = "keep";
    names.push_back(n);
  }
  form->ListBox1.Assign(items);
  form->ListBox2.Assign(names);
  form->ListBox3.Assign(std::vector<std::string>(kItems, "txt"));
  dialogs.QueueYes();  // the others, without the refused one
  ASSERT_FALSE(Run("Button2Click").failed) << form->LastError;

  std::map<std::string, mode_t> modes;
  std::map<std::string, std::string> after = Disk(dir, &modes);
  std::map<std::string, std::string> expected;
  expected["keep.txt"] = "kept";
  for (int i = 1; i <= kItems; ++i) {
    // An item keeps the spelling of its own name, whatever name it takes.
    std::string name = names[i - 1] + ".txt";
    if (i == 10) name = Name(10);
    expected[Native(i, name)] = std::to_string(i);
  }
  EXPECT_EQ(after, expected);
  EXPECT_EQ(modes[Native(readOnly, "第" + std::to_string(readOnly) + "回.txt")], 0644u);  // read-only no more

  // The journal: the renames as they took place, the steps through a temporary name of the
  // exchange and the cycle included, the refused one (10) left out; the old names of odd items
  // were GBK bytes.
  std::string journal = ReadAll(home + "/改名日记/ren" + ShortDate() + "x" + std::to_string(kItems) + ".ini");
  const std::string tmp1 = dir + "/.quorvel-exchange-1", tmp2 = dir + "/.quorvel-exchange-2";
  auto to = [&](int i) { return dir + "/" + names[i - 1] + ".txt"; };
  std::vector<std::pair<std::string, int>> lines = {  // "new=old", and the item whose old name it is
      {tmp1 + "=" + items[0], 1}, {to(2) + "=" + items[1], 2}, {to(1) + "=" + tmp1, 0},
      {tmp2 + "=" + items[2], 3}, {to(5) + "=" + items[4], 5}, {to(4) + "=" + items[3], 4}, {to(3) + "=" + tmp2, 0}};
  for (int i = 6; i <= kItems; ++i)
    if (i != 10) lines.push_back({to(i) + "=" + items[i - 1], i});
  std::string text = "[new-old]\r\n", coding = "[old-coding]\r\n";
  for (size_t k = 0; k < lines.size(); ++k) {
    text += lines[k].first + "\r\n";
    if (lines[k].second % 2 == 1) coding += std::to_string(k + 1) + "=gbk\r\n";
  }
  EXPECT_EQ(journal, text + coding + "\r\n");

  dialogs.QueueFiles({home + "/改名日记/ren" + ShortDate() + "x" + std::to_string(kItems) + ".ini"});
  ASSERT_FALSE(Run("RadioButton7Click").failed) << form->LastError;
  EXPECT_EQ(Disk(dir), before);
}

TEST_P(ManyItems, MoveOfTheListedFilesIntoAFolderHoldingSomeOfTheirNames) {
  const std::string src = Path("src"), dest = Path("dest");
  MakeItems(src);
  MakeDir(dest);
  MakeNative(dest, Name(5), "older 5");                // the same name, the same spelling
  MakeNative(dest, Name(6), "older 6");                // item 6 is UTF-8: its name in GBK bytes
  MakeNative(dest, gbk::ToUtf8("第9章.txt"), "older 9");  // item 9 is GBK bytes: its name in UTF-8
  MakeDir(src + "/第8章.txt.d");                        // a folder among the files stays
  const std::map<std::string, std::string> srcBefore = Disk(src), destBefore = Disk(dest);
  Browse(src);
  ASSERT_EQ(form->ListBox1.Count(), kItems);
  const std::vector<std::string> listed = form->ListBox1.Items;
  dialogs.QueueFiles({dest + "/选择保存路径"});
  ASSERT_FALSE(Run("N38Click").failed) << form->LastError;

  std::map<std::string, std::string> left = Disk(src), moved = Disk(dest);
  std::map<std::string, std::string> expectLeft, expectMoved = destBefore;
  expectLeft[gbk::ToUtf8("第8章.txt.d")] = "";
  for (int i = 1; i <= kItems; ++i) {
    bool blocked = i == 5 || i == 6 || i == 9;
    (blocked ? expectLeft : expectMoved)[Native(i, Name(i))] = std::to_string(i);
  }
  EXPECT_EQ(left, expectLeft);
  EXPECT_EQ(moved, expectMoved);
  // The journal holds the moves that took place: not the blocked ones, nor the folder.
  std::string text = "[new-old]\r\n";
  for (const std::string& item : listed) {
    std::string name = item.substr(src.size() + 1);
    if (name == "第5章.txt" || name == "第6章.txt" || name == "第9章.txt" || name == "第8章.txt.d") continue;
    text += dest + "/" + name + "=" + item + "\r\n";
  }
  EXPECT_EQ(ReadAll(home + "/移动日记/fd" + std::to_string(kItems) + ".ini"), text + "\r\n");

  dialogs.QueueFiles({home + "/移动日记/fd" + std::to_string(kItems) + ".ini"});
  ASSERT_FALSE(Run("N8Click").failed) << form->LastError;
  EXPECT_EQ(Disk(src), srcBefore);
  EXPECT_EQ(Disk(dest), destBefore);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ManyItems, ::testing::Values(100, 1000));

}  // namespace
