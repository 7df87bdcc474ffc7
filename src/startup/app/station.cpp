#include "station.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostInfo>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "shell/mainwindow.h"
#include "shell/mainwindowstart.h"
#include "dispatch/dispatchcycle.h"
#include "dispatch/templateticket.h"
#include "consoleprompter.h"
#include "link/datagramserver.h"
#include "link/linkhealer.h"
#include "link/sysset.h"
#include "platform/cardreader/cardrouting.h"
#include "platform/cardreader/m1backend.h"
#include "platform/cardreader/stationcardreader.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"
#include "platform/printing/canvasfactory.h"
#include "platform/printing/failovercanvas.h"
#include "platform/report/reportprinter.h"
#include "platform/ui/guardedapplication.h"
#include "platform/ui/widgetprompter.h"
#include "speed/speedsettings.h"
#include "startup/arguments.h"
#include "link/codecs.h"
#include "startup/configlocation.h"
#include "startup/logplaces.h"
#include "startup/profilefile.h"
#include "startup/singleinstance.h"
#include "startup/startupsequence.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

void printError(const QString& text) {
    std::fprintf(stderr, "servora: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

// Reports follow the tickets: into the ticket folder as PDF files, else to the spooler
// (the named printer, or the default one).
std::unique_ptr<ReportPrinter> makeReportPrinter(const QString& ticketTarget) {
    if (const QString folder = TicketFolderOf(ticketTarget); !folder.isEmpty())
        return std::make_unique<PdfFolderReportPrinter>(folder);
    const QStringList parts = ticketTarget.split(u':');
    if (parts.value(0) == u"cups"_s && parts.size() >= 2)
        return std::make_unique<SystemReportPrinter>(parts.mid(1).join(u':'));
    return std::make_unique<SystemReportPrinter>();
}

CardReaderSettings cardSettings(const TSysset& sys) {
    CardReaderSettings s;
    s.CardReaderOn = sys.CardReaderOn;
    s.CardReaderType = sys.CardReaderType;
    s.CardReaderPort = sys.CardReaderPort;
    s.M1ReaderModel = sys.M1ReaderModel;
    s.TransNeedCard = sys.TransNeedCard;
    s.SerialPortPrefix = sys.SerialPortPrefix;
    return s;
}

// Brings the main window forward, and the dialog open over it, when a second copy starts.
void raiseWindow(QWidget* window) {
    if (window->isMinimized()) window->showNormal();
    window->raise();
    window->activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

}  // namespace

int RunStation(GuardedApplication& app) {
    const StationArguments args = ParseStationArguments(app.arguments());
    if (!args.ok()) {
        printError(args.error);
        return kExitBadCommandLine;
    }
    SingleInstance instance;
    if (instance.claim()) {
        // Start scripts can tell this from a failed start by the exit code.
        printError(u"另一个出品管理程序已在运行，已将它切换到前台；本次启动退出"_s);
        return kExitAnotherCopyRuns;
    }

    // A station started for one print point with a time limit, or without a screen, runs
    // without anyone to read a box: its messages go to standard error instead.
    const bool unattended =
        !args.printPoint.isEmpty() &&
        (args.quitAfterSeconds > 0 || QGuiApplication::platformName() == u"offscreen"_s);
    WidgetPrompter boxes;
    ConsolePrompter console;
    Prompter& prompter = unattended ? static_cast<Prompter&>(console) : boxes;
    app.setPrompter(&prompter);

    SystemClock clock;
    TSysset sys(clock, prompter);
    DatagramServer udpMain(sys);
    StartupOptions startup;
    startup.appDir = QCoreApplication::applicationDirPath();
    startup.embeddedDatabase = args.database;
    if (!args.configFile.isEmpty() && !QFileInfo::exists(args.configFile)) {
        printError(u"配置文件不存在: "_s + args.configFile);
        return kExitBadCommandLine;
    }
    // The configuration: --config, beside the program, the user's, the computer's. The
    // one found and the log folder are named once, so the IT person knows which file ran.
    startup.configFile = FindStationConfig(ConfigSearch::forProgram(args.configFile, startup.appDir));
    startup.logDir = PrepareLogDir(ReadLogSettings(ProfileFile::load(startup.configFile)),
                                   startup.configFile, UserStateLogDir(), clock.now().date());
    printError((startup.configFile.isEmpty() ? u"未找到配置文件 Sysconf.ini，使用默认设置"_s
                                             : u"配置文件: "_s + startup.configFile) +
               u"；日志目录: "_s + startup.logDir);
    if (!RunStartup(sys, udpMain, startup)) return kExitStartupFailed;

    QString printerProblem;
    const QString printerTarget = PrinterTargetFromArgs(app.arguments(), sys.PrinterTarget);
    std::unique_ptr<TicketCanvas> printer = MakeTicketCanvas(printerTarget, &printerProblem, sys.PrinterAcceptTimeout);
    std::unique_ptr<ReportPrinter> reportPrinter = makeReportPrinter(printerTarget);
    if (!printer) printError(u"打印机设置有误: "_s + printerProblem);
    else printer->setPaperWidth(sys.PaperWidthDots);
    QString backupProblem;
    printer = WithBackupPrinter(std::move(printer), sys.BackupPrinterTarget,
                                sys.BackupAfterFailures, &backupProblem, sys.PrinterAcceptTimeout);
    if (!backupProblem.isEmpty()) printError(backupProblem);

    CardRouter cardRouter;
    M1Backend m1 = CreateM1Backend(sys.M1ReaderBackend, sys.M1SimulatorSocket, sys.PcscReader,
                                   sys.PcscByteOrder);
    if (!m1.problem.isEmpty()) printError(u"读卡器设置有误: "_s + m1.problem);
    StationCardReader cardReader(cardSettings(sys), m1.library.get(), cardRouter);
    cardReader.open();

    MainWindowStartOptions options;
    options.decodePassword = [&sys](const QString& code) {
        return DecodePassword(code, sys.Scrambler);
    };
    options.hostName = QHostInfo::localHostName();
    options.reportPrinter = reportPrinter.get();
    options.cardRouter = &cardRouter;
    options.executableName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    options.unattendedPrintPoint = args.printPoint;
    options.unattendedPassword = qEnvironmentVariable("SERVORA_PASSWORD");
    options.speed = ReadSpeedSettings(ProfileFile::load(startup.configFile));
    MainWindowStart start = StartMainWindow(sys, options);
    if (!start.window) {
        if (!start.error.isEmpty() && !start.errorShown) printError(start.error);
        return start.error.isEmpty() ? 0 : kExitStartupFailed;
    }
    TfrmMain& window = *start.window;
    window.setCardReaderStatus(cardReader.statusText());
    QObject::connect(&cardReader, &StationCardReader::statusChanged, &window,
                     &TfrmMain::setCardReaderStatus);
    window.setCardPoller([&cardReader] { cardReader.pollM1Reader(); });
    window.setShutdown([&cardReader] { cardReader.close(); });
    window.setCardRouter(&cardRouter);
    window.setTicketOutput(TicketOutput{printer.get(), VenueName(sys), StoredDesignTicketPrinter()});
    // An unattended station tells what it dispatched, one line per group.
    if (!args.printPoint.isEmpty()) {
        QObject::connect(&window.dispatchCycle(), &DispatchCycle::groupDispatched, &window,
                         [](const DispatchedGroupInfo& info) {
                             std::fprintf(stdout, "%s\n", DispatchedGroupLine(info).toUtf8().constData());
                             std::fflush(stdout);
                         });
    }
    if (!printer) window.setPrinterStatus(u"打印机设置有误: "_s + printerProblem);
    // A closed database link is retried by itself (5 s doubling to 60 s), in the status bar.
    LinkHealer healer(sys);
    QObject::connect(&healer, &LinkHealer::statusChanged, &window, &TfrmMain::setLinkStatus);
    if (unattended) {
        QObject::connect(&healer, &LinkHealer::statusChanged, &window, [](const QString& text) {
            if (!text.isEmpty()) printError(text);
        });
        // A full disk or a lock that holds up the marking of printed tickets, on the console.
        QObject::connect(&window.dispatchCycle(), &DispatchCycle::databaseFaultChanged, &window,
                         [](const QString& text) {
                             if (!text.isEmpty()) printError(text);
                         });
    }
    healer.start();
    // Moves between the main and the backup printer go to the day's error file; the status
    // bar shows the backup printer's note after every tick.
    if (auto* failover = dynamic_cast<FailoverCanvas*>(printer.get())) {
        failover->setNotice([&sys, &clock](const QString& text) {
            AppendErrorLine(sys.LogDir, clock.now(), u"BackupPrinter:"_s, text);
        });
    }
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window,
                     [&window] { raiseWindow(&window); });

    // Pictures of the main window for demos and checks that run without a screen.
    if (args.screenshotEverySeconds > 0) {
        // Beside the tickets when they go to a folder (--ticket-dir or Printer=folder:DIR).
        const QString ticketFolder = TicketFolderOf(printerTarget);
        const QString folder = ticketFolder.isEmpty() ? QDir::currentPath() : ticketFolder;
        auto* camera = new QTimer(&window);
        QObject::connect(camera, &QTimer::timeout, &window, [&window, folder, &clock] {
            const QString name = u"screen-"_s + clock.now().toString(u"yyyyMMdd-hhmmss"_s) + u".png"_s;
            if (!window.grab().save(QDir(folder).filePath(name)))
                printError(u"无法保存屏幕截图到 "_s + folder);
        });
        camera->start(args.screenshotEverySeconds * 1000);
    }
    // The time limit also ends a confirmation window left open with nobody at the screen;
    // the group it showed stays pending.
    if (args.quitAfterSeconds > 0)
        QTimer::singleShot(args.quitAfterSeconds * 1000, &window, [&window] {
            while (QWidget* modal = QApplication::activeModalWidget()) {
                if (!modal->close()) break;
            }
            window.close();
            QCoreApplication::quit();
        });
    const int code = app.exec();
    start.window.reset();
    return code;
}

}  // namespace servora
