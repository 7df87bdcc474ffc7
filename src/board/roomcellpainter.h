#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QRect>
#include <QStaticText>
#include <array>

#include "board/roomboardstyle.h"

class QPainter;

namespace servora {

struct TRoomState;

// Half the cell width for the slot columns, rounded to the nearest integer with halves to
// even: 111 gives 56 (55.5), 113 gives 56 (56.5).
int SlotSplit(int cellWidth);

// How a text is shown in a slot `width` pixels wide: as it is when it fits; squeezed
// across (down to kMinSqueeze of its width) when that is enough; otherwise cut with "…" so
// that the squeezed rest fits. Times such as "开:19:07:05" keep every digit this way, and a
// long name never runs into its neighbour.
struct FittedText {
    QString text;
    qreal squeeze = 1.0;  // horizontal scale, kMinSqueeze..1
};
inline constexpr qreal kMinSqueeze = 0.75;
FittedText FitCellText(const QFontMetricsF& metrics, const QString& text, qreal width);

// A style set's font: Windows font names of the back office map to the CJK fonts of the
// station, and point sizes are taken at the 96 dpi the style sets were designed for.
QFont BoardFont(const QString& name, int pointSize, bool bold);

// Paints room-board cells in a style set. Everything a cell shows comes from its room record
// and the style set; the painter keeps the fonts ready so that a whole board paints quickly.
class RoomCellPainter {
public:
    explicit RoomCellPainter(const RoomBoardStyle& style = RoomBoardStyle::initial());
    const RoomBoardStyle& style() const { return style_; }

    // `selectedFocused`: the grid's current cell while the grid has the focus.
    void paint(QPainter& painter, const QRect& cell, const TRoomState* room,
               bool selectedFocused) const;

    // Rooms under repair take the repair colours whatever their bill says.
    // The colours a cell starts with, before any slot changes its text colour.
    QColor backgroundColor(const TRoomState& room) const;
    QColor textColor(const TRoomState& room) const;

    // Cells without a room.
    static constexpr QRgb kNoRoomRgb = 0xFFF3F3F3;
    // The outline of cells that are not selected.
    static constexpr QRgb kOutlineRgb = 0xFFCACACA;

private:
    enum FontSlot : int { FontA, FontB, FontRoomNo, FontRoomType, FontOpenTimes, FontManCount, FontCount };

    // One line of text in a rectangle, with the cell-text rules (one pixel in from the left,
    // and from the right for centred text; clipped; centred vertically). Texts are laid out
    // once and kept: a board repeats the same room types, clerks and amounts every tick.
    void drawText(QPainter& painter, FontSlot font, const QRect& rect, int alignment,
                  const QString& text) const;
    const QStaticText& laidOut(FontSlot font, const QString& text) const;

    void paintStateBlock(QPainter& painter, int L, int T, int R, int B, const TRoomState& room,
                         QColor textColor) const;

    RoomBoardStyle style_;
    std::array<QFont, FontCount> fonts_;
    QFontMetrics metricsA_;
    std::array<QFontMetricsF, FontCount> metrics_;
    mutable std::array<QHash<QString, QStaticText>, FontCount> layouts_;
    mutable int fontOnPainter_ = -1;  // the font last set during the current cell
};

}  // namespace servora
