// The station program as the venue's IT person starts it: stand-alone on an embedded venue,
// for one print point, with a time limit, offscreen.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <unistd.h>

#include "link/net/codecs.h"
#include "link/db/connection.h"
#include "link/db/query.h"
#include "platform/core/clock.h"

using namespace Qt::StringLiterals;

namespace {

class StationProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        database_ = dir_.filePath(u"venue.db"_s);
        QProcess admin;
        admin.start(QString::fromUtf8(SERVORA_ADMIN_BIN), {u"schema"_s, u"init"_s, database_});
        ASSERT_TRUE(admin.waitForFinished(60000));
        ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
        venueStatement(u"insert into PrintFoodSet (PFS_No, PFS_Name, PFS_SetCode) values ('01', '吧台', '11;12')"_s);
    }

    // Runs one statement on the venue database, as the venue's own programs would.
    void venueStatement(const QString& sql, const QVariantList& values = {}) const {
        servora::SystemClock clock;
        servora::DbConnection db(clock);
        db.useSqlite(database_);
        ASSERT_TRUE(db.open());
        servora::SqlQuery query(db, sql);
        for (const QVariant& value : values) query.bind(value);
        query.exec();
    }

    void writeFile(const QString& path, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // A station process with its own temporary folder (its single-instance socket lives
    // there) and no screen.
    void start(QProcess& station, const QStringList& args, const QString& program = QString::fromUtf8(SERVORA_BIN)) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"TMPDIR"_s, dir_.path());
        env.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
        env.remove(u"SERVORA_PASSWORD"_s);
        // Logs of a station without a configuration file stay in the test's folder.
        env.insert(u"XDG_STATE_HOME"_s, dir_.filePath(u"state"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, dir_.filePath(u"config"_s));
        for (const auto& [name, value] : extraEnv_) {
            if (value.isNull()) env.remove(name);
            else env.insert(name, value);
        }
        station.setProcessEnvironment(env);
        station.setWorkingDirectory(dir_.path());
        station.start(program, args);
        ASSERT_TRUE(station.waitForStarted(30000));
    }

    QStringList standAlone(const QString& printPoint, int seconds) const {
        return {u"--database"_s, u"sqlite:"_s + database_, u"--print-point"_s, printPoint,
                u"--ticket-dir"_s, dir_.path(), u"--quit-after"_s, QString::number(seconds)};
    }

    QTemporaryDir dir_;
    QString database_;
    QList<std::pair<QString, QString>> extraEnv_;  // a null value removes the variable
};

TEST_F(StationProgram, StartsStandAloneOnANewVenueAndEndsOnTime) {
    QProcess station;
    start(station, standAlone(u"01"_s, 3));
    ASSERT_TRUE(station.waitForFinished(120000));
    EXPECT_EQ(station.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(station.exitCode(), 0) << station.readAllStandardError().toStdString();
}

TEST_F(StationProgram, RefusalsEndWithAReasonAndAnExitCode) {
    struct Case { QStringList args; int exitCode; const char16_t* says; };
    const Case cases[] = {
        {standAlone(u"09"_s, 3), 4, u"09"},  // refused: starting again would not help
        {{u"--database"_s, u"venue.db"_s}, 2, u"--database"},
        {{u"--database"_s, u"sqlite:"_s + dir_.filePath(u"missing.db"_s), u"--print-point"_s,
          u"01"_s, u"--quit-after"_s, u"3"_s}, 1, u"missing.db"},
    };
    for (const Case& c : cases) {
        QProcess station;
        start(station, c.args);
        ASSERT_TRUE(station.waitForFinished(120000));
        const QString errors = QString::fromUtf8(station.readAllStandardError());
        EXPECT_EQ(station.exitCode(), c.exitCode) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QString::fromUtf16(c.says))) << errors.toStdString();
    }
}

// A print point bound to another computer: the refusal is said once, not twice.
TEST_F(StationProgram, TheComputerRefusalIsSaidOnce) {
    venueStatement(u"insert into PrintFoodSet (PFS_No, PFS_Name, PFS_SetCode, PFS_LimitedPcName) "
                   u"values ('02', '厨房', '21', 'no-such-computer')"_s);
    QProcess station;
    start(station, standAlone(u"02"_s, 3));
    ASSERT_TRUE(station.waitForFinished(120000));
    const QString errors = QString::fromUtf8(station.readAllStandardError());
    EXPECT_EQ(station.exitCode(), 4) << errors.toStdString();
    EXPECT_EQ(errors.count(u"你的电脑被限制登录该出品点!"_s), 1) << errors.toStdString();
}

