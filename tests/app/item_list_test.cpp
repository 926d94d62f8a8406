// Lists that share their items: a copy (ListBox4 of ListBox1) holds the same items without a
// second set of strings, and every way of changing either list leaves the other as it was and
// counts as a change of the one changed only.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "form/controls.h"

namespace {

const std::vector<std::string> kItems = {"/a/1.txt", "/a/2.txt", "/a/3.txt"};

TEST(ItemList, EachWayOfChangingASharedListLeavesTheOtherAsItWas) {
  struct Case {
    const char* what;
    std::function<void(ItemList&)> change;
    std::vector<std::string> after;
  };
  const std::vector<Case> cases = {
      {"push_back", [](ItemList& l) { l.push_back("/a/4.txt"); }, {"/a/1.txt", "/a/2.txt", "/a/3.txt", "/a/4.txt"}},
      {"item written", [](ItemList& l) { l[1] = "x"; }, {"/a/1.txt", "x", "/a/3.txt"}},
      {"Edit", [](ItemList& l) { l.Edit().pop_back(); }, {"/a/1.txt", "/a/2.txt"}},
      {"erase", [](ItemList& l) { l.erase(l.Vec().begin()); }, {"/a/2.txt", "/a/3.txt"}},
      {"insert", [](ItemList& l) { l.insert(l.Vec().begin(), "0"); }, {"0", "/a/1.txt", "/a/2.txt", "/a/3.txt"}},
      {"clear", [](ItemList& l) { l.clear(); }, {}},
      {"assigned", [](ItemList& l) { l = std::vector<std::string>{"y"}; }, {"y"}},
      {"written through begin()",
       [](ItemList& l) {
         for (std::string& s : l) s += "!";
       },
       {"/a/1.txt!", "/a/2.txt!", "/a/3.txt!"}},
      {"reserved, then pushed", [](ItemList& l) {
         l.reserve(10);
         l.Edit().push_back("z");
       },
       {"/a/1.txt", "/a/2.txt", "/a/3.txt", "z"}},
  };
  for (const Case& c : cases) {
    for (bool changeTheCopy : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (changeTheCopy ? ", the copy changed" : ", the original changed"));
      TListBox one("ListBox1"), four("ListBox4");
      one.Assign(kItems);
      four.ShareItems(one.Items);
      EXPECT_EQ(&four.Items.Vec(), &one.Items.Vec());  // the same items, not a copy
      TListBox& changed = changeTheCopy ? four : one;
      TListBox& other = changeTheCopy ? one : four;
      const uint64_t otherVersion = other.Items.Version(), changedVersion = changed.Items.Version();
      c.change(changed.Items);
      EXPECT_EQ(changed.Items.Vec(), c.after);
      EXPECT_EQ(other.Items.Vec(), kItems);
      EXPECT_EQ(other.Items.Version(), otherVersion);
      EXPECT_NE(changed.Items.Version(), changedVersion);
    }
  }
}

// Shared again after a change, and the one left alone keeps its own items when the other goes.
TEST(ItemList, AListOutlivesTheListItWasSharedWith) {
  TListBox four("ListBox4");
  {
    TListBox one("ListBox1");
    one.Assign(kItems);
    four.ShareItems(one.Items);
    one.Items.push_back("/a/4.txt");
    four.ShareItems(one.Items);
    EXPECT_EQ(four.Items.size(), 4u);
    EXPECT_EQ(four.ItemIndex, -1);
  }
  four.Items[0] = "first";
  EXPECT_EQ(four.Items.Vec(), (std::vector<std::string>{"first", "/a/2.txt", "/a/3.txt", "/a/4.txt"}));
}

}  // namespace
