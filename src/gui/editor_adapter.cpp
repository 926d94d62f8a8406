#include "editor_adapter.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdlib>

#include "qt_text.h"

namespace {

QString FromU16(const std::u16string& s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}
std::u16string ToU16(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.constData()), static_cast<size_t>(s.size()));
}
// The one stretch where now differs from base: its start, its length in base, and its text in now.
struct Difference {
  qsizetype from, length;
  QString text;
};
Difference Differ(const QString& base, const QString& now) {
  qsizetype p = 0, q = 0;
  while (p < now.size() && p < base.size() && now[p] == base[p]) ++p;
  while (q < now.size() - p && q < base.size() - p && now[now.size() - 1 - q] == base[base.size() - 1 - q]) ++q;
  return {p, base.size() - p - q, now.mid(p, now.size() - p - q)};
}

bool HighSurrogate(QChar c) { return c.unicode() >= 0xD800 && c.unicode() <= 0xDBFF; }
bool LowSurrogate(QChar c) { return c.unicode() >= 0xDC00 && c.unicode() <= 0xDFFF; }

// Sets a flag for the lifetime of a scope: the widget's signals during a push are our own.
struct Guard {
  bool& flag;
  bool old;
  explicit Guard(bool& f) : flag(f), old(f) { flag = true; }
  ~Guard() { flag = old; }
};

}  // namespace

EditorAdapter::EditorAdapter(QPlainTextEdit* widget, TRichEdit& model, QObject* parent)
    : QObject(parent), widget_(widget), model_(model) {
  connect(widget_->document(), &QTextDocument::contentsChange, this, &EditorAdapter::OnContentsChange);
  connect(widget_, &QPlainTextEdit::cursorPositionChanged, this, &EditorAdapter::OnCursorMoved);
  connect(widget_, &QPlainTextEdit::selectionChanged, this, &EditorAdapter::OnCursorMoved);
  map_ = display::TextMap(std::string(), nullptr);
  PushToWidget();
}

void EditorAdapter::OnContentsChange(int from, int removed, int added) {
  if (pushing_) return;
  edited_ = true;
  qsizetype len = widget_->document()->characterCount() - 1;
  // The document may count its closing block separator in a change: keep to the text.
  qsizetype r = std::min<qsizetype>(removed, docLength_ - from);
  qsizetype a = std::min<qsizetype>(added, len - from);
  bool sound = !resync_ && from >= 0 && r >= 0 && a >= 0 && docLength_ - r + a == len;
  docLength_ = len;
  if (!sound) {
    resync_ = true;
    edits_.clear();
    return;
  }
  QTextCursor c(widget_->document());
  c.setPosition(from);
  c.setPosition(static_cast<int>(from + a), QTextCursor::KeepAnchor);
  QString text = c.selectedText();
  if (text.size() != a) {
    resync_ = true;
    edits_.clear();
    return;
  }
  edits_.push_back({from, r, std::move(text)});
}

void EditorAdapter::OnCursorMoved() {
  if (pushing_) return;
  QTextCursor c = widget_->textCursor();
  if (c.anchor() == emittedAnchor_ && c.position() == emittedPosition_) return;
  emittedAnchor_ = c.anchor();
  emittedPosition_ = c.position();
  emit selectionChanged();
}

int EditorAdapter::WidgetTopLine() const { return widget_->cursorForPosition(QPoint(0, 0)).blockNumber(); }

void EditorAdapter::ApplyUserEdit() {
  QTextDocument* doc = widget_->document();
  if (resync_) {
    // One edit from the first to the last unit that differ.
    Difference d = Differ(shown_, doc->toRawText());
    edits_.assign(1, Edit{d.from, d.length, d.text});
  }
  std::vector<Edit> edits;
  edits.swap(edits_);
  edited_ = resync_ = false;
  bool changed = false;
  for (size_t i = 0; i < edits.size(); ++i) {
    changed |= ApplyOne(edits[i]);
    // The later edits were made on the text as typed. When the bytes now show differently, the
    // positions of the typed text no longer map: take the rest as one edit against what the
    // bytes really show.
    if (i + 1 < edits.size() && !fresh_.empty() && FromU16(fresh_) != shown_) {
      shown_ = FromU16(fresh_);
      Difference d = Differ(shown_, doc->toRawText());
      changed |= ApplyOne(Edit{d.from, d.length, d.text});
      break;
    }
  }
  docLength_ = doc->characterCount() - 1;
  if (!changed) return;

  // The new bytes may show differently from what was typed (a character the code page lacks, a
  // lone byte that now pairs with its new neighbour): show what the text really is.
  QString now = FromU16(fresh_);
  fresh_.clear();
  if (now != shown_) {
    Difference d = Differ(shown_, now);
    Guard g(pushing_);
    QTextCursor fix(doc);
    fix.setPosition(static_cast<int>(d.from));
    fix.setPosition(static_cast<int>(d.from + d.length), QTextCursor::KeepAnchor);
    fix.insertText(d.text);
    shown_ = now;
    docLength_ = doc->characterCount() - 1;
  }
  model_.Text = map_.Bytes();
  model_.Modified = true;
  anchor_ = position_ = -1;  // the selection is read again in bytes
}

