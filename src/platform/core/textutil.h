#pragma once

#include <QString>
#include <QStringList>

namespace servora {

using TSplitArray = QStringList;

// Splits at every separator: "a\rb" gives {"a","b"}, a trailing separator gives a last empty
// element, an empty text gives an empty array.
TSplitArray SplitString(const QString& text, QChar separator);

// First / last `count` bytes of the text as the venue's GBK bytes. A double-byte character
// that would be cut in half is left out rather than split.
QString LeftStr(const QString& text, int count);
QString RightStr(const QString& text, int count);

// The text with the first occurrence of `pattern` replaced; unchanged when it does not occur.
QString ReplaceFirst(const QString& text, const QString& pattern, const QString& replacement);

// Rounds halves away from zero on the positive side only: 2.5 -> 3, -2.5 -> -2, 2.49 -> 2.
int RoundHalfUp(double value);

}  // namespace servora
