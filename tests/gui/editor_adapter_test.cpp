// The editor widget and the engine's bytes: display form, position map both ways, and the
// adapter's push and pull with the user's edits.
#include "editor_adapter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include "editor/display_map.h"

namespace {

std::u16string U(const char16_t* s) { return s; }

// Bytes of the characters used below.
const std::string kZhong = "\xD6\xD0";           // 中, two bytes
const std::string kYen = "\x81\x30\x84\x36";     // U+00A5, four bytes in the basic plane
const std::string kRare = "\x95\x32\x82\x36";    // U+20000, four bytes, a surrogate pair

TEST(DisplayText, ShowsEachKindOfCharacter) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u16string shown;
  } cases[] = {
      {"ascii", "ab", u"ab"},
      {"two-byte", kZhong + "a", u"中a"},
      {"four-byte basic plane", kYen, u"\u00A5"},
      {"four-byte supplementary", kRare, u"\U00020000"},
      {"CR LF, CR and LF are each one break", "a\r\nb\rc\nd", U(u"a\u2029b\u2029c\u2029d")},
      {"CR CR LF is two breaks", "\r\r\n", U(u"\u2029\u2029")},
      {"bytes outside the code page", "\x80x\xFF", U(u"\uFFFDx\uFFFD")},
      {"lead byte at the end", "a\xD6", U(u"a\uFFFD")},
      {"lead byte before a line end", "\xD6\r\n", U(u"\uFFFD\u2029")},
      {"four-byte shape cut short", "\x81\x30z", U(u"\uFFFD0z")},
      // A character the document would take for a break of its own shows as the mark.
      {"paragraph separator character", "a\x81\x36\xA6\x36" "b", U(u"a\uFFFDb")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(display::ToDisplay(c.bytes), c.shown) << c.what;
    std::u16string viaMap;
    display::TextMap map(c.bytes, &viaMap);
    EXPECT_EQ(viaMap, c.shown) << c.what;
    EXPECT_EQ(map.Units(), c.shown.size()) << c.what;
  }
}

TEST(DisplayText, TypedTextBackToBytes) {
  EXPECT_EQ(display::FromDisplay(U(u"中\u2029a\nb")), kZhong + "\r\na\r\nb");
  EXPECT_EQ(display::FromDisplay(u"\u00A5\U00020000"), kYen + kRare);
  EXPECT_EQ(display::FromDisplay(u"\r\n"), "\r\n");  // pasted CR LF stays one line end
}

// Every character kind in one unit, repeated so the map's marks are used: per unit
// 中(2 bytes, 1 unit) a(1,1) CR LF(2,1) 0x80(1,1) U+20000(4,2) ¥(4,1): 14 bytes, 7 units.
TEST(DisplayMap, PositionsBothWaysAcrossALongText) {
  const std::string unit = kZhong + "a\r\n\x80" + kRare + kYen;
  std::string text;
  const int reps = 500;
  for (int i = 0; i < reps; ++i) text += unit;
  display::TextMap map(text);
  ASSERT_EQ(map.Units(), 7u * reps);
  struct Pos {
    size_t byte, floor, ceil;
  } inUnit[] = {
      {0, 0, 0},  {1, 0, 1},  {2, 1, 1},   {3, 2, 2},   {4, 2, 3}, {5, 3, 3},
      {6, 4, 4},  {7, 4, 6},  {9, 4, 6},   {10, 6, 6},  {11, 6, 7}, {13, 6, 7},
  };
  for (int r : {0, 1, 7, 250, reps - 1}) {
    for (const auto& p : inUnit) {
      size_t b = 14 * r + p.byte;
      EXPECT_EQ(map.ToUnitFloor(b), 7u * r + p.floor) << "byte " << b;
      EXPECT_EQ(map.ToUnitCeil(b), 7u * r + p.ceil) << "byte " << b;
    }
    // Display positions back to bytes; the middle of the surrogate pair gives its first byte.
    size_t unitToByte[] = {0, 2, 3, 5, 6, 6, 10};
    for (size_t u = 0; u < 7; ++u) EXPECT_EQ(map.ToByte(7 * r + u), 14 * r + unitToByte[u]) << "unit " << u;
  }
  EXPECT_EQ(map.ToByte(map.Units()), text.size());
  EXPECT_EQ(map.ToUnitFloor(text.size() + 5), map.Units());
  EXPECT_EQ(map.ToByte(map.Units() + 5), text.size());

  display::TextMap empty{std::string()};
  EXPECT_EQ(empty.ToUnitFloor(3), 0u);
  EXPECT_EQ(empty.ToByte(3), 0u);
}

