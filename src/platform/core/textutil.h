#pragma once

#include <QDateTime>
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

// Date-times as the venue database returns them: a date-time value, or text
// "yyyy-MM-dd hh:mm[:ss[.zzz]]" (a 'T' between date and time is taken too). NULL and text
// that is none of these give a null QDateTime.
QDateTime DateTimeFromVariant(const QVariant& value);

}  // namespace servora
