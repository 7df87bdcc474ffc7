/*
 * Lays out ticket text by measuring each piece in the canvas's current font. wrap splits text
 * between characters. text draws one string at a fixed x and wraps it there. row places several
 * columns left to right: it pushes a column right past the one before it, wraps it within its own
 * column, or moves it to a new band below when the paper runs out. rule and fitted shorten a
 * string until it fits the paper width.
 */
#include "dispatch/ticketwriter.h"

#include <algorithm>

#include "platform/printing/ticketcanvas.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Space kept between two columns that had to move apart.
constexpr int kColumnGap = 8;

// The characters of a text, surrogate pairs kept together.
QStringList graphemes(const QString& text) {
    // Only surrogate pairs are kept together; every other code unit, combining marks included,
    // becomes a piece of its own.
    QStringList out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()) {
            out << text.mid(i, 2);
            ++i;
        } else {
            out << text.mid(i, 1);
        }
    }
    return out;
}

}  // namespace

int TicketWriter::paperWidth() const { return cv_.paperWidth(); }

int TicketWriter::minimumColumn() { return cv_.textWidth(u"菜品"_s); }

QStringList TicketWriter::wrap(const QString& text, int width) {
    // The whole text fits, so it is returned as a single line without measuring each character.
    if (cv_.textWidth(text) <= width) return {text};
    QStringList lines;
    QString line;
    for (const QString& g : graphemes(text)) {
        // The first character of a line is kept even when it alone is wider than width, so every
        // line has at least one character and the loop always advances.
        if (!line.isEmpty() && cv_.textWidth(line + g) > width) {
            lines << line;
            line.clear();
        }
        line += g;
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

int TicketWriter::text(int x, int y, const QString& text, int step) {
    const QStringList chars = graphemes(text);
    int widest = 0;
    for (const QString& g : chars) widest = std::max(widest, cv_.textWidth(g));
    // When even the widest character would not fit from x, the text is drawn from the left edge
    // instead.
    if (x + widest > paperWidth()) x = 0;
    const QStringList lines = wrap(text, paperWidth() - x);
    for (int i = 0; i < lines.size(); ++i) cv_.textOut(x, y + i * step, lines.at(i));
    // A single line returns y itself; three lines from y 100 with step 24 return 148.
    return y + static_cast<int>(std::max<qsizetype>(0, lines.size() - 1)) * step;
}

int TicketWriter::row(int y, QList<Column> columns, int step) {
    // stable_sort keeps columns with equal x in the order the caller gave.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const Column& a, const Column& b) { return a.x < b.x; });
    const int paper = paperWidth();
    int bandTop = y;     // top of the line the row is on now
    int bandLines = 1;   // lines the texts drawn on this band take
    int cursor = -1;     // right edge of the text before on this band; -1: none yet
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column& c = columns.at(i);
        if (c.text.isEmpty()) continue;
        // A wrapping column needs only the minimum column width; a column that does not wrap needs
        // its whole text width.
        const int minimum = c.wrapsInColumn ? minimumColumn() : cv_.textWidth(c.text);
        auto placeAt = [&](int from) { return cursor < 0 ? from : std::max(from, cursor + kColumnGap); };
        int x = placeAt(c.x);
        // Only a column that follows another on the same band can move down; the first column on a
        // band stays there even when it does not fit.
        if (cursor >= 0 && x + std::min(minimum, paper) > paper) {
            // No room left on this line: the column starts a line of its own below.
            bandTop += bandLines * step;
            bandLines = 1;
            cursor = -1;
            x = c.x;
        }
        // Clamped so that the minimum width, or the paper width if that is smaller, fits to the
        // right of x; for example, paper 384, minimum 48 and x 360 give x 336.
        x = std::clamp(x, 0, std::max(0, paper - std::min(minimum, paper)));
        int right = paper;
        if (c.wrapsInColumn) {
            // The next column that will be drawn bounds this one.
            for (qsizetype n = i + 1; n < columns.size(); ++n) {
                if (columns.at(n).text.isEmpty()) continue;
                // The bound stops one gap short of the next drawn column, but it never leaves less
                // than the minimum width and never passes the paper edge.
                right = std::clamp(columns.at(n).x - kColumnGap, x + minimum, paper);
                break;
            }
        }
        const QStringList lines = wrap(c.text, right - x);
        int widest = 0;
        for (int l = 0; l < lines.size(); ++l) {
            cv_.textOut(x, bandTop + l * step, lines.at(l));
            widest = std::max(widest, cv_.textWidth(lines.at(l)));
        }
        // The cursor is the right edge of the widest line, so the next column starts past every
        // line of this one.
        cursor = x + widest;
        bandLines = std::max(bandLines, static_cast<int>(lines.size()));
    }
    // The top of the last line of the lowest band.
    return bandTop + (bandLines - 1) * step;
}

QString TicketWriter::rule(QChar c, int count) {
    QString line(count, c);
    while (line.size() > 1 && cv_.textWidth(line) > paperWidth()) line.chop(1);
    return line;
}

QString TicketWriter::fitted(const QString& text, QChar pad) {
    QString line = text;
    while (cv_.textWidth(line) > paperWidth()) {
        const bool front = line.startsWith(pad);
        const bool back = line.endsWith(pad);
        // It stops when neither end has a pad, so the result can still be wider than the paper.
        if (!front && !back) break;
        if (front) line.remove(0, 1);
        // The back is trimmed only when taking off the front was not enough, so the two ends
        // shrink in turn.
        if (back && cv_.textWidth(line) > paperWidth()) line.chop(1);
    }
    return line;
}

}  // namespace servora
