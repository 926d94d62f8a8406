// The border between the engine (GBK bytes, platform colour values) and Qt (Unicode, QColor).
#pragma once
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <cstdint>
#include <string>

#include "form/controls.h"

namespace qtx {

QString Q(const std::string& gbkText);      // for display
std::string G(const QString& text);         // typed text into the engine
QString QPath(const std::string& gbkPath);  // a path as the disk names it, for file dialogs and URLs
std::string GPath(const QString& path);     // a path from Qt back to the engine's GBK path

// 0x00BBGGRR, or a negative system colour taken from the palette role of that colour.
QColor Colour(int64_t value, const QPalette& palette);
int64_t ColourValue(const QColor& c);

// scale: the point size is that many times the engine's (the desktop's font over the described).
QFont Font(const TFont& f, const QFont& base, double scale = 1.0);

// Windows virtual-key code of a Qt key (0 for keys that have none).
int VirtualKey(int qtKey, Qt::KeyboardModifiers mods);

}  // namespace qtx
