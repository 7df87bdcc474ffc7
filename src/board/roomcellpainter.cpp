/*
 * Paints one room cell of the board from a RoomBoardStyle and a TRoomState. paint fills the cell
 * and draws a rounded outline in the state's background colour, with an optional gradient. It then
 * writes the room number and type and hands the lower text to paintStateBlock, which picks what to
 * show from MasterState and the style's slot codes. All text goes through drawText, which aligns
 * it in its rectangle, reuses laid-out QStaticText from a per-font cache, and squeezes or cuts
 * short what does not fit. Fonts and metrics are built once in the constructor, so a painter keeps
 * showing the style it was created with.
 */
#include "board/roomcellpainter.h"

#include <QLinearGradient>
#include <QPainter>

#include "board/colornotation.h"
#include "board/roomstate.h"
#include "platform/ui/drawcelltext.h"  // alignment codes

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// A rectangle given by its left, top, right and bottom edges (right and bottom excluded).
QRect ltrb(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

// Matching ignores case, so "simsun" or "SIMHEI" counts as well.
bool isWindowsChineseFont(const QString& name) {
    static const QStringList names{u"宋体"_s,   u"新宋体"_s,  u"SimSun"_s,          u"NSimSun"_s,
                                   u"黑体"_s,   u"SimHei"_s,  u"微软雅黑"_s,        u"Microsoft YaHei"_s,
                                   u"楷体"_s,   u"KaiTi"_s,   u"仿宋"_s,            u"FangSong"_s};
    return names.contains(name, Qt::CaseInsensitive);
}

// Laid-out texts kept per font; a busy night's times and amounts stay well below this.
constexpr qsizetype kMaxLaidOutTexts = 4000;

}  // namespace

// Suppose a text needs 120 and the slot is 100. It keeps its full text with squeeze 100/120 when
// 120 × kMinSqueeze still fits in 100. Otherwise it is elided to about width / kMinSqueeze, and
// that shorter text is squeezed only as far as needed, never below kMinSqueeze. A width of zero or
// less gives an empty text.
FittedText FitCellText(const QFontMetricsF& metrics, const QString& text, qreal width) {
    if (width <= 0) return {QString(), 1.0};
    const qreal need = metrics.horizontalAdvance(text);
    if (need <= width) return {text, 1.0};
    if (need * kMinSqueeze <= width) return {text, width / need};
    const QString cut = metrics.elidedText(text, Qt::ElideRight, width / kMinSqueeze);
    const qreal cutWidth = metrics.horizontalAdvance(cut);
    return {cut, cutWidth <= width ? 1.0 : qMax(kMinSqueeze, width / cutWidth)};
}

// For example, 112 gives 56, 111 (55.5) gives 56, and 113 (56.5) also gives 56.
int SlotSplit(int cellWidth) {
    const int half = cellWidth / 2;
    if (cellWidth % 2 == 0) return half;
    // x.5: round to the even neighbour
    return half % 2 == 0 ? half : half + 1;
}

