/*
 * Checks the station's printer, staff-card reader and alarm sound by using them as the station
 * would, each answering one DoctorLine. CheckPrinter chooses by the printer setting: a ticket
 * folder gets a write probe, a CUPS queue is read through lpstat, and anything else is opened as
 * an ESC/POS canvas and asked for its status. CheckCardReader opens and closes a StationCardReader
 * built from the venue's settings, and whether a broken reader fails depends on the print point's
 * need for runner's cards. CheckAlarmSound looks for the configured command or a sound server.
 */
#include "admin/doctordevices.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "alarm/audiooutput.h"
#include "link/db/sysset.h"
#include "platform/cardreader/cardrouting.h"
#include "platform/cardreader/m1backend.h"
#include "platform/cardreader/stationcardreader.h"
#include "platform/printing/canvasfactory.h"
#include "platform/printing/escposcanvas.h"
#include "startup/arguments.h"
#include "startup/stationconfig.h"

using namespace Qt::StringLiterals;

namespace servora::admin {

namespace {

// A passing line carries no fix.
DoctorLine pass(const QString& check, const QString& detail) { return {true, check, detail, {}}; }
DoctorLine fail(const QString& check, const QString& detail, const QString& fix) {
    return {false, check, detail, fix};
}

DoctorLine checkFolder(const QString& label, const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir())
        return fail(label, u"ticket folder %1 does not exist"_s.arg(folder),
                    u"mkdir -p %1 and let the station's user write there"_s.arg(folder));
    // The XXXXXX becomes a unique name, and opening creates the file, which proves write access.
    // The QTemporaryFile removes the file when it goes out of scope, so the folder is left as it
    // was found.
    QTemporaryFile probe(folder + u"/.servora-doctor-XXXXXX"_s);
    if (!probe.open())
        return fail(label, u"cannot write in the ticket folder %1"_s.arg(folder),
                    u"give the station's user write access to %1"_s.arg(folder));
    return pass(label, u"ticket folder %1 is writable"_s.arg(folder));
}

// lpstat of cups-client, in the C locale so its words can be read.
bool runLpstat(const QStringList& args, QString* output) {
    // Returns false and leaves output untouched when lpstat is not on the path. Callers that need
    // a precise message test for lpstat themselves first.
    const QString lpstat = QStandardPaths::findExecutable(u"lpstat"_s);
    if (lpstat.isEmpty()) return false;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, u"C"_s);
    process.setProcessEnvironment(env);
    // Merged channels put error text into output as well, so the callers' text searches see it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(lpstat, args);
    // Success needs the program to finish within 15 s, not crash, and exit with 0. Output is read
    // either way, so a failing run still leaves its text.
    const bool done = process.waitForFinished(15000) && process.exitStatus() == QProcess::NormalExit &&
                      process.exitCode() == 0;
    *output = QString::fromLocal8Bit(process.readAll());
    return done;
}

DoctorLine checkCupsQueue(const QString& label, QString queue) {
    QString output;
    if (QStandardPaths::findExecutable(u"lpstat"_s).isEmpty())
        return fail(label, u"the CUPS tools are missing, the queue cannot be checked"_s,
                    u"apt-get install cups-client"_s);
    // With no queue named, the default destination is read from `lpstat -d`: "system default
    // destination: kitchen" gives "kitchen". The 12 is the length of "destination:".
    if (queue.isEmpty()) {
        runLpstat({u"-d"_s}, &output);
        const qsizetype colon = output.indexOf(u"destination:"_s);
        queue = colon < 0 ? QString() : output.mid(colon + 12).trimmed();
        if (queue.isEmpty())
            return fail(label, u"CUPS has no default printer"_s,
                        u"lpadmin -d QUEUE, or name the queue in [Station] Printer=cups:QUEUE"_s);
    }
    // `lpstat -p QUEUE` exits nonzero for an unknown queue. Its output is kept for the "disabled"
    // test below.
    if (!runLpstat({u"-p"_s, queue}, &output))
        return fail(label, u"CUPS queue %1 does not exist"_s.arg(queue),
                    u"lpadmin -p %1 -E -v DEVICE-URI -m raw, or correct [Station] Printer"_s.arg(queue));
    QStringList problems, fixes;
    // Both problems are gathered so one line names them all, e.g. "stopped and not accepting jobs"
    // with the fix "cupsenable Q; cupsaccept Q".
    if (output.contains(u" disabled"_s)) {
        problems << u"stopped"_s;
        fixes << u"cupsenable "_s + queue;
    }
    // The -a run overwrites output, which does no harm because the -p text has already been
    // searched.
    if (runLpstat({u"-a"_s, queue}, &output) && output.contains(u"not accepting"_s)) {
        problems << u"not accepting jobs"_s;
        fixes << u"cupsaccept "_s + queue;
    }
    if (!problems.isEmpty())
        return fail(label, u"CUPS queue %1 is %2"_s.arg(queue, problems.join(u" and "_s)),
                    fixes.join(u"; "_s));
    return pass(label, u"CUPS queue %1 exists, is enabled and accepts jobs"_s.arg(queue));
}

