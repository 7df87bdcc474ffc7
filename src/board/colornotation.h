#pragma once

#include <QColor>
#include <QString>

namespace servora {

// Colours of the room-board style set are stored as text, the way the venue suite's
// back office writes them: a colour name ("clBlack", "clBtnFace", ...), or an integer in
// decimal or "$" + hex whose value is 0x00BBGGRR (blue in the high byte, red in the low).
// System colour values (high byte 0xFF, e.g. -16777201 for clBtnFace) are understood too.
// Answers an invalid QColor when the text is none of these.
QColor ParseColorNotation(const QString& text);

// The 0x00BBGGRR value of a colour, as the back office stores it.
quint32 ColorToBgr(const QColor& color);

// The desktop button face of the venue's terminals. Fixed rather than taken from the
// Linux desktop theme, so that a dark theme cannot make empty rooms unreadable.
inline constexpr QRgb kButtonFaceRgb = 0xFFF0F0F0;

}  // namespace servora
