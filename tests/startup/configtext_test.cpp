// How the station and doctor tell a GBK configuration from one saved as UTF-8, and what
// they read from each; the password file a kiosk station reads without a shell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/gbk.h"
#include "startup/configtext.h"
#include "startup/passwordfile.h"
#include "startup/profilefile.h"

using namespace Qt::StringLiterals;
using namespace servora;

namespace {

const QString kChineseIni = u"[Server]\r\n主控IP=127.0.0.1\r\n[出品]\r\n读卡器串口号=3\r\n"_s;

TEST(ConfigText, TellsGbkFromUtf8AndFromNeither) {
    struct Case { const char* name; QByteArray bytes; ConfigEncoding expected; };
    const Case cases[] = {
        {"ascii only", "[Station]\r\nPrinter=cups\r\n", ConfigEncoding::Gbk},
        {"gbk chinese", toGbk(kChineseIni), ConfigEncoding::Gbk},
        // Every Chinese character here is three UTF-8 bytes; "主控" is six, also valid GBK.
        {"utf-8 chinese", kChineseIni.toUtf8(), ConfigEncoding::Utf8},
        {"utf-8 with its mark", "\xEF\xBB\xBF" + kChineseIni.toUtf8(), ConfigEncoding::Utf8},
        {"gbk after a utf-8 mark", "\xEF\xBB\xBF" + toGbk(kChineseIni), ConfigEncoding::Gbk},
        {"neither", QByteArray("[Station]\r\nPrinter=\xFF\xFF\x80\r\n"), ConfigEncoding::NotGbk},
    };
    for (const Case& c : cases) EXPECT_EQ(DetectConfigEncoding(c.bytes), c.expected) << c.name;
}

// Read as GBK, the UTF-8 keys would be lost without a word and the card reader would open
// COM1; read as what it is, every key is there.
TEST(ConfigText, AUtf8FileLosesNoKey) {
    const QByteArray files[] = {toGbk(kChineseIni), kChineseIni.toUtf8(), "\xEF\xBB\xBF" + kChineseIni.toUtf8()};
    for (const QByteArray& bytes : files) {
        const ProfileFile ini = ProfileFile::fromBytes(bytes);
        EXPECT_EQ(ini.readString(u"Server"_s, u"主控IP"_s, {}), u"127.0.0.1"_s);
        EXPECT_EQ(ini.readInteger(u"出品"_s, u"读卡器串口号"_s, 1), 3);
    }
}

TEST(ConfigText, SaysWhatIsWrongWithAFileInDoctorsWords) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    struct Case { QString file; bool readable; QString problem; };
    const QString gbk = write(u"gbk.ini"_s, toGbk(kChineseIni));
    const QString utf8 = write(u"utf8.ini"_s, kChineseIni.toUtf8());
    const QString binary = write(u"binary.ini"_s, "\xFF\xFE\x81");
    const QString missing = dir.filePath(u"missing.ini"_s);
    const QString folder = dir.path();  // even root cannot read a folder as a file
    const Case cases[] = {
        {gbk, true, QString()},
        {utf8, true, utf8 + u" is saved as UTF-8: convert with iconv -f UTF-8 -t GBK"_s},
        {binary, true, binary + u" is not GBK text"_s},
        {missing, false, u"cannot read "_s + missing},
        {folder, false, u"cannot read "_s + folder},
    };
    for (const Case& c : cases) {
        const ConfigFileCheck check = CheckConfigFile(c.file);
        EXPECT_EQ(check.readable, c.readable) << c.file.toStdString();
        EXPECT_EQ(check.problem, c.problem) << c.file.toStdString();
    }
    if (::geteuid() != 0) {  // root reads any file
        ASSERT_TRUE(QFile::setPermissions(gbk, QFile::WriteOwner));
        EXPECT_EQ(CheckConfigFile(gbk).problem, u"cannot read "_s + gbk);
    }
}

// The example the package ships is what the station reads: GBK, its Chinese keys intact.
TEST(ConfigText, TheShippedExampleIsGbk) {
    const QString example = QStringLiteral(SERVORA_SOURCE_DIR) + u"/packaging/Sysconf.ini.example"_s;
    QFile file(example);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << example.toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(DetectConfigEncoding(bytes), ConfigEncoding::Gbk);
    const ProfileFile ini = ProfileFile::fromBytes(bytes);
    EXPECT_TRUE(ini.contains(u"出品"_s, u"读卡器串口号"_s));
    EXPECT_EQ(ini.readString(u"Station"_s, u"Printer"_s, {}), u"cups"_s);
    EXPECT_TRUE(fromGbk(bytes).contains(u"主控IP"_s));
}

TEST(PasswordFile, TakesTheRestOfTheLineExactly) {
    struct Case { QByteArray bytes; bool found; QString password; };
    const Case cases[] = {
        {"SERVORA_PASSWORD=88 $HOME 'x' \"y\" \\z\n", true, u"88 $HOME 'x' \"y\" \\z"_s},
        {"# the bar\r\n\r\nSERVORA_PASSWORD=a;b`c`\r\n", true, u"a;b`c`"_s},
        {"SERVORA_PASSWORD=\n", true, QString()},
        {"SERVORA_PASSWORD=first\nSERVORA_PASSWORD=second\n", true, u"second"_s},
        {"SERVORA_PASSWORD=密码 1\n", true, u"密码 1"_s},
        {"OTHER=1\n#SERVORA_PASSWORD=no\n", false, QString()},
        {"", false, QString()},
    };
    for (const Case& c : cases) {
        const PasswordFile read = ParsePasswordFile(c.bytes);
        EXPECT_EQ(read.found, c.found) << c.bytes.constData();
        EXPECT_EQ(read.password, c.password) << c.bytes.constData();
    }
    PasswordFile read;
    QString problem;
    EXPECT_FALSE(ReadPasswordFile(u"/nonexistent/station-01.env"_s, &read, &problem));
    EXPECT_EQ(problem, u"cannot read /nonexistent/station-01.env"_s);
}

}  // namespace