// Points become pixels at 96 per inch: 9 gives 12 px and 12 gives 16 px, and a size of 0 or less
// still gives 1 px. Any other named family keeps Noto Sans CJK SC behind it as a fallback for
// characters it lacks.
QFont BoardFont(const QString& name, int pointSize, bool bold) {
    QFont font;
    // Song and the other Windows Chinese faces are not on the station; Noto Sans CJK reads
    // best at the board's small sizes.
    const QString cjk = u"Noto Sans CJK SC"_s;
    if (name.isEmpty() || isWindowsChineseFont(name))
        font.setFamilies({cjk});
    else
        font.setFamilies({name, cjk});
    font.setPixelSize(qMax(1, qRound(pointSize * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

// fonts_ and metrics_ are both indexed by FontSlot, so metrics_[i] always measures fonts_[i];
// metricsA_ separately serves the C slot's sizing.
RoomCellPainter::RoomCellPainter(const RoomBoardStyle& style)
    : style_(style),
      fonts_{BoardFont(style.AFontName, style.AFontSize, false),
             BoardFont(style.BFontName, style.BFontSize, false),
             BoardFont(style.RoomNoFontName, style.RoomNoFontSize, true),
             BoardFont(style.RoomTypeFontName, style.RoomTypeFontSize, false),
             BoardFont(style.OpenTimesFontName, style.OpenTimesFontSize, true),
             BoardFont(style.ManCountFontName, style.ManCountFontSize, false)},
      metricsA_(fonts_[FontA]),
      metrics_{QFontMetricsF(fonts_[0]), QFontMetricsF(fonts_[1]), QFontMetricsF(fonts_[2]),
               QFontMetricsF(fonts_[3]), QFontMetricsF(fonts_[4]), QFontMetricsF(fonts_[5])} {}

// The cache is keyed per font because the same text lays out differently in each. When a font's
// cache reaches kMaxLaidOutTexts it is emptied whole rather than trimmed, and the requested text
// is then laid out anew.
const QStaticText& RoomCellPainter::laidOut(FontSlot font, const QString& text) const {
    QHash<QString, QStaticText>& cache = layouts_[font];
    auto it = cache.find(text);
    if (it != cache.end()) return *it;
    if (cache.size() >= kMaxLaidOutTexts) cache.clear();
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.setPerformanceHint(QStaticText::AggressiveCaching);
    laid.prepare(QTransform(), fonts_[font]);
    return *cache.insert(text, laid);
}

void RoomCellPainter::drawText(QPainter& p, FontSlot font, const QRect& rect, int alignment,
                               const QString& text) const {
    // A style set may put a text's bottom above its top (the fallback set does for line A):
    // such a text has no room and shows nothing.
    if (rect.width() <= 0 || rect.height() <= 0 || text.isEmpty()) return;
    // Takes one pixel off the left edge, and one off the right unless the text is left-aligned.
    // For example, a centred text in a rect 100 wide gets 98.
    const QRect r = rect.adjusted(1, 0, alignment == CellAlignLeft ? 0 : -1, 0);
    if (r.width() <= 0) return;
    const QStaticText& laid = laidOut(font, text);
    const QSizeF size = laid.size();
    qreal x = r.left();
    if (alignment == CellAlignCenter) x += (r.width() - size.width()) / 2;
    else if (alignment == CellAlignRight) x = r.left() + r.width() - size.width();
    // The text is centred vertically. A text taller than the rect gets y above r.top(), which
    // fails the fit test below and so takes the clipped path.
    const qreal y = r.top() + (r.height() - size.height()) / 2;
    // Calls setFont only when the slot changes between texts; paint resets fontOnPainter_ for each
    // cell, so the first text of a cell always sets its font.
    if (fontOnPainter_ != font) {
        p.setFont(fonts_[font]);
        fontOnPainter_ = font;
    }
    // When the text fits whole it is drawn directly, with no save, clip or restore.
    if (size.width() <= r.width() && y >= r.top() && y + size.height() <= r.top() + r.height()) {
        p.drawStaticText(QPointF(x, y), laid);
        return;
    }
    // Too wide for its slot: squeezed, or cut short, but never spilling into the next one.
    const FittedText fitted = FitCellText(metrics_[font], text, r.width());
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    // Here the width fits but the height does not, so the original layout is drawn unchanged and
    // the clip trims it vertically.
    if (fitted.text == text && fitted.squeeze >= 1.0) {
        p.drawStaticText(QPointF(x, y), laid);
    } else {
        const QStaticText& shown = laidOut(font, fitted.text);
        // Alignment uses the squeezed width, and qMax keeps the left edge inside the slot. Scaling
        // after the translate squeezes only horizontally, anchored at that left edge.
        const qreal shownWidth = shown.size().width() * fitted.squeeze;
        qreal left = r.left();
        if (alignment == CellAlignCenter) left += qMax<qreal>(0, (r.width() - shownWidth) / 2);
        else if (alignment == CellAlignRight) left += qMax<qreal>(0, r.width() - shownWidth);
        p.translate(left, y);
        p.scale(fitted.squeeze, 1.0);
        p.drawStaticText(QPointF(0, 0), shown);
    }
    p.restore();
}

// Repair takes precedence over any state. An empty MasterState goes by RoomFlag: 1 lead, 4 clear,
// 6 lock, 0, 2 and 3 the null colour, and any other flag white. A reservation whose RoomFlag is 1
// shows the lead colour rather than the reserve colour.
QColor RoomCellPainter::backgroundColor(const TRoomState& room) const {
    if (room.UnderRepair) return style_.BackColor_BadRoom;
    const QString& state = room.MasterState;
    if (state.isEmpty()) {
        switch (room.RoomFlag) {
            case 1: return style_.BackColor_LeadRoom;
            case 4: return style_.BackColor_ClearRoom;
            case 6: return style_.BackColor_LockRoom;
            case 0:
            case 2:
            case 3: return style_.BackColor_NullRoom;
            default: return QColor(Qt::white);
        }
    }
    if (state == u"R"_s) return room.RoomFlag == 1 ? style_.BackColor_LeadRoom : style_.BackColor_ReserveRoom;
    if (state == u"I"_s) return style_.BackColor_OpenedRoom;
    if (state == u"S"_s) return style_.BackColor_SettleRoom;
    if (state == u"L"_s) return style_.BackColor_ClearRoom;
    return QColor(Qt::white);
}

// Follows the same order as backgroundColor, except that an empty state with an unlisted flag
// falls to the null-room text colour instead of white.
QColor RoomCellPainter::textColor(const TRoomState& room) const {
    if (room.UnderRepair) return style_.FontColor_BadRoom;
    const QString& state = room.MasterState;
    if (state.isEmpty()) {
        switch (room.RoomFlag) {
            case 1: return style_.FontColor_LeadRoom;
            case 4: return style_.FontColor_ClearRoom;
            case 6: return style_.FontColor_LockRoom;
            default: return style_.FontColor_NullRoom;  // 0 and 2, and 3, 5 and others alike
        }
    }
    // Only a FoodMoney text of exactly "0" counts as no food.
    const bool hasFood = room.FoodMoney != u"0"_s;
    if (state == u"R"_s) return style_.FontColor_ReserveRoom;
    if (state == u"I"_s) {
        if (!hasFood) return style_.In_RoomNoColor_NoFood;
        return room.HasUnsettledFood ? style_.MoneyFontColor_WithNoSettle
                                     : style_.MoneyFontColor_HigherOfLowLimit;
    }
    if (state == u"S"_s) {
        if (!hasFood) return style_.In_RoomNoColor_NoFood;
        return room.HasUnsettledFood ? style_.MoneyFontColor_WithNoSettle : style_.FontColor_SettleRoom;
    }
    if (state == u"L"_s) return style_.FontColor_ClearRoom;
    return style_.FontColor_NullRoom;
}

void RoomCellPainter::paint(QPainter& p, const QRect& cell, const TRoomState* room,
                            bool selectedFocused) const {
    // A null room means an empty grid position: it gets the no-room fill and nothing else.
    if (!room) {
        p.fillRect(cell, QColor::fromRgb(kNoRoomRgb));
        return;
    }
    const int L = cell.left();
    const int T = cell.top();
    const int R = L + cell.width();
    const int B = T + cell.height();
    // The painter passed in may carry any font from earlier drawing, so the cached slot is
    // forgotten before this cell's first text.
    fontOnPainter_ = -1;
    p.fillRect(cell, Qt::white);

    // Outline: a rounded rectangle filled with the state colour.
    const QColor background = backgroundColor(*room);
    // The inset and pen width move together, so a thicker selection border stays inside the cell.
    // For example, Selected_PenWidth 3 draws the outline from L+3 to R-3.
    int inset = 1;
    QPen pen(QColor::fromRgb(kOutlineRgb), 1);
    bool gradient = style_.JianBianSe_NotSelected != 0;
    if (selectedFocused) {
        inset = style_.Selected_PenWidth;
        pen = QPen(Qt::black, style_.Selected_PenWidth);
        gradient = style_.JianBianSe_Selected != 0;
    }
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(background);
    const QRect outline = ltrb(L + inset, T + inset, R - inset, B - inset);
    // The outline is shrunk by a pixel at the right and bottom, so the pen's edge pixel stays
    // within the inset rectangle.
    p.drawRoundedRect(outline.adjusted(0, 0, -1, -1), 6, 6);
    // Which gradient switch applies depends on selection, and no gradient is drawn when the
    // background equals the null-room colour. The fill covers the whole cell and comes before any
    // text, so text stays on top.
    if (gradient && background != style_.BackColor_NullRoom) {
        // From the state colour (fully transparent, so the outline shows through at the top)
        // to opaque white at the bottom.
        QLinearGradient fade(QPointF(L, T), QPointF(L, B));
        fade.setColorAt(0, QColor::fromRgba(ColorToBgr(background)));
        fade.setColorAt(1, QColor(255, 255, 255, 255));
        p.fillRect(cell, fade);
    }
    p.setBrush(Qt::NoBrush);

    const QColor color = textColor(*room);
    p.setPen(color);
    // The room number's band runs from RoomNoTop down to RoomTypeTop, and from RoomNoLeft to the
    // right edge.
    drawText(p, FontRoomNo, ltrb(L + style_.RoomNoLeft, T + style_.RoomNoTop, R, T + style_.RoomTypeTop),
                 CellAlignLeft, room->RoomNo);
    QString roomType = room->RoomTypeName;
    // For example, a type named VIP with a MinimumCharge of 500 shows as VIP(500).
    if (style_.ShowLowLimitMoney) roomType += u'(' + room->MinimumCharge + u')';
    drawText(p, FontRoomType, ltrb(L, T + style_.RoomTypeTop, R, T + style_.BTop), CellAlignCenter, roomType);

    // A room under repair shows its reason, or the fixed text when the reason is blank, in place
    // of the whole state block.
    if (room->UnderRepair) {
        // What is wrong with the room, where a bill's details would be.
        drawText(p, FontB, ltrb(L, T + style_.BTop, R, B), CellAlignCenter,
                 room->RepairReason.trimmed().isEmpty() ? u"维修"_s : room->RepairReason.trimmed());
        return;
    }
    paintStateBlock(p, L, T, R, B, *room, color);
}

void RoomCellPainter::paintStateBlock(QPainter& p, int L, int T, int R, int B,
                                      const TRoomState& room, QColor color) const {
    const RoomBoardStyle& s = style_;
    const int H = SlotSplit(R - L);
    // Line A is the band between ATop and RoomNoTop; when RoomNoTop is not below ATop it has no
    // height and drawText draws nothing in it.
    const QRect lineA = ltrb(L, T + s.ATop, R, T + s.RoomNoTop);
    const QRect lineB = ltrb(L, T + s.BTop, R, B);

    // Sets the pen from `color` on every call. `color` is captured by reference, so a change made
    // by a state branch or a beforeDraw applies to this text and to every later one.
    auto text = [&](FontSlot font, const QRect& rect, int align, const QString& value) {
        p.setPen(color);
        drawText(p, font, rect, align, value);
    };
    auto openCount = [&] {
        text(FontOpenTimes, ltrb(L + 3, T + s.OpenTimesTop, R, T + s.ManCountTop), CellAlignLeft,
             QString::number(room.OpenCount));
    };
    auto guestCount = [&] {
        text(FontManCount, ltrb(L + 3, T + s.ManCountTop, R, T + s.BTop), CellAlignLeft,
             QString::number(room.GuestCount));
    };

    // Slots are drawn in the order A1, A2, C, B1, B2, which decides which texts a colour change
    // reaches.
    enum Slot { A1, A2, C, B1, B2 };
    // Draws one slot; `beforeDraw` may change the text colour for the rest of the cell.
    auto slot = [&](Slot which, int code, auto&& beforeDraw) {
        const bool shown = which == A1   ? s.A1_IfShow
                           : which == A2 ? s.A2_IfShow
                           : which == C  ? s.C_IfShow
                           : which == B1 ? s.B1_IfShow
                                         : s.B2_IfShow;
        if (!shown) return;
        // The text is computed before beforeDraw, which receives the slot's code and can recolour
        // it before it is drawn.
        const QString value = room.displayText(code);
        beforeDraw(code);
        switch (which) {
            case A1: text(FontA, ltrb(L + 2, T + s.ATop, L + H, T + s.RoomNoTop), CellAlignLeft, value); break;
            case A2: text(FontA, ltrb(L + H, T + s.ATop, R, T + s.RoomNoTop), CellAlignLeft, value); break;
            case C: {
                // The C rectangle is sized to the text's width in font A and ends at R, so the
                // text sits against the right edge, one line of font A tall, starting 2 px above
                // RoomNoTop.
                const int w = metricsA_.horizontalAdvance(value);
                const int h = metricsA_.height();
                const int top = T + s.RoomNoTop - 2;
                text(FontA, ltrb(R - w - 2, top, R, top + h), CellAlignLeft, value);
                break;
            }
            case B1: text(FontB, ltrb(L + 2, T + s.BTop, L + H, B), CellAlignLeft, value); break;
            case B2: text(FontB, ltrb(L + H, T + s.BTop, R, B), CellAlignLeft, value); break;
        }
    };
    auto noChange = [](int) {};

    const QString& state = room.MasterState;
    // A room without a master state shows its transfer or merge note, its open count when above
    // zero, and RoomPersonCount for flags 0, 1, 2 and 4.
    if (state.isEmpty()) {
        if (!room.TransferredOutTo.isEmpty()) text(FontA, lineA, CellAlignCenter, u"→"_s + room.TransferredOutTo);
        if (!room.MergedWith.isEmpty()) text(FontA, lineA, CellAlignCenter, u"并房:"_s + room.MergedWith);
        if (room.OpenCount > 0) openCount();
        if (room.RoomFlag == 0 || room.RoomFlag == 1 || room.RoomFlag == 2 || room.RoomFlag == 4)
            text(FontB, lineB, CellAlignCenter, room.RoomPersonCount);
        return;
    }
    if (state == u"R"_s) {
        color = s.FontColor_ReserveRoom;
        if (room.OpenCount > 0) openCount();
        guestCount();
        const SlotCodes& c = s.ReserveRoom;
        slot(A1, c.A1, noChange);
        slot(A2, c.A2, noChange);
        // For a reservation the C slot is skipped when RoomFlag is 2.
        if (room.RoomFlag != 2) slot(C, c.C, noChange);
        slot(B1, c.B1, noChange);
        slot(B2, c.B2, noChange);
        return;
    }
    if (state == u"I"_s) {
        // The open count takes the times colour, where group wins over reserve. Everything after
        // it starts in the money colour.
        color = room.GroupFlag     ? s.TimesFontColor_Group
                : room.ReserveFlag ? s.TimesFontColor_Reserve
                                   : s.TimesFontColor_NotReserve;
        openCount();
        color = s.MoneyFontColor_HigherOfLowLimit;
        guestCount();
        // Below the minimum charge the money, and everything after it, turns to the warning
        // colour.
        const bool belowMinimum =
            room.FoodMoneyInLowLimitAfterDis.toLongLong() < room.MinimumCharge.toLongLong();
        auto moneyWarning = [&](int code) {
            // Only codes 8 and 18 trigger the warning colour, and once set it stays. For example,
            // if B1 holds code 8 below the minimum, B1 and B2 turn to the warning colour while A1,
            // A2 and C keep the money colour.
            if ((code == 8 || code == 18) && belowMinimum) color = s.MoneyFontColor_LowerOfLowLimit;
        };
        const SlotCodes& c = s.OpenedRoom;
        slot(A1, c.A1, moneyWarning);
        slot(A2, c.A2, moneyWarning);
        // For an opened room the C slot is skipped when RoomFlag is 5.
        if (room.RoomFlag != 5) slot(C, c.C, moneyWarning);
        slot(B1, c.B1, moneyWarning);
        slot(B2, c.B2, moneyWarning);
        return;
    }
    if (state == u"S"_s) {
        color = s.FontColor_SettleRoom;
        openCount();
        guestCount();
        auto preSettled = [&](int code) {
            // Code 10 on a pre-settled room switches to the pre-settle colour, for that slot and
            // all slots after it.
            if (code == 10 && room.PreSettled) color = s.FontColor_PreSettleRoom;
        };
        const SlotCodes& c = s.SettleRoom;
        slot(A1, c.A1, preSettled);
        slot(A2, c.A2, preSettled);
        slot(C, c.C, preSettled);
        slot(B1, c.B1, preSettled);
        slot(B2, c.B2, preSettled);
        return;
    }
    if (state == u"L"_s) {
        // This state uses the settle codes for A1, A2, B1 and B2 but takes C from the reservation
        // codes, with no colour changes.
        color = s.FontColor_ClearRoom;
        openCount();
        guestCount();
        slot(A1, s.SettleRoom.A1, noChange);
        slot(A2, s.SettleRoom.A2, noChange);
        slot(C, s.ReserveRoom.C, noChange);
        slot(B1, s.SettleRoom.B1, noChange);
        slot(B2, s.SettleRoom.B2, noChange);
    }
}

}  // namespace servora