class Adapter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    // No display is needed: the widget works off screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override {
    widget = std::make_unique<QPlainTextEdit>();
    widget->resize(400, 300);
  }
  void Attach(const std::string& text) {
    model.Text = text;
    adapter = std::make_unique<EditorAdapter>(widget.get(), model);
  }
  QString Shown() const { return widget->document()->toRawText(); }
  void Select(int anchor, int position) {
    QTextCursor c = widget->textCursor();
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    widget->setTextCursor(c);
  }
  // Types at a display position, as the user would.
  void TypeAt(int pos, const QString& s) {
    Select(pos, pos);
    widget->textCursor().insertText(s);
  }

  TRichEdit model{"FnemYenf5"};
  std::unique_ptr<QPlainTextEdit> widget;
  std::unique_ptr<EditorAdapter> adapter;
};

// "\x81" stands alone (half a character), then CR LF, "AB", CR LF, 中.
const std::string kMixed = "\x81\r\nAB\r\n" + kZhong;

TEST_F(Adapter, EngineSelectionShowsOnTheRightCharacters) {
  Attach(kMixed);
  EXPECT_EQ(Shown(), QString::fromUtf16(u"\uFFFD\u2029AB\u2029中"));
  struct Case {
    int start, length, anchor, position;
  } cases[] = {
      {3, 1, 2, 3},   // "A"
      {4, 3, 3, 5},   // "B" and the CR LF after it
      {7, 2, 5, 6},   // 中
      {8, 1, 5, 6},   // half of 中 shows the whole character
      {0, 0, 0, 0},   // caret at the start
      {9, 0, 6, 6},   // caret at the end
      {7, 99, 5, 6},  // past the end: clamped
  };
  for (const auto& c : cases) {
    model.SelStart = c.start;
    model.SelLength = c.length;
    adapter->PushToWidget();
    EXPECT_EQ(widget->textCursor().anchor(), c.anchor) << c.start << "+" << c.length;
    EXPECT_EQ(widget->textCursor().position(), c.position) << c.start << "+" << c.length;
  }
}

TEST_F(Adapter, UserSelectionArrivesAsBytes) {
  Attach(kMixed);
  struct Case {
    int anchor, position, start, length, line;
  } cases[] = {
      {2, 4, 3, 2, 1},  // "AB"
      {4, 2, 3, 2, 1},  // the same, selected backwards
      {1, 5, 1, 6, 0},  // first line break through the second
      {5, 6, 7, 2, 2},  // 中
      {6, 6, 9, 0, 2},  // caret at the end
  };
  for (const auto& c : cases) {
    Select(c.anchor, c.position);
    adapter->PullFromWidget();
    EXPECT_EQ(model.SelStart, c.start) << c.anchor << ".." << c.position;
    EXPECT_EQ(model.SelLength, c.length) << c.anchor << ".." << c.position;
    EXPECT_EQ(model.LineFromPos(model.SelStart), c.line);
  }
  EXPECT_FALSE(model.Modified);
  EXPECT_EQ(model.Text, kMixed);
}

TEST_F(Adapter, EditsKeepTheBytesTheUserDidNotTouch) {
  Attach(kMixed);
  TypeAt(3, "X");  // between A and B
  adapter->PullFromWidget();
  EXPECT_EQ(model.Text, "\x81\r\nAXB\r\n" + kZhong);
  EXPECT_TRUE(model.Modified);
  EXPECT_EQ(model.SelStart, 5);  // the caret after X, in bytes
  EXPECT_EQ(model.SelLength, 0);

  TypeAt(7, "\n");  // a new line after 中 is written as CR LF
  TypeAt(0, QString::fromUtf16(u"\U00020000"));
  adapter->PullFromWidget();
  EXPECT_EQ(model.Text, kRare + "\x81\r\nAXB\r\n" + kZhong + "\r\n");

  Select(4, 6);  // delete "AX"
  widget->textCursor().removeSelectedText();
  adapter->PullFromWidget();
  EXPECT_EQ(model.Text, kRare + "\x81\r\nB\r\n" + kZhong + "\r\n");
  EXPECT_EQ(model.SelStart, 7);
}

