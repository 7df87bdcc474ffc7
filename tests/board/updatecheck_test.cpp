/*
 * Tests CheckForUpdate with recorded start and openUrl actions in place of real process launches
 * and browser calls, and tests SplitOutPassword on its own. The fixture points the station at a
 * SQL Server connection string that is never opened. The tests expect the updater to be started
 * from the station's folder with the executable's file name and a password-free connection string
 * as arguments, and the password to be passed in the environment. When files are missing, bar
 * staff get a plain prompt, the day's error file gets the details, and a download address is
 * opened only if one is set.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "board/updatecheck.h"
#include "link/db/dbhelpers.h"
#include "platform/core/errorfile.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

struct Recorded {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
    QList<QUrl> opened;
    int starts = 0;
};

// start records its arguments and returns `starts`, so passing false acts as a failed launch; the
// lambdas hold a reference to r, so r must outlive the returned actions.
UpdateCheckActions recorder(Recorded& r, bool starts = true) {
    UpdateCheckActions actions;
    actions.start = [&r, starts](const QString& program, const QStringList& arguments,
                                 const QProcessEnvironment& environment) {
        ++r.starts;
        r.program = program;
        r.arguments = arguments;
        r.environment = environment;
        return starts;
    };
    actions.openUrl = [&r](const QUrl& address) { r.opened.append(address); };
    return actions;
}

// Creates an empty file; the checks need only that the file exists.
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// A station on the venue's SQL Server (never opened here), its executable in a folder.
struct UpdateFixture {
    TestStation station;
    UpdateFixture() {
        TSysset& sys = station.sys();
        sys.AppDir = station.dir();
        sys.venueDb.close();
        // The tests below expect the password, semicolon included, only in the environment, and
        // every other field in the arguments.
        sys.venueDb.useSqlServer(BuildConnectionString(u"127.0.0.1"_s, u"oksys"_s, u"SQL"_s, u"se;cret\rsa"_s),
                                 sys.Odbc);
    }
};

QString errorFile(UpdateFixture& f) {
    // The error file is named after the station clock's date and kept in LogDir.
    QFile file(QDir(f.station.sys().LogDir).filePath(ErrorFileName(f.station.clock().now().date())));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

TEST(UpdateCheck, StartsTheUpdaterWithThePasswordInItsEnvironment) {
    UpdateFixture f;
    touch(QDir(f.station.dir()).filePath(u"Updwatch"_s));
    touch(QDir(f.station.dir()).filePath(u"7z.so"_s));
    Recorded r;
    CheckForUpdate(f.station.sys(), u"/opt/servora/bin/servora"_s, recorder(r));
    ASSERT_EQ(r.starts, 1);
    EXPECT_EQ(r.program, QDir(f.station.dir()).filePath(u"Updwatch"_s));
    ASSERT_EQ(r.arguments.size(), 2);
    // The first argument is only the file name of the executable path passed in.
    EXPECT_EQ(r.arguments[0], u"servora"_s);
    EXPECT_EQ(r.arguments[1], u"Provider=SQLOLEDB;Persist Security Info=True;User ID=sa;"
                              u"Initial Catalog=oksys;Data Source=127.0.0.1"_s);
    // No fragment of the password may appear anywhere in the arguments.
    EXPECT_FALSE(r.arguments.join(u' ').contains(u"cret"_s));
    EXPECT_EQ(r.environment.value(u"SERVORA_DB_PASSWORD"_s), u"se;cret"_s);
    EXPECT_TRUE(f.station.prompter().texts.isEmpty());
    EXPECT_TRUE(r.opened.isEmpty());
}

TEST(UpdateCheck, MissingUpdaterOrLibrary) {
    struct Case {
        bool program;
        bool library;
        const char16_t* url;
        int opened;
    };
    // When the updater exists but the library is missing, the download address is opened once; an
    // empty address or one of blanks opens nothing.
    const Case cases[] = {{true, false, u"https://download.example.com/update.zip", 1},
                          {false, true, u"", 0},
                          {false, false, u"  ", 0}};
    for (const Case& c : cases) {
        UpdateFixture f;
        if (c.program) touch(QDir(f.station.dir()).filePath(u"Updwatch"_s));
        if (c.library) touch(QDir(f.station.dir()).filePath(u"7z.so"_s));
        f.station.sys().UpdateDownloadUrl = QString::fromUtf16(c.url);
        Recorded r;
        CheckForUpdate(f.station.sys(), u"servora"_s, recorder(r));
        EXPECT_EQ(r.starts, 0);
        // Plain words for bar staff: no path, no file name.
        EXPECT_EQ(f.station.prompter().texts, QStringList{QString::fromUtf16(kUpdateUnavailableText)});
        EXPECT_EQ(r.opened.size(), c.opened);
        // The details are in the day's error file.
        const QString errors = errorFile(f);
        EXPECT_TRUE(errors.contains(u"CheckForUpdate Error:"_s)) << errors.toStdString();
        EXPECT_TRUE(errors.contains(u"update.zip"_s));
        EXPECT_TRUE(errors.contains(f.station.dir()));
        // The error names whichever file is missing: the library when the updater exists, and the
        // updater otherwise.
        EXPECT_TRUE(errors.contains(c.program ? u"7z.so"_s : u"Updwatch"_s)) << errors.toStdString();
    }
}

TEST(UpdateCheck, NamesFromSettingsStayBesideTheExecutableAndAFailedStartIsTold) {
    UpdateFixture f;
    // The relative directory in the setting is dropped: the test expects the file name to be
    // looked up beside the executable.
    f.station.sys().UpdaterProgram = u"../bin/updater"_s;
    f.station.sys().UpdaterLibrary = u"lib7z.so"_s;
    touch(QDir(f.station.dir()).filePath(u"updater"_s));
    touch(QDir(f.station.dir()).filePath(u"lib7z.so"_s));
    Recorded r;
    CheckForUpdate(f.station.sys(), u"servora"_s, recorder(r, false));
    EXPECT_EQ(r.program, QDir(f.station.dir()).filePath(u"updater"_s));
    // A failed start gives its own prompt and writes the full path that could not be started to
    // the error file.
    EXPECT_EQ(f.station.prompter().texts, QStringList{QString::fromUtf16(kUpdateNotStartedText)});
    EXPECT_TRUE(errorFile(f).contains(u"更新检测程序无法启动: "_s + QDir(f.station.dir()).filePath(u"updater"_s)));
}

TEST(UpdateCheck, SplitOutPassword) {
    struct Case { const char16_t* in; const char16_t* rest; const char16_t* password; };
    // A password value may contain ';' and runs up to the next key; the second case shows the key
    // is matched in lower case too, and input without a password comes back unchanged with an
    // empty password.
    const Case cases[] = {
        {u"Provider=SQLOLEDB;Password=a;b;Persist Security Info=True;Data Source=h",
         u"Provider=SQLOLEDB;Persist Security Info=True;Data Source=h", u"a;b"},
        {u"Data Source=h;password=x", u"Data Source=h", u"x"},
        {u"Data Source=h", u"Data Source=h", u""},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        const SplitConnection split = SplitOutPassword(QString::fromUtf16(c.in));
        EXPECT_EQ(split.withoutPassword, QString::fromUtf16(c.rest));
        EXPECT_EQ(split.password, QString::fromUtf16(c.password));
    }
}
