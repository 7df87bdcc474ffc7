/*
 * Builds and starts the station. It creates the main window and the room board, checks the date
 * format, and logs into a print point: by number for an unattended run, through the login dialog
 * otherwise. It then wires up the consumption viewer, the speed log, the ribbon commands, the
 * printer lists, an optional card screen, the dispatch, the exit guard and the alarm sounder. The
 * returned MainWindowStart holds either the window, or an error and whether it was already shown.
 * A cancelled login returns neither.
 */
#include "shell/mainwindowstart.h"

#include <QTimer>
#include <QToolButton>

#include "board/roomboardstyle.h"
#include "alarm/soundeffectsounder.h"
#include "shell/exitguard.h"
#include "shell/exitpassworddialog.h"
#include "shell/mainwindow.h"
#include "shell/ribboncommands.h"
#include "shell/stationconsumptionviewer.h"
#include "shell/stationscreen.h"
#include "board/ui/roomboardpanel.h"
#include "dispatch/printerlists.h"
#include "dispatch/printpointlogin.h"
#include "dispatch/ui/loginwindow.h"
#include "dispatch/ui/tfrmviewfolio.h"
#include "link/net/clientinfo.h"
#include "link/db/sysset.h"
#include "platform/report/reportengine.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"
#include "platform/core/prompter.h"
#include "screen/ui/screenstation.h"
#include "speed/speedlogwriter.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// LoggedIn yields empty text, and NothingSelected reads the same as NoSuchPrintPoint.
QString refusalText(PrintPointLogin::Outcome outcome, const QString& printPoint) {
    switch (outcome) {
        case PrintPointLogin::Outcome::NothingSelected:
        case PrintPointLogin::Outcome::NoSuchPrintPoint:
            return u"出品点 "_s + printPoint + u" 不存在"_s;
        case PrintPointLogin::Outcome::WrongPassword:
            return u"出品点 "_s + printPoint + u" 的密码不对 (SERVORA_PASSWORD)"_s;
        case PrintPointLogin::Outcome::ComputerRefused:
            return u"你的电脑被限制登录该出品点!"_s;
        case PrintPointLogin::Outcome::StyleSetUnreadable:
            return u"读取房态界面设置失败，请检查数据库连接"_s;
        case PrintPointLogin::Outcome::LoggedIn:
            break;
    }
    return {};
}

}  // namespace

MainWindowStart StartMainWindow(TSysset& sys, const MainWindowStartOptions& options) {
    MainWindowStart start;
    auto window = std::make_unique<TfrmMain>(sys, options.decodePassword);
    window->setSmallLogo(sys.SmallLogo);
    auto* board = new RoomBoardPanel(sys);
    window->setBoardPanel(board);
    board->loadRegions();
    window->setBoardLoader([board] { board->FillGrid(); });
    QObject::connect(board, &RoomBoardPanel::captionChanged, window.get(), &QWidget::setWindowTitle);

    // Checked before any login. On failure the window is dropped along with the returned start.
    if (!PrintPointLogin::DateFormatIsSound()) {
        start.error = u"系统日期格式不正确，请将系统日期格式设置为yyyy-MM-dd再启动本程序"_s;
        sys.prompter().ShowPrompt(start.error);
        start.errorShown = true;
        return start;
    }
    PrintPointLogin login(sys, options.decodePassword);
    login.loadPrintPoints();
    PrintPointLogin::Result result;
    if (!options.unattendedPrintPoint.isEmpty()) {
        result = login.loginByNumber(options.unattendedPrintPoint, options.unattendedPassword,
                                     options.hostName);
        if (result.outcome != PrintPointLogin::Outcome::LoggedIn) {
            start.error = refusalText(result.outcome, options.unattendedPrintPoint);
            // The login itself shows the computer refusal.
            start.errorShown = result.outcome == PrintPointLogin::Outcome::ComputerRefused;
            return start;
        }
    } else {
        TfrmLogin dialog(sys, login, options.hostName, window.get());
        // Cancelling the login returns a start with no window and no error.
        if (dialog.exec() != QDialog::Accepted) return start;
        result = dialog.result();
    }

    // The style set the print point names, applied to the board's cells and legends.
    if (result.style == PrintPointLogin::StyleSource::FromRow)
        board->applyStyle(RoomBoardStyle::fromRecord(result.styleRow, board->style()));
    else if (result.style == PrintPointLogin::StyleSource::RowMissing)
        board->applyStyle(RoomBoardStyle::rowMissing(board->style()));

    // Double-clicking an open or settling room shows its consumption.
    window->setConsumptionViewer(std::make_unique<StationConsumptionViewer>(sys, window->PrinterNos, window.get()));
    // The board gets a non-owning pointer; the window owns the viewer.
    board->setConsumptionViewer(window->consumptionViewer());
    window->setCardRouter(options.cardRouter);
    // The dispatch log of the service-speed figures, written on a thread of its own.
    auto* speedLog = new SpeedLogService(SpeedLogSettings{SpeedLogPath(sys), options.speed.keepDays, sys.LogDir},
                                         sys.clock(), window.get());
    // The cycle is reached through the runner that TfrmMain's constructor created, and speed
    // records go to the log writer.
    QObject::connect(&window->dispatchCycle(), &DispatchCycle::groupDispatched, speedLog->writer(),
                     &SpeedLogWriter::record);
    window->consumptionViewer()->setReprintNoted(SpeedReprintNoted(speedLog, sys.PrintPointNo));
    CommandContext commands{sys, window.get(), options.cardRouter, options.reportPrinter,
                            options.decodePassword, options.executableName, window.get(), speedLog,
                            options.speed.targetSeconds};
    WireRibbonCommands(*window, commands);
    // The lists are filled before startDispatch copies PrinterNos into the engine and before the
    // board takes the locations.
    LoadPrinterLists(sys.SetCode, window->PrinterNos, window->PrintLocates);
    board->setPrintLocates(window->PrintLocates);
    // A screen print point shows the groups as cards ([Station] Output).
    if (ScreenStation* screen = StartStationScreen(sys, *window, options.cardRouter, options.show))
        QObject::connect(screen, &ScreenStation::cardBumped, speedLog->writer(), &SpeedLogWriter::recordBump);
    // Dispatch starts only after the printer lists and any card screen are in place.
    window->startDispatch();
    window->FillStatusBar();
    // The timer starts last, after dispatchStarted_ is set, so the first refresh already checks
    // the connection target.
    window->boardTimer->start();
    // Ending the station stops all printing: ask first; a kiosk also wants the password.
    const bool kiosk = !options.unattendedPrintPoint.isEmpty();
    TfrmMain* shown = window.get();
    // The guard lives inside the window, so its raw pointer to the window stays valid while the
    // guard can run.
    window->setExitGuard([&sys, kiosk, shown, decode = options.decodePassword] {
        return ConfirmExit(sys, kiosk, [shown] { return ExitPasswordDialog::ask(shown); }, decode);
    });
    // Alarm text is appended to the error log under "Alarm:" with the clock's current time.
    window->setAlarmSounder(MakeAlarmSounder(sys, [&sys](const QString& text) {
        AppendErrorLine(sys.LogDir, sys.clock().now(), u"Alarm:"_s, text);
    }));
    if (options.show) {
        // A kiosk goes full screen, and otherwise the window is maximized. Without options.show it
        // stays hidden.
        if (kiosk) window->showFullScreen();
        else window->showMaximized();
    }
    start.window = std::move(window);
    return start;
}

}  // namespace servora
