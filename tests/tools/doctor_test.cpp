// servora-admin doctor on a stand-alone station: the embedded venue, the fake receipt
// printer, ticket folders and CUPS queues of the test's own scheduler.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <functional>
#include <string_view>

#include "../printing/fakeescposprinter.h"
#include "../printing/ui/cupsdaemon_fixture.h"
#include "admin/admincommand.h"
#include "admin/doctorchecks.h"
#include "platform/core/gbk.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;

namespace {

// Where unixODBC keeps the drivers on Debian, with FreeTDS registered by tdsodbc.
const QString kSystemOdbcFolder = u"/etc"_s;

// Doctor's output split into lines; each line starts with a five-character status, "OK   " or
// "FAIL ", followed by the check's name and a colon.
struct Result {
    int code = -1;
    QStringList lines;
    QString err;
    // The line of one check ("printer: ..."), empty when there is none.
    QString line(const QString& check) const {
        // mid(5) drops the status, so "FAIL printer: ..." matches the check "printer"; the
        // appended ": " keeps a check from matching a longer name that starts with it.
        for (const QString& l : lines)
            if (l.mid(5).startsWith(check + u": "_s)) return l;
        return {};
    }
    QStringList failed() const { return lines.filter(QRegularExpression(u"^FAIL "_s)); }
};

class Doctor : public ::testing::Test {
protected:
    // Every test starts with print point 01 and the version parameter at 800, which the database
    // check reports as "version 800"; the configuration path is only chosen here, not written.
    void SetUp() override {
        station_.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_Name", u"吧台"_s}, {"PFS_SetCode", u"11"_s}});
        station_.setSysPara(u"收银系统版本号"_s, u"800"_s);
        tickets_ = QDir(station_.dir()).filePath(u"tickets"_s);
        ASSERT_TRUE(QDir().mkpath(tickets_));
        config_ = QDir(station_.dir()).filePath(u"Sysconf.ini"_s);
    }

