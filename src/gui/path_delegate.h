// Rows of a list of paths: where a path is too long for the row, its folders give way first, so
// that the file name shows whole as long as it fits (and elided in its middle only beyond that).
#pragma once
#include <QFontMetrics>
#include <QString>
#include <QStyledItemDelegate>

namespace qtx {

// path as it fits in width pixels of fm's font: whole; else the start of its folder, "…/" and
// the whole name; else the name elided in its middle.
QString ElidePath(const QString& path, const QFontMetrics& fm, int width);

class PathDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The text a row shows in option's rectangle and font.
  QString TextShown(QStyleOptionViewItem option, const QModelIndex& index) const;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace qtx
