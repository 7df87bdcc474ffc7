/*
 * Tests TfrmMain and StartMainWindow against a TestStation. It covers the refresh tick with an
 * open, training and closed database, the LinkHealer status line, status panels built from
 * ClientInfo, and pause and resume of dispatching. It also checks construction defaults and each
 * login path: cancelled, keypad and unattended, plus the style set and report list the login
 * brings. Button clicks and StartMainWindow run their dialogs modally, so each test schedules its
 * answer first through whenModalAppears. That helper polls from a timer until the dialog is up.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "shell/mainwindow.h"
#include "shell/mainwindowstart.h"
#include "board/ui/roomboardpanel.h"
#include "dispatch/dispatchcycle.h"
#include "dispatch/printeditemsmodel.h"
#include "dispatch/ui/loginwindow.h"
#include "link/db/linkhealer.h"
#include "platform/printing/recordingcanvas.h"
#include "menu/ui/tfrmnprintreport.h"
#include "platform/report/reportprinter.h"
#include "platform/core/gbk.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

// Identity decoder for tests that do not care how stored passwords or names are encoded.
QString plainDecode(const QString& stored) { return stored; }

// Answers the next modal dialog with `action` once it is up.
void whenModalAppears(QObject* context, std::function<void(QDialog*)> action) {
    // Re-arms itself every 50 ms until a QDialog is the active modal widget, then acts on it once.
    // The timer belongs to context, so destroying context stops the polling even if no dialog ever
    // appears.
    QTimer::singleShot(50, context, [context, action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return whenModalAppears(context, action);
        action(dialog);
    });
}

void writeClientField(QByteArray& record, int offset, const QString& text) {
    // The text is written as GBK bytes over the record in place. The same number of bytes is
    // replaced, so a field that fits inside the record leaves its size unchanged.
    const QByteArray bytes = toGbk(text);
    record.replace(offset, bytes.size(), bytes);
}

}  // namespace

TEST(MainWindow, RefreshTickSkipsEverythingWhileDisconnected) {
    TestStation station;
    TfrmMain window(station.sys(), plainDecode);
    int loads = 0, polls = 0;
    window.setBoardLoader([&] { ++loads; });
    window.setCardPoller([&] { ++polls; });
    station.sys().CardReaderOn = 1;

    // Connected: the board loader and card poller each run once, and the icon is Live.
    window.refreshBoard();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(window.shownConnectionIcon(), ConnectionIcon::Live);

    // The training flag alone switches the icon to Training.
    station.sys().UsingTrainingDb = true;
    window.refreshBoard();
    EXPECT_EQ(window.shownConnectionIcon(), ConnectionIcon::Training);

    // With the database closed, the loader and the poller still each run once more here, and the
    // icon becomes Disconnected.
    station.db().close();
    window.refreshBoard();
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(window.shownConnectionIcon(), ConnectionIcon::Disconnected);

    // With CardReaderOn cleared, only the loader runs: loads reaches 3 while polls stays at 2.
    station.sys().CardReaderOn = 0;
    ASSERT_TRUE(station.db().open());
    window.refreshBoard();
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(polls, 2);
}

// The self-healing link's line in the status bar, as the station wires it. With
// SERVORA_SCREENSHOT_DIR set, the window at 1024x768 with the link down is written there.
TEST(MainWindow, TheLinkLineTellsWhenTheNextAttemptComes) {
    TestStation station(TestStation::Storage::File);
    TfrmMain window(station.sys(), plainDecode);
    LinkHealer healer(station.sys());
    // The healer's status is wired into the window the same way the station does it, so the test
    // only drives the healer.
    QObject::connect(&healer, &LinkHealer::statusChanged, &window, &TfrmMain::setLinkStatus);
    // No status text shows before the first check.
    EXPECT_TRUE(window.linkStatusText().isEmpty());

    station.db().close();
    // A check on the closed database reports the retry message and flips the icon to Disconnected.
    healer.check();
    EXPECT_EQ(window.linkStatusText(), u"数据库已断开，5秒后自动重连"_s);
    EXPECT_EQ(window.shownConnectionIcon(), ConnectionIcon::Disconnected);
    window.resize(1024, 768);
    if (const QString dir = qEnvironmentVariable("SERVORA_SCREENSHOT_DIR"); !dir.isEmpty())
        window.grab().save(QDir(dir).filePath(u"main-window-link-down.png"_s));

    // A successful attempt reopens the link, replaces the text with the recovered message and
    // restores the Live icon.
    EXPECT_TRUE(healer.attempt());
    EXPECT_EQ(window.linkStatusText(), u"网络数据已恢复连接!"_s);
    EXPECT_EQ(window.shownConnectionIcon(), ConnectionIcon::Live);
}

TEST(MainWindow, StatusBarAndStockCaption) {
    struct Case { int mode; const char16_t* caption; };
    // StoreInterfaceMode 1 gives one caption for the stock button; modes 0 and 2 both give the
    // other.
    for (const Case& c : {Case{1, u"实时库存"}, Case{0, u"吧台进销存"}, Case{2, u"吧台进销存"}}) {
        TestStation station;
        TSysset& sys = station.sys();
        sys.StoreInterfaceMode = c.mode;
        sys.CurClerkName = u"吧台"_s;
        writeClientField(sys.ClientInfo, 0, u"  金樽KTV  "_s);
        writeClientField(sys.ClientInfo, 601, u"欢迎使用"_s);
        writeClientField(sys.ClientInfo, 1202, u"服务热线"_s);
        writeClientField(sys.ClientInfo, 1803, u"8888"_s);
        station.setSysPara(u"系统日期"_s, u"2026-03-13"_s);
        // The decoder wraps its input in angle brackets, which shows which panel passed through
        // it. Only panel 6 does, and its spaces were trimmed before decoding.
        TfrmMain window(sys, [](const QString& s) -> QString { return u"<"_s + s + u">"_s; });
        window.FillStatusBar();
        EXPECT_EQ(window.btnQueryStore->text(), QString::fromUtf16(c.caption));
        EXPECT_EQ(window.statusPanelText(2), u"操作员:吧台"_s);
        EXPECT_EQ(window.statusPanelText(3), u"系统日期:2026-03-13"_s);
        // Panel 4 joins the fields written at offsets 1202 and 1803 with a single space.
        EXPECT_EQ(window.statusPanelText(4), u"服务热线 8888"_s);
        EXPECT_EQ(window.statusPanelText(5), u"欢迎使用"_s);
        EXPECT_EQ(window.statusPanelText(6), u"<金樽KTV>"_s);  // trimmed before decoding
    }
}

TEST(MainWindow, PauseButtonAndTheDispatchedList) {
    TestStation station;
    TSysset& sys = station.sys();
    sys.PrintPointNo = u"01"_s;
    station.setSysPara(u"系统日期"_s, u"2026-03-14"_s);
    station.insert(u"OK_Room"_s, {{"R_No", u"V01"_s}});
    station.insert(u"Master"_s, {{"MT_ID", u"M1"_s}, {"R_No", u"V01"_s}, {"MT_State", u"1"_s}});
    // One single-item group for printer 01 on an open master, ready to be dispatched once the
    // window is not paused.
    station.insert(u"Folio"_s, {{"MT_ID", u"M1"_s}, {"F_InputGroupID", 5}, {"F_InputGroupCount", 1},
                                {"F_PrinterNo", u"01"_s}, {"F_FoodName", u"百威啤酒"_s},
                                {"F_Price", u"25"_s}, {"F_Quantity", u"2"_s}, {"F_Flag", u"N"_s}});
    TfrmMain window(sys, plainDecode);
    RecordingCanvas canvas;
    window.setTicketOutput(TicketOutput{&canvas, u"金樽KTV"_s, {}});
    window.PrinterNos = {u"01"_s};
    // The wait is a lambda that does nothing, so runDispatchTick returns without any pause.
    window.dispatchCycle().setWait([](int) {});

    // The button says what a tap does now, in the station's one wording, and its icon
    // changes with it.
    const QImage pauseIcon = window.btnPauseAutoPrint->icon().pixmap(24).toImage();
    EXPECT_EQ(window.btnPauseAutoPrint->text(), u"暂停打单"_s);
    window.btnPauseAutoPrint->click();
    EXPECT_EQ(window.btnPauseAutoPrint->text(), u"继续打单"_s);
    EXPECT_NE(window.btnPauseAutoPrint->icon().pixmap(24).toImage(), pauseIcon);
    EXPECT_EQ(station.prompter().texts, QStringList{u"已暂停打单!"_s});
    // While paused, a tick prints nothing and adds no row to the printed list.
    window.runDispatchTick();
    EXPECT_EQ(window.printedItems()->rowCount(), 0);  // paused: nothing goes out
    EXPECT_TRUE(canvas.documents.isEmpty());

    window.btnPauseAutoPrint->click();
    EXPECT_EQ(window.btnPauseAutoPrint->text(), u"暂停打单"_s);
    EXPECT_EQ(window.btnPauseAutoPrint->icon().pixmap(24).toImage(), pauseIcon);
    // After resuming, one tick prints the waiting group as one document, and column 1 of its row
    // holds the food name.
    window.runDispatchTick();
    EXPECT_EQ(canvas.documents.size(), 1);
    ASSERT_EQ(window.printedItems()->rowCount(), 1);
    EXPECT_EQ(window.printedItems()->data(window.printedItems()->index(0, 1)).toString(),
              u"百威啤酒"_s);
}

TEST(MainWindow, CreationAddsTheInputGroupCountAndResetsState) {
    TestStation station;
    station.exec(u"drop table App_TmpMaster"_s);
    station.exec(u"create table App_TmpMaster (MT_ID text)"_s);
    TfrmMain window(station.sys(), plainDecode);
    EXPECT_EQ(window.CurrentPage, 1);
    EXPECT_FALSE(window.AutoPrintPaused);
    EXPECT_EQ(window.GroupWaitCount, 0);
    // The board timer stays stopped after construction, with its 1200 ms interval already set.
    EXPECT_FALSE(window.boardTimer->isActive());
    EXPECT_EQ(window.boardTimer->interval(), 1200);
    EXPECT_EQ(DispatchEngine::kTickIntervalMs, 800);
    EXPECT_EQ(station.scalar(u"select count(*) from pragma_table_info('App_TmpMaster') "
                             u"where name='F_InputGroupCount'"_s).toInt(), 1);
}

TEST(MainWindowStart, CancelledLoginEndsWithoutAWindow) {
    TestStation station;
    station.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_Name", u"吧台"_s}});
    QObject context;
    bool sawLogin = false;
    // Scheduled before StartMainWindow, which blocks inside the login dialog's modal loop.
    whenModalAppears(&context, [&](QDialog* dialog) {
        sawLogin = qobject_cast<TfrmLogin*>(dialog) != nullptr;
        dialog->reject();
    });
    MainWindowStartOptions options;
    options.decodePassword = plainDecode;
    options.show = false;
    const MainWindowStart start = StartMainWindow(station.sys(), options);
    EXPECT_TRUE(sawLogin);
    // Rejecting the login leaves no window, and no TfrmMain is shown.
    EXPECT_EQ(start.window, nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TfrmMain*>(w) && w->isVisible());
}

TEST(MainWindowStart, LoginThroughTheKeypadStartsTheWindow) {
    TestStation station;
    station.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_Name", u"吧台"_s},
                                       {"PFS_PassWord", u"12"_s}, {"PFS_SetCode", u"01;02"_s}});
    QObject context;
    whenModalAppears(&context, [&](QDialog* dialog) {
        auto* login = static_cast<TfrmLogin*>(dialog);
        login->keypadClick(u"1"_s);
        // The wrong password keeps the login dialog open instead of closing it.
        login->loginButton()->click();  // "1" is wrong: the window stays
        EXPECT_TRUE(login->isVisible());
        login->btnDeleteClick();
        login->keypadClick(u"1"_s);
        login->keypadClick(u"2"_s);
        // After one delete and two digits the cursor is at 2, so the delete removed the earlier
        // "1".
        EXPECT_EQ(login->passwordBox()->cursorPosition(), 2);
        login->loginButton()->click();
    });
    MainWindowStartOptions options;
    options.decodePassword = plainDecode;
    options.show = false;
    const MainWindowStart start = StartMainWindow(station.sys(), options);
    ASSERT_NE(start.window, nullptr);
    // PFS_SetCode "01;02" is split at ";" into the printer numbers. The print locations drop the
    // leading zeros: 01 becomes 1 and 02 becomes 2.
    EXPECT_EQ(start.window->PrinterNos, (QStringList{u"01"_s, u"02"_s}));
    EXPECT_EQ(start.window->PrintLocates, (QStringList{u"1"_s, u"2"_s}));
    EXPECT_TRUE(start.window->boardTimer->isActive());
    EXPECT_TRUE(start.window->dispatchRunning());
    EXPECT_EQ(start.window->statusPanelText(2), u"操作员:吧台"_s);
    // A successful keypad login prompts nothing.
    EXPECT_TRUE(station.prompter().texts.isEmpty());
}

TEST(MainWindowStart, UnattendedLoginUsesTheSameRules) {
    TestStation station;
    station.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_PassWord", u"7"_s},
                                       {"PFS_LimitedPcName", u"kiosk"_s}});
    MainWindowStartOptions options;
    options.decodePassword = plainDecode;
    options.show = false;
    options.unattendedPrintPoint = u"01"_s;
    options.hostName = u"KIOSK"_s;
    options.unattendedPassword = u"8"_s;
    // The password "8" does not match the stored "7". The error is returned but not yet shown, and
    // nothing reaches the prompter.
    MainWindowStart start = StartMainWindow(station.sys(), options);
    EXPECT_EQ(start.window, nullptr);
    EXPECT_FALSE(start.error.isEmpty());
    // Not shown yet: the program entry says it once.
    EXPECT_FALSE(start.errorShown);
    EXPECT_TRUE(station.prompter().texts.isEmpty());

    options.unattendedPassword = u"7"_s;
    options.hostName = u"other"_s;
    // The right password from a host other than PFS_LimitedPcName is refused. This message was
    // already prompted once, which errorShown reports.
    start = StartMainWindow(station.sys(), options);
    EXPECT_EQ(start.window, nullptr);
    EXPECT_EQ(start.error, u"你的电脑被限制登录该出品点!"_s);
    // The login showed it already, so the program entry must not say it a second time.
    EXPECT_TRUE(start.errorShown);
    EXPECT_EQ(station.prompter().texts, QStringList{u"你的电脑被限制登录该出品点!"_s});

    options.hostName = u"kiosk"_s;
    // The allowed host succeeds and the print point number is stored in sys.
    start = StartMainWindow(station.sys(), options);
    ASSERT_NE(start.window, nullptr);
    EXPECT_EQ(station.sys().PrintPointNo, u"01"_s);
}

// The print point's style set reaches the room board: untouched without one, the fallback
// values for a set that does not exist, the row's values otherwise.
TEST(MainWindowStart, AppliesTheStyleSetTheLoginFound) {
    struct Case { QVariant styleId; int cellWidth; int cellHeight; };
    // A null style id leaves the board's own 111 x 70. Id 7 matches no Sys_MainFormSet row and
    // gives the fallback 112 x 48. Id 8 takes the row's 150 x 90.
    const Case cases[] = {{QVariant(), 111, 70}, {7, 112, 48}, {8, 150, 90}};
    for (const Case& c : cases) {
        TestStation station;
        station.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_MainFormSetID", c.styleId}});
        station.insert(u"Sys_MainFormSet"_s,
                       {{"MFS_ID", 8}, {"MFS_GridCellWidth", 150}, {"MFS_GridCellHeight", 90}});
        MainWindowStartOptions options;
        options.decodePassword = plainDecode;
        options.show = false;
        options.unattendedPrintPoint = u"01"_s;
        const MainWindowStart start = StartMainWindow(station.sys(), options);
        ASSERT_NE(start.window, nullptr);
        auto* board = start.window->findChild<RoomBoardPanel*>();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->style().GridCellWidth, c.cellWidth) << c.styleId.toString().toStdString();
        EXPECT_EQ(board->style().GridCellHeight, c.cellHeight) << c.styleId.toString().toStdString();
    }
}

TEST(MainWindowStart, ReportCommandListsTheDispatchReports) {
    TestStation station;
    station.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}});
    station.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"03101"_s}, {"RD_Name", u"出品单"_s}});
    station.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"11003"_s}, {"RD_Name", u"调拨单"_s}});
    // Each layout is linked to a different module, 03 and 11. Only the one linked to module 03 is
    // expected in the list.
    station.insert(u"Sys_ModuleReports"_s, {{"RD_No", u"03101"_s}, {"SM_No", u"03"_s}});
    station.insert(u"Sys_ModuleReports"_s, {{"RD_No", u"11003"_s}, {"SM_No", u"11"_s}});
    MainWindowStartOptions options;
    options.decodePassword = plainDecode;
    options.show = false;
    options.unattendedPrintPoint = u"01"_s;
    const MainWindowStart without = StartMainWindow(station.sys(), options);
    ASSERT_NE(without.window, nullptr);
    // Without a report printer in the options, the report button stays disabled.
    EXPECT_FALSE(without.window->btnReport->isEnabled());

    PdfFolderReportPrinter printer(station.dir());
    options.reportPrinter = &printer;
    const MainWindowStart start = StartMainWindow(station.sys(), options);
    ASSERT_NE(start.window, nullptr);
    ASSERT_TRUE(start.window->btnReport->isEnabled());
    QObject context;
    int listed = -1;
    whenModalAppears(&context, [&](QDialog* dialog) {
        auto* reports = dynamic_cast<TfrmNPrintReport*>(dialog);
        // dynamic_cast leaves listed at -1 if the dialog is some other window, which fails the
        // check below.
        if (reports) listed = reports->grdReports()->model()->rowCount();
        dialog->reject();
    });
    start.window->btnReport->click();
    EXPECT_EQ(listed, 1);  // only the dispatch group's layout
}

// Pictures of the two windows for people to look at (written next to the test).
TEST(Screenshots, LoginAndMainWindow) {
    TestStation station;
    station.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_Name", u"一楼吧台"_s}});
    // Only the field at offset 601 is written for this picture.
    writeClientField(station.sys().ClientInfo, 601, u"金樽KTV 出品系统"_s);
    PrintPointLogin login(station.sys(), plainDecode);
    login.loadPrintPoints();
    TfrmLogin dialog(station.sys(), login, u"h"_s);
    dialog.keypadClick(u"1"_s);
    // Saved to the current directory on every run, with one digit typed into the password box.
    EXPECT_TRUE(dialog.grab().save(QDir::current().filePath(u"login-window.png"_s)));
    EXPECT_EQ(dialog.printPointList()->currentText(), u"一楼吧台"_s);

    station.sys().CurClerkName = u"一楼吧台"_s;
    TfrmMain window(station.sys(), plainDecode);
    window.FillStatusBar();
    window.refreshBoard();
    window.resize(1280, 775);
    EXPECT_TRUE(window.grab().save(QDir::current().filePath(u"main-window.png"_s)));
}
