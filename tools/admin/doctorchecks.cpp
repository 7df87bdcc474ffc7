/*
 * Runs the station doctor's checks in a fixed order and returns one OK or FAIL line per check,
 * each failure with a fix. A single TSysset built from the configuration file is shared by the
 * checks. checkDatabase opens its venueDb, fetching credentials from the main server for a
 * networked station. Later checks reuse that connection and report "not checked" when it is not
 * open. NotingPrompter keeps any prompt text instead of showing it, and RunDoctorChecks closes the
 * connection at the end.
 */
#include "admin/doctorchecks.h"
#include "admin/doctordispatch.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <cstdlib>

#include "admin/doctordevices.h"
#include "admin/doctorlock.h"
#include "link/net/clientinfo.h"
#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/net/streamclient.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/prompter.h"
#include "link/net/codecs.h"
#include "startup/configtext.h"
#include "startup/profilefile.h"
#include "startup/startupsequence.h"
#include "startup/stationconfig.h"

using namespace Qt::StringLiterals;

namespace servora::admin {

namespace {

// Compared with the absolute difference: 60 seconds apart passes, 61 fails.
constexpr int kClockToleranceSeconds = 60;

DoctorLine pass(const QString& check, const QString& detail) { return {true, check, detail, {}}; }
DoctorLine fail(const QString& check, const QString& detail, const QString& fix) {
    return {false, check, detail, fix};
}

// Messages a transfer would show a person are kept for the line instead.
class NotingPrompter final : public Prompter {
public:
    // Answers No to yes/no prompts and Ok to any other, so a check never waits for a person.
    int ShowPrompt(const QString& text, int buttons) override {
        notes << text;
        return buttons == PromptYesNoButtons ? PromptNo : PromptOk;
    }
    QStringList notes;
};

// The tests run in order: no file found, not a file, unreadable, UTF-8 (the fix is a conversion
// command), not GBK; only a GBK file passes.
DoctorLine checkConfiguration(const QString& file) {
    const QString check = u"configuration"_s;
    if (file.isEmpty())
        return fail(check, u"no Sysconf.ini beside the program, in ~/.config/servora or in /etc/servora"_s,
                    u"write /etc/servora/Sysconf.ini (README: Installing) or name one with --config"_s);
    if (!QFileInfo(file).isFile())
        return fail(check, file + u" does not exist"_s, u"write it, or name another file with --config"_s);
    const ConfigFileCheck read = CheckConfigFile(file);
    if (!read.readable)
        return fail(check, u"%1: %2"_s.arg(read.problem, read.readError),
                    u"let the station's user read it (chmod o+r, or chgrp to the user's group)"_s);
    if (read.encoding == ConfigEncoding::Utf8)
        return fail(check, read.problem, ConvertToGbkCommand(file));
    if (read.encoding == ConfigEncoding::NotGbk)
        return fail(check, read.problem, u"save it in GBK as the venue suite does"_s);
    return pass(check, file + u" (GBK)"_s);
}

// The ODBC driver the station names, as unixODBC lists it.
bool odbcDriverRegistered(const QString& driver) {
    // Reads odbcinst.ini from ODBCSYSINI, or from /etc when that is unset; the driver counts as
    // registered when its section has a Driver key.
    const QString folder = qEnvironmentVariable("ODBCSYSINI", u"/etc"_s);
    return ProfileFile::load(QDir(folder).filePath(u"odbcinst.ini"_s)).contains(driver, u"Driver"_s);
}

// The credentials a networked station gets at start: the client-information record from
// the main server named in the configuration.
bool fetchCredentials(TSysset& sys, int timeoutMs, QString* problem) {
    QTcpSocket link;
    // Every false return also sets *problem, which checkDatabase shows as the failure detail.
    if (ConnectStreamLink(link, sys.MainServerIp, sys.TcpPort, timeoutMs) != StreamConnect::Connected) {
        *problem = u"the main server %1:%2 does not answer"_s.arg(sys.MainServerIp).arg(sys.TcpPort);
        return false;
    }
    NotingPrompter notes;
    QByteArray record;
    try {
        FetchStream(link, notes, QString::fromLatin1(kStreamClientInfo), record, timeoutMs);
    } catch (const StreamError& e) {
        *problem = e.text();
        return false;
    }
    link.disconnectFromHost();
    // The fetched record is laid over prefilled flags, and then the database password is taken
    // from it and decoded with the station's secret key.
    PrefillClientFlags(sys.ClientInfo);
    OverlayClientInfo(sys.ClientInfo, record);
    sys.DbPasswordCipher = ClientInfoText(sys.ClientInfo, kDbPasswordField);
    if (!DecodeDbCredentials(sys.DbPasswordCipher, sys.SecretKeyText, &sys.DbPassword, problem)) {
        *problem = u"the main server's database credentials cannot be decoded: "_s + *problem;
        return false;
    }
    return true;
}

DoctorLine checkDatabase(TSysset& sys, int timeoutMs) {
    const QString check = u"database"_s;
    // A stand-alone station needs its embedded file. A networked one needs the ODBC driver, a main
    // server address and credentials before the connection is pointed at that server.
    if (sys.isStandAlone()) {
        if (!QFileInfo(sys.EmbeddedDbPath).isFile())
            return fail(check, u"embedded database %1 does not exist"_s.arg(sys.EmbeddedDbPath),
                        u"servora-admin schema init %1, or correct [Station] Database"_s.arg(sys.EmbeddedDbPath));
        sys.pointConnectionAt(u"."_s, sys.FirstCatalog);
    } else {
        if (!odbcDriverRegistered(sys.Odbc.driver))
            return fail(check, u"ODBC driver %1 is not registered"_s.arg(sys.Odbc.driver),
                        u"apt-get install tdsodbc (it registers FreeTDS), or correct [Station] OdbcDriver"_s);
        if (sys.MainServerIp.isEmpty())
            return fail(check, u"the venue server is found by broadcast at start, which doctor does not send"_s,
                        u"set [Server] 主控IP to the main server's address"_s);
        QString problem;
        if (!fetchCredentials(sys, timeoutMs, &problem))
            return fail(check, problem, u"start the main server program, or correct [Server] 主控IP and TCPPORT"_s);
        sys.pointConnectionAt(sys.MainServerIp, sys.FirstCatalog);
    }
    QString reason;
    if (!sys.venueDb.open(&reason))
        return fail(check, u"cannot log in: "_s + reason,
                    sys.isStandAlone() ? u"check the file's permissions"_s
                                       : u"check the server's address, port ([Station] SqlServerPort) and login"_s);
    try {
        const bool sqlite = sys.isStandAlone();
        // The version query depends on the backend; from SQL Server only the first line of
        // @@VERSION is kept.
        SqlQuery about(sys.venueDb, sqlite ? u"select sqlite_version(), 'main'"_s
                                           : u"select CONVERT(nvarchar(400), @@VERSION), DB_NAME()"_s);
        about.exec();
        QString server, name;
        if (about.next()) {
            server = about.value(0).toString().section(u'\n', 0, 0).trimmed();
            name = about.value(1).toString();
        }
        about.finish();
        const int version = DbVersion(sys);
        const QString where = sqlite ? u"embedded %1 (SQLite %2)"_s.arg(sys.EmbeddedDbPath, server)
                                     : u"%1 on %2 (%3)"_s.arg(name, sys.MainServerIp, server);
        // A version below kRequiredDbVersion fails. A DbError from these queries is taken to mean
        // the tables are not a venue database.
        if (version < kRequiredDbVersion)
            return fail(check, where + u", database version %1"_s.arg(version),
                        u"upgrade the venue database to version %1 or later"_s.arg(kRequiredDbVersion));
        return pass(check, where + u", database version %1"_s.arg(version));
    } catch (const DbError& e) {
        return fail(check, e.text(), u"the database is not a venue database: servora-admin schema init"_s);
    }
}

DoctorLine checkPrintPoint(TSysset& sys, const QString& printPoint) {
    const QString check = u"print point"_s;
    if (!sys.venueDb.isOpen()) return fail(check, u"not checked: no database"_s, u"mend the database first"_s);
    try {
        SqlQuery points(sys.venueDb, u"Select PFS_No, PFS_Name from PrintFoodSet order by PFS_No"_s);
        points.exec();
        QStringList all;
        while (points.next()) {
            const QString no = points.text(u"PFS_No"_s);
            const QString name = points.text(u"PFS_Name"_s);
            // With a print point named, the first row with that number passes. With none named, no
            // row matches and all points are listed.
            if (!printPoint.isEmpty() && no == printPoint) return pass(check, no + u' ' + name);
            all << no + u' ' + name;
        }
        if (!printPoint.isEmpty())
            return fail(check, u"print point %1 is not in PrintFoodSet"_s.arg(printPoint),
                        u"add it in the venue's back office, or start the station with another --print-point"_s);
        if (all.isEmpty())
            return fail(check, u"PrintFoodSet has no print points"_s, u"add the venue's print points in its back office"_s);
        return pass(check, u"%1 (name one with --print-point)"_s.arg(all.join(u", "_s)));
    } catch (const DbError& e) {
        return fail(check, e.text(), u"the database is not a venue database: servora-admin schema init"_s);
    }
}

DoctorLine checkFonts() {
    const QString check = u"Chinese fonts"_s;
    const QString fcList = QStandardPaths::findExecutable(u"fc-list"_s);
    if (fcList.isEmpty())
        return fail(check, u"fontconfig's fc-list is missing"_s, u"apt-get install fontconfig fonts-noto-cjk"_s);
    QProcess list;
    // Lists the families of the fonts that cover Chinese, waiting up to 30 seconds; each output
    // line is one font, and the name before the first comma is shown.
    list.start(fcList, {u":lang=zh"_s, u"family"_s});
    list.waitForFinished(30000);
    const QStringList families =
        QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (families.isEmpty())
        return fail(check, u"no font covers Chinese: tickets and windows would show empty boxes"_s,
                    u"apt-get install fonts-noto-cjk"_s);
    return pass(check, u"%1 fonts, e.g. %2"_s.arg(families.size()).arg(families.first().section(u',', 0, 0)));
}

DoctorLine checkClock(TSysset& sys) {
    const QString check = u"clock"_s;
    if (!sys.venueDb.isOpen()) return fail(check, u"not checked: no database"_s, u"mend the database first"_s);
    try {
        const QDateTime server = ServerNow(sys);
        // The absolute value makes a server clock that is ahead and one that is behind count
        // alike.
        const qint64 apart = std::llabs(server.secsTo(QDateTime::currentDateTime()));
        const QString detail = u"database server %1, %2 s apart"_s.arg(server.toString(u"yyyy-MM-dd hh:mm:ss"_s)).arg(apart);
        if (apart > kClockToleranceSeconds)
            return fail(check, detail,
                        u"let the station set its clock at start (setcap cap_sys_time+ep /usr/bin/servora) or run NTP "
                        u"(systemd-timesyncd) against the venue's time source"_s);
        return pass(check, detail);
    } catch (const DbError& e) {
        return fail(check, e.text(), u"mend the database first"_s);
    }
}

DoctorLine checkWineService(const TSysset& sys, int timeoutMs) {
    const QString check = u"wine service"_s;
    // A stand-alone station reaches it only where [Station] WineServiceHost says.
    const QString host = !sys.WineServiceHost.isEmpty() ? sys.WineServiceHost
                         : sys.isStandAlone()           ? QString()
                                                        : sys.MainServerIp;
    // Only a TCP connect is tried; with no host, the check passes as not set up.
    if (host.isEmpty()) return pass(check, u"not set up"_s);
    QTcpSocket socket;
    socket.connectToHost(host, static_cast<quint16>(sys.WineServicePort));
    if (!socket.waitForConnected(timeoutMs))
        return fail(check, u"%1:%2 does not answer (%3)"_s.arg(host).arg(sys.WineServicePort).arg(socket.errorString()),
                    u"start the wine service, or correct [Server] 酒水服务TCP端口 and [Station] WineServiceHost"_s);
    socket.disconnectFromHost();
    return pass(check, u"%1:%2 answers"_s.arg(host).arg(sys.WineServicePort));
}

// Whether the print point dispatches only with a runner's card (a mix-print point never does).
RunnerCardNeed runnerCardNeed(TSysset& sys, const QString& printPoint) {
    // Unknown when no print point is named, when the database is closed, when no row matches or
    // when the query fails. Needed only when PFS_TransNeedCard is nonzero and PFS_IfMixPrint is
    // zero.
    if (printPoint.isEmpty() || !sys.venueDb.isOpen()) return RunnerCardNeed::Unknown;
    try {
        SqlQuery point(sys.venueDb, u"Select PFS_TransNeedCard, PFS_IfMixPrint from PrintFoodSet where PFS_No=?"_s);
        point.bind(printPoint);
        point.exec();
        RunnerCardNeed need = RunnerCardNeed::Unknown;
        if (point.next())
            need = point.toInt(u"PFS_TransNeedCard"_s) != 0 && point.toInt(u"PFS_IfMixPrint"_s) == 0
                       ? RunnerCardNeed::Needed
                       : RunnerCardNeed::NotNeeded;
        point.finish();
        return need;
    } catch (const DbError&) {
        return RunnerCardNeed::Unknown;
    }
}

}  // namespace

QList<DoctorLine> RunDoctorChecks(const DoctorOptions& options) {
    QList<DoctorLine> lines;
    lines << checkConfiguration(options.configFile);

    SystemClock clock;
    NotingPrompter prompter;
    TSysset sys(clock, prompter, u"servora-doctor"_s);
    // The configuration is applied even when checkConfiguration failed, so the remaining checks
    // still run on defaults or on whatever could be read.
    ApplyStationConfig(sys, ProfileFile::load(options.configFile));
    // Must come before every check that uses sys.venueDb, since this is where the connection is
    // opened.
    lines << checkDatabase(sys, options.networkTimeoutMs);
    lines << CheckWriteLock(sys);
    lines << checkPrintPoint(sys, options.printPoint);
    lines << CheckPrinter(u"printer"_s, sys.PrinterTarget, sys.PrinterAcceptTimeout);
    // The backup printer is checked only when its target is not blank.
    if (!sys.BackupPrinterTarget.trimmed().isEmpty())
        lines << CheckPrinter(u"backup printer"_s, sys.BackupPrinterTarget, sys.PrinterAcceptTimeout);
    lines << CheckCardReader(sys, runnerCardNeed(sys, options.printPoint), options.printPoint);
    lines << CheckAlarmSound(sys);
    lines << checkFonts();
    lines << checkClock(sys);
    lines << checkWineService(sys, options.networkTimeoutMs);
    lines << CheckStateFolder(sys);
    lines << CheckPrintPointOverlaps(sys, options.printPoint);
    sys.venueDb.close();
    return lines;
}

QString FormatDoctorLine(const DoctorLine& line) {
    // "OK   " is padded to the width of "FAIL " so that the check names line up.
    if (line.ok) return u"OK   "_s + line.check + u": "_s + line.detail;
    return u"FAIL "_s + line.check + u": "_s + line.detail + u" -- fix: "_s + line.fix;
}

}  // namespace servora::admin