// Tickets sent to a folder by the configuration file (no --ticket-dir): the screenshots go
// beside them, not into the working folder.
TEST_F(StationProgram, ScreenshotsGoBesideTicketsOfAFolderPrinter) {
    const QString tickets = dir_.filePath(u"tickets"_s);
    ASSERT_TRUE(QDir().mkpath(tickets));
    const QString config = dir_.filePath(u"station.ini"_s);
    {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((u"[Station]\nDatabase="_s + database_ + u"\nPrinter=folder:"_s + tickets + u":png\n"_s).toUtf8());
    }
    QProcess station;
    start(station, {u"--config"_s, config, u"--print-point"_s, u"01"_s, u"--quit-after"_s, u"4"_s,
                    u"--screenshot-every"_s, u"1"_s});
    ASSERT_TRUE(station.waitForFinished(120000));
    EXPECT_EQ(station.exitCode(), 0) << station.readAllStandardError().toStdString();
    EXPECT_FALSE(QDir(tickets).entryList({u"screen-*.png"_s}).isEmpty());
    EXPECT_TRUE(QDir(dir_.path()).entryList({u"screen-*.png"_s}).isEmpty());
}

// A configuration the station cannot read ends the start with the words doctor uses; one
// saved as UTF-8 is named and still read whole (its Database= in the sqlite: form too).
TEST_F(StationProgram, AConfigurationItCannotReadOrThatIsNotGbkIsNamed) {
    const QString utf8 = dir_.filePath(u"utf8.ini"_s);
    writeFile(utf8, (u"; 出品点的配置\r\n[Station]\r\nDatabase=sqlite:"_s + database_ + u"\r\nPrinter=folder:"_s +
                     dir_.path() + u"\r\n"_s).toUtf8());
    const QString folder = dir_.filePath(u"a-folder.ini"_s);  // even root cannot read it as a file
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case { QString config; int exitCode; QString says; };
    const Case cases[] = {
        {utf8, 0, utf8 + u" is saved as UTF-8: convert with iconv -f UTF-8 -t GBK"_s},
        {folder, 2, u"cannot read "_s + folder},
    };
    for (const Case& c : cases) {
        QProcess station;
        start(station, {u"--config"_s, c.config, u"--print-point"_s, u"01"_s, u"--quit-after"_s, u"3"_s});
        ASSERT_TRUE(station.waitForFinished(120000));
        const QString errors = QString::fromUtf8(station.readAllStandardError());
        EXPECT_EQ(station.exitCode(), c.exitCode) << errors.toStdString();
        EXPECT_TRUE(errors.contains(c.says)) << errors.toStdString();
    }
}

// The kiosk script as systemd and the autostart entry run it: the password file is read by
// the station, never by a shell, so a password with a space, '$' and quotes logs in.
TEST_F(StationProgram, TheKioskScriptPassesAPasswordWhole) {
    const QString password = u"8 8$HOME 'x\"y\\z;"_s;
    venueStatement(u"update PrintFoodSet set PFS_PassWord=? where PFS_No='01'"_s,
                   {servora::EncodePassword(password, servora::ScramblerKeys{})});
    const QString envFile = dir_.filePath(u"config/servora/station-01.env"_s);
    const QString kiosk = QStringLiteral(SERVORA_SOURCE_DIR) + u"/packaging/servora-kiosk"_s;
    extraEnv_ = {{u"PATH"_s, QFileInfo(QString::fromUtf8(SERVORA_BIN)).absolutePath() + u':' +
                                 qEnvironmentVariable("PATH")}};
    struct Case { const char* name; QByteArray file; int exitCode; QString says; };
    const Case cases[] = {
        {"the password", "# bar\nSERVORA_PASSWORD=" + password.toUtf8() + "\n", 0, QString()},
        {"a wrong one", "SERVORA_PASSWORD=8 8\n", 4, u"出品点 01 的密码不对"_s},
        {"no file", QByteArray(), 4, u"出品点 01 的密码不对"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(envFile);
        if (!c.file.isNull()) writeFile(envFile, c.file);
        QProcess station;
        start(station, {kiosk, u"01"_s, u"--database"_s, u"sqlite:"_s + database_, u"--ticket-dir"_s,
                        dir_.path(), u"--quit-after"_s, u"3"_s}, u"/bin/sh"_s);
        ASSERT_TRUE(station.waitForFinished(120000));
        const QString errors = QString::fromUtf8(station.readAllStandardError());
        EXPECT_EQ(station.exitCode(), c.exitCode) << errors.toStdString();
        EXPECT_TRUE(errors.contains(c.says)) << errors.toStdString();
        EXPECT_FALSE(errors.contains(u"not found"_s)) << errors.toStdString();
    }
    // A password file the user cannot read is named, not skipped (root reads every file).
    if (::geteuid() != 0) {
        writeFile(envFile, "SERVORA_PASSWORD=" + password.toUtf8() + "\n");
        ASSERT_TRUE(QFile::setPermissions(envFile, QFile::WriteOwner));
        QProcess station;
        start(station, {kiosk, u"01"_s, u"--quit-after"_s, u"3"_s}, u"/bin/sh"_s);
        ASSERT_TRUE(station.waitForFinished(120000));
        EXPECT_EQ(station.exitCode(), 2);
        EXPECT_TRUE(QString::fromUtf8(station.readAllStandardError()).contains(u"cannot read "_s + envFile));
    }
}

TEST_F(StationProgram, ASecondCopyEndsAtOnceAndTheFirstRunsOn) {
    QProcess first;
    start(first, standAlone(u"01"_s, 60));
    // The first copy has claimed the station once its start-up is through; give it time.
    ASSERT_FALSE(first.waitForFinished(8000)) << first.readAllStandardError().toStdString();
    QProcess second;
    start(second, standAlone(u"01"_s, 60));
    ASSERT_TRUE(second.waitForFinished(30000));
    // A code of its own, and a line that says why, so that start scripts can tell.
    EXPECT_EQ(second.exitCode(), 3);
    const QString errors = QString::fromUtf8(second.readAllStandardError());
    EXPECT_TRUE(errors.contains(u"已在运行"_s)) << errors.toStdString();
    EXPECT_EQ(errors.count(u"servora:"_s), 1) << errors.toStdString();  // one line of ours
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    first.waitForFinished(30000);
}

}  // namespace

