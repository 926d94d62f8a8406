// Rows and columns read off the pixel places of the control table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_grid.h"

namespace {

struct Placed {
  const char* name;
  int row, column, rowSpan, columnSpan;
  const char* over;  // "" when it has a cell of its own
};

void ExpectGrid(const std::vector<ControlSpec>& children, const std::vector<Placed>& want,
                const std::vector<int>& rowStretch, const std::vector<int>& columnStretch) {
  std::vector<const ControlSpec*> pointers;
  for (const ControlSpec& c : children) pointers.push_back(&c);
  qtx::ControlGrid g = qtx::GridOf(pointers);
  ASSERT_EQ(g.cells.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const qtx::GridCell& c = g.cells[i];
    SCOPED_TRACE(want[i].name);
    EXPECT_STREQ(c.spec->name, want[i].name);
    EXPECT_EQ(c.row, want[i].row);
    EXPECT_EQ(c.column, want[i].column);
    EXPECT_EQ(c.rowSpan, want[i].rowSpan);
    EXPECT_EQ(c.columnSpan, want[i].columnSpan);
    EXPECT_STREQ(c.over ? c.over->name : "", want[i].over);
  }
  EXPECT_EQ(g.rowStretch, rowStretch);
  EXPECT_EQ(g.columnStretch, columnStretch);
}

ControlSpec At(const char* name, ControlPlace p, unsigned looks = 0) {
  ControlSpec s;
  s.name = name;
  s.place = p;
  s.looks = looks;
  return s;
}

}  // namespace

TEST(ControlGrid, FieldsBesideTheirRadioButtonAreOneRowAndWideButtonsSpanColumns) {
  // Fields 8 pixels above their button still share its row; a button reaching well into a
  // column spans it, one that ends just past a column's start does not.
  ExpectGrid({At("r1", {4, 32, 52, 17}), At("e3", {57, 24, 33, 21}), At("e4", {92, 24, 33, 21}),
              At("r2", {4, 64, 52, 17}), At("e5", {57, 56, 33, 21}), At("e6", {92, 56, 33, 21}),
              At("r7", {4, 278, 89, 17}), At("r6", {4, 297, 99, 17})},
             {{"r1", 0, 0, 1, 1, ""},
              {"e3", 0, 1, 1, 1, ""},
              {"e4", 0, 2, 1, 1, ""},
              {"r2", 1, 0, 1, 1, ""},
              {"e5", 1, 1, 1, 1, ""},
              {"e6", 1, 2, 1, 1, ""},
              {"r7", 2, 0, 1, 2, ""},
              {"r6", 3, 0, 1, 3, ""}},
             {0, 0, 0, 0}, {0, 0, 0});
}

TEST(ControlGrid, PanelsSideBySideShareTheRoomByTheirWidths) {
  // Neighbours overlapping by a pixel stay in columns of their own; what does not grow keeps
  // its size.
  ExpectGrid({At("a", {0, 0, 257, 485}, look::GrowY), At("b", {258, 0, 143, 481}, look::GrowX | look::GrowY),
              At("c", {544, 0, 161, 480}, look::GrowX | look::GrowY), At("d", {704, 0, 78, 480}, look::Fill)},
             {{"a", 0, 0, 1, 1, ""}, {"b", 0, 1, 1, 1, ""}, {"c", 0, 2, 1, 1, ""}, {"d", 0, 3, 1, 1, ""}},
             {485}, {0, 143, 161, 78});
}

TEST(ControlGrid, APictureLyingOnAListSharesItsCell) {
  ExpectGrid({At("drive", {5, 6, 122, 22}, look::GrowX), At("tree", {4, 34, 122, 441}, look::GrowX | look::GrowY),
              At("files", {130, 34, 121, 441}, look::GrowX | look::GrowY), At("image", {152, 120, 25, 25})},
             {{"drive", 0, 0, 1, 1, ""}, {"tree", 1, 0, 1, 1, ""}, {"files", 1, 1, 1, 1, ""}, {"image", 1, 1, 1, 1, "files"}},
             {0, 441}, {122, 121});
}

TEST(ControlGrid, EveryContainerOfTheWindowGivesEachChildACell) {
  // The window's own table: no two children of one parent in the same cell, except a picture
  // on a list.
  for (const ControlSpec& parent : ControlTable()) {
    std::vector<const ControlSpec*> children = ChildrenOf(parent.name);
    qtx::ControlGrid g = qtx::GridOf(children);
    for (size_t i = 0; i < g.cells.size(); ++i)
      for (size_t j = i + 1; j < g.cells.size(); ++j) {
        const qtx::GridCell &a = g.cells[i], &b = g.cells[j];
        if (a.over || b.over) continue;
        bool rows = a.row < b.row + b.rowSpan && b.row < a.row + a.rowSpan;
        bool columns = a.column < b.column + b.columnSpan && b.column < a.column + a.columnSpan;
        EXPECT_FALSE(rows && columns) << parent.name << ": " << a.spec->name << " and " << b.spec->name;
      }
  }
}
