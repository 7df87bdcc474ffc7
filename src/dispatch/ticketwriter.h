#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace servora {

class TicketCanvas;

// Draws the texts of a fixed-layout ticket so that none runs over another or off the
// paper, in the canvas's current font. Positions are the layout's own; a text only moves
// or wraps when it would otherwise collide:
//  - a text wider than the room it has wraps onto further lines at the same x;
//  - in a row of columns, a text that would start inside the one before it moves right
//    just past it, and a text that would start past the paper edge goes to a new line.
class TicketWriter {
public:
    explicit TicketWriter(TicketCanvas& canvas) : cv_(canvas) {}

    int paperWidth() const;

    // One column of a row: the text, where the layout puts it, and whether it wraps within
    // its column (up to where the next column starts) rather than pushing that column.
    struct Column {
        int x = 0;
        QString text;
        bool wrapsInColumn = false;
    };

    // Draws `text` at (x, y); a text that would pass the paper edge wraps onto further
    // lines `step` dots apart at the same x (at 0 when not one character fits there).
    // Answers the top of the last line drawn.
    int text(int x, int y, const QString& text, int step);

    // Draws the columns of one row at y, left to right by their x. Answers the top of the
    // row's last line.
    int row(int y, QList<Column> columns, int step);

    // `count` copies of `c`, or as many as fit across the paper.
    QString rule(QChar c, int count);

    // `text` with `pad` taken off both ends, one at a time, until it fits across the paper.
    QString fitted(const QString& text, QChar pad);

    // Breaks `text` into lines no wider than `width` (at least one character each).
    QStringList wrap(const QString& text, int width);

private:
    // The room a wrapped column keeps at least: as wide as two full-width characters.
    int minimumColumn();

    TicketCanvas& cv_;
};

}  // namespace servora
