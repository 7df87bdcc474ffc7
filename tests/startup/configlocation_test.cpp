// Where the station finds its configuration and where its logs go.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/errorfile.h"
#include "startup/configlocation.h"
#include "startup/logplaces.h"
#include "startup/profilefile.h"

using namespace Qt::StringLiterals;
using servora::ConfigSearch;

namespace {

bool touch(const QString& path, const QByteArray& bytes = "[Station]\r\n") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Four places, each in its own folder of one temporary tree.
class ConfigPlaces : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& relative) const { return dir_.filePath(relative); }
    ConfigSearch search(const QString& commandLine = {}) const {
        QProcessEnvironment env;
        env.insert(u"HOME"_s, path(u"home"_s));
        ConfigSearch s = ConfigSearch::forProgram(commandLine, path(u"bin"_s), env);
        s.systemDir = path(u"etc/servora"_s);
        return s;
    }
    QTemporaryDir dir_;
};

TEST_F(ConfigPlaces, TheFirstPlaceThatHasTheFileWins) {
    const QString beside = path(u"bin/Sysconf.ini"_s);
    const QString user = path(u"home/.config/servora/Sysconf.ini"_s);
    const QString system = path(u"etc/servora/Sysconf.ini"_s);
    EXPECT_EQ(search().candidates(), (QStringList{beside, user, system}));
    EXPECT_EQ(servora::FindStationConfig(search()), QString()) << "no file anywhere: defaults";

    // Files are added from the last choice to the first; each new one takes over.
    for (const QString& file : {system, user, beside}) {
        ASSERT_TRUE(touch(file));
        EXPECT_EQ(servora::FindStationConfig(search()), file);
    }
    // The command line beats them all, even before the file exists (the caller refuses it).
    const QString named = path(u"station-02.ini"_s);
    EXPECT_EQ(servora::FindStationConfig(search(named)), named);
    EXPECT_EQ(search(named).candidates().first(), named);
}

TEST_F(ConfigPlaces, XdgConfigHomeIsUsedOnlyWhenAbsolute) {
    struct Case { QString xdg; QString expected; };
    const Case cases[] = {
        {path(u"xdg"_s), path(u"xdg/servora/Sysconf.ini"_s)},
        {u"relative/dir"_s, path(u"home/.config/servora/Sysconf.ini"_s)},
        {QString(), path(u"home/.config/servora/Sysconf.ini"_s)},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env;
        env.insert(u"HOME"_s, path(u"home"_s));
        if (!c.xdg.isEmpty()) env.insert(u"XDG_CONFIG_HOME"_s, c.xdg);
        const QStringList files = ConfigSearch::forProgram({}, path(u"bin"_s), env).candidates();
        ASSERT_EQ(files.size(), 3);
        EXPECT_EQ(files.at(1), c.expected) << c.xdg.toStdString();
        EXPECT_EQ(files.at(2), u"/etc/servora/Sysconf.ini"_s);
    }
}

TEST_F(ConfigPlaces, LogsGoToTheSettingElseBesideAWritableConfigElseTheStateFolder) {
    const QString state = path(u"state/servora"_s);
    const QString config = path(u"conf/Sysconf.ini"_s);
    ASSERT_TRUE(touch(config));
    EXPECT_EQ(servora::ChooseLogDir(path(u"logs"_s), config, state), path(u"logs"_s));
    EXPECT_EQ(servora::ChooseLogDir({}, config, state), path(u"conf"_s));
    EXPECT_EQ(servora::ChooseLogDir({}, {}, state), state);
    // /etc is for configuration, even where root may write: its logs go to the state folder.
    for (const QString& system : {u"/etc/servora/Sysconf.ini"_s, u"/etc/Sysconf.ini"_s, u"/etc/servora/../x/Sysconf.ini"_s})
        EXPECT_EQ(servora::ChooseLogDir({}, system, state), state) << system.toStdString();
    EXPECT_EQ(servora::ChooseLogDir(path(u"logs"_s), u"/etc/servora/Sysconf.ini"_s, state), path(u"logs"_s));
    // The state folder is made when first needed; a LogDir that cannot be a folder (a file
    // stands there) falls back to it rather than losing every error line.
    const QDate today(2026, 12, 13);
    EXPECT_EQ(servora::PrepareLogDir({}, {}, state, today), state);
    EXPECT_TRUE(QFileInfo(state).isDir());
    ASSERT_TRUE(touch(path(u"afile"_s)));
    EXPECT_EQ(servora::PrepareLogDir({path(u"afile"_s), 60}, config, state, today), state);

    QProcessEnvironment env;
    env.insert(u"HOME"_s, path(u"home"_s));
    EXPECT_EQ(servora::UserStateLogDir(env), path(u"home/.local/state/servora"_s));
    env.insert(u"XDG_STATE_HOME"_s, path(u"xdgstate"_s));
    EXPECT_EQ(servora::UserStateLogDir(env), path(u"xdgstate/servora"_s));
}