// A normal start says which configuration it read and where its logs go, and nothing of
// Qt's own: no runtime-folder complaint in a session without XDG_RUNTIME_DIR, no notes of
// the offscreen platform about windows it cannot size.
TEST_F(StationProgram, ANormalStartIsQuietButNamesItsConfiguration) {
    const QString config = dir_.filePath(u"station.ini"_s);
    {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((u"[Station]\nDatabase="_s + database_ + u"\nPrinter=folder:"_s + dir_.path() +
                    u"\nLogKeepDays=30\n"_s).toUtf8());
    }
    // An error file from long ago goes at start; a recent one stays.
    const QString today = u"err_"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u".txt"_s;
    for (const QString& name : {u"err_2001-01-01.txt"_s, today}) {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    extraEnv_ = {{u"XDG_RUNTIME_DIR"_s, QString()}};
    QProcess station;
    start(station, {u"--config"_s, config, u"--print-point"_s, u"01"_s, u"--quit-after"_s, u"3"_s});
    ASSERT_TRUE(station.waitForFinished(120000));
    const QString errors = QString::fromUtf8(station.readAllStandardError());
    EXPECT_EQ(station.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains(u"配置文件: "_s + config)) << errors.toStdString();
    EXPECT_TRUE(errors.contains(u"日志目录: "_s + dir_.path())) << errors.toStdString();
    for (const char16_t* noise : {u"propagateSizeHints", u"This plugin does not support", u"XDG_RUNTIME_DIR",
                                  u"QStandardPaths"})
        EXPECT_FALSE(errors.contains(QString::fromUtf16(noise))) << errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir_.filePath(u"err_2001-01-01.txt"_s)));
    EXPECT_TRUE(QFile::exists(dir_.filePath(today)));
}

// --version and --help answer without a screen (an installation check runs them over ssh).
TEST_F(StationProgram, VersionAndHelpNeedNoScreen) {
    struct Case { const char16_t* option; const char16_t* starts; };
    for (const Case c : {Case{u"--version", u"servora "}, Case{u"--help", u"NAME\n"}}) {
        extraEnv_ = {{u"QT_QPA_PLATFORM"_s, QString()}, {u"DISPLAY"_s, QString()}, {u"WAYLAND_DISPLAY"_s, QString()}};
        QProcess station;
        start(station, {QString::fromUtf16(c.option)});
        ASSERT_TRUE(station.waitForFinished(60000));
        const QString out = QString::fromUtf8(station.readAllStandardOutput());
        EXPECT_EQ(station.exitCode(), 0) << station.readAllStandardError().toStdString();
        EXPECT_TRUE(out.startsWith(QString::fromUtf16(c.starts))) << out.toStdString();
    }
    QProcess admin;
    admin.start(QString::fromUtf8(SERVORA_ADMIN_BIN), {u"--version"_s});
    ASSERT_TRUE(admin.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(admin.readAllStandardOutput()).startsWith(u"servora-admin "_s));
}
