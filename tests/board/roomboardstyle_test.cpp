/*
 * Tests how room board colours are read from text and written back as BGR numbers, what the
 * built-in style holds, and how LoadRoomBoardStyle fills a RoomBoardStyle from a Sys_MainFormSet
 * row. The load tests start from a customised style, so each value can be told apart as kept,
 * replaced by the row, or set by the fallback for a missing set. An empty identifier, an
 * identifier that is not a whole number and a missing row all return true. Only a statement that
 * cannot open returns false, and it leaves the style as it was.
 */
#include <gtest/gtest.h>

#include "board/boardvenue_fixture.h"
#include "board/colornotation.h"
#include "board/roomboardstyle.h"
#include "link/db/query.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

TEST(ColorNotation, ReadsNamesDecimalAndBgrHex) {
    // Hex after $ or 0x and plain decimal are all one 32-bit number with red in the low byte. For
    // example, $0039F268 gives red 0x68 = 104, green 0xF2 = 242 and blue 0x39 = 57, and 3797608 is
    // 0x39F268 in decimal. -16777201 and $FF00000F are the same 32-bit pattern, and both give the
    // clBtnFace grey.
    const std::pair<QString, QColor> cases[] = {
        {u"clBlack"_s, QColor(0, 0, 0)},
        {u"clWhite"_s, QColor(255, 255, 255)},
        {u"clRed"_s, QColor(255, 0, 0)},
        {u"clnavy"_s, QColor(0, 0, 128)},            // names ignore case
        {u"clBtnFace"_s, QColor(240, 240, 240)},
        {u"$0039F268"_s, QColor(104, 242, 57)},       // blue in the high byte, red in the low
        {u"$00CA0BCA"_s, QColor(202, 11, 202)},
        {u"$000000FF"_s, QColor(255, 0, 0)},
        {u"3797608"_s, QColor(104, 242, 57)},         // the same value in decimal
        {u" 255 "_s, QColor(255, 0, 0)},
        {u"0x00FF0000"_s, QColor(0, 0, 255)},
        {u"-16777201"_s, QColor(240, 240, 240)},      // the system colour number of clBtnFace
        {u"$FF00000F"_s, QColor(240, 240, 240)},
    };
    for (const auto& [text, color] : cases) {
        const QColor parsed = ParseColorNotation(text);
        EXPECT_TRUE(parsed.isValid()) << text.toStdString();
        EXPECT_EQ(parsed.rgb(), color.rgb()) << text.toStdString();
    }
}

TEST(ColorNotation, RejectsWhatIsNoColour) {
    // Each of these gives an invalid colour: empty or blank text, an unknown name, bad or missing
    // hex digits, trailing letters, a name without the cl prefix, a decimal too large for 32 bits,
    // and $FF0000FE, which has the same FF high byte as $FF00000F.
    for (const QString& text : {QString(), u"  "_s, u"clNoSuchColour"_s, u"$GG"_s, u"$"_s,
                                u"12abc"_s, u"red"_s, u"99999999999"_s, u"$FF0000FE"_s})
        EXPECT_FALSE(ParseColorNotation(text).isValid()) << text.toStdString();
}

TEST(ColorNotation, WritesBgrValues) {
    // This is the reverse of reading hex: red goes to the low byte, so pure red is 0x000000FF.
    EXPECT_EQ(ColorToBgr(QColor(104, 242, 57)), 0x0039F268u);
    EXPECT_EQ(ColorToBgr(QColor(255, 0, 0)), 0x000000FFu);
}

TEST(RoomBoardStyle, InitialValuesAreTheStationDefaults) {
    const RoomBoardStyle s = RoomBoardStyle::initial();
    EXPECT_EQ(s.GridCellWidth, 111);
    EXPECT_EQ(s.GridCellHeight, 70);
    EXPECT_EQ(s.Selected_PenWidth, 1);
    EXPECT_EQ(s.AFontName, u"宋体"_s);
    EXPECT_EQ(s.RoomNoFontSize, 12);
    // Each pair compares rgb(), which includes alpha, so the null-room back colour is written as
    // opaque 0xFFF0F0F0.
    const std::pair<QColor, QRgb> colours[] = {
        {s.BackColor_NullRoom, 0xFFF0F0F0},  {s.BackColor_LockRoom, qRgb(202, 11, 202)},
        {s.BackColor_BadRoom, qRgb(228, 180, 12)}, {s.BackColor_ReserveRoom, qRgb(104, 242, 57)},
        {s.BackColor_LeadRoom, qRgb(111, 247, 240)}, {s.BackColor_SettleRoom, qRgb(0, 155, 155)},
        {s.BackColor_ClearRoom, qRgb(128, 128, 255)}, {s.BackColor_OpenedRoom, qRgb(254, 126, 99)},
        {s.FontColor_NullRoom, qRgb(0, 0, 0)},  {s.In_RoomNoColor_NoFood, qRgb(0, 0, 0)},
    };
    for (const auto& [colour, rgb] : colours) EXPECT_EQ(colour.rgb(), rgb);
    EXPECT_EQ(s.OpenedRoom.B1, 8);
    EXPECT_EQ(s.ReserveRoom.C, 11);
    EXPECT_TRUE(s.A1_IfShow && s.C_IfShow && s.ShowLowLimitMoney);
}

