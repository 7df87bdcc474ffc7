/*
 * Tests ReadStationConfig, which reads a GBK-encoded Sysconf.ini from the program folder, or a
 * file named in its place, into the station's TSysset. It also tests the helpers
 * ParseProfileInteger and HasNoCardReader. Each test builds a fresh TestStation and temporary
 * folder, writes the INI text through readConfig and checks the resulting fields. The cases cover
 * defaults for absent keys, section and key names in any letter case, hex integers, column
 * positions that depend on the ticket layout, paper width in millimetres or dots, and alarm delays
 * raised to at least one second.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "link/db/sysset.h"
#include "platform/core/gbk.h"
#include "startup/profilefile.h"
#include "startup/stationconfig.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

// Writes a GBK "Sysconf.ini" into a fresh folder and reads it into the station.
void readConfig(TSysset& sys, const QTemporaryDir& dir, const QString& text) {
    QFile file(dir.filePath(u"Sysconf.ini"_s));
    // ASSERT_TRUE in a void helper returns only from readConfig, not from the calling test, so a
    // failed open shows as a failure followed by unchanged defaults.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The key names are written as GBK bytes, the encoding the station's Sysconf.ini uses.
    file.write(toGbk(text));
    // Closing flushes QFile's buffer, so ReadStationConfig sees the whole text when it opens the
    // file by name.
    file.close();
    // No file is named, so the reader looks for Sysconf.ini in this folder, which also becomes
    // AppDir.
    ReadStationConfig(sys, dir.path());
}

}  // namespace

// Only MainServerIp is given, with CRLF line ends; every field checked below must come out as its
// default.
TEST(StationConfig, OnlyTheServerAddressGivesEveryDefault) {
    TestStation station;
    QTemporaryDir dir;
    TSysset& sys = station.sys();
    readConfig(sys, dir, u"[Server]\r\n主控IP=192.0.2.7\r\n"_s);
    EXPECT_EQ(sys.MainServerIp, u"192.0.2.7"_s);
    EXPECT_EQ(sys.UdpPort, 23456);
    EXPECT_EQ(sys.TcpPort, 34567);
    EXPECT_EQ(sys.WineServicePort, 8765);
    EXPECT_EQ(sys.CardReaderPort, u"1"_s);
    EXPECT_EQ(sys.TicketLayout, 1);
    EXPECT_EQ(sys.TicketFontSize, 10);
    EXPECT_EQ(sys.TicketLineSpacing, 30);
    EXPECT_EQ(sys.PrintRunnerSignLine, 0);
    EXPECT_EQ(sys.PrintTotalAmount, 0);
    // The two database defaults differ only in letter case: the catalog is "Oksys" and the
    // database name is "oksys".
    EXPECT_EQ(sys.FirstCatalog, u"Oksys"_s);
    EXPECT_EQ(sys.DbName, u"oksys"_s);
    EXPECT_TRUE(sys.DbPasswordCipher.isEmpty());
    // AppDir is the folder that was passed in, with a trailing '/' appended.
    EXPECT_EQ(sys.AppDir, dir.path() + u'/');
}

// Without 出品金额位置 and similar keys, the quantity and amount columns come from the layout: 1, absent
// or unparsable gives 240/265, 2 gives 200/280 and 3 gives 280/420. The remark column stays at
// 320, and an explicit amount (300) replaces only its own column.
TEST(StationConfig, ColumnDefaultsFollowTheTicketLayout) {
    struct Case { const char16_t* ini; int qty, amount, remark; };
    const Case cases[] = {
        {u"", 240, 265, 320},
        {u"[出品]\n出品单格式=1\n", 240, 265, 320},
        {u"[出品]\n出品单格式=2\n", 200, 280, 320},
        {u"[出品]\n出品单格式=3\n", 280, 420, 320},
        {u"[出品]\n出品单格式=0x3\n", 280, 420, 320},
        {u"[出品]\n出品单格式=2\n出品金额位置=300\n", 200, 300, 320},
        {u"[出品]\n出品单格式=abc\n", 240, 265, 320},  // not an integer: the default layout 1
    };
    // A fresh station and folder per case keep values from one case out of the next.
    for (const Case& c : cases) {
        TestStation station;
        QTemporaryDir dir;
        readConfig(station.sys(), dir, QString::fromUtf16(c.ini));
        // The INI text is streamed into the failure message so a failing case names itself.
        EXPECT_EQ(station.sys().QtyColumnX, c.qty) << QString::fromUtf16(c.ini).toStdString();
        EXPECT_EQ(station.sys().AmountColumnX, c.amount) << QString::fromUtf16(c.ini).toStdString();
        EXPECT_EQ(station.sys().RemarkColumnX, c.remark) << QString::fromUtf16(c.ini).toStdString();
    }
}

// The keys come in mixed case, with blanks around '=', after a ';' comment line and with a quoted
// value. The one SQL database name sets both FirstCatalog and DbName.
TEST(StationConfig, ReadsEveryKeyAndBothCatalogs) {
    TestStation station;
    QTemporaryDir dir;
    TSysset& sys = station.sys();
    readConfig(sys, dir,
               u"; bar counter\n[SERVER]\nudpport = 0x5BA1\nTCPPORT=4000\n酒水服务TCP端口=9000\n"
               u"数据库登录密码_SA=\"AB01\"\nSQL数据库名称=Venue2\n主控IP=127.0.0.1\n"
               u"[出品]\n读卡器串口号=3\n出品单格式=2\n出品打印字体=12\n出品行间距=36\n"
               u"打印传菜签字栏=1\n打印合计金额=1\n出品数量位置=210\n出品备注位置=330\n"_s);
    // 0x5BA1 is read as hex under the same rules as ParseProfileInteger.
    EXPECT_EQ(sys.UdpPort, 0x5BA1);
    EXPECT_EQ(sys.TcpPort, 4000);
    EXPECT_EQ(sys.WineServicePort, 9000);
    // The surrounding double quotes are stripped from the value.
    EXPECT_EQ(sys.DbPasswordCipher, u"AB01"_s);
    EXPECT_EQ(sys.FirstCatalog, u"Venue2"_s);
    EXPECT_EQ(sys.DbName, u"Venue2"_s);
    EXPECT_EQ(sys.CardReaderPort, u"3"_s);
    EXPECT_EQ(sys.TicketLayout, 2);
    EXPECT_EQ(sys.TicketFontSize, 12);
    EXPECT_EQ(sys.TicketLineSpacing, 36);
    EXPECT_EQ(sys.PrintRunnerSignLine, 1);
    EXPECT_EQ(sys.PrintTotalAmount, 1);
    EXPECT_EQ(sys.QtyColumnX, 210);
    // No amount position is given, so it is layout 2's default of 280, while quantity and remark
    // take their explicit values.
    EXPECT_EQ(sys.AmountColumnX, 280);
    EXPECT_EQ(sys.RemarkColumnX, 330);
}

// The third argument names the file to read; programDir's own Sysconf.ini (1111) is ignored, yet
// AppDir still comes from programDir.
TEST(StationConfig, ANamedFileIsReadInsteadOfTheOneBesideTheProgram) {
    TestStation station;
    QTemporaryDir programDir, elsewhere;
    QFile beside(programDir.filePath(u"Sysconf.ini"_s));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.write(toGbk(u"[Server]\nUDPPORT=1111\n"_s));
    beside.close();
    QFile named(elsewhere.filePath(u"bar.ini"_s));
    ASSERT_TRUE(named.open(QIODevice::WriteOnly));
    named.write(toGbk(u"[Server]\nUDPPORT=2222\n"_s));
    named.close();
    ReadStationConfig(station.sys(), programDir.path(), named.fileName());
    EXPECT_EQ(station.sys().UdpPort, 2222);
    EXPECT_EQ(station.sys().AppDir, programDir.path() + u'/');
}

// Absent, 80 and 57 all give 576 dots. 58 gives 384, with or without "mm", and a larger number is
// dots, with 515 coming out as 512. A value that is not a number keeps 576.
TEST(StationConfig, PaperWidthInMillimetresOrDots) {
    const struct {
        const char16_t* line;  // nullptr: no PaperWidth key
        int dots;
    } cases[] = {
        {nullptr, 576},          {u"PaperWidth=80", 576}, {u"PaperWidth=58", 384},
        {u"PaperWidth=58mm", 384}, {u"PaperWidth=512", 512}, {u"PaperWidth=515", 512},
        {u"PaperWidth=57", 576},  {u"PaperWidth=wide", 576},
    };
    for (const auto& c : cases) {
        TestStation station;
        QTemporaryDir dir;
        readConfig(station.sys(), dir,
                   u"[Station]\n"_s + (c.line ? QString::fromUtf16(c.line) : QString()) + u"\n"_s);
        EXPECT_EQ(station.sys().PaperWidthDots, c.dots) << (c.line ? QString::fromUtf16(c.line).toStdString() : "");
    }
}

// With no Sysconf.ini in the folder, reading raises nothing and leaves every field as TestStation
// set it, so MainServerIp stays empty.
TEST(StationConfig, MissingFileLeavesDefaults) {
    TestStation station;
    QTemporaryDir dir;
    ReadStationConfig(station.sys(), dir.path());
    EXPECT_EQ(station.sys().UdpPort, 23456);
    EXPECT_TRUE(station.sys().MainServerIp.isEmpty());
}

// Decimal with an optional sign, or 0x/0X hex, with surrounding blanks allowed. Hex fills 32 bits,
// so 0xFFFFFFFF is -1, while decimal past int's range (2147483648) fails, as do empty text,
// trailing letters, a bare "0x", a decimal point and a '$' prefix.
TEST(ProfileInteger, DecimalOrHexOnly) {
    struct Case { const char16_t* text; bool ok; int value; };
    const Case cases[] = {
        {u"42", true, 42},        {u"-7", true, -7},           {u"0x1F", true, 31},
        {u"0XFF", true, 255},     {u"0xFFFFFFFF", true, -1},   {u" 8 ", true, 8},
        {u"", false, 0},          {u"12a", false, 0},          {u"0x", false, 0},
        {u"1.5", false, 0},       {u"$10", false, 0},          {u"2147483648", false, 0},
    };
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(ParseProfileInteger(QString::fromUtf16(c.text), &value), c.ok)
            << QString::fromUtf16(c.text).toStdString();
        // The output value is compared only for accepted text; on failure it is left unchecked.
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

// The defaults are Updwatch, 7z.so and an empty URL. The second readConfig rewrites the same
// Sysconf.ini, since WriteOnly truncates, and reads it into the same sys, so the [Station] values
// replace the defaults.
TEST(StationConfig, UpdateCheckerNamesAndAddress) {
    TestStation station;
    QTemporaryDir dir;
    TSysset& sys = station.sys();
    readConfig(sys, dir, u"[Server]\r\n主控IP=192.0.2.7\r\n"_s);
    EXPECT_EQ(sys.UpdaterProgram, u"Updwatch"_s);
    EXPECT_EQ(sys.UpdaterLibrary, u"7z.so"_s);
    EXPECT_TRUE(sys.UpdateDownloadUrl.isEmpty());
    readConfig(sys, dir,
               u"[Station]\r\nUpdaterProgram=updwatch.sh\r\nUpdaterLibrary=lib7z.so\r\n"
               u"UpdateUrl=https://download.example.com/update.zip\r\n"_s);
    EXPECT_EQ(sys.UpdaterProgram, u"updwatch.sh"_s);
    EXPECT_EQ(sys.UpdaterLibrary, u"lib7z.so"_s);
    EXPECT_EQ(sys.UpdateDownloadUrl, u"https://download.example.com/update.zip"_s);
}

// How long a receipt printer has to confirm a ticket: 15 s unless [Station] says otherwise.
TEST(StationConfig, PrinterAcceptTimeoutHasItsDefaultAndCanBeSet) {
    TestStation station;
    QTemporaryDir dir;
    TSysset& sys = station.sys();
    readConfig(sys, dir, u"[Server]\r\n主控IP=192.0.2.7\r\n"_s);
    EXPECT_EQ(sys.PrinterAcceptTimeout, 15);
    // The same file is rewritten and read again into the same sys, so 40 replaces the default 15.
    readConfig(sys, dir, u"[Station]\r\nPrinterAcceptTimeout=40\r\n"_s);
    EXPECT_EQ(sys.PrinterAcceptTimeout, 40);
}

// The alarm's settings: defaults, values, and delays that cannot be below a second.
TEST(StationConfig, AlarmSettings) {
    // The defaults are 30 s after, 20 s repeat, no command and sound on. A delay below one second
    // becomes 1 (0 -> 1, -5 -> 1), and a command keeps the quotes inside it.
    struct Case {
        const char16_t* lines;
        int after;
        int repeat;
        QString command;
        bool sound;
    };
    const Case cases[] = {
        {u"", 30, 20, QString(), true},
        {u"AlarmAfter=45\r\nAlarmRepeat=10\r\nAlarmCommand=aplay \"/srv/sounds/bar bell.wav\"\r\nAlarmSound=0\r\n",
         45, 10, u"aplay \"/srv/sounds/bar bell.wav\""_s, false},
        {u"AlarmAfter=0\r\nAlarmRepeat=-5\r\nAlarmSound=1\r\n", 1, 1, QString(), true},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case's lines to every failure reported within this iteration.
        SCOPED_TRACE(QString::fromUtf16(c.lines).toStdString());
        TestStation station;
        QTemporaryDir dir;
        TSysset& sys = station.sys();
        readConfig(sys, dir, u"[Station]\r\n"_s + QString::fromUtf16(c.lines));
        EXPECT_EQ(sys.AlarmAfterSeconds, c.after);
        EXPECT_EQ(sys.AlarmRepeatSeconds, c.repeat);
        EXPECT_EQ(sys.AlarmCommand, c.command);
        EXPECT_EQ(sys.AlarmSound, c.sound);
    }
}

// The embedded venue is named as the command line names it, or as a plain path; 0 as the
// card reader's port means no reader at all.
TEST(StationConfig, AnEmbeddedVenueTakesTheSqlitePrefixAndPortZeroIsNoReader) {
    // Database= sets EmbeddedDbPath with a "sqlite:" prefix removed in any letter case, while a
    // plain path is kept as is. Every case makes the station stand-alone.
    struct Case { const char16_t* database; QString expected; };
    for (const Case& c : {Case{u"sqlite:/srv/venue.db", u"/srv/venue.db"_s}, Case{u"/srv/venue.db", u"/srv/venue.db"_s},
                         Case{u"SQLite:rel/v.db", u"rel/v.db"_s}}) {
        TestStation station;
        QTemporaryDir dir;
        readConfig(station.sys(), dir, u"[Station]\r\nDatabase="_s + QString::fromUtf16(c.database) + u"\r\n"_s);
        EXPECT_EQ(station.sys().EmbeddedDbPath, c.expected);
        EXPECT_TRUE(station.sys().isStandAlone());
    }
    // Only "0", blanks around it allowed, means no reader; "1", the empty string and "00x" all
    // count as a reader.
    EXPECT_TRUE(HasNoCardReader(u"0"_s));
    EXPECT_TRUE(HasNoCardReader(u" 0 "_s));
    for (const QString& port : {u"1"_s, u""_s, u"00x"_s}) EXPECT_FALSE(HasNoCardReader(port)) << port.toStdString();
}
