/*
 * Drives DatagramServer against a test station's settings; OnServerDatagram reads the first three
 * bytes of a datagram as a code and acts on it. 910 records the sender as the main server, and 131
 * leaves the training database. 202 keeps, reopens or moves the venue connection, depending on
 * whether it is open and who sent it. Once a server is configured or discovered, other senders are
 * refused and written to the day's error file. activate binds the station's UDP port, and
 * SendDatagram sends from it to the broadcast address and target port.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "link/net/datagramserver.h"
#include "platform/core/errorfile.h"
#include "platform/core/waitms.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

const QHostAddress kServer(u"127.0.0.1"_s);
const QHostAddress kOtherHost(u"127.0.0.2"_s);
const QString kRestored = u"网络数据已恢复连接!"_s;
const QString kCannotConnect = u"连接网络数据库失败，有部分功能暂时不能使用!"_s;

// Polls done() every 20 ms, at most 100 times. A datagram that never arrives therefore fails the
// check that follows after about two seconds, rather than hanging the test.
template <typename Done>
void serveEventsUntil(Done done) {
    for (int i = 0; i < 100 && !done(); ++i) WaitMs(20);
}

}  // namespace

TEST(ServerDatagram, DiscoveryAnswerSetsTheAddressWhateverFollowsTheCode) {
    // Only the first three bytes count, so 910 followed by text still takes the sender, and an
    // IPv4-mapped IPv6 sender is stored in its plain IPv4 form. Two bytes, an empty datagram, the
    // station's own 901 request or an unknown code leave the address alone, without touching the
    // connection or prompting.
    const struct {
        QByteArray bytes;
        QHostAddress sender;
        const char16_t* address;  // nullptr: unchanged
    } cases[] = {
        {"910", kServer, u"127.0.0.1"},
        {"910 main server", kOtherHost, u"127.0.0.2"},
        {"910", QHostAddress(u"::ffff:127.0.0.3"_s), u"127.0.0.3"},
        {"91", kServer, nullptr},   // two bytes match no code
        {"", kServer, nullptr},
        {"901", kServer, nullptr},  // the station's own request
        {"999", kServer, nullptr},
    };
    for (const auto& c : cases) {
        TestStation station;
        DatagramServer udpMain(station.sys());
        // The address is set after the server is built, so any change must come from the datagram.
        station.sys().MainServerIp = u"unchanged"_s;
        udpMain.OnServerDatagram(c.bytes, c.sender);
        EXPECT_EQ(station.sys().MainServerIp, c.address ? QString::fromUtf16(c.address) : u"unchanged"_s)
            << c.bytes.toStdString();
        EXPECT_TRUE(station.sys().venueDb.isOpen());
        EXPECT_TRUE(station.prompter().texts.isEmpty());
    }
}

TEST(ServerDatagram, AnnouncementFromTheConnectedHostWhileOpenChangesNothing) {
    TestStation station;
    TSysset& sys = station.sys();
    sys.MainServerIp = sys.DbHost = u"127.0.0.1"_s;
    // Had the announcement reopened the connection, this table would be gone and the count query
    // would fail. A zero count shows the connection was kept.
    station.exec(u"create table marker (n integer)"_s);  // lives only in this connection
    DatagramServer udpMain(sys);
    udpMain.OnServerDatagram("202", kServer);
    EXPECT_TRUE(sys.venueDb.isOpen());
    EXPECT_EQ(station.scalar(u"select count(*) from marker"_s).toInt(), 0);
    EXPECT_TRUE(station.prompter().texts.isEmpty());
}

TEST(ServerDatagram, AnnouncementReopensAClosedConnection) {
    // File storage lets the reopened connection find the same database again.
    TestStation station(TestStation::Storage::File);
    TSysset& sys = station.sys();
    sys.MainServerIp = sys.DbHost = u"127.0.0.1"_s;
    sys.venueDb.close();
    DatagramServer udpMain(sys);
    udpMain.OnServerDatagram("202", kServer);
    EXPECT_TRUE(sys.venueDb.isOpen());
    EXPECT_EQ(station.prompter().texts, QStringList{kRestored});
}

TEST(ServerDatagram, AnnouncementFromANewHostMovesTheConnectionToItsLiveDatabase) {
    TestStation station;
    TSysset& sys = station.sys();
    // With no embedded database path, the move goes to SQL Server, built from DbName and the
    // sender's address. The training flag is left as it is.
    sys.EmbeddedDbPath.clear();  // a networked station
    sys.MainServerIp = sys.DbHost = u"127.0.0.1"_s;
    sys.DbName = u"oksys"_s;
    sys.UsingTrainingDb = true;
    sys.DbPassword = u"pw"_s;
    ASSERT_TRUE(sys.venueDb.isOpen());
    DatagramServer udpMain(sys);

    udpMain.OnServerDatagram("202", kOtherHost);
    EXPECT_EQ(sys.MainServerIp, u"127.0.0.2"_s);
    EXPECT_EQ(sys.DbHost, u"127.0.0.2"_s);
    EXPECT_EQ(sys.venueDb.backend(), DbBackend::SqlServer);
    EXPECT_TRUE(sys.venueDb.connectionString().endsWith(u"Initial Catalog=oksys;Data Source=127.0.0.2"_s))
        << sys.venueDb.connectionString().toStdString();
    EXPECT_TRUE(sys.UsingTrainingDb);
    // No SQL Server answers on 127.0.0.2 here: the failure is reported and the connection
    // waits closed for the next announcement.
    EXPECT_FALSE(sys.venueDb.isOpen());
    EXPECT_EQ(station.prompter().texts, QStringList{kCannotConnect});
}

TEST(ServerDatagram, TrainingEndsOnlyWhileTheTrainingDatabaseIsInUse) {
    // With training on, 131 clears the flag and opens a new connection, dropping the temp table.
    // With training off, the flag stays false and the connection is kept.
    for (const bool training : {false, true}) {
        TestStation station(TestStation::Storage::File);
        TSysset& sys = station.sys();
        sys.UsingTrainingDb = training;
        station.exec(u"create temp table marker (n integer)"_s);  // gone when the connection is new
        DatagramServer udpMain(sys);
        udpMain.OnServerDatagram("131 with more bytes", kServer);
        EXPECT_FALSE(sys.UsingTrainingDb);
        EXPECT_TRUE(sys.venueDb.isOpen());
        const bool sameConnection = station.scalar(u"select count(*) from sqlite_temp_master where name='marker'"_s).toInt() == 1;
        EXPECT_EQ(sameConnection, !training) << training;
        EXPECT_TRUE(station.prompter().texts.isEmpty());
    }
}

TEST(ServerDatagram, WithAConfiguredMainServerOtherSendersAreRefusedAndLogged) {
    TestStation station;
    TSysset& sys = station.sys();
    // The configured server is also the connected host, so only the sender decides what is
    // refused.
    sys.ConfiguredMainServerIp = sys.MainServerIp = sys.DbHost = u"127.0.0.1"_s;
    sys.UsingTrainingDb = true;
    DatagramServer udpMain(sys);

    for (const QByteArray& code : {"910"_ba, "202"_ba, "131"_ba}) udpMain.OnServerDatagram(code, kOtherHost);
    EXPECT_EQ(sys.MainServerIp, u"127.0.0.1"_s);
    EXPECT_TRUE(sys.venueDb.isOpen());
    EXPECT_TRUE(sys.UsingTrainingDb);
    EXPECT_TRUE(station.prompter().texts.isEmpty());
    QFile log(QDir(sys.LogDir).filePath(ErrorFileName(station.clock().now().date())));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(log.readAll());
    // Each of the three refused datagrams adds one line naming the sender.
    EXPECT_EQ(lines.count(u'\n'), 3);
    EXPECT_TRUE(lines.contains(u"127.0.0.2"_s));

    // The server's IPv4-mapped form counts as the server itself, so a 910 from it keeps the same
    // address.
    udpMain.OnServerDatagram("910", QHostAddress(u"::ffff:127.0.0.1"_s));  // the server itself
    EXPECT_EQ(sys.MainServerIp, u"127.0.0.1"_s);
    udpMain.OnServerDatagram("131", kServer);
    EXPECT_FALSE(sys.UsingTrainingDb);
}

TEST(DatagramSocket, ReceivesOnItsPortAndSendsToTheConfiguredAddress) {
    TestStation station;
    TSysset& sys = station.sys();
    QUdpSocket server;
    ASSERT_TRUE(server.bind(kServer, 0));
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::AnyIPv4, 0));
    // The probe finds a free port and then lets it go, so the server can bind it.
    sys.UdpPort = probe.localPort();
    probe.close();
    sys.BroadcastAddress = u"127.0.0.1"_s;
    sys.DatagramTargetPort = server.localPort();

    DatagramServer udpMain(sys);
    ASSERT_EQ(udpMain.activate(), DatagramServer::Activation::Active);
    // A second activate on an already active server still reports Active.
    EXPECT_EQ(udpMain.activate(), DatagramServer::Activation::Active);
    ASSERT_TRUE(udpMain.SendDatagram("901"));
    serveEventsUntil([&] { return server.hasPendingDatagrams(); });
    ASSERT_TRUE(server.hasPendingDatagrams());
    const QNetworkDatagram request = server.receiveDatagram();
    EXPECT_EQ(request.data(), "901");
    EXPECT_EQ(request.senderPort(), sys.UdpPort);  // answers come back to the station's port

    QUdpSocket otherHost;
    ASSERT_TRUE(otherHost.bind(kOtherHost, 0));
    // A discovery answer from another host to the station's port goes through the real socket into
    // OnServerDatagram and sets the address.
    otherHost.writeDatagram("910", kServer, static_cast<quint16>(sys.UdpPort));
    serveEventsUntil([&] { return !sys.MainServerIp.isEmpty(); });
    EXPECT_EQ(sys.MainServerIp, u"127.0.0.2"_s);
}

TEST(DatagramSocket, PortHeldByAnotherProgramIsReported) {
    TestStation station;
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0));
    station.sys().UdpPort = holder.localPort();
    DatagramServer udpMain(station.sys());
    // The holder still has the port bound, so activation reports PortInUse and the server stays
    // inactive.
    EXPECT_EQ(udpMain.activate(), DatagramServer::Activation::PortInUse);
    EXPECT_FALSE(udpMain.isActive());
}

TEST(DatagramSocket, NothingIsSentWithoutAUsableTarget) {
    TestStation station;
    TSysset& sys = station.sys();
    DatagramServer udpMain(sys);
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::AnyIPv4, 0));
    sys.UdpPort = probe.localPort();
    probe.close();
    ASSERT_EQ(udpMain.activate(), DatagramServer::Activation::Active);
    // An address that does not parse, and then a port beyond 65535, each make SendDatagram return
    // false.
    sys.BroadcastAddress = u"not an address"_s;
    EXPECT_FALSE(udpMain.SendDatagram("901"));
    sys.BroadcastAddress = u"127.0.0.1"_s;
    sys.DatagramTargetPort = 70000;
    EXPECT_FALSE(udpMain.SendDatagram("901"));
}

// Without a configured server, discovery takes whoever answers; from then on only that
// server (and a configured one, when there is one) is heard.
TEST(ServerDatagram, AfterDiscoveryOnlyTheDiscoveredServerIsHeard) {
    const QHostAddress configured(u"127.0.0.3"_s);
    for (const bool withConfigured : {false, true}) {
        SCOPED_TRACE(withConfigured ? "with a configured server" : "discovered only");
        TestStation station;
        TSysset& sys = station.sys();
        if (withConfigured) sys.ConfiguredMainServerIp = configured.toString();
        DatagramServer udpMain(sys);
        sys.DiscoveredMainServerIp = sys.MainServerIp = sys.DbHost = u"127.0.0.1"_s;
        sys.UsingTrainingDb = true;

        // A stranger can neither move the database nor end training.
        for (const QByteArray& code : {"910"_ba, "202"_ba, "131"_ba}) udpMain.OnServerDatagram(code, kOtherHost);
        EXPECT_EQ(sys.MainServerIp, u"127.0.0.1"_s);
        EXPECT_EQ(sys.DbHost, u"127.0.0.1"_s);
        EXPECT_TRUE(sys.venueDb.isOpen());
        EXPECT_TRUE(sys.UsingTrainingDb);
        QFile log(QDir(sys.LogDir).filePath(ErrorFileName(station.clock().now().date())));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // Each refused code adds one log line naming the stranger.
        EXPECT_EQ(QString::fromUtf8(log.readAll()).count(u"127.0.0.2"_s), 3);

        // The discovered server is heard.
        udpMain.OnServerDatagram("131", kServer);
        EXPECT_FALSE(sys.UsingTrainingDb);
        // So is the configured one, when there is one.
        udpMain.OnServerDatagram("910", configured);
        EXPECT_EQ(sys.MainServerIp, withConfigured ? u"127.0.0.3"_s : u"127.0.0.1"_s);
    }
}