namespace {

// Each test gets its own TestStation, so a row inserted or a database closed in one test does not
// reach another.
class StyleLoadTest : public ::testing::Test {
protected:
    // A style set different from the defaults everywhere the fallback keeps a value.
    static RoomBoardStyle customised() {
        RoomBoardStyle s = RoomBoardStyle::initial();
        s.ATop = 5;
        s.AFontSize = 11;
        s.Selected_PenWidth = 3;
        s.FormWidth = 800;
        s.BackColor_OpenedRoom = QColor(1, 2, 3);
        s.OpenedRoom.A1 = 19;
        return s;
    }
    TestStation station;
};

}  // namespace

TEST_F(StyleLoadTest, AnEmptyIdentifierReadsNothing) {
    RoomBoardStyle style = customised();
    // With the database closed, any read would fail. A true result with both values untouched
    // shows that the empty identifier returns before any query.
    station.db().close();  // nothing may be read
    EXPECT_TRUE(LoadRoomBoardStyle(station.sys(), QString(), style));
    EXPECT_EQ(style.ATop, 5);
    EXPECT_EQ(style.GridCellWidth, 111);
}

TEST_F(StyleLoadTest, AMissingRowSetsTheFallbackAndKeepsTheRest) {
    RoomBoardStyle style = customised();
    // No row has MFS_ID 42, yet the load succeeds. The fallback overwrites the grid, the text
    // positions, the B1 slot code of four room states and the show flags, and leaves everything
    // else as it was.
    ASSERT_TRUE(LoadRoomBoardStyle(station.sys(), u"42"_s, style));
    EXPECT_EQ(style.GridCellWidth, 112);
    EXPECT_EQ(style.GridCellHeight, 48);
    EXPECT_EQ(style.BTop, 30);
    EXPECT_EQ(style.RoomNoLeft, 50);
    EXPECT_EQ(style.RoomNoTop, 0);
    EXPECT_EQ(style.RoomNoFontSize, 10);
    EXPECT_EQ(style.RoomTypeTop, 19);
    EXPECT_EQ(style.OpenTimesTop, 1);
    EXPECT_EQ(style.ManCountTop, 15);
    EXPECT_EQ(style.GridLeft, 2);
    EXPECT_EQ(style.GridRows, 10);
    EXPECT_EQ(style.GridCols, 6);
    for (const SlotCodes& codes : {style.ReserveRoom, style.LeadRoom, style.SettleRoom, style.OpenedRoom})
        EXPECT_EQ(codes.B1, 1);
    EXPECT_FALSE(style.A1_IfShow);
    EXPECT_FALSE(style.A2_IfShow);
    EXPECT_TRUE(style.B1_IfShow);
    EXPECT_FALSE(style.B2_IfShow);
    EXPECT_FALSE(style.C_IfShow);
    EXPECT_FALSE(style.ShowLowLimitMoney);
    // kept
    EXPECT_EQ(style.ATop, 5);
    EXPECT_EQ(style.AFontSize, 11);
    EXPECT_EQ(style.Selected_PenWidth, 3);
    EXPECT_EQ(style.FormWidth, 800);
    EXPECT_EQ(style.BackColor_OpenedRoom, QColor(1, 2, 3));
    EXPECT_EQ(style.OpenedRoom.A1, 19);
}

