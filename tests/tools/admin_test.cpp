/*
 * Drives the admin command-line tool in-process through admin::RunAdmin, capturing its output and
 * error streams as strings, and checks its schema, password and secret commands and how it refuses
 * bad input. Each test gives the tool its own temporary folder as the program folder, so a
 * configuration written there through writeFile, as GBK bytes, is what the tool reads. Results are
 * judged by exit code, by text in the streams, and by decoding outputs with the library's own
 * DecodePassword and DecodeDbCredentials.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "admin/admincommand.h"
#include "link/net/datagramserver.h"
#include "platform/core/gbk.h"
#include "link/net/codecs.h"
#include "startup/startupsequence.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;

namespace {

struct Result {
    int code;
    QString out;
    QString err;
};

// Runs the tool with `dir` as the program's folder.
Result runAdmin(const QTemporaryDir& dir, const QStringList& args) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int code = admin::RunAdmin(args, dir.path(), outStream, errStream);
    // QTextStream buffers its writes; without these flushes the returned strings could miss the
    // last text the tool wrote.
    outStream.flush();
    errStream.flush();
    return {code, out, err};
}

void writeFile(const QString& path, const QString& text) {
    QFile file(path);
    // A fatal assertion in a helper returns only from writeFile, so the calling test goes on
    // without the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(toGbk(text));
}

}  // namespace

TEST(AdminTool, SchemaInitMakesAVenueTheStationStartsOn) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"venue.db"_s);
    const Result made = runAdmin(dir, {u"schema"_s, u"init"_s, path});
    ASSERT_EQ(made.code, admin::ExitOk) << made.err.toStdString();
    EXPECT_TRUE(made.out.contains(path));

    // This station has its own in-memory venue; only its settings and prompter are used, with
    // RunStartup given the temporary folder and the file just made. On failure the prompter's
    // recorded texts, joined by " | ", show why.
    servora::testing::TestStation station;
    DatagramServer udpMain(station.sys());
    EXPECT_TRUE(RunStartup(station.sys(), udpMain, StartupOptions{dir.path(), path, {}, {}}))
        << station.prompter().texts.join(u" | "_s).toStdString();

    // An existing file, a venue perhaps, is never replaced.
    const Result again = runAdmin(dir, {u"schema"_s, u"init"_s, path});
    EXPECT_EQ(again.code, admin::ExitFailed);
    EXPECT_TRUE(again.err.contains(u"already exists"_s));
}

TEST(AdminTool, PasswordsUseTheConfiguredKeys) {
    QTemporaryDir dir;
    // The keys are written in decimal, hexadecimal and decimal, and the same numbers are passed to
    // ScramblerKeys below, so the tool must read both notations.
    writeFile(dir.filePath(u"Sysconf.ini"_s),
              u"[Station]\nScramblerStartKey=4660\nScramblerMultiplier=0x2222\nScramblerAddend=13\n"_s);
    const Result encoded = runAdmin(dir, {u"password"_s, u"encode"_s, u"吧台8"_s});
    ASSERT_EQ(encoded.code, admin::ExitOk) << encoded.err.toStdString();
    const QString code = encoded.out.trimmed();
    // A three-character input must give a 54-character code.
    EXPECT_EQ(code.size(), 39 + 3 * 5);
    EXPECT_EQ(DecodePassword(code, ScramblerKeys{4660, 0x2222, 13}), u"吧台8"_s);

    const Result decoded = runAdmin(dir, {u"password"_s, u"decode"_s, code});
    EXPECT_EQ(decoded.code, admin::ExitOk);
    EXPECT_EQ(decoded.out, u"吧台8\n"_s);

    // The same code under another configuration's keys is not a code at all.
    QTemporaryDir other;
    // The other folder holds no Sysconf.ini, so the keys differ from those the code was made with;
    // decoding must fail and print nothing on standard output.
    const Result foreign = runAdmin(other, {u"password"_s, u"decode"_s, code});
    EXPECT_EQ(foreign.code, admin::ExitFailed);
    EXPECT_TRUE(foreign.out.isEmpty());
}

TEST(AdminTool, SecretsUseTheConfiguredKeyText) {
    QTemporaryDir dir;
    const QString config = dir.filePath(u"keys.ini"_s);
    // The key text sits in a file passed with --config, not in the program folder's default
    // configuration.
    writeFile(config, u"[Station]\nSecretKey=k3yT06\n"_s);
    // Made with openssl enc -aes-128-ecb (see the codec tests).
    const Result vector = runAdmin(dir, {u"--config"_s, config, u"secret"_s, u"decrypt"_s,
                                      u"10000000000000008DB7DEABD0C00E4B55B17F8913DA76D3"_s});
    ASSERT_EQ(vector.code, admin::ExitOk) << vector.err.toStdString();
    EXPECT_EQ(vector.out, u"Venue#Pwd\ndbuser\n"_s);

    const Result encrypted = runAdmin(dir, {u"--config"_s, config, u"secret"_s, u"encrypt"_s, u"口令"_s,
                                         u"--user"_s, u"bar"_s});
    ASSERT_EQ(encrypted.code, admin::ExitOk);
    QString credentials;
    // The encrypt output, trimmed of its line end, decodes with the same key text to the password
    // and user joined by a carriage return.
    ASSERT_TRUE(DecodeDbCredentials(encrypted.out.trimmed(), u"k3yT06"_s, &credentials));
    EXPECT_EQ(credentials, u"口令\rbar"_s);
}

TEST(AdminTool, BadInputGetsAClearErrorAndExitCode) {
    QTemporaryDir dir;
    const struct {
        QStringList args;
        int code;
        const char16_t* says;
    } cases[] = {
        {{}, admin::ExitUsage, u"usage"},
        {{u"schema"_s}, admin::ExitUsage, u"usage"},
        {{u"reports"_s, u"list"_s}, admin::ExitUsage, u"unknown command group"},
        {{u"schema"_s, u"drop"_s, u"x"_s}, admin::ExitUsage, u"schema init PATH"},
        {{u"password"_s, u"encode"_s}, admin::ExitUsage, u"password encode"},
        {{u"password"_s, u"encode"_s, QString(256, u'a')}, admin::ExitFailed, u"255"},
        {{u"password"_s, u"decode"_s, u"12345"_s}, admin::ExitFailed, u"not a password code"},
        {{u"secret"_s, u"decrypt"_s, u"ABC"_s}, admin::ExitFailed, u"cannot decrypt"},
        {{u"secret"_s, u"decrypt"_s, u""_s}, admin::ExitFailed, u"cannot decrypt"},
        {{u"secret"_s, u"encrypt"_s, u"pw"_s, u"--bits"_s, u"64"_s}, admin::ExitUsage, u"--bits"},
        {{u"secret"_s, u"encrypt"_s, u"pw"_s, u"--user"_s}, admin::ExitUsage, u"--user"},
        {{u"secret"_s, u"decrypt"_s, u"00"_s, u"--user"_s, u"x"_s}, admin::ExitUsage, u"--user"},
        {{u"--config"_s}, admin::ExitUsage, u"--config"},
        {{u"--config"_s, dir.filePath(u"none.ini"_s), u"password"_s, u"encode"_s, u"x"_s}, admin::ExitFailed,
         u"none.ini"},
        {{u"schema"_s, u"init"_s, dir.filePath(u"no/such/folder/v.db"_s)}, admin::ExitFailed, u"cannot create"},
    };
    // Every case must end with its exit code, name the problem on standard error and write nothing
    // to standard output; a wrongly shaped command gets ExitUsage, a well-formed one that cannot
    // be done gets ExitFailed, as with the 256-character password against the 255 limit.
    for (const auto& c : cases) {
        const Result r = runAdmin(dir, c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf16(c.says))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}