DoctorLine checkEscPos(const QString& label, const QString& target, int acceptTimeoutSeconds) {
    QString problem;
    // Only an EscPosCanvas can be asked for its status. Any other canvas, or none, fails with the
    // reason MakeTicketCanvas left in problem.
    std::unique_ptr<TicketCanvas> canvas = MakeTicketCanvas(target, &problem, acceptTimeoutSeconds);
    auto* printer = dynamic_cast<EscPosCanvas*>(canvas.get());
    if (!printer)
        return fail(label, u"%1: %2"_s.arg(target, problem),
                    u"write [Station] Printer as escpos:tcp:HOST[:PORT] or escpos:dev:PATH"_s);
    // Kept for the catch below, where a device port and a network printer are handled differently.
    const bool device = target.startsWith(u"escpos:dev:"_s, Qt::CaseInsensitive);
    try {
        // When the printer answers with a fault, the line fails with a matching fix. Any fault
        // other than paper out or cover open gets the "on line" fix.
        const PrinterFault fault = printer->queryStatus();
        if (fault == PrinterFault::None) return pass(label, target + u" answers: ready"_s);
        const QString fix = fault == PrinterFault::PaperOut   ? u"put in a new paper roll"_s
                            : fault == PrinterFault::CoverOpen ? u"close the printer's cover"_s
                                                               : u"switch the printer on line"_s;
        return fail(label, target + u" answers: "_s + PrinterFaultText(fault), fix);
    } catch (const PrinterError& e) {
        // A printer port that only takes bytes cannot say how the printer is; that it
        // opened is all there is to know.
        if (device && e.fault() == PrinterFault::NoAnswer)
            return pass(label, target + u" opens (the port cannot report paper or cover)"_s);
        // Every other error fails; the port kind only chooses which fix is offered.
        return fail(label, target + u": "_s + e.text(),
                    device ? u"check the cable and that the station's user may write the device (group lp)"_s
                           : u"switch the printer on and check its network address and port"_s);
    }
}

}  // namespace

DoctorLine CheckPrinter(const QString& label, const QString& target, int acceptTimeoutSeconds) {
    // An empty or blank setting means the CUPS default queue.
    const QString setting = target.trimmed().isEmpty() ? u"cups"_s : target.trimmed();
    // A setting that TicketFolderOf reads as a folder is checked before the CUPS and ESC/POS
    // forms.
    if (const QString folder = TicketFolderOf(setting); !folder.isEmpty()) return checkFolder(label, folder);
    if (setting.compare(u"cups"_s, Qt::CaseInsensitive) == 0) return checkCupsQueue(label, {});
    // "cups:kitchen" names the queue "kitchen"; mid(5) drops the prefix whatever its case.
    if (setting.startsWith(u"cups:"_s, Qt::CaseInsensitive)) return checkCupsQueue(label, setting.mid(5));
    // Everything else, malformed settings included, goes to the ESC/POS check, which reports why
    // MakeTicketCanvas refused it.
    return checkEscPos(label, setting, acceptTimeoutSeconds);
}