TEST_F(Adapter, ALoneByteThatPairsWithItsNewNeighbourShowsAsWhatItBecame) {
  Attach("\x81\nA");
  Select(1, 2);
  widget->textCursor().removeSelectedText();  // the line break goes: 0x81 0x41 is one character
  adapter->PullFromWidget();
  EXPECT_EQ(model.Text, "\x81" "A");
  EXPECT_EQ(Shown(), QString::fromUtf16(u"\u4E04"));
  Select(1, 1);
  adapter->PullFromWidget();
  EXPECT_EQ(model.SelStart, 2);
}

TEST_F(Adapter, TwoEditsAfterAPairingStayInPlace) {
  Attach("\x81\nA\r\nB");
  Select(1, 2);
  widget->textCursor().removeSelectedText();  // 0x81 and A now pair up
  TypeAt(2, "Z");                             // typed after the A the user still sees
  adapter->PullFromWidget();
  std::string text = model.Text;
  EXPECT_EQ(text.substr(text.size() - 5), "AZ\r\nB");
  std::u16string shown = display::ToDisplay(text);
  EXPECT_EQ(Shown(), QString::fromStdU16String(shown));
}

TEST_F(Adapter, PushReplacesTextOnlyWhenTheEngineChangedIt) {
  Attach("abc");
  TypeAt(3, "d");
  adapter->PushToWidget();  // the engine left the text alone: the typing stays and reaches it
  EXPECT_EQ(Shown(), "abcd");
  EXPECT_EQ(model.Text, "abcd");

  model.Text = kZhong + "\r\n";
  model.SelStart = 2;
  model.SelLength = 0;
  adapter->PushToWidget();
  EXPECT_EQ(Shown(), QString::fromUtf16(u"中\u2029"));
  EXPECT_EQ(widget->textCursor().position(), 1);
}

TEST_F(Adapter, SignalsOnlyTheUsersMoves) {
  Attach("abc\r\ndef");
  QSignalSpy spy(adapter.get(), &EditorAdapter::selectionChanged);
  model.SelStart = 5;
  model.SelLength = 3;
  adapter->PushToWidget();
  EXPECT_EQ(spy.count(), 0);
  Select(1, 2);
  EXPECT_EQ(spy.count(), 1);
  Select(1, 2);
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(Adapter, PagingAndTopLineMoveTheViewNotTheCaret) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\r\n";
  Attach(text);
  widget->show();
  model.SelStart = 3;
  adapter->PushToWidget();
  model.PageRequest = 2;
  adapter->PushToWidget();
  EXPECT_EQ(model.PageRequest, 0);
  int paged = model.TopLine;
  EXPECT_GT(paged, 4);
  EXPECT_EQ(widget->textCursor().position(), 3);
  model.PageRequest = -1;
  adapter->PushToWidget();
  EXPECT_LT(model.TopLine, paged);
  EXPECT_GT(model.TopLine, 0);

  model.TopLine = 0;
  adapter->PushToWidget();
  EXPECT_EQ(model.TopLine, 0);
  model.TopLine = 150;
  adapter->PushToWidget();
  EXPECT_EQ(model.TopLine, 150);
  EXPECT_EQ(widget->textCursor().position(), 3);
  widget->verticalScrollBar()->setValue(40);  // the user scrolls
  adapter->PullFromWidget();
  EXPECT_EQ(model.TopLine, 40);
}

TEST_F(Adapter, FontColoursAndReadOnlyFollowTheEngine) {
  Attach("x");
  model.Font.Name = "宋体";
  model.Font.Size = 14;
  model.Font.Bold = true;
  model.Font.Color = 0x0000FF;
  model.Color = 0x00FFFF;  // yellow
  model.ReadOnly = true;
  adapter->PushToWidget();
  EXPECT_EQ(widget->font().family(), QString::fromUtf16(u"宋体"));
  EXPECT_EQ(widget->font().pointSize(), 14);
  EXPECT_TRUE(widget->font().bold());
  EXPECT_EQ(widget->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(widget->palette().color(QPalette::Base), QColor(255, 255, 0));
  EXPECT_TRUE(widget->isReadOnly());
}

}  // namespace
