/*
 * Tests the ribbon's command table and RunRibbonCommand. Each command names a real button of
 * TfrmMain, and it has a required right exactly when it has a refusal text. Guarded commands first
 * show TfrmConfirmRights: confirming replaces the current clerk before the command's own window
 * opens, while cancelling or a refusal leaves the clerk as it was. On a window started by
 * StartMainWindow, a button is enabled exactly when its command opens a window. Modals are driven
 * by onModals, and CommandVenue gives each case a fresh station with two operators.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <stdexcept>
#include <tuple>

#include "shell/exitguard.h"
#include "shell/exitpassworddialog.h"
#include "shell/mainwindow.h"
#include "shell/mainwindowstart.h"
#include "shell/ribboncommands.h"
#include "menu/ui/tfrmnofood.h"
#include "operators/ui/changepasswindow.h"
#include "operators/ui/confirmrightswindow.h"
#include "platform/report/reportprinter.h"
#include "link/net/codecs.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

// Acts on each modal window in turn as it comes up; an action answers whether to wait for
// the next one. Waiting ends with `context`.
void onModals(QObject* context, std::function<bool(QDialog*)> action) {
    // Polls every 20 ms for a modal dialog. After acting, it keeps polling only if the action
    // returned true, which lets one test answer a confirmation and then the window that follows
    // it.
    QTimer::singleShot(20, context, [context, action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return onModals(context, action);
        if (action(dialog)) onModals(context, action);
    });
}

// A bar print point with two operators: 王五 may register out-of-stock items and may use
// the stock windows, 赵六 may do nothing guarded. Neither has a password.
struct CommandVenue {
    TestStation station;
    // Both operators are active. The first has PFO_Right_01 to 04 set to 1 and the second has them
    // at 0. The current clerk starts as 01, so a test can tell whether a confirmation replaced it.
    CommandVenue() {
        station.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_Name", u"一楼吧台"_s}});
        for (const auto& [no, name, rights] : {std::tuple{u"1003", u"王五", 1}, std::tuple{u"1004", u"赵六", 0}}) {
            station.insert(u"RS_DangAn"_s, {{"DA_ID", QString::fromUtf16(no)}});
            station.insert(u"PrintFoodOperater"_s,
                           {{"PFO_ClerkNo", QString::fromUtf16(no)}, {"PFO_ClerkName", QString::fromUtf16(name)},
                            {"PFO_IfUsed", 1}, {"PFO_Right_01", rights}, {"PFO_Right_02", rights},
                            {"PFO_Right_03", rights}, {"PFO_Right_04", rights}});
        }
        // An unused food item; the out-of-stock window is expected to list one row.
        station.insert(u"Food"_s, {{"FD_No", u"000005"_s}, {"FD_Name", u"大果盘"_s}, {"FD_IfUsed", 0}});
        station.sys().CurClerkNo = u"01"_s;
        station.sys().CurClerkName = u"一楼吧台"_s;
    }
    // Rebuilds the list into the member on each call, so the returned reference stays valid until
    // the next call. Throws if no command names the button.
    const RibbonCommand& command(const QString& button) {
        commands = RibbonCommands();
        for (const RibbonCommand& c : commands)
            if (c.button == button) return c;
        throw std::runtime_error("no such command");
    }
    QList<RibbonCommand> commands;
};

// Confirms with the operator at `index` of the list, or cancels for -1.
bool confirmWith(QDialog* dialog, int index) {
    auto* confirm = qobject_cast<TfrmConfirmRights*>(dialog);
    EXPECT_NE(confirm, nullptr);
    if (!confirm) return false;
    if (index < 0) {
        confirm->btnCancel->click();
    } else {
        confirm->cbOperater->setCurrentIndex(index);
        confirm->btnLogin->click();
    }
    return false;
}

}  // namespace

TEST(RibbonCommands, EveryButtonHasOneEntry) {
    TestStation station;
    // An empty decoder is enough here because only the button tree is inspected.
    TfrmMain window(station.sys(), {});
    QStringList names;
    for (const RibbonCommand& c : RibbonCommands()) {
        names << c.button;
        EXPECT_NE(window.findChild<QAbstractButton*>(c.button), nullptr) << c.button.toStdString();
        EXPECT_EQ(c.right.has_value(), !c.refusal.isEmpty());
    }
    // Twelve commands, and still twelve after removing duplicates, so no button appears twice.
    EXPECT_EQ(names.size(), 12);
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 12);
}

TEST(RibbonCommands, OutOfStockOpensAfterAConfirmedOperator) {
    CommandVenue venue;
    QWidget parent;
    CommandContext context{venue.station.sys(), &parent, nullptr, nullptr, {}, {}};
    int listed = -1;
    bool confirmed = false;
    QObject waiting;
    onModals(&waiting, [&](QDialog* dialog) {
        if (!confirmed) {
            confirmed = true;
            // The clerk is still the station's own while the confirmation window is up.
            EXPECT_EQ(venue.station.sys().CurClerkNo, u"01"_s);
            confirmWith(dialog, 0);  // 王五
            return true;
        }
        auto* list = qobject_cast<TfrmNoFood*>(dialog);
        EXPECT_NE(list, nullptr);
        // Counted as soon as the dialog is active, so the list is filled before it is shown.
        if (list) listed = list->grdNoFood->model()->rowCount();  // loaded before it shows
        EXPECT_EQ(venue.station.sys().CurClerkName, u"王五"_s);  // changed before it opened
        dialog->reject();
        return false;
    });
    EXPECT_EQ(RunRibbonCommand(venue.command(u"btnAudit"_s), context), CommandOutcome::Opened);
    EXPECT_EQ(listed, 1);
    // After the command, the confirmed operator stays the current clerk.
    EXPECT_EQ(venue.station.sys().CurClerkNo, u"1003"_s);
}

TEST(RibbonCommands, GuardedCommandsConfirmedOrCancelled) {
    struct Case {
        const char16_t* button;
        int operatorIndex;  // -1: cancel
        bool confirmed;
        QStringList messages;
    };
    const Case cases[] = {
        {u"btnDiaoBoDan", 0, true, {}},
        {u"btnBaoYinBaoSun", 0, true, {}},
        {u"btnQueryStore", 0, true, {}},
        {u"btnAudit", 0, true, {}},
        {u"btnDiaoBoDan", -1, false, {}},
        {u"btnAudit", -1, false, {}},
        {u"btnBaoYinBaoSun", 1, false, {u"无报盈报损操作权限!"_s}},
    };
    for (const Case& c : cases) {
        const QString button = QString::fromUtf16(c.button);
        SCOPED_TRACE(button.toStdString());
        CommandVenue venue;
        QWidget parent;
        CommandContext context{venue.station.sys(), &parent, nullptr, nullptr, {}, {}};
        QString clerkWhenOpened;
        QObject waiting;
        // Each case uses its own venue, so prompter texts and clerk changes do not carry over
        // between cases.
        onModals(&waiting, [&, index = c.operatorIndex](QDialog* dialog) {
            auto* confirm = qobject_cast<TfrmConfirmRights*>(dialog);
            if (!confirm) {  // the command's own window
                clerkWhenOpened = venue.station.sys().CurClerkNo;
                dialog->reject();
                return false;
            }
            // The first confirmation picks the case's operator. If a confirmation comes up again
            // after a refusal has been prompted, or the case cancels, it is cancelled.
            if (index >= 0 && venue.station.prompter().texts.isEmpty()) {
                confirmWith(dialog, index);
                return true;  // the command's window, or a refusal to cancel
            }
            confirm->btnCancel->click();
            return false;
        });
        const RibbonCommand& command = venue.command(button);
        // For example, a confirmed command with a window expects Opened, a confirmed one without a
        // window expects NoWindow, and any cancel expects Cancelled.
        const CommandOutcome expected = !c.confirmed  ? CommandOutcome::Cancelled
                                        : command.open ? CommandOutcome::Opened
                                                       : CommandOutcome::NoWindow;
        EXPECT_EQ(RunRibbonCommand(command, context), expected);
        // A refusal, as for the operator without rights, leaves the clerk unchanged, just like a
        // cancel.
        EXPECT_EQ(venue.station.sys().CurClerkNo, c.confirmed ? u"1003"_s : u"01"_s);
        EXPECT_EQ(venue.station.sys().CurClerkName, c.confirmed ? u"王五"_s : u"一楼吧台"_s);
        if (expected == CommandOutcome::Opened) {
            EXPECT_EQ(clerkWhenOpened, u"1003"_s);
        }
        EXPECT_EQ(venue.station.prompter().texts, c.messages);
    }
}

TEST(RibbonCommands, MainWindowEnablesWhatTheStationRuns) {
    CommandVenue venue;
    PdfFolderReportPrinter printer(venue.station.dir());
    MainWindowStartOptions options;
    // Passwords are decoded with the station's own scrambler, as the real start does.
    options.decodePassword = [&venue](const QString& code) { return DecodePassword(code, venue.station.sys().Scrambler); };
    options.show = false;
    options.unattendedPrintPoint = u"01"_s;
    options.reportPrinter = &printer;
    const MainWindowStart start = StartMainWindow(venue.station.sys(), options);
    ASSERT_NE(start.window, nullptr);
    // A button works exactly when its command has a window; these five always do.
    for (const RibbonCommand& c : RibbonCommands()) {
        auto* button = start.window->findChild<QAbstractButton*>(c.button);
        ASSERT_NE(button, nullptr);
        // Each button is enabled exactly when its command has a window to open.
        EXPECT_EQ(button->isEnabled(), bool(c.open)) << c.button.toStdString();
    }
    for (const QString& name : {u"btnAudit"_s, u"btnReportPrint"_s, u"btnCheckUpdate"_s,
                                u"btnModifyPassWord"_s, u"btnExit"_s})
        EXPECT_TRUE(start.window->findChild<QAbstractButton*>(name)->isEnabled()) << name.toStdString();

    bool sawPasswordWindow = false;
    QObject waiting;
    onModals(&waiting, [&](QDialog* dialog) {
        sawPasswordWindow = qobject_cast<TfrmChangePass*>(dialog) != nullptr;
        dialog->reject();
        return false;
    });
    start.window->findChild<QAbstractButton*>(u"btnModifyPassWord"_s)->click();
    EXPECT_TRUE(sawPasswordWindow);

    // "退出系统" on this kiosk asks, then wants the print point's password (it has none).
    start.window->show();
    // "9" does not match the print point's empty password, so the window stays visible. An empty
    // entry matches it and closes the window.
    for (const QString& typed : {u"9"_s, QString()}) {
        bool sawExitPassword = false;
        onModals(&waiting, [&](QDialog* dialog) {
            auto* exit = qobject_cast<ExitPasswordDialog*>(dialog);
            sawExitPassword = exit != nullptr;
            if (exit) exit->passwordBox()->setText(typed);
            dialog->accept();
            return false;
        });
        venue.station.prompter().clear();
        start.window->findChild<QAbstractButton*>(u"btnExit"_s)->click();
        EXPECT_TRUE(sawExitPassword);
        // The exit question is prompted before the password dialog appears.
        EXPECT_EQ(venue.station.prompter().texts.value(0), QString::fromUtf16(kExitQuestion));
        EXPECT_EQ(start.window->isVisible(), !typed.isEmpty()) << typed.toStdString();
    }
}

// The main window with its working ribbon. The ribbon fits a 1024x768 screen by itself.
TEST(RibbonCommands, ScreenshotOfTheMainWindow) {
    CommandVenue venue;
    PdfFolderReportPrinter printer(venue.station.dir());
    MainWindowStartOptions options;
    options.show = false;
    options.unattendedPrintPoint = u"01"_s;
    options.reportPrinter = &printer;
    const MainWindowStart start = StartMainWindow(venue.station.sys(), options);
    ASSERT_NE(start.window, nullptr);
    auto* ribbon = start.window->findChild<QTabWidget*>();
    ASSERT_NE(ribbon, nullptr);
    // Both the minimum and the preferred width of the ribbon must fit within 1024 px.
    EXPECT_LE(ribbon->minimumSizeHint().width(), 1024);
    EXPECT_LE(ribbon->sizeHint().width(), 1024);
    start.window->resize(1280, 775);
    start.window->show();
    // Saves to SERVORA_SCREENSHOT_DIR if it is set, and to the current directory otherwise.
    const QDir dir(qEnvironmentVariable("SERVORA_SCREENSHOT_DIR", QDir::currentPath()));
    EXPECT_TRUE(start.window->grab().save(dir.filePath(u"main-window-ribbon.png"_s)));
}
