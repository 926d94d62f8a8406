#include "path_delegate.h"

#include <QApplication>
#include <QStyle>

namespace qtx {

QString ElidePath(const QString& path, const QFontMetrics& fm, int width) {
  if (fm.horizontalAdvance(path) <= width) return path;
  qsizetype slash = path.lastIndexOf('/');
  QString name = path.mid(slash + 1);
  QString folder = path.left(slash);  // without its "/"
  int nameWidth = fm.horizontalAdvance(name);
  int slashWidth = fm.horizontalAdvance(QStringLiteral("/"));
  int ellipsisWidth = fm.horizontalAdvance(QStringLiteral("…"));
  if (slash < 0 || nameWidth + slashWidth + ellipsisWidth > width) return fm.elidedText(name, Qt::ElideMiddle, width);
  QString head = fm.elidedText(folder, Qt::ElideRight, width - nameWidth - slashWidth);
  return head + '/' + name;
}

void PathDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (!(option->features & QStyleOptionViewItem::HasDisplay) || option->rect.width() <= 0) return;
  const QWidget* w = option->widget;
  QStyle* style = w ? w->style() : QApplication::style();
  // The room the style leaves the text (as it lays out an item's text).
  int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, option, w) + 1;
  int room = option->rect.width() - 2 * margin;
  if (option->features & QStyleOptionViewItem::HasDecoration) room -= option->decorationSize.width() + 2 * margin;
  option->text = ElidePath(option->text, option->fontMetrics, room);
}

QString PathDelegate::TextShown(QStyleOptionViewItem option, const QModelIndex& index) const {
  initStyleOption(&option, index);
  return option.text;
}

}  // namespace qtx
