#pragma once

#include <QByteArray>
#include <QString>

namespace servora {

// Qt's PDF writer embeds the fonts it draws with, subset, and gives each font a ToUnicode
// map that says which character each glyph is. It builds that map backwards from the
// font's character table, taking the lowest character that shows a glyph. CJK fonts show
// the same glyph for a Kangxi radical (U+2F00..) as for the ideograph (金 and ⾦), and a
// tab as a blank, so searching or copying the PDF's text gives the wrong characters.
//
// Repairs the maps of a finished PDF in place: a character that only stands in for another
// one (a radical, by its compatibility form) is replaced by that one, a control character
// by a blank. Every replacement has the same length, so nothing else in the file moves.
// Answers how many characters were replaced.
int RepairPdfTextMaps(QByteArray& pdf);

// The same on a file; false when it cannot be read or written back.
bool RepairPdfTextMapsInFile(const QString& path);

}  // namespace servora
