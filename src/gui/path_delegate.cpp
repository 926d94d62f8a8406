#include "path_delegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStyle>
#include <cmath>

namespace qtx {

QString ElidePath(const QString& path, const QFontMetrics& metrics, int width) {
  // Measured as the style lays the text out, in fractions of a pixel: a text that fits by whole
  // pixels only would be elided a second time when drawn.
  QFontMetricsF fm(metrics);
  auto fits = [&](const QString& s) { return fm.horizontalAdvance(s) <= width; };
  if (fits(path)) return path;
  const QString ellipsis = QStringLiteral("…");
  qsizetype slash = path.lastIndexOf('/');
  QString name = path.mid(slash + 1);
  if (slash >= 0 && fits(ellipsis + '/' + name)) {
    // As much of the folder's start as fits beside the name.
    QString folder = path.left(slash);
    for (int room = width - static_cast<int>(std::ceil(fm.horizontalAdvance('/' + name))); room > 0; --room) {
      QString head = metrics.elidedText(folder, Qt::ElideRight, room);
      if (head.isEmpty()) break;
      QString shown = head + '/' + name;
      if (fits(shown)) return shown;
    }
    return ellipsis + '/' + name;
  }
  for (int room = width; room > 0; --room) {
    QString shown = metrics.elidedText(name, Qt::ElideMiddle, room);
    if (fits(shown)) return shown;
  }
  return {};
}

void PathDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (!(option->features & QStyleOptionViewItem::HasDisplay) || option->rect.width() <= 0) return;
  const QWidget* w = option->widget;
  QStyle* style = w ? w->style() : QApplication::style();
  // The room the style draws the text in: its text rectangle less the margins it keeps.
  int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
  int room = style->subElementRect(QStyle::SE_ItemViewItemText, option, w).width() - 2 * margin;
  option->text = ElidePath(option->text, option->fontMetrics, room);
}

QString PathDelegate::TextShown(QStyleOptionViewItem option, const QModelIndex& index) const {
  initStyleOption(&option, index);
  return option.text;
}

}  // namespace qtx