bool EditorAdapter::ApplyOne(const Edit& edit) {
  qsizetype from = std::clamp<qsizetype>(edit.from, 0, shown_.size());
  qsizetype end = std::clamp<qsizetype>(from + edit.removed, from, shown_.size());
  const QString& typed = edit.text;
  // Narrow the change to what really differs: the document may report more than was typed,
  // and re-encoding an untouched character would lose bytes that are not GBK.
  qsizetype k = 0, j = 0;
  while (from + k < end && k < typed.size() && shown_[from + k] == typed[k]) ++k;
  if (k > 0 && HighSurrogate(shown_[from + k - 1])) --k;
  while (j < typed.size() - k && j < end - from - k && shown_[end - 1 - j] == typed[typed.size() - 1 - j]) ++j;
  if (j > 0 && LowSurrogate(shown_[end - j])) --j;
  qsizetype a = from + k, b = end - j;
  QString piece = typed.mid(k, typed.size() - k - j);
  if (a == b && piece.isEmpty()) return false;

  size_t byteA = map_.ToByte(static_cast<size_t>(a)), byteB = map_.ToByte(static_cast<size_t>(b));
  std::string bytes = map_.Bytes();
  bytes.replace(byteA, byteB - byteA, display::FromDisplay(ToU16(piece)));
  shown_.replace(a, b - a, piece);
  map_ = display::TextMap(std::move(bytes), &fresh_);
  return true;
}

void EditorAdapter::PullFromWidget() {
  if (edited_) ApplyUserEdit();
  QTextCursor c = widget_->textCursor();
  if (c.anchor() != anchor_ || c.position() != position_) {
    anchor_ = c.anchor();
    position_ = c.position();
    size_t lo = map_.ToByte(static_cast<size_t>(std::min(anchor_, position_)));
    size_t hi = map_.ToByte(static_cast<size_t>(std::max(anchor_, position_)));
    model_.SelStart = static_cast<int>(lo);
    model_.SelLength = static_cast<int>(hi - lo);
    selStart_ = model_.SelStart;
    selLength_ = model_.SelLength;
  }
  int top = WidgetTopLine();
  if (top != widgetTop_) {
    widgetTop_ = top;
    model_.TopLine = topLine_ = top;
  }
}

void EditorAdapter::PushToWidget() {
  // Typing the engine has not seen yet stays when the engine did not touch the text.
  if (edited_ && model_.Text == map_.Bytes()) ApplyUserEdit();
  Guard g(pushing_);
  bool textChanged = model_.Text != map_.Bytes();
  if (textChanged) {
    std::u16string s;
    map_ = display::TextMap(model_.Text, &s);
    shown_ = FromU16(s);
    widget_->setPlainText(shown_);
    edits_.clear();
    edited_ = resync_ = false;
    docLength_ = shown_.size();
  }

  if (textChanged || model_.SelStart != selStart_ || model_.SelLength != selLength_) {
    size_t n = map_.ByteCount();
    size_t s = static_cast<size_t>(std::clamp<long>(model_.SelStart, 0, static_cast<long>(n)));
    size_t l = static_cast<size_t>(std::clamp<long>(model_.SelLength, 0, static_cast<long>(n - s)));
    size_t a = map_.ToUnitFloor(s), b = l ? map_.ToUnitCeil(s + l) : a;
    QTextCursor c = widget_->textCursor();
    c.setPosition(static_cast<int>(a));
    c.setPosition(static_cast<int>(b), QTextCursor::KeepAnchor);
    widget_->setTextCursor(c);
    selStart_ = model_.SelStart;
    selLength_ = model_.SelLength;
    anchor_ = emittedAnchor_ = c.anchor();
    position_ = emittedPosition_ = c.position();
  }

  // New text shows from its top unless the engine asked for a line.
  if (model_.TopLine != topLine_) {
    QTextBlock block = widget_->document()->findBlockByNumber(std::max(0, model_.TopLine));
    if (block.isValid()) widget_->verticalScrollBar()->setValue(block.firstLineNumber());
  }
  if (model_.PageRequest != 0) {
    // As the scroll bar's page buttons do: the view moves, the caret stays.
    QScrollBar* bar = widget_->verticalScrollBar();
    auto step = model_.PageRequest > 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub;
    for (int i = std::abs(model_.PageRequest); i > 0; --i) bar->triggerAction(step);
    model_.PageRequest = 0;
  }
  widgetTop_ = WidgetTopLine();
  model_.TopLine = topLine_ = widgetTop_;

  QFont font = qtx::Font(model_.Font, widget_->font());
  if (font != widget_->font()) widget_->setFont(font);
  QPalette base = QApplication::palette(widget_);
  QPalette pal = widget_->palette();
  pal.setColor(QPalette::Text, qtx::Colour(model_.Font.Color, base));
  pal.setColor(QPalette::Base, qtx::Colour(model_.Color, base));
  if (pal != widget_->palette()) widget_->setPalette(pal);
  if (widget_->isReadOnly() != model_.ReadOnly) widget_->setReadOnly(model_.ReadOnly);
  Qt::CursorShape cursor = model_.HandCursor ? Qt::PointingHandCursor : Qt::IBeamCursor;
  if (widget_->viewport()->cursor().shape() != cursor) widget_->viewport()->setCursor(cursor);
}
