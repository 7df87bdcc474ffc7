/*
 * Drives RoomBoardPanel against rooms and bills that BoardVenue writes into a TestStation's
 * database. The tests cover paging, the region choice, the legend boxes and their counts, repaint
 * requests, styles, double-clicks, load-failure captions and cells gained when the grid grows. The
 * fixture sizes the grid in whole cells and sends synthetic mouse events to it. Each test calls
 * FillGrid explicitly; every call reads the grid's size and the region and legend choices as they
 * are at that moment. RecordingViewer takes the place of the consumption viewer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>

#include "board/boardvenue_fixture.h"
#include "board/consumptionviewer.h"
#include "board/ui/roomboardpanel.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::BoardVenue;
using servora::testing::TestStation;

namespace {

// Stores each master id it is asked to show, in call order, so a test can check which
// double-clicks reached a viewer.
class RecordingViewer final : public ConsumptionViewer {
public:
    void ShowConsumption(const QString& masterId) override { opened << masterId; }
    QStringList opened;
};

class PanelTest : public ::testing::Test {
protected:
    // A grid of exactly `columns` x `rows` cells of the initial style.
    void sizeGrid(int columns, int rows) {
        const RoomBoardGrid* grid = panel.grid();
        panel.grid()->resize(columns * (grid->cellWidth() + 1), rows * (grid->cellHeight() + 1));
    }
    // Sends a press and then a double-click at the cell's centre, the same order a real
    // double-click produces; sendEvent delivers each event before it returns.
    void doubleClick(int column, int row) {
        const QPoint at = panel.grid()->cellRect(column, row).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, panel.grid()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel.grid(), &press);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, panel.grid()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel.grid(), &twice);
    }

    // Members are built in declaration order, so the station exists before venue and panel use it,
    // and it is destroyed after them.
    TestStation station;
    BoardVenue venue{station};
    RoomBoardPanel panel{station.sys()};
};

}  // namespace

TEST_F(PanelTest, PagesWithTheButtonsAndShowsTheCounts) {
    // 25 rooms on a 6 x 4 grid of 24 cells: page 1 holds R01 to R24 and page 2 holds only R25,
    // which gives two pages.
    for (int n = 1; n <= 25; ++n) venue.room(u"R"_s + QString::number(n).rightJustified(2, u'0'), n);
    sizeGrid(6, 4);
    panel.FillGrid();
    EXPECT_EQ(panel.board().pageCount(), 2);
    EXPECT_FALSE(panel.pageUpButton()->isEnabled());
    EXPECT_TRUE(panel.pageDownButton()->isEnabled());
    // None of the 25 rooms has a bill or is marked bad, so all of them count as empty and the
    // bad-room count is zero.
    EXPECT_EQ(panel.legend(LegendNullRoom)->text(), u"空房 (25)"_s);
    EXPECT_EQ(panel.legend(LegendBadRoom)->text(), u"维修房 (0)"_s);

    panel.pageDownButton()->click();
    EXPECT_EQ(panel.board().currentPage(), 2);
    EXPECT_TRUE(panel.pageUpButton()->isEnabled());
    EXPECT_FALSE(panel.pageDownButton()->isEnabled());
    ASSERT_NE(panel.board().cellAt(0, 0), nullptr);
    EXPECT_EQ(panel.board().cellAt(0, 0)->RoomNo, u"R25"_s);
    EXPECT_EQ(panel.board().cellAt(1, 0), nullptr);

    // The grid's size is read at each load, not when it changes.
    sizeGrid(5, 5);
    // Resizing alone does not lay the board out again; only the next FillGrid reads 5 x 5, and its
    // 25 cells fit every room on one page.
    EXPECT_EQ(panel.board().columns(), 6);
    panel.FillGrid();
    EXPECT_EQ(panel.board().columns(), 5);
    EXPECT_EQ(panel.board().pageCount(), 1);
    EXPECT_FALSE(panel.pageDownButton()->isEnabled());
}

TEST_F(PanelTest, TheRegionChoiceTakesEffectAtTheNextLoad) {
    venue.room(u"101"_s, 1);
    venue.room(u"201"_s, 2, {{"RR_ID", 2}});
    // The test expects four entries with the first one selected, and the fourth entry to be the
    // one that keeps only room 201 on the board.
    panel.loadRegions();
    ASSERT_EQ(panel.regionChoice()->count(), 4);
    EXPECT_EQ(panel.regionChoice()->currentIndex(), 0);
    EXPECT_EQ(panel.regionChoice()->itemText(3), u"二楼"_s);
    sizeGrid(4, 2);
    panel.FillGrid();
    EXPECT_NE(panel.board().cellAt(1, 0), nullptr);  // no printer locations: every room
    // Changing the selection does not reload anything: both rooms stay on the board until the next
    // FillGrid.
    panel.regionChoice()->setCurrentIndex(3);
    EXPECT_NE(panel.board().cellAt(1, 0), nullptr);
    panel.FillGrid();
    EXPECT_EQ(panel.board().cellAt(0, 0)->RoomNo, u"201"_s);
    EXPECT_EQ(panel.board().cellAt(1, 0), nullptr);
}

TEST_F(PanelTest, DoubleClickOpensTheConsumptionOfOpenAndSettlingRoomsOnly) {
    venue.room(u"101"_s, 1);
    venue.room(u"102"_s, 2);
    venue.room(u"103"_s, 3);
    venue.room(u"104"_s, 4);
    venue.room(u"105"_s, 5);
    // Bills in states I, S, R and L for rooms 101 to 104; room 105 has none.
    venue.master(u"M1"_s, u"101"_s, u"I"_s);
    venue.master(u"M2"_s, u"102"_s, u"S"_s);
    venue.master(u"M3"_s, u"103"_s, u"R"_s);
    venue.master(u"M4"_s, u"104"_s, u"L"_s);
    RecordingViewer viewer;
    sizeGrid(6, 1);
    panel.FillGrid();
    // Without a viewer set, double-clicks must simply be ignored. The six columns also reach room
    // 105 and the cell past the last room.
    for (int column = 0; column < 6; ++column) doubleClick(column, 0);  // 105 empty, 6th no room
    EXPECT_TRUE(viewer.opened.isEmpty());  // no viewer yet: nothing happens
    panel.setConsumptionViewer(&viewer);
    for (int column = 0; column < 6; ++column) doubleClick(column, 0);
    EXPECT_EQ(viewer.opened, (QStringList{u"M1"_s, u"M2"_s}));
    EXPECT_EQ(panel.grid()->currentColumn(), 5);
}

TEST_F(PanelTest, AFailedLoadTellsTheMainWindowsCaption) {
    venue.room(u"101"_s, 1);
    // A reservation with auto-cancel set. The trigger makes any update of Master abort, and the
    // load below is expected to fail on it.
    venue.master(u"M1"_s, u"101"_s, u"R"_s,
                 {{"MT_ReserveIfAutoCancelRoom", 1}, {"MT_AutoCancelTime", u"2026-03-14 20:00"_s}});
    station.exec(u"create trigger no_bill_writes before update on Master "
                 u"begin select raise(abort, 'bill locked'); end"_s);
    QStringList captions;
    QObject::connect(&panel, &RoomBoardPanel::captionChanged, &panel,
                     [&captions](const QString& caption) { captions << caption; });
    sizeGrid(2, 2);
    panel.FillGrid();
    ASSERT_EQ(captions.size(), 1);
    // The caption begins with the station clock's time, then a tab and the name of the failing
    // load.
    EXPECT_TRUE(captions.first().startsWith(u"2026-03-14 20:30:00\t FillGrid Error:"_s));
    // The flag must be cleared after a failure, or no later load could start.
    EXPECT_FALSE(panel.loadInProgress());
    // A closed connection is no failure to report.
    station.db().close();
    panel.FillGrid();
    EXPECT_EQ(captions.size(), 1);
}

// Unticking a legend takes its rooms off the board at once; ticking brings them back.
TEST_F(PanelTest, LegendCheckBoxesFilterTheBoard) {
    // R6 is marked bad, R2 is open and R3 is settling; R1, R4 and R5 have no bill.
    for (int n = 1; n <= 6; ++n) venue.room(u"R"_s + QString::number(n), n, {{"R_IfBad", n == 6 ? 1 : 0}});
    venue.master(u"M2"_s, u"R2"_s, u"I"_s);
    venue.master(u"M3"_s, u"R3"_s, u"S"_s);
    sizeGrid(4, 2);
    panel.FillGrid();
    // Collects the room numbers of the non-empty cells in board order.
    auto shown = [&] {
        QStringList rooms;
        for (const auto& cell : panel.board().cells())
            if (cell) rooms << cell->RoomNo;
        return rooms;
    };
    EXPECT_EQ(shown(), (QStringList{u"R1"_s, u"R2"_s, u"R3"_s, u"R4"_s, u"R5"_s, u"R6"_s}));
    panel.legend(LegendNullRoom)->click();
    EXPECT_FALSE(panel.legend(LegendNullRoom)->isChecked());
    EXPECT_EQ(shown(), (QStringList{u"R2"_s, u"R3"_s, u"R6"_s}));
    panel.legend(LegendBadRoom)->click();
    EXPECT_EQ(shown(), (QStringList{u"R2"_s, u"R3"_s}));
    panel.FillGrid();  // the refresh tick keeps the choice
    EXPECT_EQ(shown(), (QStringList{u"R2"_s, u"R3"_s}));
    panel.legend(LegendNullRoom)->click();
    EXPECT_EQ(shown(), (QStringList{u"R1"_s, u"R2"_s, u"R3"_s, u"R4"_s, u"R5"_s}));
    // The four are R1, R4, R5 and R6, the rooms without a bill, even though R6 is still hidden by
    // the unticked bad-room box.
    EXPECT_EQ(panel.legend(LegendNullRoom)->text(), u"空房 (4)"_s);  // counts cover every room
}

// The refresh tick's loads ask for a repaint only when the board changed.
TEST_F(PanelTest, RepaintsOnlyWhenTheLoadedDataChanged) {
    venue.room(u"R1"_s, 1);
    sizeGrid(2, 2);
    panel.FillGrid();
    // The first load asks for one repaint, identical reloads ask for none, and a new bill changes
    // the data and asks for one more.
    EXPECT_EQ(panel.repaintRequests(), 1);
    for (int tick = 0; tick < 5; ++tick) panel.FillGrid();
    EXPECT_EQ(panel.repaintRequests(), 1);
    venue.master(u"M1"_s, u"R1"_s, u"I"_s);
    panel.FillGrid();
    EXPECT_EQ(panel.repaintRequests(), 2);
    panel.FillGrid();
    EXPECT_EQ(panel.repaintRequests(), 2);
}

TEST_F(PanelTest, TheStyleSetsCellSizeAndLegendColours) {
    RoomBoardStyle style = RoomBoardStyle::initial();
    style.GridCellWidth = 90;
    style.GridCellHeight = 50;
    style.BackColor_OpenedRoom = QColor(10, 20, 30);
    // applyStyle takes the cell size from the style and the legend backgrounds from its state
    // colours; the test also expects the legend's object name.
    panel.applyStyle(style);
    EXPECT_EQ(panel.grid()->cellWidth(), 90);
    EXPECT_EQ(panel.grid()->cellHeight(), 50);
    EXPECT_EQ(panel.legend(LegendInRoom)->palette().color(QPalette::Window), QColor(10, 20, 30));
    EXPECT_EQ(panel.legend(LegendBadRoom)->palette().color(QPalette::Window), style.BackColor_BadRoom);
    EXPECT_EQ(panel.legend(LegendInRoom)->objectName(), u"cbInRoom"_s);
    panel.grid()->resize(455, 255);  // 455 / 91 = 5, 255 / 51 = 5
    EXPECT_EQ(panel.grid()->columnCount(), 5);
    EXPECT_EQ(panel.grid()->rowCount(), 5);
}

// The board as the bar sees it, every state on one page. With SERVORA_SCREENSHOT_DIR set the
// picture is written there (docs/screenshots holds the committed one).
TEST_F(PanelTest, ScreenshotOfEveryState) {
    // A staff record whose id E7 is the clerk number that bill M3 uses for both its reservation
    // and its reward.
    station.insert(u"RS_DangAn"_s, {{"DA_ID", u"E7"_s}, {"DA_XingMing", u"李娜"_s}, {"DA_ZhiWu", u"主管"_s}});
    int order = 0;
    // Rooms are numbered in the order they are added, which is their order on the board.
    auto room = [&](const QString& no, servora::testing::Columns extra = {}) { venue.room(no, ++order, extra); };
    room(u"A01"_s);
    room(u"A02"_s, {{"R_Flag", 1}});
    room(u"A03"_s, {{"R_Flag", 4}, {"R_OpenTimes", 2}});
    room(u"A05"_s, {{"R_Flag", 6}, {"R_MergeRoomNo", u"A06"_s}});
    room(u"A06"_s, {{"R_OpenTimes", 1}});
    room(u"A07"_s, {{"R_TransOutRoomNo", u"B12"_s}, {"R_OpenTimes", 1}});
    room(u"A08"_s, {{"R_IfBad", 1}});
    room(u"B01"_s, {{"RT_ID", 2}});
    room(u"B02"_s, {{"R_Flag", 1}});
    room(u"B03"_s, {{"RT_ID", 2}, {"R_OpenTimes", 3}});
    room(u"B05"_s, {{"R_OpenTimes", 2}});
    room(u"B06"_s, {{"R_OpenTimes", 1}});
    room(u"C01"_s, {{"RT_ID", 2}, {"R_OpenTimes", 4}});
    room(u"C02"_s, {{"R_OpenTimes", 2}});
    // Pads the board to 24 rooms, so that with 6 columns all of them fit on a 4-row page.
    for (int n = 3; n <= 12; ++n) room(u"C"_s + QString::number(n).rightJustified(2, u'0'));
    const servora::testing::Columns reservation{
        {"MT_ReserveFlag", 1}, {"MT_ReserveClerk", u"张敏"_s}, {"MT_ReserveClerkGroup", u"营销一部"_s},
        {"MT_GuestName", u"王先生"_s}, {"MT_ArriveDateTime", u"2026-03-14 21:00:00"_s}, {"MT_ManCount", 6}};
    venue.master(u"M1"_s, u"B01"_s, u"R"_s, reservation);
    venue.master(u"M2"_s, u"B02"_s, u"R"_s, reservation);
    venue.master(u"M3"_s, u"B03"_s, u"I"_s,
                 {{"MT_LowLimitMoney", 800}, {"MT_FoodMoney", 1288}, {"MT_FoodMoneyInLowlimitAfterDis", 1180},
                  {"MT_ReserveFlag", 1}, {"MT_ReserveClerkNo", u"E7"_s}, {"MT_ReserveClerk", u"李娜"_s},
                  {"MT_RewardClerkNo", u"E7"_s}, {"MT_ReserveClerkGroup", u"营销二部"_s},
                  {"MT_CheckInDateTime", u"2026-03-14 19:45:10"_s}, {"MT_ManCount", 8}});
    venue.master(u"M4"_s, u"B05"_s, u"I"_s,
                 {{"MT_LowLimitMoney", 500}, {"MT_FoodMoney", 300}, {"MT_FoodMoneyInLowlimitAfterDis", 300},
                  {"MT_FoodMoneyNoSettle", 120}, {"MT_CheckInDateTime", u"2026-03-14 20:05:00"_s},
                  {"MT_ManCount", 3}, {"MT_MobileNo", u"13812345678"_s}});
    venue.master(u"M5"_s, u"B06"_s, u"I"_s,
                 {{"MT_LowLimitMoney", 300}, {"MT_CheckInDateTime", u"2026-03-14 20:25:00"_s}, {"MT_ManCount", 2}});
    venue.master(u"M6"_s, u"C01"_s, u"S"_s,
                 {{"MT_LowLimitMoney", 1000}, {"MT_FoodMoney", 2360}, {"MT_SettleMode", 1},
                  {"MT_CheckInDateTime", u"2026-03-14 18:15:00"_s}, {"MT_PreSettleFlag", 1},
                  {"MT_SettleDateTime", u"2026-03-14 20:52:00"_s}, {"MT_ManCount", 10}});
    venue.master(u"M7"_s, u"C02"_s, u"L"_s,
                 {{"MT_FoodMoney", 860}, {"MT_CheckInDateTime", u"2026-03-14 17:45:00"_s}, {"MT_ManCount", 5}});

    RoomBoardStyle style = RoomBoardStyle::initial();
    style.MoneyFontColor_LowerOfLowLimit = QColor(200, 0, 0);
    style.FontColor_PreSettleRoom = QColor(0, 0, 160);
    panel.applyStyle(style);
    panel.loadRegions();
    // The panel is shown and events are processed before FillGrid, so the layout has given the
    // grid its real size when that size is read.
    panel.resize(696, 560);
    panel.show();
    QApplication::processEvents();
    panel.FillGrid();
    panel.grid()->setFocus();
    // Cell (3, 1) is the tenth room, B03, so the selection outline falls on the open room that
    // carries reservation and money texts.
    panel.grid()->setCurrentCell(3, 1);
    QApplication::processEvents();

    EXPECT_EQ(panel.board().columns(), 6);
    EXPECT_EQ(panel.legend(LegendBadRoom)->text(), u"维修房 (1)"_s);
    const QImage shot = panel.grab().toImage();
    // grab() returns an image scaled by the device pixel ratio, so pixel positions below assume a
    // ratio of 1.
    ASSERT_EQ(shot.size(), panel.size() * shot.devicePixelRatio());
    // The first cell (A01, empty) shows the empty-room colour beside its room number.
    const QPoint inFirstCell = panel.grid()->mapTo(&panel, QPoint(3, 35));
    EXPECT_EQ(shot.pixelColor(inFirstCell), style.BackColor_NullRoom);
    const QByteArray dir = qgetenv("SERVORA_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(u"roomboard.png"_s)));
    }
}

// A double tap on a room without a bill to show says why, in words, instead of nothing.
TEST_F(PanelTest, DoubleTapOnARoomWithoutABillSaysWhy) {
    // Room 201 has flag 4, 202 has flag 6 and is merged into 201, 203 has only a reservation, 204
    // has nothing and 205 is open.
    venue.room(u"201"_s, 1, {{"R_Flag", 4}});
    venue.room(u"202"_s, 2, {{"R_Flag", 6}, {"R_MergeRoomNo", u"201"_s}});
    venue.room(u"203"_s, 3);
    venue.master(u"M3"_s, u"203"_s, u"R"_s);
    venue.room(u"204"_s, 4);
    venue.room(u"205"_s, 5);
    venue.master(u"M5"_s, u"205"_s, u"I"_s);
    RecordingViewer viewer;
    panel.setConsumptionViewer(&viewer);
    sizeGrid(6, 1);
    panel.FillGrid();
    for (int column = 0; column < 6; ++column) doubleClick(column, 0);  // the 6th cell has no room
    // One prompt for each room without a bill to show, in column order; the cell without a room
    // gives no prompt, and only 205's bill reaches the viewer.
    EXPECT_EQ(station.prompter().texts,
              (QStringList{u"房台 201 正在清扫，没有消费可以查看"_s, u"房台 202 已并房，消费记在房台 201，请在那里查看"_s,
                           u"房台 203 只有预订，还没有开台，没有消费可以查看"_s, u"房台 204 没有开台，没有消费可以查看"_s}));
    EXPECT_EQ(viewer.opened, QStringList{u"M5"_s});
}

// When a banner or a dialog goes, the grid gets room for more cells: they are filled at
// once, not left blank until the next refresh.
TEST_F(PanelTest, CellsTheGridGainsAreFilledAtOnce) {
    // 40 rooms are more than a 500 x 400 panel can show, so rooms are left over to fill the cells
    // the grid gains.
    for (int n = 1; n <= 40; ++n) venue.room(u"R"_s + QString::number(n).rightJustified(2, u'0'), n);
    panel.show();
    panel.resize(500, 400);
    QApplication::processEvents();
    panel.FillGrid();
    const int before = panel.grid()->columnCount() * panel.grid()->rowCount();
    ASSERT_GT(before, 0);
    ASSERT_LT(before, 40);
    // A row equal to rowCount lies outside the board, so no room is placed there yet.
    EXPECT_EQ(panel.board().cellAt(0, panel.grid()->rowCount()), nullptr);
    panel.resize(500, 700);  // one row more, at least
    QApplication::processEvents();
    const int rows = panel.grid()->rowCount();
    ASSERT_GT(panel.grid()->columnCount() * rows, before);
    ASSERT_NE(panel.board().cellAt(0, rows - 1), nullptr) << "the new bottom row is blank";
    // The bottom-left cell holds room (rows - 1) * columns + 1; with 5 columns and 6 rows that is
    // R26, filled without another FillGrid call.
    EXPECT_EQ(panel.board().cellAt(0, rows - 1)->RoomNo,
              u"R"_s + QString::number((rows - 1) * panel.grid()->columnCount() + 1).rightJustified(2, u'0'));
}
