#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace servora {

enum CellAlignment : int { CellAlignLeft = 0, CellAlignRight = 1, CellAlignCenter = 2 };

// One line of text inside a cell, clipped to it: the rectangle loses one pixel on the left,
// and for right or centred text one on the right as well.
void DrawCellText(QPainter& painter, const QRect& cell, int alignment, const QString& text);

}  // namespace servora
