/*
 * Draws one line of a cell's text, vertically centred, inset and clipped so it cannot spill into a
 * neighbouring cell.
 */
#include "platform/ui/drawcelltext.h"

#include <QPainter>

namespace servora {

void DrawCellText(QPainter& painter, const QRect& cell, int alignment, const QString& text) {
    QRect r = cell.adjusted(1, 0, 0, 0);
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    // Any value other than right or centre draws left-aligned.
    switch (alignment) {
        case CellAlignRight:
            r.adjust(0, 0, -1, 0);
            flags |= Qt::AlignRight;
            break;
        case CellAlignCenter:
            r.adjust(0, 0, -1, 0);
            flags |= Qt::AlignHCenter;
            break;
        default:
            flags |= Qt::AlignLeft;
            break;
    }
    // save/restore keeps the narrowed clip out of the caller's later painting.
    painter.save();
    painter.setClipRect(r, Qt::IntersectClip);
    painter.drawText(r, flags, text);
    painter.restore();
}

}  // namespace servora