// Root writes anywhere: CI runs this one again as an unprivileged user (.ci/run).
TEST_F(ConfigPlaces, LogsSkipAConfigurationFolderThisUserCannotWrite) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write in every folder; run as another user";
    const QString state = path(u"state/servora"_s);
    const QString config = path(u"conf/Sysconf.ini"_s);
    ASSERT_TRUE(touch(config));
    ASSERT_TRUE(QFile::setPermissions(path(u"conf"_s), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_EQ(servora::ChooseLogDir({}, config, state), state);
    QFile::setPermissions(path(u"conf"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ConfigPlaces, LogSettingsComeFromTheStationSection) {
    struct Case { QByteArray ini; QString dir; int keepDays; };
    const Case cases[] = {
        {"[Station]\r\nLogDir=/var/log/servora\r\nLogKeepDays=14\r\n", u"/var/log/servora"_s, 14},
        {"[Station]\r\nLogKeepDays=abc\r\n", QString(), 60},
        {"[Server]\r\nLogKeepDays=5\r\n", QString(), 60},
        {"", QString(), 60},
    };
    for (const Case& c : cases) {
        const servora::LogSettings s = servora::ReadLogSettings(servora::ProfileFile::fromBytes(c.ini));
        EXPECT_EQ(s.configuredDir, c.dir) << c.ini.constData();
        EXPECT_EQ(s.keepDays, c.keepDays) << c.ini.constData();
    }
}

// Error files older than the kept days go at start; today's, the kept ones and anything
// that is not an error file of ours stay.
TEST_F(ConfigPlaces, OldErrorFilesAreRemovedAtStart) {
    const QString logs = path(u"logs"_s);
    const QDate today(2026, 12, 13);
    const QStringList names = {
        servora::ErrorFileName(today), servora::ErrorFileName(today.addDays(-30)),
        servora::ErrorFileName(today.addDays(-31)), servora::ErrorFileName(today.addDays(-400)),
        u"err_notadate.txt"_s, u"err_2020-01-01.txt.bak"_s, u"SQLError.log"_s, u"err_2020-01-01-x.txt"_s,
        u"ERR_2020-01-01.txt"_s, u"err_2020-01-01.TXT"_s, u"Err_2020-01-01.txt"_s};
    for (const QString& name : names) ASSERT_TRUE(touch(QDir(logs).filePath(name)));

    EXPECT_EQ(servora::PrepareLogDir({logs, 0}, {}, path(u"state"_s), today), logs);
    EXPECT_EQ(QDir(logs).entryList(QDir::Files).size(), names.size()) << "0 keeps every file";

    EXPECT_EQ(servora::PrepareLogDir({logs, 30}, {}, path(u"state"_s), today), logs);
    QStringList left = QDir(logs).entryList(QDir::Files);
    left.sort();
    // Only "err_yyyy-MM-dd.txt" exactly: other spellings belong to someone else.
    QStringList expected = {names.at(0), names.at(1), names.at(4), names.at(5), names.at(6),
                            names.at(7), names.at(8), names.at(9), names.at(10)};
    expected.sort();
    EXPECT_EQ(left, expected);
}

}  // namespace
