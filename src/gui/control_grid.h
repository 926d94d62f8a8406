// The children of a control as rows and columns, read off the pixel places of the control table:
// what the window's layouts are built from instead of fixed positions.
#pragma once
#include <vector>

#include "form/control_table.h"

namespace qtx {

struct GridCell {
  const ControlSpec* spec = nullptr;
  int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
  const ControlSpec* over = nullptr;  // a control lying on a sibling shares its cell, top left
};

struct ControlGrid {
  std::vector<GridCell> cells;  // in the order of the children
  // Each row's and column's share of the room the parent gains: the described size of what
  // grows in it (0: keeps its size).
  std::vector<int> rowStretch, columnStretch;
};

// Whether a control takes the width, or the height, its parent gains.
bool GrowsX(const ControlSpec& s);
bool GrowsY(const ControlSpec& s);

// Rows are runs of children whose heights overlap; columns start at the lefts of the children
// (lefts a few pixels apart are one column), and a child spans the columns that start well
// inside it.
ControlGrid GridOf(const std::vector<const ControlSpec*>& children);

}  // namespace qtx