TEST_F(StyleLoadTest, ARowReplacesEveryValue) {
    // Columns not listed here take their table defaults, and the loader copies those too. That is
    // why the customised ATop, pen width and A1 code are replaced below.
    station.insert(u"Sys_MainFormSet"_s,
                   {{"MFS_ID", 7},
                    {"MFS_GridCellWidth", 130},
                    {"MFS_GridCellHeight", 80},
                    {"MFS_JianBianSe_NotSelected", 1},
                    {"MFS_RoomNoFontName", u"黑体"_s},
                    {"MFS_BackColor_OpenedRoom", u"$000000FF"_s},
                    {"MFS_FontColor_ReserveRoom", u"clBlue"_s},
                    {"MFS_MoneyFontColor_HigherOfLowLimit", u"32768"_s},
                    {"MFS_BackColor_SettleRoom", u"not a colour"_s},
                    {"MFS_In_RoomNoColor_NoFood", u"clRed"_s},
                    {"MFS_C_OpenedRoom", 14},
                    {"MFS_B2_IfShow", 0}});
    RoomBoardStyle style = customised();
    ASSERT_TRUE(LoadRoomBoardStyle(station.sys(), u"7"_s, style));
    EXPECT_EQ(style.GridCellWidth, 130);
    EXPECT_EQ(style.GridCellHeight, 80);
    EXPECT_EQ(style.JianBianSe_NotSelected, 1);
    EXPECT_EQ(style.RoomNoFontName, u"黑体"_s);
    EXPECT_EQ(style.BackColor_OpenedRoom, QColor(255, 0, 0));
    EXPECT_EQ(style.FontColor_ReserveRoom, QColor(0, 0, 255));
    // 32768 is 0x008000 read as BGR, so only the green byte, 0x80 = 128, is set.
    EXPECT_EQ(style.MoneyFontColor_HigherOfLowLimit, QColor(0, 128, 0));
    EXPECT_EQ(style.In_RoomNoColor_NoFood, QColor(255, 0, 0));
    EXPECT_EQ(style.OpenedRoom.C, 14);
    EXPECT_FALSE(style.B2_IfShow);
    // The row's column defaults replace the customised values.
    EXPECT_EQ(style.ATop, 2);
    EXPECT_EQ(style.Selected_PenWidth, 1);
    EXPECT_EQ(style.OpenedRoom.A1, 1);
    // A colour that does not parse keeps the colour it had.
    EXPECT_EQ(style.BackColor_SettleRoom, QColor(0, 155, 155));
}

TEST_F(StyleLoadTest, ANullNoFoodColourTakesTheRowsOpenRoomTextColour) {
    // Only the id and one money colour are given, so MFS_In_RoomNoColor_NoFood is null. The
    // expected blue is the $00FF0000 given here, read as BGR with FF in the blue byte.
    station.insert(u"Sys_MainFormSet"_s,
                   {{"MFS_ID", 8}, {"MFS_MoneyFontColor_HigherOfLowLimit", u"$00FF0000"_s}});
    RoomBoardStyle style;
    ASSERT_TRUE(LoadRoomBoardStyle(station.sys(), u"8"_s, style));
    EXPECT_EQ(style.In_RoomNoColor_NoFood, QColor(0, 0, 255));
}

TEST_F(StyleLoadTest, AStatementThatCannotOpenStopsTheLoginAndChangesNothing) {
    RoomBoardStyle style = customised();
    // Closing the database makes the lookup statement fail to open. The false result tells the
    // caller to stop, and the customised values stay.
    station.db().close();
    EXPECT_FALSE(LoadRoomBoardStyle(station.sys(), u"7"_s, style));
    EXPECT_EQ(style.ATop, 5);
    EXPECT_EQ(style.GridCellWidth, 111);
}

TEST_F(StyleLoadTest, TheIdentifierIsAValueNotPartOfTheStatement) {
    // Set 7 exists, so a width of 130 would show that the text had run as SQL.
    station.insert(u"Sys_MainFormSet"_s, {{"MFS_ID", 7}, {"MFS_GridCellWidth", 130}});
    RoomBoardStyle style;
    // Would select every row if pasted into the statement.
    ASSERT_TRUE(LoadRoomBoardStyle(station.sys(), u"0 or 1=1"_s, style));
    EXPECT_EQ(style.GridCellWidth, 112);  // no such set
}

// MFS_ID is a number: an identifier that is not one is a set that does not exist, found
// without asking the database (SQL Server would raise a conversion error instead).
TEST_F(StyleLoadTest, OnlyAWholeNumberIsLookedUp) {
    station.insert(u"Sys_MainFormSet"_s, {{"MFS_ID", 7}, {"MFS_GridCellWidth", 130}});
    const struct {
        const char16_t* id;
        int cellWidth;  // 130: set 7; 112: no such set
        int statements;
    } cases[] = {{u"7", 130, 1},       {u" 007 ", 130, 1}, {u"8", 112, 1},       {u"0 or 1=1", 112, 0},
                 {u"7A", 112, 0},      {u"\uFF17", 112, 0}, {u"7.0", 112, 0},   {u"-7", 112, 0}};
    // Surrounding spaces and leading zeros still name set 7 and cost one statement. 8 is a valid
    // number with no row, so it is queried and then falls back. Trailing letters, a non-ASCII
    // character, a decimal point and a minus sign are all turned away before any statement runs.
    for (const auto& c : cases) {
        const QString id = QString::fromUtf16(c.id);
        // The recorder is created inside the loop, so each case counts only its own statements.
        StatementRecorder recorder;
        RoomBoardStyle style;
        ASSERT_TRUE(LoadRoomBoardStyle(station.sys(), id, style)) << id.toStdString();
        EXPECT_EQ(style.GridCellWidth, c.cellWidth) << id.toStdString();
        EXPECT_EQ(recorder.statements().size(), c.statements) << id.toStdString();
    }
}
