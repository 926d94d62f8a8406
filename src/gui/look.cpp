/*
 * Fits the described window to the desktop without keeping any state. It derives size factors by
 * comparing the desktop font with the described 12 px and 9 pt sizes. Contrast gives a luminance
 * ratio, and Legible uses it to step a text colour's lightness until that ratio reaches 4.5. It
 * also measures a button caption and an item view row from the style.
 */
#include "look.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <cmath>

namespace qtx {

// Worked example: if the desktop font is 20 px high and the same font at 12 px is 15 px high, the
// factor is about 1.33; a smaller desktop font is held at 1.
double LayoutScale(const QFont& desktopFont) {
  QFont described = desktopFont;
  described.setPixelSize(kDescribedPixelSize);
  double shown = QFontMetricsF(desktopFont).height();
  double wanted = QFontMetricsF(described).height();
  if (shown <= 0 || wanted <= 0) return 1.0;
  return std::max(1.0, shown / wanted);
}

double FontScale(const QFont& desktopFont) {
  // Point size is tried first; 10.5 pt gives 10.5 / 9 ≈ 1.17.
  if (desktopFont.pointSizeF() > 0) return desktopFont.pointSizeF() / kDescribedPointSize;
  if (desktopFont.pixelSize() > 0) return desktopFont.pixelSize() / double(kDescribedPixelSize);
  return 1.0;
}

namespace {

// Linearises a channel given from 0 to 1 before it is weighted into luminance.
double Channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double Luminance(const QColor& c) {
  return 0.2126 * Channel(c.redF()) + 0.7152 * Channel(c.greenF()) + 0.0722 * Channel(c.blueF());
}

constexpr double kReadable = 4.5;

}  // namespace

// The ratio is the same in either argument order and runs from 1 to 21: white against black gives
// 1.05 / 0.05 = 21.
double Contrast(const QColor& a, const QColor& b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Legible(const QColor& text, const QColor& background) {
  if (Contrast(text, background) >= kReadable) return text;
  bool darkBackground = Luminance(background) < 0.18;
  QColor best = darkBackground ? QColor(Qt::white) : QColor(Qt::black);
  // The lightness closest to the colour's own that reads.
  float h, s, l, a;
  text.getHslF(&h, &s, &l, &a);
  // The colour keeps its hue, saturation and alpha, and the lightness moves in hundredths toward 1
  // or 0. With l = 0.2 on a dark background, t = 0.5 gives 0.6. The first readable step is
  // returned.
  for (int step = 1; step <= 100; ++step) {
    float t = step / 100.0f;
    float lightness = darkBackground ? l + (1 - l) * t : l * (1 - t);
    QColor c = QColor::fromHslF(h, s, lightness, a);
    if (Contrast(c, background) >= kReadable) return c;
  }
  // Reached only when even lightness 1 or 0 falls short.
  return best;
}

int CaptionWidth(const QWidget& w) {
  auto* push = qobject_cast<const QPushButton*>(&w);
  if (!push) return w.sizeHint().width();
  QString text = push->text();
  // The '&' mnemonic markers are not drawn, so they are not measured.
  text.remove('&');
  int margins = 2 * (w.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &w) +
                     w.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &w));
  return w.fontMetrics().horizontalAdvance(text) + margins;
}

int RowHeightFor(const QAbstractItemView& view, int least) {
  QStyleOptionViewItem o;
  o.initFrom(&view);
  o.font = view.font();
  o.fontMetrics = QFontMetrics(o.font);
  // The sample holds Chinese and Latin glyphs, so the height suits either script.
  o.text = QStringLiteral("国Ag");
  o.features = QStyleOptionViewItem::HasDisplay;
  if (view.iconSize().isValid() && view.iconSize().height() > 0) {
    o.features |= QStyleOptionViewItem::HasDecoration;
    o.decorationSize = view.iconSize();
  }
  o.rect = QRect(0, 0, 400, 400);
  int h = view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &o, QSize(), &view).height();
  // The style's height is used, but never below least.
  return std::max(h, least);
}

}  // namespace qtx
