/*
 * Tests RoomCellPainter one cell at a time on fresh images, checking the background by state and
 * flag, text colours per slot, the low-limit warning, pre-settled colours, hidden slots, gradients
 * and the selection outline. It also tests SlotSplit and FitCellText. Text is painted aliased so
 * glyph pixels carry style colours exactly. markedStyle gives each meaning its own colour, so
 * counting pixels of one colour inside an Areas rectangle shows which text was drawn where and in
 * which colour.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "board/roomcellpainter.h"
#include "board/roomstate.h"
#include "board/samplerooms_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::SampleRoom;

namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 160, 0);
const QColor kBlue(0, 0, 255);
const QColor kPurple(160, 0, 160);

// Paints one cell of the style's size on a fresh image.
QImage paintCell(const RoomBoardStyle& style, const TRoomState* room, bool selected = false) {
    // The magenta fill shows any pixel that the painter leaves untouched.
    QImage image(style.GridCellWidth, style.GridCellHeight, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    // Aliased text, so that glyph pixels carry exactly the text colour.
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    RoomCellPainter(style).paint(painter, image.rect(), room, selected);
    return image;
}

int pixelsOf(const QImage& image, const QRect& area, const QColor& color) {
    int count = 0;
    // The area is clipped to the image first, so rectangles that reach past an edge count only the
    // pixels inside.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) == color.rgb()) ++count;
    return count;
}

// Converts left, top, right and bottom to a QRect whose right() is r - 1, so the edge at r is not
// included.
QRect ltrb(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

// Where the painter puts each text of a cell at (0, 0).
struct Areas {
    // Each rectangle comes from the style's offsets. Slots A span ATop to RoomNoTop and slots B
    // span BTop to the bottom, both split into two columns at SlotSplit.
    explicit Areas(const RoomBoardStyle& s)
        // the room number's left part: slot C may share its line on the right
        : roomNo(ltrb(s.RoomNoLeft, s.RoomNoTop, s.RoomNoLeft + 24, s.RoomTypeTop)),
          // the middle of the room type line: the guest count shares its left end
          roomType(ltrb(24, s.RoomTypeTop, s.GridCellWidth - 24, s.BTop)),
          guestCount(ltrb(3, s.ManCountTop, s.GridCellWidth, s.BTop)),
          a1(ltrb(2, s.ATop, SlotSplit(s.GridCellWidth), s.RoomNoTop)),
          a2(ltrb(SlotSplit(s.GridCellWidth), s.ATop, s.GridCellWidth, s.RoomNoTop)),
          c(ltrb(s.GridCellWidth / 2, s.RoomNoTop - 2, s.GridCellWidth, s.RoomTypeTop)),
          b1(ltrb(2, s.BTop, SlotSplit(s.GridCellWidth), s.GridCellHeight)),
          b2(ltrb(SlotSplit(s.GridCellWidth), s.BTop, s.GridCellWidth, s.GridCellHeight)) {}
    QRect roomNo, roomType, guestCount, a1, a2, c, b1, b2;
};

// Text colours that nothing else in a cell uses.
RoomBoardStyle markedStyle() {
    RoomBoardStyle s = RoomBoardStyle::initial();
    s.In_RoomNoColor_NoFood = kRed;
    s.MoneyFontColor_HigherOfLowLimit = kGreen;
    s.MoneyFontColor_WithNoSettle = kBlue;
    s.MoneyFontColor_LowerOfLowLimit = kRed;
    s.FontColor_ReserveRoom = kBlue;
    s.FontColor_LeadRoom = kRed;
    s.FontColor_SettleRoom = kGreen;
    s.FontColor_PreSettleRoom = kPurple;
    return s;
}

}  // namespace

TEST(SlotSplit, RoundsHalvesToEven) {
    // Halves round to even: 111 gives 55.5 and becomes 56, 113 gives 56.5 and becomes 56, 109
    // gives 54.5 and becomes 54, and 1 gives 0.5 and becomes 0.
    const std::pair<int, int> cases[] = {{111, 56}, {113, 56}, {112, 56}, {110, 55}, {109, 54}, {1, 0}};
    for (const auto& [width, half] : cases) EXPECT_EQ(SlotSplit(width), half) << width;
}

TEST(RoomCellPainter, ACellWithoutARoomIsPlainGrey) {
    const QImage image = paintCell(RoomBoardStyle::initial(), nullptr);
    // Every pixel takes that grey, so a cell without a room gets no outline, no text and no
    // rounding.
    EXPECT_EQ(pixelsOf(image, image.rect(), QColor(243, 243, 243)), image.width() * image.height());
}

TEST(RoomCellPainter, BackgroundFollowsStateAndFlag) {
    const RoomBoardStyle s = RoomBoardStyle::initial();
    struct Case {
        QString state;
        int flag;
        QColor background;
    };
    const Case cases[] = {
        {QString(), 0, s.BackColor_NullRoom},  {QString(), 1, s.BackColor_LeadRoom},
        {QString(), 2, s.BackColor_NullRoom},  {QString(), 3, s.BackColor_NullRoom},
        {QString(), 4, s.BackColor_ClearRoom}, {QString(), 5, QColor(Qt::white)},
        {QString(), 6, s.BackColor_LockRoom},  {u"R"_s, 0, s.BackColor_ReserveRoom},
        {u"R"_s, 1, s.BackColor_LeadRoom},     {u"I"_s, 1, s.BackColor_OpenedRoom},
        {u"S"_s, 0, s.BackColor_SettleRoom},   {u"L"_s, 0, s.BackColor_ClearRoom},
    };
    for (const Case& c : cases) {
        const TRoomState room = SampleRoom(u"101"_s, c.state, c.flag);
        const QImage image = paintCell(s, &room);
        SCOPED_TRACE(::testing::Message() << "state '" << c.state.toStdString() << "' flag " << c.flag);
        // Left edge inside the outline, away from every text.
        EXPECT_EQ(image.pixelColor(2, 35), c.background);
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));  // corner outside the rounding
        // x = 1 is the grey outline, and x = 2 is the first background pixel inside it.
        EXPECT_EQ(image.pixelColor(1, 35), QColor(202, 202, 202));
    }
}

TEST(RoomCellPainter, AnOpenRoomWithoutFoodUsesTheNoFoodColour) {
    const RoomBoardStyle s = markedStyle();
    const Areas at(s);
    // An open room without food money draws its number and type in the no-food colour. Unsettled
    // food switches the number to the no-settle colour, and settled food switches it to the
    // above-minimum colour.
    TRoomState room = SampleRoom(u"808"_s, u"I"_s);
    QImage image = paintCell(s, &room);
    EXPECT_GT(pixelsOf(image, at.roomNo, kRed), 0);
    EXPECT_GT(pixelsOf(image, at.roomType, kRed), 0);
    EXPECT_EQ(pixelsOf(image, at.roomNo, kGreen), 0);

    room.FoodMoney = u"200"_s;
    room.HasUnsettledFood = true;
    image = paintCell(s, &room);
    EXPECT_GT(pixelsOf(image, at.roomNo, kBlue), 0);
    EXPECT_EQ(pixelsOf(image, at.roomNo, kRed), 0);

    room.HasUnsettledFood = false;
    image = paintCell(s, &room);
    EXPECT_GT(pixelsOf(image, at.roomNo, kGreen), 0);
}

TEST(RoomCellPainter, AReservedRoomWithAGuestBeingLedKeepsTheReservedTexts) {
    const RoomBoardStyle s = markedStyle();
    const Areas at(s);
    TRoomState room = SampleRoom(u"808"_s, u"R"_s, 1);
    room.GuestName = u"王先生"_s;
    room.ReserveClerkGroup = u"A组"_s;
    const QImage image = paintCell(s, &room);
    // The background follows the lead flag, but every text keeps the reserved colour, and the
    // lead-room text colour appears nowhere.
    EXPECT_EQ(image.pixelColor(2, 35), s.BackColor_LeadRoom);
    for (const QRect& area : {at.roomNo, at.a1, at.a2, at.b1})
        EXPECT_GT(pixelsOf(image, area, kBlue), 0);
    EXPECT_EQ(pixelsOf(image, image.rect(), kRed), 0);  // not the led room's text colour
}

TEST(RoomCellPainter, MoneyBelowTheMinimumTurnsThatSlotAndTheRestToTheWarningColour) {
    struct Case {
        const char* name;
        SlotCodes codes;
        QString afterDiscount;
        // per slot A1, A2, C, B1, B2: drawn in the warning colour?
        std::array<bool, 5> warned;
    };
    const Case cases[] = {
        {"A1 shows money", {.A1 = 8, .A2 = 2, .B1 = 11, .B2 = 19, .C = 7}, u"300"_s, {true, true, true, true, true}},
        {"B1 shows money within the minimum", {.A1 = 7, .A2 = 2, .B1 = 18, .B2 = 11, .C = 19}, u"300"_s, {false, false, false, true, true}},
        {"at the minimum", {.A1 = 8, .A2 = 2, .B1 = 11, .B2 = 19, .C = 7}, u"500"_s, {false, false, false, false, false}},
        {"no money slot", {.A1 = 7, .A2 = 2, .B1 = 11, .B2 = 0, .C = 19}, u"0"_s, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomBoardStyle s = markedStyle();
        s.OpenedRoom = c.codes;
        const Areas at(s);
        TRoomState room = SampleRoom(u"808"_s, u"I"_s);
        room.ReserveFlag = true;
        room.ReserveClerkGroup = u"A组"_s;
        room.GuestName = u"王先生"_s;
        room.ShortPhone = u"T:5678"_s;
        room.FoodMoney = u"300"_s;
        room.FoodMoneyInLowLimitAfterDis = c.afterDiscount;
        room.MinimumCharge = u"500"_s;
        const QImage image = paintCell(s, &room);
        // The guest count is drawn in the above-minimum colour whatever the money.
        EXPECT_GT(pixelsOf(image, at.guestCount, kGreen), 0);
        const QRect slotAreas[] = {at.a1, at.a2, at.c, at.b1, at.b2};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_GT(pixelsOf(image, slotAreas[i], c.warned[i] ? kRed : kGreen), 0);
            EXPECT_EQ(pixelsOf(image, slotAreas[i], c.warned[i] ? kGreen : kRed), 0);
        }
    }
}

TEST(RoomCellPainter, APreSettledRoomShowsItsSettleTimeAndTheRestInThePreSettledColour) {
    RoomBoardStyle s = markedStyle();
    // Slot A1 keeps the settled colour while the other four slots take the pre-settled colour;
    // once PreSettled is cleared, purple disappears from the whole cell.
    s.SettleRoom = {.A1 = 7, .A2 = 10, .B1 = 8, .B2 = 2, .C = 11};
    const Areas at(s);
    TRoomState room = SampleRoom(u"808"_s, u"S"_s);
    room.FoodMoney = u"100"_s;
    room.PreSettled = true;
    room.ReserveFlag = true;
    room.ReserveClerkGroup = u"A组"_s;
    QImage image = paintCell(s, &room);
    EXPECT_GT(pixelsOf(image, at.a1, kGreen), 0);
    for (const QRect& area : {at.a2, at.c, at.b1, at.b2}) EXPECT_GT(pixelsOf(image, area, kPurple), 0);
    room.PreSettled = false;
    image = paintCell(s, &room);
    EXPECT_EQ(pixelsOf(image, image.rect(), kPurple), 0);
}

TEST(RoomCellPainter, HiddenSlotsDrawNothing) {
    RoomBoardStyle s = markedStyle();
    // With all five slots hidden, no reserved-colour text appears in A or B, but the room number
    // is still drawn.
    s.A1_IfShow = s.A2_IfShow = s.C_IfShow = s.B1_IfShow = s.B2_IfShow = false;
    const Areas at(s);
    TRoomState room = SampleRoom(u"808"_s, u"R"_s);
    room.GuestName = u"王先生"_s;
    const QImage image = paintCell(s, &room);
    for (const QRect& area : {at.a1, at.a2, at.b1, at.b2}) EXPECT_EQ(pixelsOf(image, area, kBlue), 0);
    EXPECT_GT(pixelsOf(image, at.roomNo, kBlue), 0);
}

TEST(RoomCellPainter, GradientFadesToWhiteButNeverOnEmptyRoomColour) {
    RoomBoardStyle s = RoomBoardStyle::initial();
    s.JianBianSe_NotSelected = 1;
    s.JianBianSe_Selected = 1;
    const int bottom = s.GridCellHeight - 3;  // below the texts, right of the rounded corner
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        TRoomState open = SampleRoom(u"808"_s, u"I"_s);
        QImage image = paintCell(s, &open, selected);
        // The top of the cell stays within 12 of the opened colour in red and blue, and the bottom
        // fades to at least 240 in blue and green.
        const QColor top = image.pixelColor(9, 3);
        const QColor low = image.pixelColor(9, bottom);
        EXPECT_LE(qAbs(top.red() - s.BackColor_OpenedRoom.red()), 12);
        EXPECT_LE(qAbs(top.blue() - s.BackColor_OpenedRoom.blue()), 12);
        EXPECT_GE(low.blue(), 240);  // nearly white
        EXPECT_GE(low.green(), 240);

        const TRoomState empty = SampleRoom(u"809"_s, QString(), 0);
        image = paintCell(s, &empty, selected);
        EXPECT_EQ(image.pixelColor(9, bottom), s.BackColor_NullRoom);
    }
    // Another state in the empty-room colour gets no gradient either.
    s.BackColor_OpenedRoom = s.BackColor_NullRoom;
    const TRoomState open = SampleRoom(u"808"_s, u"I"_s);
    EXPECT_EQ(paintCell(s, &open).pixelColor(9, bottom), s.BackColor_NullRoom);
}

TEST(RoomCellPainter, EachSwitchGovernsItsOwnCells) {
    RoomBoardStyle s = RoomBoardStyle::initial();
    s.JianBianSe_NotSelected = 1;
    // Only the unselected switch is on, so only the unselected cell changes near its bottom and
    // the selected one stays flat.
    s.JianBianSe_Selected = 0;
    const TRoomState open = SampleRoom(u"808"_s, u"I"_s);
    const int bottom = s.GridCellHeight - 4;
    EXPECT_NE(paintCell(s, &open, false).pixelColor(4, bottom), s.BackColor_OpenedRoom);
    EXPECT_EQ(paintCell(s, &open, true).pixelColor(4, bottom), s.BackColor_OpenedRoom);
}

TEST(RoomCellPainter, TheSelectedCellHasABlackOutlineOfTheStylesWidth) {
    RoomBoardStyle s = RoomBoardStyle::initial();
    // With a 3-pixel pen the outline covers x = 3 and width - 4. Outside it x = 1 is white, and
    // inside it x = 6 shows the background.
    s.Selected_PenWidth = 3;
    const TRoomState room = SampleRoom(u"808"_s, u"I"_s);
    const QImage image = paintCell(s, &room, true);
    EXPECT_EQ(image.pixelColor(3, 35), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(s.GridCellWidth - 4, 35), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1, 35), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(6, 35), s.BackColor_OpenedRoom);
}

// A text too wide for its slot is squeezed a little or cut with "…", never clipped mid-glyph
// or run into the next slot.
TEST(CellTextFit, SqueezesALittleThenCutsShort) {
    const QFontMetricsF metrics(BoardFont(u"宋体"_s, 9, false));
    const QString time = u"开:19:07:05"_s;
    const qreal timeWidth = metrics.horizontalAdvance(time);
    struct Case {
        const char* what;
        QString text;
        qreal width;
        bool whole;    // the whole text shown
        int squeezed;  // 1 yes, 0 no, -1 either
    };
    // Fitting at width + 1 is not squeezed; at 0.8 of the width the text stays whole but is
    // squeezed; a far too narrow slot cuts the text with U+2026; a zero width shows none of the
    // text and is not squeezed.
    const Case cases[] = {
        {"fits", time, timeWidth + 1, true, 0},
        {"a little too wide", time, timeWidth * 0.8, true, 1},
        {"far too wide", u"营销一部(VIP客户组)欧阳晓明"_s, 40, false, -1},
        {"no room", time, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FittedText fitted = FitCellText(metrics, c.text, c.width);
        EXPECT_EQ(fitted.text == c.text, c.whole) << fitted.text.toStdString();
        if (c.squeezed >= 0) {
            EXPECT_EQ(fitted.squeeze < 1.0, c.squeezed == 1) << fitted.squeeze;
        }
        EXPECT_GE(fitted.squeeze, kMinSqueeze);
        if (c.width > 0) {
            // The drawn width, the advance times the squeeze, must fit the slot to within half a
            // pixel of rounding.
            EXPECT_LE(metrics.horizontalAdvance(fitted.text) * fitted.squeeze, c.width + 0.5);
        }
        if (!c.whole && c.width > 0) {
            EXPECT_TRUE(fitted.text.endsWith(QChar(0x2026)));
        }
    }
}
