// How the described window is fitted to the desktop it runs on: its pixel sizes scaled by the
// desktop's font, text colours kept legible on the desktop's palette, and list rows of one height.
#pragma once
#include <QColor>
#include <QFont>

class QAbstractItemView;

namespace qtx {

// The size the described window was drawn for: its pixels suit a 9 pt font at 96 dots per inch.
constexpr double kDescribedPointSize = 9.0;
constexpr int kDescribedPixelSize = 12;

// How much larger than described the window's pixel sizes are drawn: the desktop font's height
// over the height the same font has at the described size, never below 1. A larger font or a
// denser screen (in logical dots) gives a larger factor; a device pixel ratio does not change it,
// since Qt counts in logical pixels.
double LayoutScale(const QFont& desktopFont);
// The desktop's font size over the described one: the controls' fonts in points follow it.
double FontScale(const QFont& desktopFont);

// A colour the program fixes, on a background the desktop's palette gives: kept where it reads
// (a contrast of at least 4.5 to 1), else made lighter on a dark background or darker on a light
// one, in its own hue, until it does.
QColor Legible(const QColor& text, const QColor& background);
double Contrast(const QColor& a, const QColor& b);

// The width a button, check box or radio button needs for its caption whole: a push button its
// text and margins (not the style's least width for buttons), the others their size hint.
int CaptionWidth(const QWidget& w);

// The height a row of the view needs for a line of Latin and Chinese text in its font (with its
// icon, where it shows one), and at least least pixels.
int RowHeightFor(const QAbstractItemView& view, int least);

}  // namespace qtx
