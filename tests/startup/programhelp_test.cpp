// What the programs print before they start, and the quiet console.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "startup/programhelp.h"
#include "startup/quietconsole.h"

using namespace Qt::StringLiterals;

namespace {

// Each case is a whole argument list with the program's own name first, and the expected text is
// what ProgramInfoRequest hands back; an empty string means nothing is printed and start-up goes
// on. When -h comes before --version the manual page is returned, and in every case here the
// earlier of the two options decides.
TEST(ProgramInfo, VersionAndHelpAreAnsweredWhereverTheyStand) {
    const QString page = servora::StationManualPage();
    struct Case { QStringList args; QString expected; };
    // The version answer is the program name, a space, the version and a newline, so it can be
    // compared with the whole returned text.
    const QString version = u"servora "_s + servora::ServoraVersion() + u'\n';
    const Case cases[] = {
        {{u"servora"_s, u"--version"_s}, version},
        {{u"servora"_s, u"--print-point"_s, u"01"_s, u"--version"_s}, version},
        {{u"servora"_s, u"--help"_s}, page},
        {{u"servora"_s, u"-h"_s, u"--version"_s}, page},
        {{u"servora"_s, u"--print-point"_s, u"01"_s}, QString()},
        {{u"--version"_s}, QString()},  // the program's own name is not an option
    };
    // The joined arguments are streamed into each failure so the failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(servora::ProgramInfoRequest(c.args, u"servora"_s, page), c.expected)
            << c.args.join(u' ').toStdString();
    // A Debian version: a digit first, then digits, letters and . + ~ only.
    static const QRegularExpression debian(u"^[0-9][A-Za-z0-9.+~]*$"_s);
    // The version must begin with a digit and then hold only letters, digits, '.', '+' and '~';
    // anything else in the version string fails this check.
    EXPECT_TRUE(debian.match(servora::ServoraVersion()).hasMatch()) << servora::ServoraVersion().toStdString();
    // Each heading must appear followed by a newline, so a heading only mentioned inside a
    // sentence does not count.
    for (const char16_t* section : {u"NAME\n", u"SYNOPSIS\n", u"OPTIONS\n", u"FILES\n", u"EXIT STATUS\n"})
        EXPECT_TRUE(page.contains(QString::fromUtf16(section))) << QString::fromUtf16(section).toStdString();
}

// A note is dropped only when its category is "default" or null and its text is one of the
// platform's own notes; the same text under another category is kept, and so is any other text
// under "default".
TEST(QuietConsole, OnlyThePlatformsOwnNotesAreDropped) {
    struct Case { const char* category; const char16_t* text; bool harmless; };
    const Case cases[] = {
        {"default", u"This plugin does not support propagateSizeHints()", true},
        {nullptr, u"This plugin does not support raise()", true},
        {"servora.print", u"This plugin does not support propagateSizeHints()", false},
        {"default", u"打印机缺纸", false},
        {"default", u"QStandardPaths: XDG_RUNTIME_DIR not set", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(servora::IsHarmlessPlatformNote(c.category, QString::fromUtf16(c.text)), c.harmless)
            << QString::fromUtf16(c.text).toStdString();
}

// The runtime folder Qt wants: the session's when it is private, else one of our own,
// private, in the temporary folder.
TEST(QuietConsole, ASessionWithoutAPrivateRuntimeFolderGetsOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The test changes the process environment, so both variables are saved first and put back at
    // the end for the tests that follow.
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    // With TMPDIR inside the temporary folder, the fallback runtime folder is created there and
    // removed along with it.
    qputenv("TMPDIR", dir.path().toLocal8Bit());
    const QString good = dir.filePath(u"good"_s);
    const QString open = dir.filePath(u"open"_s);
    // Mode 0700, owner only, is the kind of session folder that is kept as it is.
    ASSERT_TRUE(QDir().mkdir(good, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Others may read and enter this one, so it must not be used.
    ASSERT_TRUE(QDir().mkdir(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadOther | QFile::ExeOther));
    // The fallback is named with the real user id, so each user gets a separate folder.
    const QString ours = dir.filePath(u"servora-runtime-%1"_s.arg(::getuid()));

    struct Case { QByteArray given; QString expected; };
    // The cases are: a private folder that is kept, an unset variable, and a folder open to
    // others; both of the last two lead to the fallback.
    const Case cases[] = {{good.toLocal8Bit(), good}, {QByteArray(), ours}, {open.toLocal8Bit(), ours}};
    for (const Case& c : cases) {
        // An empty given value stands for the variable not being set at all.
        if (c.given.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
        else qputenv("XDG_RUNTIME_DIR", c.given);
        // The function both returns the folder it chose and exports it in XDG_RUNTIME_DIR, which
        // the next line checks.
        EXPECT_EQ(servora::EnsurePrivateRuntimeDir(), c.expected) << c.given.constData();
        EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), c.expected);
        const QFile::Permissions others = QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                          QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup;
        // Whichever folder is chosen must have no group or other permission bits.
        EXPECT_EQ((QFileInfo(c.expected).permissions() & others).toInt(), 0) << c.expected.toStdString();
    }
    // qgetenv cannot tell an unset variable from an empty one, so a saved empty value is restored
    // by unsetting the variable.
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    if (savedRuntime.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", savedTmp);
    if (savedTmp.isEmpty()) qunsetenv("TMPDIR");
}

}  // namespace