    // A configuration of a stand-alone station: the embedded venue, `printer`, the
    // simulated card reader and `extra` lines of [Station].
    void writeConfig(const QString& printer, const QString& extra = {},
                     const QString& cardReader = u"simulated"_s) const {
        // Written in GBK with CRLF line ends, since doctor fails a UTF-8 configuration; `extra`
        // lands inside [Station] and may open further sections before [出品] is appended.
        writeBytes(toGbk(u"[Station]\r\nDatabase="_s + station_.databasePath() + u"\r\nPrinter="_s + printer +
                         u"\r\nM1ReaderBackend="_s + cardReader + u"\r\nM1SimulatorSocket="_s +
                         QDir(station_.dir()).filePath(u"m1.sock"_s) + u"\r\n"_s + extra +
                         u"[出品]\r\n出品单格式=1\r\n"_s));
    }
    void writeBytes(const QByteArray& bytes) const {
        QFile file(config_);
        // Truncates, so each case in a loop replaces the previous configuration entirely.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Runs doctor in-process against this fixture's configuration, defaulting to print point 01;
    // empty output lines are dropped before lookup.
    Result doctor(const QStringList& extra = {u"--print-point"_s, u"01"_s}) const {
        Result r;
        QString out;
        QTextStream outStream(&out);
        QTextStream errStream(&r.err);
        r.code = admin::RunAdmin(QStringList{u"doctor"_s, u"--config"_s, config_} + extra, station_.dir(),
                                 outStream, errStream);
        outStream.flush();
        errStream.flush();
        r.lines = out.split(u'\n', Qt::SkipEmptyParts);
        return r;
    }

    // File storage gives the database a path that the configuration can name and that doctor opens
    // on its own.
    servora::testing::TestStation station_{servora::testing::TestStation::Storage::File};
    QString tickets_;
    QString config_;
};

TEST_F(Doctor, AWellSetUpStationPassesEveryCheck) {
    FakeEscPosPrinter printer;
    writeConfig(printer.target());
    const Result r = doctor();
    EXPECT_EQ(r.code, admin::ExitOk) << r.lines.join(u'\n').toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.failed().isEmpty()) << r.failed().join(u'\n').toStdString();
    // Each of these eight checks must report OK, not merely be absent from the failures.
    for (const char16_t* check : {u"configuration", u"database", u"print point", u"printer", u"card reader",
                                  u"Chinese fonts", u"clock", u"wine service"})
        EXPECT_TRUE(r.line(QString::fromUtf16(check)).startsWith(u"OK   "_s)) << QString::fromUtf16(check).toStdString();
    EXPECT_TRUE(r.line(u"configuration"_s).contains(config_));
    EXPECT_TRUE(r.line(u"database"_s).contains(u"version 800"_s));
    EXPECT_TRUE(r.line(u"print point"_s).contains(u"01 吧台"_s));
    EXPECT_TRUE(r.line(u"printer"_s).contains(u"ready"_s));
    EXPECT_FALSE(printer.statusRequests.isEmpty()) << "the printer was asked";
    EXPECT_TRUE(printer.received.isEmpty()) << "nothing was printed";
}

// Each broken piece fails its own line with the fix, and only that line; the exit code
// says a check failed.
TEST_F(Doctor, EachFaultFailsItsOwnLineWithTheFix) {
    FakeEscPosPrinter printer;
    QTcpServer closed;  // a port that was free a moment ago: nobody listens there now
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // The port number is kept after closing, so the wine service case points at a port with no
    // listener.
    const quint16 freePort = closed.serverPort();
    closed.close();
    const QString missingFolder = QDir(station_.dir()).filePath(u"no-such-folder"_s);

    struct Case {
        const char* name;
        std::function<void()> arrange;
        QStringList args;
        QString check;
        QString says;
    };
    const QStringList point01 = {u"--print-point"_s, u"01"_s};
    const Case cases[] = {
        {"paper out", [&] { printer.setMode(FakeEscPosPrinter::Mode::PaperOut); writeConfig(printer.target()); },
         point01, u"printer"_s, u"paper roll"_s},
        {"printer off", [&] { printer.setMode(FakeEscPosPrinter::Mode::ClosedPort); writeConfig(printer.target()); },
         point01, u"printer"_s, u"switch the printer on"_s},
        {"ticket folder missing", [&] { writeConfig(u"folder:"_s + missingFolder); },
         point01, u"printer"_s, u"mkdir -p "_s + missingFolder},
        {"unknown print point", [&] { writeConfig(u"folder:"_s + tickets_); },
         {u"--print-point"_s, u"09"_s}, u"print point"_s, u"print point 09 is not in PrintFoodSet"_s},
        {"configuration in UTF-8", [&] {
             // The same settings as writeConfig but encoded as UTF-8; doctor must fail the
             // configuration line and offer the iconv conversion.
             writeBytes((u"[Station]\r\nDatabase="_s + station_.databasePath() + u"\r\nPrinter=folder:"_s + tickets_ +
                         u"\r\nM1ReaderBackend=simulated\r\n[出品]\r\n出品单格式=1\r\n"_s).toUtf8());
         }, point01, u"configuration"_s, u"iconv -f UTF-8 -t GBK"_s},
        {"database file missing", [&] {
             // A database path that cannot exist, run with no print point argument; the fix must
             // name schema init for that exact path.
             writeBytes(toGbk(u"[Station]\r\nDatabase=/nonexistent/venue.db\r\nPrinter=folder:"_s + tickets_ +
                              u"\r\nM1ReaderBackend=simulated\r\n"_s));
         }, QStringList{}, u"database"_s, u"servora-admin schema init /nonexistent/venue.db"_s},
        {"old database", [&] {
             station_.setSysPara(u"收银系统版本号"_s, u"600"_s);
             writeConfig(u"folder:"_s + tickets_);
         }, point01, u"database"_s, u"version 600"_s},
        {"wine service down", [&] {
             // Restores the version to 800 after the previous case left it at 600; otherwise the
             // database line would fail too and break the one-failure rule.
             station_.setSysPara(u"收银系统版本号"_s, u"800"_s);
             // Points the wine service check at the closed port; the extra text opens [Server],
             // and writeConfig then appends [出品] after it.
             writeConfig(u"folder:"_s + tickets_, u"WineServiceHost=127.0.0.1\r\n[Server]\r\n酒水服务TCP端口="_s +
                                                     QString::number(freePort) + u"\r\n"_s);
         }, point01, u"wine service"_s, u"start the wine service"_s},
        {"unknown card reader", [&] { writeConfig(u"folder:"_s + tickets_, {}, u"magic"_s); },
         point01, u"card reader"_s, u"M1ReaderBackend"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset first, because earlier cases leave the fake printer out of paper or with its port
        // closed.
        printer.setMode(FakeEscPosPrinter::Mode::Ok);
        c.arrange();
        const Result r = doctor(c.args);
        EXPECT_EQ(r.code, admin::ExitFailed);
        const QString line = r.line(c.check);
        EXPECT_TRUE(line.startsWith(u"FAIL "_s)) << line.toStdString();
        EXPECT_TRUE(line.contains(c.says)) << line.toStdString();
        EXPECT_TRUE(line.contains(u" -- fix: "_s)) << line.toStdString();
        // The later lines that need the database say so instead of failing on their own.
        for (const QString& failure : r.failed())
            EXPECT_TRUE(failure == line || c.check == u"database"_s) << failure.toStdString();
    }
}

// A station on the venue's SQL Server: the ODBC driver must be registered, and the
// credentials come from the main server named in the configuration.
TEST_F(Doctor, ANetworkedStationNeedsTheDriverAndItsMainServer) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString freePort = QString::number(closed.serverPort());
    closed.close();
    // There is no Database line in [Station]; the main server address and TCPPORT in [Server] make
    // this a networked station, aimed at the closed port.
    writeBytes(toGbk(u"[Server]\r\n主控IP=127.0.0.1\r\nTCPPORT="_s + freePort + u"\r\n[Station]\r\nPrinter=folder:"_s +
                     tickets_ + u"\r\nStreamTimeout=2\r\n"_s));
    // ODBCSYSINI sets the folder where unixODBC looks for odbcinst.ini; the old value is saved so
    // the process gets its own setting back after the cases.
    const QByteArray savedOdbc = qgetenv("ODBCSYSINI");
    struct Case { QString odbcFolder; QString says; };
    // The station folder has no driver registrations, so the first case fails on the driver; /etc
    // gets past that point to the main server, which does not answer.
    const Case cases[] = {
        {station_.dir(), u"ODBC driver FreeTDS is not registered -- fix: apt-get install tdsodbc"_s},
        {kSystemOdbcFolder, u"the main server 127.0.0.1:"_s + freePort + u" does not answer"_s},
    };
    QString skipped;
    for (const Case& c : cases) {
        qputenv("ODBCSYSINI", c.odbcFolder.toLocal8Bit());
        // Without a system odbcinst.ini the second case cannot reach its server check, so it is
        // recorded and skipped rather than failed.
        if (c.odbcFolder == kSystemOdbcFolder && !QFile::exists(c.odbcFolder + u"/odbcinst.ini"_s)) {
            skipped = u"the main server case needs FreeTDS registered in /etc/odbcinst.ini (apt-get install tdsodbc)"_s;
            continue;
        }
        const Result r = doctor();
        EXPECT_EQ(r.code, admin::ExitFailed);
        EXPECT_TRUE(r.line(u"database"_s).startsWith(u"FAIL "_s)) << r.line(u"database"_s).toStdString();
        EXPECT_TRUE(r.line(u"database"_s).contains(c.says)) << r.line(u"database"_s).toStdString();
        // With no database, the print point line reports that it was not checked instead of
        // failing on its own.
        EXPECT_TRUE(r.line(u"print point"_s).contains(u"not checked: no database"_s));
    }
    // An empty saved value is treated as unset.
    if (savedOdbc.isEmpty()) qunsetenv("ODBCSYSINI");
    else qputenv("ODBCSYSINI", savedOdbc);
    // The cases that ran were checked; the one the machine could not run is said, not hidden.
    if (!skipped.isEmpty()) GTEST_SKIP() << skipped.toStdString();
}

// The card reader check follows the print point: one that needs a runner's card fails
// without a working reader; one that does not runs on without it. 0 is no reader at all.
TEST_F(Doctor, TheCardReaderCheckFollowsWhetherThePrintPointNeedsACard) {
    const QString noReader = u"[出品]\r\n读卡器串口号=0\r\n"_s;
    // When cards are needed, the card reader check is expected to name /nonexistent/ttyS0, built
    // from this prefix.
    const QString missingPort = u"SerialPortPrefix=/nonexistent/ttyS\r\n"_s;
    struct Case { const char* name; int needsCard; QString extra; QString backend; bool ok; QString says; };
    // needsCard goes into PFS_TransNeedCard of print point 01; when no card is needed, a missing
    // reader or port still passes.
    const Case cases[] = {
        {"no reader, no card needed", 0, noReader, u"none"_s, true, u"none set up ([出品] 读卡器串口号=0)"_s},
        {"no reader, cards needed", 1, noReader, u"none"_s, false, u"print point 01 needs a runner's card"_s},
        {"missing port, no card needed", 0, missingPort, u"none"_s, true, u"needs no runner's card"_s},
        {"missing port, cards needed", 1, missingPort, u"none"_s, false, u"/nonexistent/ttyS0"_s},
        {"simulated reader", 1, QString(), u"simulated"_s, true, u"contactless reader (simulated) opens"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        station_.exec(u"update PrintFoodSet set PFS_TransNeedCard=? where PFS_No='01'"_s, {c.needsCard});
        writeConfig(u"folder:"_s + tickets_, c.extra, c.backend);
        const QString line = doctor().line(u"card reader"_s);
        EXPECT_EQ(line.startsWith(u"OK   "_s), c.ok) << line.toStdString();
        EXPECT_TRUE(line.contains(c.says)) << line.toStdString();
    }
}

// The venue named as the station's command line names it: the check, and the fix it
// proposes, both take the sqlite: form.
TEST_F(Doctor, TheSqliteFormOfTheVenueWorksAndSoDoesTheFix) {
    // The database is given with the sqlite: prefix, as on the station's command line, and no card
    // reader is set up.
    writeBytes(toGbk(u"[Station]\r\nDatabase=sqlite:"_s + station_.databasePath() + u"\r\nPrinter=folder:"_s +
                     tickets_ + u"\r\nM1ReaderBackend=none\r\n[出品]\r\n读卡器串口号=0\r\n"_s));
    EXPECT_TRUE(doctor().line(u"database"_s).startsWith(u"OK   "_s)) << doctor().line(u"database"_s).toStdString();

    const QString fresh = QDir(station_.dir()).filePath(u"fresh.db"_s);
    // fresh.db does not exist yet, so the database line fails and proposes creating it; this run
    // has no print point.
    writeBytes(toGbk(u"[Station]\r\nDatabase=sqlite:"_s + fresh + u"\r\nPrinter=folder:"_s + tickets_ + u"\r\n"_s));
    const QString line = doctor({}).line(u"database"_s);
    const QString fix = u"servora-admin schema init "_s + fresh;
    ASSERT_TRUE(line.contains(fix)) << line.toStdString();
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    // Runs the proposed fix with the same sqlite: form; afterwards the file exists and the
    // database line passes.
    EXPECT_EQ(admin::RunAdmin({u"schema"_s, u"init"_s, u"sqlite:"_s + fresh}, station_.dir(), outStream, errStream),
              admin::ExitOk);
    // Only the error stream is read, to explain a missing file.
    errStream.flush();
    EXPECT_TRUE(QFile::exists(fresh)) << err.toStdString();
    EXPECT_TRUE(doctor({}).line(u"database"_s).startsWith(u"OK   "_s)) << doctor({}).line(u"database"_s).toStdString();
}

TEST_F(Doctor, WithoutAConfigurationItSaysWhereItLooked) {
    // SetUp chose config_, but this test never writes it.
    const Result r = doctor({u"--print-point"_s, u"01"_s});  // --config names a missing file
    EXPECT_EQ(r.code, admin::ExitFailed);
    EXPECT_TRUE(r.line(u"configuration"_s).startsWith(u"FAIL "_s + u"configuration: "_s + config_ + u" does not exist"_s))
        << r.lines.join(u'\n').toStdString();

    // With no configuration given at all, the first line fails and names /etc/servora among the
    // places it looked.
    const QList<admin::DoctorLine> lines = admin::RunDoctorChecks({});
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_FALSE(lines.first().ok);
    EXPECT_TRUE(lines.first().detail.contains(u"/etc/servora"_s)) << lines.first().detail.toStdString();
}

// CUPS queues of the test's own scheduler: a good one, a stopped one and one that rejects
// jobs, each named by its own setting.
TEST_F(Doctor, CupsQueuesMustExistBeEnabledAndAcceptJobs) {
    servora::testing::CupsDaemon cups;
    // The test needs its own CUPS scheduler; where one cannot start, the reason is reported as a
    // skip.
    if (!cups.skipReason().isEmpty()) GTEST_SKIP() << cups.skipReason().toStdString();
    for (const char16_t* queue : {u"bar", u"stopped", u"rejecting"})
        ASSERT_TRUE(cups.addRawQueue(QString::fromUtf16(queue), queue == std::u16string_view(u"bar")));
    // Printing is stopped on one queue and new jobs are refused on the other; each failing line
    // must name the command that undoes it.
    ASSERT_TRUE(cups.run(u"cupsdisable"_s, {u"stopped"_s}));
    ASSERT_TRUE(cups.run(u"cupsreject"_s, {u"rejecting"_s}));

    struct Case { QString printer; bool ok; QString says; };
    const Case cases[] = {
        {u"cups"_s, true, u"CUPS queue bar exists"_s},
        {u"cups:bar"_s, true, u"CUPS queue bar exists"_s},
        {u"cups:stopped"_s, false, u"cupsenable stopped"_s},
        {u"cups:rejecting"_s, false, u"cupsaccept rejecting"_s},
        {u"cups:nowhere"_s, false, u"CUPS queue nowhere does not exist"_s},
    };
    for (const Case& c : cases) {
        writeConfig(c.printer);
        const QString line = doctor().line(u"printer"_s);
        EXPECT_EQ(line.startsWith(u"OK   "_s), c.ok) << line.toStdString();
        EXPECT_TRUE(line.contains(c.says)) << line.toStdString();
    }
}

}  // namespace
