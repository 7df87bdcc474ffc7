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
#include "dispatch/printpointoverlap.h"
#include "dispatch/templateticket.h"
#include "consoleprompter.h"
#include "link/net/datagramserver.h"
#include "link/db/linkhealer.h"
#include "link/db/sysset.h"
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
#include "link/net/codecs.h"
#include "startup/configlocation.h"
#include "startup/configtext.h"
#include "startup/passwordfile.h"
#include "loginrefusal.h"
#include "startup/logplaces.h"
#include "startup/profilefile.h"
#include "startup/singleinstance.h"
#include "startup/startupsequence.h"
#include "startup/stationconfig.h"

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
    s.CardReaderOn = HasNoCardReader(sys.CardReaderPort) ? 0 : sys.CardReaderOn;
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

// The station's printer as configured: the target, its paper, the backup printer, and the
// moves between them noted in the day's error file. Problems go to `problems`.
struct PrinterRecipe {
    QString target;
    int paperWidthDots = 0;
    int acceptTimeout = 0;
    QString backupTarget;
    int backupAfterFailures = 0;
    QString logDir;
    Clock* clock = nullptr;

    std::unique_ptr<TicketCanvas> make(QStringList* problems) const {
        QString problem;
        std::unique_ptr<TicketCanvas> printer = MakeTicketCanvas(target, &problem, acceptTimeout);
        if (!printer) problems->append(u"打印机设置有误: "_s + problem);
        else printer->setPaperWidth(paperWidthDots);
        QString backupProblem;
        printer = WithBackupPrinter(std::move(printer), backupTarget, backupAfterFailures,
                                    &backupProblem, acceptTimeout);
        if (!backupProblem.isEmpty()) problems->append(backupProblem);
        if (auto* failover = dynamic_cast<FailoverCanvas*>(printer.get())) {
            failover->setNotice([dir = logDir, clock = clock](const QString& text) {
                AppendErrorLine(dir, clock->now(), u"BackupPrinter:"_s, text);
            });
        }
        return printer;
    }
};

// A configuration that cannot be read ends the start (the station would run on defaults and
// blame the main server); one in another encoding is named, and read as well as it can be.
bool configFileUsable(const QString& file) {
    if (file.isEmpty()) return true;
    const ConfigFileCheck check = CheckConfigFile(file);
    if (!check.problem.isEmpty()) printError(check.problem);
    return check.readable;
}

bool readPassword(const QString& file, QString* password) {
    PasswordFile read;
    QString problem;
    if (!ReadPasswordFile(file, &read, &problem)) {
        printError(problem);
        return false;
    }
    if (read.found) *password = read.password;
    return true;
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
    if (!configFileUsable(startup.configFile)) return kExitBadCommandLine;
    QString password = qEnvironmentVariable("SERVORA_PASSWORD");
    if (!args.passwordFile.isEmpty() && !readPassword(args.passwordFile, &password))
        return kExitBadCommandLine;
    startup.logDir = PrepareLogDir(ReadLogSettings(ProfileFile::load(startup.configFile)),
                                   startup.configFile, UserStateLogDir(), clock.now().date());
    printError((startup.configFile.isEmpty() ? u"未找到配置文件 Sysconf.ini，使用默认设置"_s
                                             : u"配置文件: "_s + startup.configFile) +
               u"；日志目录: "_s + startup.logDir);
    if (!RunStartup(sys, udpMain, startup)) return kExitStartupFailed;

    const QString printerTarget = PrinterTargetFromArgs(app.arguments(), sys.PrinterTarget);
    // The dispatch engine makes its own printer on its thread from the same recipe; this one
    // serves the windows' reprints.
    const PrinterRecipe printerRecipe{printerTarget,         sys.PaperWidthDots, sys.PrinterAcceptTimeout,
                                      sys.BackupPrinterTarget, sys.BackupAfterFailures, sys.LogDir,
                                      &clock};
    QStringList printerProblems;
    std::unique_ptr<TicketCanvas> printer = printerRecipe.make(&printerProblems);
    for (const QString& problem : printerProblems) printError(problem);
    std::unique_ptr<ReportPrinter> reportPrinter = makeReportPrinter(printerTarget);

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
    options.unattendedPassword = password;
    options.speed = ReadSpeedSettings(ProfileFile::load(startup.configFile));
    MainWindowStart start = StartMainWindow(sys, options);
    if (!start.window) {
        if (!start.error.isEmpty() && !start.errorShown) printError(start.error);
        if (start.error.isEmpty()) return 0;
        return LoginWasRefused(sys, start, args.printPoint, password, options.hostName) ? kExitLoginRefused
                                                                                        : kExitStartupFailed;
    }
    TfrmMain& window = *start.window;
    window.setCardReaderStatus(cardReader.statusText());
    QObject::connect(&cardReader, &StationCardReader::statusChanged, &window,
                     &TfrmMain::setCardReaderStatus);
    window.setCardPoller([&cardReader] { cardReader.pollM1Reader(); });
    window.setShutdown([&cardReader] { cardReader.close(); });
    window.setCardRouter(&cardRouter);
    window.setDispatchPrinter(
        [printerRecipe] {
            QStringList problems;  // said once already, by the windows' printer
            return printerRecipe.make(&problems);
        },
        VenueName(sys), StoredDesignTicketPrinter());
    window.setTicketOutput(TicketOutput{printer.get(), VenueName(sys), StoredDesignTicketPrinter()});
    // An unattended station tells what it dispatched, one line per group.
    if (!args.printPoint.isEmpty()) {
        QObject::connect(&window.dispatchCycle(), &DispatchCycle::groupDispatched, &window,
                         [](const DispatchedGroupInfo& info) {
                             std::fprintf(stdout, "%s\n", DispatchedGroupLine(info).toUtf8().constData());
                             std::fflush(stdout);
                         });
    }
    if (!printer) window.setPrinterStatus(printerProblems.join(u"  "_s));
    // A closed database link is retried by itself (5 s doubling to 60 s), in the status bar.
    LinkHealer healer(sys);
    QObject::connect(&healer, &LinkHealer::statusChanged, &window, &TfrmMain::setLinkStatus);
    if (unattended) {
        QObject::connect(&healer, &LinkHealer::statusChanged, &window, [](const QString& text) {
            if (!text.isEmpty()) printError(text);
        });
        // Why the print point is not dispatching (a lock, a full disk, a refused runner's
        // card, a bad row, the state folder), on the console as soon as it is known.
        QObject::connect(&window.dispatchCycle(), &DispatchCycle::stallReasonChanged, &window,
                         [](const QString& text) {
                             if (!text.isEmpty()) printError(text);
                         });
        // And once more when such a reason, or the wait it causes, outlasts the alarm delay.
        QObject::connect(&window.attentionBanner(), &AttentionBanner::alarmRaised, &window,
                         [](const QString& text) { printError(u"报警: "_s + text); });
    }
    // Print points that would print the same orders, said at start.
    for (const QString& warning : OwnPrintPointOverlapWarnings(sys)) {
        printError(warning);
        AppendErrorLine(sys.LogDir, clock.now(), u"PrintPoints:"_s, warning);
    }
    healer.start();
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
            // The screen print point's window beside it.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == u"screenWindow"_s && top->isVisible())
                    top->grab().save(QDir(folder).filePath(u"screen-cards-"_s + name.mid(7)));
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
