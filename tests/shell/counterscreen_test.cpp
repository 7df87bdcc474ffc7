/*
 * Checks the main window on the counter's 1024 x 768 screen. FitRectToArea and the ScreenFit event
 * filter are tested on their own. The CounterScreen fixture then fills a venue with forty rooms,
 * open, reserved and settled masters, and three waiting order groups, attaches a RoomBoardPanel,
 * fits the window to the screen and shows it. Its tests measure finger targets and how the grid
 * fills the board, walk the pause banner from alarm to paused, and check how the status bar elides
 * long texts. Each fixture test saves a screenshot when SERVORA_SCREENSHOT_DIR is set.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

#include "board/boardvenue_fixture.h"
#include "board/ui/roomboardpanel.h"
#include "dispatch/dispatchcycle.h"
#include "platform/printing/recordingcanvas.h"
#include "platform/ui/screenfit.h"
#include "alarm/alarmsounder.h"
#include "shell/mainwindow.h"
#include "shell/statusbarpanels.h"
#include "support/touchcheck.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::BoardVenue;
using servora::testing::TestStation;

namespace {

// The area every fit check measures against, with its origin at 0, 0. Both the fixture's
// FitWindowToArea call and the FitRectToArea cases use it.
const QRect kCounterScreen(0, 0, 1024, 768);

// A busy night at the bar: forty rooms in every state, three groups waiting.
class CounterScreen : public ::testing::Test {
protected:
    // Rooms, masters and folios are written before TfrmMain is built. FillGrid runs only after
    // show and processEvents, so it fills a board that has already been laid out.
    CounterScreen() {
        TSysset& sys = station.sys();
        sys.PrintPointNo = u"01"_s;
        sys.CurClerkName = u"一楼吧台"_s;
        sys.AlarmAfterSeconds = 30;
        station.insert(u"RS_DangAn"_s, {{"DA_ID", u"E7"_s}, {"DA_XingMing", u"欧阳晓明"_s}, {"DA_ZhiWu", u"营销经理"_s}});
        // Room numbers are zero-padded to two digits: n = 7 gives "V07" and n = 12 gives "V12".
        // Rooms 4, 7 and 9 get special flags; every other room gets R_OpenTimes n % 3.
        for (int n = 1; n <= 40; ++n) {
            const QString no = u"V"_s + QString::number(n).rightJustified(2, u'0');
            if (n == 4) venue.room(no, n, {{"R_Flag", 4}});
            else if (n == 7) venue.room(no, n, {{"R_IfBad", 1}, {"R_BadReason", u"空调漏水"_s}});
            else if (n == 9) venue.room(no, n, {{"R_Flag", 1}});
            else venue.room(no, n, {{"R_OpenTimes", n % 3}});
            if (n % 3 == 1 && n != 4 && n != 7)
                venue.master(u"M"_s + no, no, u"I"_s,
                             {{"MT_ManCount", 6}, {"MT_CheckInDateTime", u"2026-03-14 19:07:05"_s},
                              {"MT_ReserveFlag", 1}, {"MT_ReserveClerkNo", u"E7"_s}, {"MT_ReserveClerk", u"欧阳晓明"_s},
                              {"MT_RewardClerkNo", u"E7"_s}, {"MT_ReserveClerkGroup", u"营销一部(VIP客户组)"_s},
                              {"MT_LowLimitMoney", 800}, {"MT_FoodMoney", 1288}, {"MT_FoodMoneyInLowlimitAfterDis", 1180}});
            else if (n % 5 == 2)
                venue.master(u"M"_s + no, no, u"R"_s,
                             {{"MT_ReserveFlag", 1}, {"MT_ReserveClerk", u"张敏"_s}, {"MT_GuestName", u"王先生"_s},
                              {"MT_ArriveDateTime", u"2026-03-14 21:00:00"_s}});
            else if (n % 7 == 3)
                venue.master(u"M"_s + no, no, u"S"_s, {{"MT_FoodMoney", 2360}, {"MT_CheckInDateTime", u"2026-03-14 18:15:00"_s}});
        }
        // Entered 185 s ago, so the oldest group has waited 3 min 5 s. That is well past
        // AlarmAfterSeconds (30), which the alarm banner test relies on.
        const QString entered = station.clock().now().addSecs(-185).toString(u"yyyy-MM-dd hh:mm:ss"_s);
        // Three one-item groups on MV01, the master the loop gave room V01, all for printer 01
        // with F_Flag N. They make up the "3 waiting" the banner reports.
        for (int group = 1; group <= 3; ++group)
            station.insert(u"Folio"_s, {{"MT_ID", u"MV01"_s}, {"F_InputGroupID", group}, {"F_InputGroupCount", 1},
                                        {"F_PrinterNo", u"01"_s}, {"F_FoodName", u"科罗娜"_s}, {"F_Price", u"25"_s},
                                        {"F_Quantity", u"1"_s}, {"F_Flag", u"N"_s}, {"F_InputTime", entered}});

        // The decoder returns stored text unchanged.
        window = std::make_unique<TfrmMain>(sys, [](const QString& stored) { return stored; });
        // Tickets go to the RecordingCanvas, which the window holds by pointer; the canvas is
        // declared before the window so it outlives it.
        window->setTicketOutput(TicketOutput{&canvas, u"金樽KTV"_s, {}});
        window->PrinterNos = {u"01"_s};
        // The dispatch cycle's wait is replaced with a lambda that does nothing.
        window->dispatchCycle().setWait([](int) {});
        // The fixture keeps only this raw pointer, for the tests to reach the grid and legends.
        board = new RoomBoardPanel(sys);
        window->setBoardPanel(board);
        board->loadRegions();
        window->FillStatusBar();
        // The size the window gives itself, as on the counter without a window manager.
        FitWindowToArea(*window, kCounterScreen);
        window->show();
        QApplication::processEvents();
        board->FillGrid();
        QApplication::processEvents();
    }

    // Does nothing unless SERVORA_SCREENSHOT_DIR is set. When it is set, a failed save is reported
    // as a test failure.
    void save(QWidget& widget, const QString& name) {
        const QByteArray dir = qgetenv("SERVORA_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            EXPECT_TRUE(widget.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name)));
        }
    }

    TestStation station;
    // Built from station, which is declared first and so is constructed first.
    BoardVenue venue{station};
    RecordingCanvas canvas;
    std::unique_ptr<TfrmMain> window;
    RoomBoardPanel* board = nullptr;
};

}  // namespace

// The window is shrunk to the area's size where it is too big, then moved back inside. For 700,
// 600, 600 x 400 the right edge 1300 passes 1024, so x becomes 1024 - 600 = 424, and y becomes 768
// - 400 = 368. For 1100 px of width the width is cut to 1024 and x goes to 0.
TEST(ScreenFit, WindowsAreMovedAndShrunkIntoTheArea) {
    struct Case {
        QRect window;
        QRect fitted;
    };
    const Case cases[] = {
        {{0, 0, 1280, 775}, {0, 0, 1024, 768}},      // the main window's own size
        {{100, 50, 600, 400}, {100, 50, 600, 400}},  // fits: untouched
        {{700, 600, 600, 400}, {424, 368, 600, 400}},  // moved back inside
        {{-30, -20, 300, 200}, {0, 0, 300, 200}},
        {{200, 100, 1100, 500}, {0, 100, 1024, 500}},
    };
    // The case's x is streamed into the message to tell failing cases apart.
    for (const Case& c : cases) EXPECT_EQ(FitRectToArea(c.window, kCounterScreen), c.fitted) << c.window.x();
}

// Every top-level window the application shows is fitted to its screen.
TEST(ScreenFit, TheFilterFitsAWindowWhenItIsShown) {
    QWidget big;
    // Larger than the screen's available area, so the filter has to shrink it.
    big.resize(5000, 4000);
    ScreenFit filter;
    // The filter is installed only around show(), so the fit has to happen while the window is
    // being shown.
    qApp->installEventFilter(&filter);
    big.show();
    qApp->removeEventFilter(&filter);
    const QRect area = big.screen()->availableGeometry();
    // frameGeometry includes the window frame, so the frame must fit inside the available area
    // too.
    EXPECT_LE(big.frameGeometry().width(), area.width());
    EXPECT_LE(big.frameGeometry().height(), area.height());
}

// On the counter's 1024 x 768 touch screen: every button and box a finger uses is at least 40 px high, and the board's cells fill its area.
TEST_F(CounterScreen, FitsTheScreenWithFingerSizedTargetsAndAFullBoard) {
    // The whole window fits the screen: its layout asks for no more than the screen has.
    const QSize least = window->minimumSizeHint();
    // minimumSizeHint checks what the layout demands; the next two checks cover the size the
    // window actually took.
    EXPECT_LE(least.width(), kCounterScreen.width());
    EXPECT_LE(least.height(), kCounterScreen.height());
    EXPECT_LE(window->width(), kCounterScreen.width());
    EXPECT_LE(window->height(), kCounterScreen.height());
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const bool target = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w);
        // Only buttons and combo boxes count as finger targets. Children of a tab bar are skipped.
        if (!target || w->parent()->inherits("QTabBar")) continue;
        EXPECT_GE(w->height(), 40) << w->objectName().toStdString() << " " << w->metaObject()->className();
        EXPECT_GE(w->width(), 40) << w->objectName().toStdString() << " " << w->metaObject()->className();
    }
    // The shared check of every window: rows, drop-down items, scroll bars and the screen too.
    EXPECT_EQ(servora::testing::CounterScreenProblems(*window), QStringList());
    RoomBoardGrid* grid = board->grid();
    ASSERT_GT(grid->columnCount(), 0);
    ASSERT_GT(grid->rowCount(), 0);
    const QSize cell = grid->shownCellSize();
    // Each cell takes its shown width plus 1 px, and the leftover must be under 1 px per column.
    // For example, with 6 columns of 115 px in 700 px: 700 - 6 * 116 = 4, which is less than 6.
    EXPECT_LT(grid->width() - grid->columnCount() * (cell.width() + 1), grid->columnCount());
    EXPECT_LT(grid->height() - grid->rowCount() * (cell.height() + 1), grid->rowCount());
    // Cells may grow to fill the board but never shrink below the style's configured size.
    EXPECT_GE(cell.width(), board->style().GridCellWidth);
    EXPECT_GE(cell.height(), board->style().GridCellHeight);
    save(*board, u"roomboard-1024x768.png"_s);
}

TEST_F(CounterScreen, PausedAndAlarmBanners) {
    // No sounder is attached for this test.
    window->setAlarmSounder(nullptr);
    // Pausing leaves the fixture's three groups waiting, so the banner has orders to report.
    window->btnPauseAutoPrint->click();
    QApplication::processEvents();
    // The oldest waited over 3 minutes: red, and it says why nothing goes out.
    ASSERT_EQ(window->bannerKind(), TfrmMain::Banner::Alarm);
    EXPECT_TRUE(window->bannerText().startsWith(u"已暂停打单: 3 单等待, 最早 3 分钟"_s))
        << window->bannerText().toStdString();
    save(*window, u"main-window-alarm-1024x768.png"_s);

    // With the orders fresh the pause alone shows, in amber.
    station.exec(u"update Folio set F_InputTime=?"_s, {station.clock().now().addSecs(-20).toString(u"yyyy-MM-dd hh:mm:ss"_s)});
    window->updateAttention();
    QApplication::processEvents();
    ASSERT_EQ(window->bannerKind(), TfrmMain::Banner::Paused);
    EXPECT_EQ(window->bannerText(), u"已暂停打单: 3 单等待, 最早 20 秒"_s);
    save(*window, u"main-window-paused-1024x768.png"_s);
}

// A printer failure and the venue's long texts: the status bar stays inside the 1024 px,
// the operator and the business date whole, the longer texts cut with "…" and whole in
// their tooltips.
TEST_F(CounterScreen, StatusBarFitsTheScreenWithLongTexts) {
    const QString printer = u"打印机离线 (127.0.0.1:19770)，请检查打印机电源和网线，纸卷是否装好"_s;
    window->setPrinterStatus(printer);
    window->setCardReaderStatus(u"读卡器已连接 (/dev/ttyS0, 9600)"_s);
    window->setLinkStatus(u"数据库已断开，5秒后自动重连"_s);
    QApplication::processEvents();
    QStatusBar* bar = window->statusBar();
    ASSERT_LE(window->width(), 1024);
    QList<ElidedPanel*> panels = bar->findChildren<ElidedPanel*>();
    // At least eight elided panels are expected in the status bar.
    ASSERT_GE(panels.size(), 8);
    for (ElidedPanel* panel : panels) {
        if (!panel->isVisible()) continue;
        SCOPED_TRACE(panel->text().toStdString());
        EXPECT_GE(panel->x(), 0);
        EXPECT_LE(panel->geometry().right(), bar->width() - 1);
        // The tooltip always carries the full text, whether or not the shown text is cut.
        EXPECT_EQ(panel->toolTip(), panel->text());
        const QString shown = panel->shownText();
        // A cut text must keep at least one character before the ellipsis.
        EXPECT_TRUE(shown == panel->text() || (shown.endsWith(u"…"_s) && shown.size() > 1)) << shown.toStdString();
    }
    for (int p : {StatusBarPanels::Operator, StatusBarPanels::Date}) {
        const ElidedPanel* whole = nullptr;
        for (ElidedPanel* panel : panels)
            if (panel->text() == window->statusPanelText(p)) whole = panel;
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(whole->shownText(), whole->text());
    }
    save(*window, u"main-window-printer-fault-1024x768.png"_s);
}
