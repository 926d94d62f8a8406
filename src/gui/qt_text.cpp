/*
 * Converts between the engine's GBK strings, colour values and key codes and their Qt
 * counterparts. Text passes through UTF-8 with gbk::ToUtf8 and gbk::FromUtf8. A path instead
 * passes through the file system's native bytes and Qt's file name encoding, in both directions.
 * Colours and keys are plain mappings with no state.
 */
#include "qt_text.h"

#include <QFile>

#include "base/fs.h"
#include "base/gbk.h"

namespace qtx {

QString Q(const std::string& gbkText) { return QString::fromStdString(gbk::ToUtf8(gbkText)); }

std::string G(const QString& text) { return gbk::FromUtf8(text.toStdString()); }

QString QPath(const std::string& gbkPath) {
  const fs::DiskName native = fs::ToNative(gbkPath);
  // The byte length is passed explicitly, so the native bytes need not end in a null.
  return QFile::decodeName(QByteArray(native.bytes().data(), static_cast<qsizetype>(native.size())));
}

std::string GPath(const QString& path) {
  QByteArray native = QFile::encodeName(path);
  return fs::FromNative(fs::DiskName(std::string_view(native.constData(), static_cast<size_t>(native.size()))));
}

QColor Colour(int64_t value, const QPalette& palette) {
  // Red is the low byte. Example: 0x0000FF gives red 255, and 0xFF0000 gives blue 255. The masks
  // drop any bits above the third byte.
  if (value >= 0)
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
  // A system colour: 0x80000000 plus the index of the Windows colour role.
  switch (value & 0xFF) {
    // For a negative value only the low byte chooses the role. Some indices share a role (7 and 9,
    // 21 and 6), and any index not listed gets the button colour, as 15 does.
    case 5: return palette.color(QPalette::Base);  // window
    case 7: case 9: return palette.color(QPalette::WindowText);
    case 8: return palette.color(QPalette::Text);  // window text
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 16: return palette.color(QPalette::Dark);
    case 17: return palette.color(QPalette::Mid);
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);
    case 21: case 6: return palette.color(QPalette::Shadow);
    case 22: return palette.color(QPalette::Midlight);
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    case 15:  // button face
    default: return palette.color(QPalette::Button);
  }
}

// Packs the colour the same way the non-negative branch of Colour reads it, dropping alpha. A
// system colour therefore comes back as a fixed RGB value. Example: QColor(1, 2, 3) gives
// 0x030201.
int64_t ColourValue(const QColor& c) {
  return static_cast<int64_t>(c.red()) | (static_cast<int64_t>(c.green()) << 8) |
         (static_cast<int64_t>(c.blue()) << 16);
}

QFont Font(const TFont& f, const QFont& base, double scale) {
  // Starting from base keeps every property the engine does not describe, such as italic. Only the
  // family, the size and the bold weight are replaced.
  QFont q = base;
  q.setFamilies({Q(f.Name)});
  // A size of zero or less keeps base's size. With a scale of exactly 1 the whole point size is
  // set; otherwise the fractional one is set, so size 9 at scale 1.25 gives 11.25 points.
  if (f.Size > 0) {
    if (scale == 1.0) q.setPointSize(f.Size);
    else q.setPointSizeF(f.Size * scale);
  }
  q.setBold(f.Bold);
  return q;
}

int VirtualKey(int k, Qt::KeyboardModifiers mods) {
  // The ranges map by offset from the first key of each range. Example: Qt::Key_F3 gives vk::F1 +
  // 2, and Qt::Key_C gives 'C'. A digit with KeypadModifier gets a code separate from the same
  // digit on the main row.
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vk::F1 + (k - Qt::Key_F1);
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) {
    if (mods & Qt::KeypadModifier) return 0x60 + (k - Qt::Key_0);
    return '0' + (k - Qt::Key_0);
  }
  switch (k) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab:
    // Shift+Tab arrives from Qt as Key_Backtab, so both keys give Tab.
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return vk::Menu;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Print: return 0x2C;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    case Qt::Key_Meta: return 0x5B;
    case Qt::Key_Menu: return 0x5D;
    // Shifted symbols on the main row give the same code as their digit, so Key_Exclam gives '1'
    // and Key_ParenLeft gives '9'. Where the keypad has the key, KeypadModifier picks the keypad
    // code instead.
    case Qt::Key_Asterisk: return (mods & Qt::KeypadModifier) ? 0x6A : '8';
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Plus: return (mods & Qt::KeypadModifier) ? 0x6B : 0xBB;
    case Qt::Key_Minus: return (mods & Qt::KeypadModifier) ? 0x6D : 0xBD;
    case Qt::Key_NumLock: return 0x90;
    case Qt::Key_ScrollLock: return 0x91;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 0xBA;
    case Qt::Key_Equal: return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 0xBC;
    case Qt::Key_Underscore: return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater: return (mods & Qt::KeypadModifier) ? 0x6E : 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question: return (mods & Qt::KeypadModifier) ? 0x6F : 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 0xDE;
    // Keys not listed give 0; Key_F25, for example, is outside the F-key range and lands here.
    default: return 0;
  }
}

}  // namespace qtx
