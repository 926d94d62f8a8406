/*
 * Derives a grid layout (row, column, column span and stretch) from the children's absolute
 * rectangles. A child lying inside another child's rectangle takes that child's cell as an
 * overlay. Overlays count toward neither rows, columns nor stretch. Rows come from vertical bands
 * of overlapping tops and bottoms, and columns from lefts that lie within kSameColumn of each
 * other.
 */
#include "control_grid.h"

#include <algorithm>

namespace qtx {

namespace {

// Lefts closer than this are one column: the description places aligned fields a pixel or two
// apart.
constexpr int kSameColumn = 8;

bool Inside(const ControlPlace& a, const ControlPlace& b) {
  return a.left >= b.left && a.top >= b.top && a.left + a.width <= b.left + b.width &&
         a.top + a.height <= b.top + b.height;
}

}  // namespace

bool GrowsX(const ControlSpec& s) { return s.Has(look::GrowX) || s.Has(look::Fill); }
bool GrowsY(const ControlSpec& s) { return s.Has(look::GrowY) || s.Has(look::Fill); }

ControlGrid GridOf(const std::vector<const ControlSpec*>& children) {
  ControlGrid g;
  std::vector<const ControlSpec*> placed;
  for (const ControlSpec* c : children) {
    GridCell cell;
    cell.spec = c;
    for (const ControlSpec* other : children)
      if (other != c && other->place.width > 0 && Inside(c->place, other->place) && !Inside(other->place, c->place)) {
        cell.over = other;
        break;
      }
    if (!cell.over) placed.push_back(c);
    g.cells.push_back(cell);
  }

  // Rows: the children by their tops, a new row where one starts below all of the row so far.
  std::vector<const ControlSpec*> byTop = placed;
  // Stable sort, so children with equal tops keep their input order.
  std::stable_sort(byTop.begin(), byTop.end(),
                   [](const ControlSpec* a, const ControlSpec* b) { return a->place.top < b->place.top; });
  std::vector<std::pair<const ControlSpec*, int>> rowOf;
  int row = -1, bottom = 0;
  for (const ControlSpec* c : byTop) {
    // A child starts a new row when its top is at or below the current row's bottom: A (top 0,
    // height 20) and B (top 10, height 30) share row 0 with bottom 40, so C at top 40 opens row 1.
    if (row < 0 || c->place.top >= bottom) {
      ++row;
      bottom = c->place.top + c->place.height;
    } else {
      bottom = std::max(bottom, c->place.top + c->place.height);
    }
    rowOf.push_back({c, row});
  }

  // Columns: where the lefts start.
  std::vector<int> lefts;
  for (const ControlSpec* c : placed) lefts.push_back(c->place.left);
  std::sort(lefts.begin(), lefts.end());
  std::vector<int> starts;
  for (int l : lefts)
    if (starts.empty() || l - starts.back() >= kSameColumn) starts.push_back(l);
  auto columnOf = [&starts](int x) {
    int c = 0;
    while (c + 1 < static_cast<int>(starts.size()) && starts[static_cast<size_t>(c) + 1] - kSameColumn < x) ++c;
    return c;
  };

  // One slot per row found; with no placed children, row stays -1 and there are no rows.
  g.rowStretch.assign(static_cast<size_t>(row + 1), 0);
  g.columnStretch.assign(starts.size(), 0);
  for (GridCell& cell : g.cells) {
    const ControlSpec& s = cell.over ? *cell.over : *cell.spec;
    // An overlay takes the row and column of the child it lies over.
    for (const auto& [c, r] : rowOf)
      if (c == &s) cell.row = r;
    cell.column = columnOf(s.place.left);
    size_t c0 = static_cast<size_t>(cell.column);
    // The columns that start well inside it.
    int right = s.place.left + s.place.width;
    // With starts 0, 10, 20, a child at left 0 and width 30 takes in both later starts, since 18
    // and 28 are both at most 30.
    for (size_t k = c0 + 1; k < starts.size() && starts[k] + kSameColumn <= right; ++k) ++cell.columnSpan;
    if (cell.over) continue;
    size_t r = static_cast<size_t>(cell.row), c = static_cast<size_t>(cell.column);
    // A row's stretch is the largest height among its growing children, at least 1.
    if (GrowsY(s)) g.rowStretch[r] = std::max(g.rowStretch[r], std::max(1, s.place.height));
    // Only growing children that span a single column set that column's stretch.
    if (GrowsX(s) && cell.columnSpan == 1) g.columnStretch[c] = std::max(g.columnStretch[c], std::max(1, s.place.width));
  }
  return g;
}

}  // namespace qtx
