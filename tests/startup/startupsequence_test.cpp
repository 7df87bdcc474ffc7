/*
 * Drives RunStartup from beginning to end on two paths. Stand-alone, a Database key or a database
 * path given on the command line opens an embedded SQLite venue and no datagrams are sent.
 * Networked, the station sends discovery datagrams to a simulated main server, fetches the client
 * record and logo streams over TCP, and then connects to the database through the replaceable
 * pointConnection hook. TestStation supplies the TSysset, a prompter that records the message
 * texts and a fake clock, and each test checks the result, the prompts shown and the fields left
 * in TSysset.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUdpSocket>

#include "link/net/clientinfo.h"
#include "link/net/datagramserver.h"
#include "link/db/embeddedvenue.h"
#include "link/db/query.h"
#include "link/net/streamclient.h"
#include "platform/core/gbk.h"
#include "platform/core/waitms.h"
#include "sim/mainserversim.h"
#include "link/net/codecs.h"
#include "startup/startupsequence.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

// It ends with a full-width full stop, while the text for a refused stream connection ends with an
// ASCII period; both are compared exactly.
const QString kNoMainServer = u"连接主服务器失败,请检查主服务器程序是否开启。"_s;

void writeConfig(const QTemporaryDir& dir, const QString& text) {
    QFile file(dir.filePath(u"Sysconf.ini"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The station reads its configuration as GBK, so the text is written that way; a failed open
    // ends only this helper, not the calling test.
    file.write(toGbk(text));
}

// A port nobody holds right now, for the station's own datagram port.
quint16 freeUdpPort() {
    // Binding port 0 lets the system pick a port, which is freed again when probe goes out of
    // scope; another process could still take it before the station binds it.
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::AnyIPv4, 0)) return 0;
    return probe.localPort();
}

// A venue database a station can start on: version and business date in place.
void makeStartable(TestStation& venue, int version = 800) {
    // 800 is the lowest version that starts, as VersionCheck shows with 799.
    venue.setSysPara(u"收银系统版本号"_s, QString::number(version));
    venue.setSysPara(u"系统日期"_s, u"2026-03-14"_s);
}

// A station on the networked path: its configuration names only loopback, and whatever the
// main server's credentials say, the shared connection ends on `venue`'s database file.
struct NetworkedStation {
    TestStation station;
    // The venue's database lives in a file so that the hook can point the station's connection at
    // it by path.
    TestStation venue{TestStation::Storage::File};
    QTemporaryDir dir;
    DatagramServer udpMain{station.sys()};
    StartupOptions options;
    QString connectedHost;
    QString connectedCatalog;

    NetworkedStation() {
        // Both are cleared so that only the configuration written by configure() can lead start-up
        // to a database.
        station.sys().EmbeddedDbPath.clear();
        station.sys().DbHost.clear();
        options.appDir = dir.path();
        // The hook records the host and catalog that start-up chose and then opens the venue's
        // file whatever they were.
        options.pointConnection = [this](TSysset& sys, const QString& host, const QString& catalog) {
            connectedHost = host;
            connectedCatalog = catalog;
            sys.venueDb.useSqlite(venue.databasePath());
        };
        makeStartable(venue);
    }

    // [Server] and [Station] keys that send the requests to `simUdpPort` on loopback.
    void configure(quint16 simUdpPort, quint16 simTcpPort, const QString& extra = {}) {
        // UDPPORT is the station's own datagram port and DatagramPort is the simulator's; `extra`
        // ends up inside [Server] unless it opens a section of its own. SecretKey is the key
        // clientRecord() uses to build the record.
        writeConfig(dir, u"[Server]\nUDPPORT=%1\nTCPPORT=%2\n%3\n[Station]\nBroadcastAddress=127.0.0.1\n"
                         u"DatagramPort=%4\nSecretKey=k3yT06\n"_s
                             .arg(freeUdpPort())
                             .arg(simTcpPort)
                             .arg(extra)
                             .arg(simUdpPort));
    }

    bool run() { return RunStartup(station.sys(), udpMain, options); }
    QStringList prompts() { return station.prompter().texts; }
};

sim::MainServerConfig loopbackServer(const QByteArray& clientInfo) {
    sim::MainServerConfig config;
    // Port 0 lets the simulator take free ports, which are read back with udpPort() and tcpPort().
    config.udpPort = 0;
    config.tcpPort = 0;
    config.streams[kStreamClientInfo] = clientInfo;
    return config;
}

QByteArray clientRecord(const QByteArray& flags = QByteArray(50, '1')) {
    sim::ClientInfoConfig info;
    info.venueName = u"星光KTV"_s;
    info.title = u"出品系统"_s;
    info.flags = flags;
    info.dbPassword = u"pw 1"_s;
    info.dbUser = u"bar"_s;
    // The password "pw 1" and user "bar" come back joined as "pw 1\rbar" in DbPassword.
    return sim::BuildClientInfoRecord(info, ScramblerKeys{}, u"k3yT06"_s);
}

}  // namespace

TEST(StandAloneStartup, RunsOnAnEmbeddedVenueWithoutAnyMainServer) {
    TestStation venue(TestStation::Storage::File);
    makeStartable(venue);
    venue.setSysPara(u"大厅点单收款方式"_s, u"2"_s);
    TestStation station;
    QTemporaryDir dir;
    writeConfig(dir, u"[Server]\n主控IP=127.0.0.1\n[Station]\nDatabase=%1\n"_s.arg(venue.databasePath()));
    DatagramServer udpMain(station.sys());
    TSysset& sys = station.sys();
    sys.EmbeddedDbPath.clear();

    // The first field is the folder holding Sysconf.ini and the second a database path from the
    // command line; both others are left empty.
    ASSERT_TRUE(RunStartup(sys, udpMain, StartupOptions{dir.path(), {}, {}, {}}))
        << station.prompter().texts.join(u" | "_s).toStdString();
    EXPECT_TRUE(station.prompter().texts.isEmpty());
    EXPECT_FALSE(udpMain.isActive());  // no datagrams at all
    // "." is the host recorded for the embedded database.
    EXPECT_EQ(sys.DbHost, u"."_s);
    EXPECT_EQ(sys.venueDb.sqlitePath(), venue.databasePath());
    EXPECT_TRUE(sys.venueDb.isOpen());
    EXPECT_EQ(sys.HallPayMode, 2);
    // With no client record fetched, these two values come from the flags already filled in.
    EXPECT_EQ(sys.CardReaderOn, 1);
    EXPECT_EQ(sys.CardReaderType, 1);  // the pre-filled flags
    EXPECT_TRUE(sys.DbPassword.isEmpty());
    // Only the networked path sets the system time.
    EXPECT_FALSE(station.clock().lastSystemTimeSet().isValid());  // its own clock already
}

TEST(StandAloneStartup, CommandLineDatabaseWinsOverTheFile) {
    TestStation venue(TestStation::Storage::File);
    makeStartable(venue);
    TestStation station;
    QTemporaryDir dir;
    // The file names a database that does not exist, so start-up can only succeed if the
    // command-line path is used.
    writeConfig(dir, u"[Station]\nDatabase=%1\n"_s.arg(dir.filePath(u"missing.db"_s)));
    DatagramServer udpMain(station.sys());
    ASSERT_TRUE(RunStartup(station.sys(), udpMain, StartupOptions{dir.path(), venue.databasePath(), {}, {}}));
    EXPECT_EQ(station.sys().venueDb.sqlitePath(), venue.databasePath());
}

TEST(StandAloneStartup, DatabaseMadeByCreateEmbeddedVenueStarts) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"venue.db"_s);
    {
        FakeClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 0)));
        DbConnection db(clock);
        db.useSqlite(path, true);
        ASSERT_TRUE(db.open());
        CreateEmbeddedVenue(db);
        // Start-up needs a version of at least 800, so the test adds that row by hand.
        SqlQuery(db, u"insert into OK_SysPara (SP_Name, SP_Value) values ('收银系统版本号', '800')"_s).exec();
    }
    TestStation station;
    DatagramServer udpMain(station.sys());
    EXPECT_TRUE(RunStartup(station.sys(), udpMain, StartupOptions{dir.path(), path, {}, {}}));
    EXPECT_TRUE(station.prompter().texts.isEmpty());
}

TEST(StandAloneStartup, VersionCheck) {
    const struct {
        int version;  // 0: no version row
        bool starts;
        const char16_t* shown;
    } cases[] = {
        {0, false, u"6.00"}, {799, false, u"7.99"}, {800, true, nullptr}, {912, true, nullptr}};
    for (const auto& c : cases) {
        TestStation venue(TestStation::Storage::File);
        // Version 0 skips makeStartable, so the venue has neither a version row nor a business
        // date.
        if (c.version) makeStartable(venue, c.version);
        TestStation station;
        QTemporaryDir dir;
        DatagramServer udpMain(station.sys());
        EXPECT_EQ(RunStartup(station.sys(), udpMain, StartupOptions{dir.path(), venue.databasePath(), {}, {}}),
                  c.starts)
            << c.version;
        if (c.shown) {
            ASSERT_EQ(station.prompter().texts.size(), 1);
            EXPECT_EQ(station.prompter().texts.first(),
                      u"该Exe文件需(8.00)版本的数据库,\r当前数据库的版本为("_s + QString::fromUtf16(c.shown) +
                          u"),\r请与供应商联系!"_s);
        } else {
            EXPECT_TRUE(station.prompter().texts.isEmpty());
        }
    }
}

TEST(StandAloneStartup, FailuresEndStartUpWithTheirReason) {
    {  // the database file is not there
        TestStation station;
        QTemporaryDir dir;
        DatagramServer udpMain(station.sys());
        const QString missing = dir.filePath(u"nowhere.db"_s);
        EXPECT_FALSE(RunStartup(station.sys(), udpMain, StartupOptions{dir.path(), missing, {}, {}}));
        ASSERT_EQ(station.prompter().texts.size(), 1);
        EXPECT_TRUE(station.prompter().texts.first().contains(missing));
        // A failed start must not leave behind a new, empty database file.
        EXPECT_FALSE(QFile::exists(missing));
    }
    {  // an integer parameter that is not a number
        TestStation venue(TestStation::Storage::File);
        makeStartable(venue);
        // The message for a parameter that cannot be read as a number quotes the value it found.
        venue.setSysPara(u"仓库接口模式"_s, u"abc"_s);
        TestStation station;
        QTemporaryDir dir;
        DatagramServer udpMain(station.sys());
        EXPECT_FALSE(RunStartup(station.sys(), udpMain, StartupOptions{dir.path(), venue.databasePath(), {}, {}}));
        ASSERT_EQ(station.prompter().texts.size(), 1);
        EXPECT_TRUE(station.prompter().texts.first().contains(u"abc"_s));
    }
}

TEST(NetworkedStartup, FindsTheServerFetchesEverythingAndConnects) {
    NetworkedStation s;
    QByteArray flags(50, '1');
    // Clearing flag 40 is what leads to CardReaderType 0 further down.
    flags[40] = '0';
    const QByteArray record = clientRecord(flags);
    sim::MainServerSim server(loopbackServer(record));
    // 50000 bytes arrive in three chunks, each acknowledged, so the count is 1 for the client
    // record, 3 for the big logo and 1 each for the small and user logos; the login image stream
    // is not set and adds none.
    const QByteArray bigLogo(50000, 'B');  // three chunks
    server.setStream(kStreamBigLogo, bigLogo);
    server.setStream(kStreamSmallLogo, "small");
    server.setStream(kStreamUserLogo, "user");
    ASSERT_TRUE(server.start());
    s.configure(server.udpPort(), server.tcpPort());

    ASSERT_TRUE(s.run()) << s.prompts().join(u" | "_s).toStdString();
    TSysset& sys = s.station.sys();
    EXPECT_TRUE(s.prompts().isEmpty());
    EXPECT_EQ(server.discoveryRequests(), 1);
    EXPECT_EQ(sys.MainServerIp, u"127.0.0.1"_s);
    EXPECT_EQ(sys.DbHost, u"127.0.0.1"_s);
    EXPECT_EQ(s.connectedHost, u"127.0.0.1"_s);
    // The catalog is chosen by start-up itself; the simulator configuration does not supply it.
    EXPECT_EQ(s.connectedCatalog, u"Oksys"_s);
    EXPECT_EQ(sys.DbPassword, u"pw 1\rbar"_s);
    EXPECT_EQ(sys.ClientInfo, record);
    EXPECT_EQ(VenueName(sys), u"星光KTV"_s);
    EXPECT_EQ(ClientInfoText(sys.ClientInfo, kTitleText), u"出品系统"_s);
    EXPECT_EQ(sys.BigLogo, bigLogo);
    EXPECT_EQ(sys.SmallLogo, "small");
    EXPECT_TRUE(sys.LoginImage.isEmpty());
    EXPECT_EQ(sys.UserLogo, "user");
    EXPECT_EQ(sys.CardReaderType, 0);
    EXPECT_EQ(server.requests(),
              (QStringList{u"STREAM_CLIENTINFO"_s, u"STREAM_COMPANY_BIGLOGO"_s, u"STREAM_COMPANY_SMALLLOGO"_s,
                           u"STREAM_COMPANY_LOGINIMAGE"_s, u"STREAM_USER_LOGO"_s}));
    EXPECT_EQ(server.acknowledgements(), 1 + 3 + 1 + 1);
    EXPECT_TRUE(sys.venueDb.isOpen());
    EXPECT_TRUE(s.station.clock().lastSystemTimeSet().isValid());
    EXPECT_TRUE(s.udpMain.isActive());  // announcements keep arriving after start-up
    // From now on only the server that answered is heard.
    EXPECT_EQ(sys.DiscoveredMainServerIp, u"127.0.0.1"_s);
}

TEST(NetworkedStartup, ConfiguredAddressGetsOneRequestAndIsUsed) {
    NetworkedStation s;
    sim::MainServerConfig config = loopbackServer(clientRecord());
    config.answerDiscovery = false;
    sim::MainServerSim server(config);
    ASSERT_TRUE(server.start());
    s.configure(server.udpPort(), server.tcpPort(), u"主控IP=127.0.0.1"_s);
    ASSERT_TRUE(s.run()) << s.prompts().join(u" | "_s).toStdString();
    EXPECT_EQ(server.discoveryRequests(), 1);
    EXPECT_EQ(s.connectedHost, u"127.0.0.1"_s);
}

TEST(NetworkedStartup, NoAnswerAfterTwentyRequestsEndsStartUp) {
    NetworkedStation s;
    sim::MainServerConfig config = loopbackServer(clientRecord());
    config.answerDiscovery = false;
    sim::MainServerSim server(config);
    ASSERT_TRUE(server.start());
    s.configure(server.udpPort(), server.tcpPort());
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(s.run());
    // Twenty requests of half a second each give a lower bound of 10000 ms.
    EXPECT_GE(elapsed.elapsed(), 20 * 500);  // each request waits its half second
    // A short wait lets the simulator count the last datagram before it is checked.
    WaitMs(50);
    EXPECT_EQ(server.discoveryRequests(), 20);
    EXPECT_EQ(s.prompts(), QStringList{kNoMainServer});
    // With no server found, no stream is ever requested.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(NetworkedStartup, ShortClientRecordOverwritesOnlyItsFirstBytes) {
    NetworkedStation s;
    const QByteArray hundred(100, 'x');
    sim::MainServerSim server(loopbackServer(hundred));
    ASSERT_TRUE(server.start());
    s.configure(server.udpPort(), server.tcpPort());
    TSysset& sys = s.station.sys();
    // Filling with 'z' shows which bytes the 100-byte record overwrites and which it leaves alone.
    sys.ClientInfo.fill('z');

    EXPECT_FALSE(s.run());
    EXPECT_EQ(s.prompts(), QStringList{u"SQL Server登录密码不对!"_s});
    EXPECT_EQ(sys.ClientInfo.left(100), hundred);
    // Bytes 100 to 3004 keep the fill.
    EXPECT_EQ(sys.ClientInfo.mid(100, 3005 - 100), QByteArray(3005 - 100, 'z'));
    // The 50 flag bytes at 3005 are set to '1' and followed by a zero byte, even though the record
    // did not reach them.
    EXPECT_EQ(ClientInfoText(sys.ClientInfo, kClientFlags), QString(50, u'1'));
    EXPECT_EQ(sys.ClientInfo.at(3005 + 50), '\0');
    EXPECT_EQ(sys.ClientInfo.mid(3056), QByteArray(kClientInfoSize - 3056, 'z'));
    // The password cipher taken from the record is 601 fill characters, and start-up stops with
    // the wrong-password message.
    EXPECT_EQ(sys.DbPasswordCipher, QString(601, u'z'));
}

TEST(NetworkedStartup, EmptyClientRecordMeansWrongCredentials) {
    NetworkedStation s;
    // An empty record gets the same message, and the database hook is never called.
    sim::MainServerSim server(loopbackServer(QByteArray()));
    ASSERT_TRUE(server.start());
    s.configure(server.udpPort(), server.tcpPort());
    EXPECT_FALSE(s.run());
    EXPECT_EQ(s.prompts(), QStringList{u"SQL Server登录密码不对!"_s});
    EXPECT_TRUE(s.station.sys().DbPasswordCipher.isEmpty());
    EXPECT_TRUE(s.connectedHost.isEmpty());
}

TEST(NetworkedStartup, LinkFailuresEndStartUpWithTheirMessages) {
    {  // the station's datagram port is taken
        NetworkedStation s;
        sim::MainServerSim server(loopbackServer(clientRecord()));
        ASSERT_TRUE(server.start());
        QUdpSocket holder;
        // The held port is written as the station's own UDPPORT, so the station cannot bind it and
        // sends no discovery request.
        ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0));
        writeConfig(s.dir, u"[Server]\nUDPPORT=%1\n[Station]\nBroadcastAddress=127.0.0.1\nDatagramPort=%2\n"_s
                               .arg(holder.localPort())
                               .arg(server.udpPort()));
        EXPECT_FALSE(s.run());
        EXPECT_EQ(s.prompts(), QStringList{u"Udp端口已被占用，请重新选择!"_s});
        EXPECT_EQ(server.discoveryRequests(), 0);
    }
    {  // the stream port refuses
        NetworkedStation s;
        sim::MainServerSim server(loopbackServer(clientRecord()));
        ASSERT_TRUE(server.start());
        // Listening and then closing yields a port where, most likely, nothing accepts
        // connections.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 refusing = closed.serverPort();
        closed.close();
        s.configure(server.udpPort(), refusing);
        EXPECT_FALSE(s.run());
        EXPECT_EQ(s.prompts(), QStringList{u"连接主服务器失败,请检查主服务器程序是否开启."_s});
    }
}

// A main server that takes the stream connection and then says nothing: start-up ends after
// [Station] StreamTimeout seconds with the network message instead of waiting for ever.
TEST(NetworkedStartup, AStalledStreamTransferEndsAfterTheTimeOut) {
    NetworkedStation s;
    sim::MainServerSim server(loopbackServer(clientRecord()));
    ASSERT_TRUE(server.start());
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // The configuration now holds two [Station] sections; the timeout in the first one must still
    // be read.
    s.configure(server.udpPort(), silent.serverPort(), u"[Station]\nStreamTimeout=1"_s);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(s.run());
    // An upper bound of 10 seconds shows the 1-second timeout ended the wait instead of something
    // longer.
    EXPECT_LT(timer.elapsed(), 10000);
    ASSERT_EQ(s.prompts().size(), 1);
    EXPECT_TRUE(s.prompts().first().contains(u"STREAM_CLIENTINFO"_s));
    // The stalled text is built from milliseconds: 1 second becomes 1000.
    EXPECT_TRUE(s.prompts().first().contains(StreamStalledText(1000))) << s.prompts().first().toStdString();
}

TEST(NetworkedStartup, DatabaseThatDoesNotOpenIsReportedAndStartUpEndsAtTheVersionCheck) {
    NetworkedStation s;
    // The hook points the connection at a file that does not exist, so opening it fails.
    s.options.pointConnection = [&s](TSysset& sys, const QString&, const QString&) {
        sys.venueDb.useSqlite(s.dir.filePath(u"missing.db"_s));
    };
    sim::MainServerSim server(loopbackServer(clientRecord()));
    ASSERT_TRUE(server.start());
    s.configure(server.udpPort(), server.tcpPort());
    EXPECT_FALSE(s.run());
    // First the connection failure, then the version check finding the connection closed; the
    // stream requests before them still succeed.
    ASSERT_EQ(s.prompts().size(), 2);
    EXPECT_EQ(s.prompts().at(0), u"连接网络数据库失败，有部分功能暂时不能使用!"_s);
    EXPECT_EQ(s.prompts().at(1), u"数据库连接已关闭"_s);
    // The pictures were still fetched after the failed connection.
    EXPECT_EQ(server.requests().size(), 5);
}

TEST(NetworkedStartup, TrainingDatabaseIsUsedWhenTheVenueSaysSo) {
    NetworkedStation s;
    // These four parameters in the live database make start-up switch to the training database at
    // 127.0.0.1.
    s.venue.setSysPara(u"启用培训库"_s, u"1"_s);
    s.venue.setSysPara(u"当前是否正在使用培训库"_s, u"1"_s);
    s.venue.setSysPara(u"培训库主机名"_s, u"127.0.0.1"_s);
    s.venue.setSysPara(u"培训库数据库名"_s, u"train"_s);
    sim::MainServerSim server(loopbackServer(clientRecord()));
    ASSERT_TRUE(server.start());
    s.configure(server.udpPort(), server.tcpPort());
    // The training database is on a SQL Server that is not there: its failure is shown, and
    // the clock cannot be read from a closed connection.
    EXPECT_FALSE(s.run());
    EXPECT_EQ(s.prompts(), (QStringList{u"连接网络数据库失败，有部分功能暂时不能使用!"_s, u"数据库连接已关闭"_s}));
    TSysset& sys = s.station.sys();
    EXPECT_TRUE(sys.UsingTrainingDb);
    // The live connection was replaced by one built for the training database.
    EXPECT_TRUE(sys.venueDb.connectionString().contains(u"Initial Catalog=train;Data Source=127.0.0.1"_s));
}