DoctorLine CheckCardReader(const TSysset& sys, RunnerCardNeed need, const QString& printPoint) {
    const QString check = u"card reader"_s;
    const QString cardsNeeded = u"print point %1 needs a runner's card"_s.arg(printPoint);
    // With no reader set up, only a print point known to need runner's cards fails; Unknown passes
    // here.
    if (HasNoCardReader(sys.CardReaderPort)) {
        if (need == RunnerCardNeed::Needed)
            return fail(check, u"none set up ([出品] 读卡器串口号=0), but "_s + cardsNeeded,
                        u"set [出品] 读卡器串口号 to the reader's port, or let the print point dispatch "
                        u"without a runner's card (PFS_TransNeedCard) in the venue's back office"_s);
        return pass(check, u"none set up ([出品] 读卡器串口号=0)"_s);
    }
    const QString backendName = sys.M1ReaderBackend.trimmed().toLower();
    // An empty backend name or "none" means the serial reader. Any other name is handed to
    // CreateM1Backend for a contactless library.
    const bool contactless = !backendName.isEmpty() && backendName != u"none"_s;
    CardReaderSettings settings;
    // The reader is switched on here so open() actually tries the port or backend.
    settings.CardReaderOn = 1;
    settings.CardReaderType = contactless ? 1 : 0;
    settings.CardReaderPort = sys.CardReaderPort;
    settings.M1ReaderModel = sys.M1ReaderModel;
    settings.SerialPortPrefix = sys.SerialPortPrefix;
    M1Backend backend;
    if (contactless) {
        backend = CreateM1Backend(sys.M1ReaderBackend, sys.M1SimulatorSocket, sys.PcscReader, sys.PcscByteOrder);
        if (!backend.problem.isEmpty())
            return fail(check, backend.problem,
                        u"set [Station] M1ReaderBackend to none, simulated or pcsc (pcscd running)"_s);
    }
    CardRouter router;
    StationCardReader reader(settings, backend.library.get(), router);
    // The settle wait is replaced by one that returns at once, so opening does not pause for it.
    reader.setSettleWait([](int) {});
    reader.open();
    // Whether the reader works is read from its status text matching kCardReaderOkText. The reason
    // and device path are taken before close().
    const bool works = reader.statusText() == QString::fromUtf16(kCardReaderOkText);
    const QString reason = reader.faultReason();
    const QString device = reader.serialDevicePath();
    reader.close();
    if (works)
        return pass(check, contactless ? u"contactless reader (%1) opens"_s.arg(backendName)
                                       : u"serial port %1 opens; a serial reader cannot be detected, "
                                         u"only its port: tap a card at the station to try it"_s.arg(device));
    const QString what = contactless ? u"contactless reader (%1)"_s.arg(backendName)
                                     : u"serial reader port %1"_s.arg(device);
    // A print point that dispatches without runner's cards runs on without a reader.
    if (need == RunnerCardNeed::NotNeeded)
        return pass(check, u"%1: %2; print point %3 needs no runner's card (write [出品] 读卡器串口号=0 "
                           u"when the station has no reader)"_s.arg(what, reason, printPoint));
    // An Unknown need also ends here as a failure. The note that the print point needs cards is
    // added only when the need is Needed.
    return fail(check, what + u": "_s + reason +
                           (need == RunnerCardNeed::Needed ? u"; "_s + cardsNeeded : QString()),
                contactless ? u"plug the reader in and start pcscd (systemctl start pcscd)"_s
                            : u"check [出品] 读卡器串口号 and [Station] SerialPortPrefix, and that the "
                              u"station's user may open the port (group dialout); 读卡器串口号=0 when "
                              u"the station has no reader"_s);
}

DoctorLine CheckAlarmSound(const TSysset& sys) {
    const QString check = u"alarm sound"_s;
    if (!sys.AlarmSound) return pass(check, u"silenced (AlarmSound=0): the alarm shows its banner only"_s);
    // splitCommand honours quotes, so `"/opt/my tools/beep" -l` names the program /opt/my
    // tools/beep.
    const QStringList words = QProcess::splitCommand(sys.AlarmCommand);
    if (!words.isEmpty()) {
        const QString program = words.first();
        // A program given with a slash is tested directly for execute permission; a bare name is
        // looked up on the PATH.
        const bool found = program.contains(u'/') ? QFileInfo(program).isExecutable()
                                                  : !QStandardPaths::findExecutable(program).isEmpty();
        if (found) return pass(check, u"AlarmCommand "_s + program);
        return fail(check, u"AlarmCommand "_s + program + u" is not a program this station can run"_s,
                    u"install it or correct [Station] AlarmCommand"_s);
    }
    // With no command set, both outcomes pass. Only the detail differs between a reachable sound
    // server and the banner-only text.
    if (AudioServerReachable()) return pass(check, u"the station's own tone through the sound server"_s);
    return pass(check, NoAudioOutputText());
}

}  // namespace servora::admin
