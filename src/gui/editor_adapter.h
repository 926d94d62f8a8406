// The editor widget in front of the engine's TRichEdit: GBK bytes and byte positions on the
// engine's side, characters on the widget's side.
#pragma once
#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "form/controls.h"
#include "editor/display_map.h"

class QPlainTextEdit;

// Maps the engine's GBK byte positions to the widget's characters and back.
class EditorAdapter : public QObject {
  Q_OBJECT
 public:
  EditorAdapter(QPlainTextEdit* widget, TRichEdit& model, QObject* parent = nullptr);
  // After a handler: show the engine's text (only if changed), selection, top line, font, colours.
  void PushToWidget();
  // Before a handler: the widget's selection, top line and (if the user edited) text, in bytes.
  void PullFromWidget();

  const display::TextMap& Map() const { return map_; }

 signals:
  void selectionChanged();  // the user moved the selection or caret

 private:
  struct Edit {
    qsizetype from, removed;
    QString text;
  };
  void OnContentsChange(int from, int removed, int added);
  void OnCursorMoved();
  void ApplyUserEdit();
  bool ApplyOne(const Edit& edit);  // false when it changed nothing
  int WidgetTopLine() const;

  QPlainTextEdit* widget_;
  TRichEdit& model_;
  display::TextMap map_;  // the bytes shown, with their map
  QString shown_;         // what the widget was given, kept in step with its edits
  std::u16string fresh_;  // the display form of the bytes after the last edit applied
  bool pushing_ = false;

  // The user's edits since the last push or pull, in order, in the widget's units. Each is
  // applied by itself, so two edits far apart never re-encode the text between them.
  std::vector<Edit> edits_;
  bool edited_ = false;
  bool resync_ = false;     // a change that did not add up: compare the whole text instead
  qsizetype docLength_ = 0;  // the widget's length as the recorded edits leave it

  // The selection as last agreed between both sides: the model's bytes and the widget's units.
  int selStart_ = -1, selLength_ = -1;
  int anchor_ = -1, position_ = -1;
  int topLine_ = -1, widgetTop_ = -1;
  int emittedAnchor_ = -1, emittedPosition_ = -1;
};
