/*
 * Tests the main-server simulator and its setup parser. ParseMainServerArguments turns a
 * GBK-encoded ini file plus command-line options into a MainServerConfig, or into an error that
 * names the bad option or file. The config's streams map holds the client record and picture
 * bytes. A started MainServerSim serves those streams over TCP one chunk at a time, counting
 * requests and acknowledgements. It also answers UDP discovery, and its announcements reach both
 * the station that asked and the stations named in the configuration.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>

#include "link/net/clientinfo.h"
#include "link/net/datagramserver.h"
#include "link/net/streamclient.h"
#include "link/db/sysset.h"
#include "platform/core/gbk.h"
#include "platform/core/waitms.h"
#include "sim/mainserversetup.h"
#include "sim/mainserversim.h"
#include "link/net/codecs.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

// Polls done up to 100 times with a 20 ms WaitMs between tries, so it gives up after about two
// seconds. It returns without failing, so the expectations after each call are what report a
// timeout.
template <typename Done>
void serveEventsUntil(Done done) {
    for (int i = 0; i < 100 && !done(); ++i) WaitMs(20);
}

// Port 0 for both sockets lets the system pick free ports; tests read the real ones back through
// tcpPort() and udpPort() after start().
sim::MainServerConfig loopback() {
    sim::MainServerConfig config;
    config.udpPort = 0;
    config.tcpPort = 0;
    return config;
}

// An ASSERT failure here only returns from this helper; the test itself keeps running and fails
// later on the missing file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(MainServerSim, ConfigurationFileBuildsTheClientRecordAndThePictures) {
    QTemporaryDir dir;
    writeFile(dir.filePath(u"big.png"_s), QByteArray(30000, 'b'));
    // The text goes through toGbk before it is written, so the parser must read the file as GBK.
    // BigLogo=big.png names the file written beside the ini, whose 30000 bytes must come back as
    // the kStreamBigLogo stream.
    writeFile(dir.filePath(u"main.ini"_s),
              toGbk(u"[MainServer]\nListen=127.0.0.1\nUdpPort=4100\nTcpPort=4101\nStations=127.0.0.1:4102, 127.0.0.1:4103\n"
                    u"VenueName=星光KTV\nTitle=出品系统\nInfoText3=欢迎\nInfoText4=光临\nFlags=11111111111111111111111111111111111111110\n"
                    u"DbPassword=pw\nDbUser=bar\nBigLogo=big.png\n[Station]\nSecretKey=k3yT06\nScramblerStartKey=7\n"_s));
    const sim::MainServerSetup setup =
        sim::ParseMainServerArguments({u"--config"_s, dir.filePath(u"main.ini"_s), u"--tcp-port"_s, u"4200"_s});
    ASSERT_TRUE(setup.error.isEmpty()) << setup.error.toStdString();
    EXPECT_EQ(setup.config.udpPort, 4100);
    EXPECT_EQ(setup.config.tcpPort, 4200);  // the option wins over the file
    ASSERT_EQ(setup.config.stations.size(), 2);
    EXPECT_EQ(setup.config.stations.at(1).port, 4103);
    EXPECT_EQ(setup.config.streams.value(kStreamBigLogo), QByteArray(30000, 'b'));

    TestStation station;
    TSysset& sys = station.sys();
    // The station decodes the client record the parser built; startKey 7 matches
    // ScramblerStartKey=7 in the file, which the decoding below needs.
    sys.ClientInfo = setup.config.streams.value(kStreamClientInfo);
    ASSERT_EQ(sys.ClientInfo.size(), kClientInfoSize);
    sys.Scrambler.startKey = 7;
    EXPECT_EQ(VenueName(sys), u"星光KTV"_s);
    EXPECT_EQ(ClientInfoText(sys.ClientInfo, kTitleText), u"出品系统"_s);
    EXPECT_EQ(ClientInfoText(sys.ClientInfo, kInfoText3), u"欢迎"_s);
    EXPECT_EQ(ClientInfoText(sys.ClientInfo, kInfoText4), u"光临"_s);
    EXPECT_EQ(CardReaderTypeFromFlags(sys.ClientInfo), 0);
    QString credentials;
    // SecretKey from the file is the key here; the decoded credentials join DbPassword and DbUser
    // with a carriage return, password first.
    ASSERT_TRUE(DecodeDbCredentials(ClientInfoText(sys.ClientInfo, kDbPasswordField), u"k3yT06"_s, &credentials));
    EXPECT_EQ(credentials, u"pw\rbar"_s);
}

// Each case expects the error to mention the word that names the mistake: a zero UDP port, a
// station with no port, a listen value that is not an address, an option missing its value, an
// unknown option, a missing config file, a missing picture, and a UdpPort above 65535.
TEST(MainServerSim, BadSetupsAreRefused) {
    QTemporaryDir dir;
    writeFile(dir.filePath(u"nopicture.ini"_s), "[MainServer]\nSmallLogo=missing.png\n");
    writeFile(dir.filePath(u"badport.ini"_s), "[MainServer]\nUdpPort=70000\n");
    const struct {
        QStringList args;
        const char16_t* says;
    } cases[] = {
        {{u"--udp-port"_s, u"0"_s}, u"--udp-port"},
        {{u"--station"_s, u"127.0.0.1"_s}, u"--station"},
        {{u"--listen"_s, u"somewhere"_s}, u"--listen"},
        {{u"--tcp-port"_s}, u"--tcp-port"},
        {{u"--verbose"_s, u"1"_s}, u"--verbose"},
        {{u"--config"_s, dir.filePath(u"none.ini"_s)}, u"none.ini"},
        {{u"--config"_s, dir.filePath(u"nopicture.ini"_s)}, u"missing.png"},
        {{u"--config"_s, dir.filePath(u"badport.ini"_s)}, u"UdpPort"},
    };
    for (const auto& c : cases) {
        const sim::MainServerSetup setup = sim::ParseMainServerArguments(c.args);
        EXPECT_TRUE(setup.error.contains(QString::fromUtf16(c.says))) << setup.error.toStdString();
    }
    // With no arguments at all there is no error: the server listens on localhost and still builds
    // a client record of kClientInfoSize.
    const sim::MainServerSetup defaults = sim::ParseMainServerArguments({});
    EXPECT_TRUE(defaults.error.isEmpty());
    EXPECT_EQ(defaults.config.listen, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(defaults.config.streams.value(kStreamClientInfo).size(), kClientInfoSize);
}

TEST(MainServerSim, PacesEachChunkOnTheAcknowledgementBeforeIt) {
    sim::MainServerSim server(loopback());
    // Three full chunks plus 10 bytes gives four chunks, the last one short. The repeating 0..250
    // byte pattern makes a misplaced chunk change the compared bytes.
    QByteArray picture(3 * kStreamChunkBytes + 10, '\0');
    for (int i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i % 251);
    server.setStream(kStreamLoginImage, picture);
    ASSERT_TRUE(server.start());

    QTcpSocket link;
    ASSERT_EQ(ConnectStreamLink(link, u"127.0.0.1"_s, server.tcpPort()), StreamConnect::Connected);
    servora::testing::RecordingPrompter prompter;
    QByteArray buffer;
    FetchStream(link, prompter, QString::fromLatin1(kStreamLoginImage), buffer);
    QByteArray unknown;
    // An unknown stream name is still recorded in requests() but yields an empty buffer and adds
    // no acknowledgement, so the total stays at four, one per chunk of the picture.
    FetchStream(link, prompter, u"STREAM_NOBODY_KNOWS"_s, unknown);
    serveEventsUntil([&] { return server.acknowledgements() == 4; });
    EXPECT_EQ(buffer, picture);
    EXPECT_TRUE(unknown.isEmpty());
    EXPECT_EQ(server.acknowledgements(), 4);
    EXPECT_EQ(server.requests(), (QStringList{u"STREAM_COMPANY_LOGINIMAGE"_s, u"STREAM_NOBODY_KNOWS"_s}));
    EXPECT_EQ(server.log().filter(u"acknowledgement after byte"_s).size(), 4);
    EXPECT_TRUE(server.log().contains(u"acknowledgement after byte %1"_s.arg(picture.size())));
}

TEST(MainServerSim, AnswersDiscoveryAndAnnouncesToTheStationsItKnows) {
    TestStation station;
    TSysset& sys = station.sys();
    sys.MainServerIp.clear();
    QUdpSocket probe;
    // Binding port 0 finds a free UDP port; the probe is closed so the DatagramServer can bind
    // that port as the station's own.
    ASSERT_TRUE(probe.bind(QHostAddress::AnyIPv4, 0));
    sys.UdpPort = probe.localPort();
    probe.close();

    QUdpSocket listener;  // a second station, named in the configuration
    ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
    sim::MainServerConfig config = loopback();
    config.stations << sim::Endpoint{QHostAddress(QHostAddress::LocalHost), listener.localPort()};
    sim::MainServerSim server(config);
    ASSERT_TRUE(server.start());
    // Discovery goes to loopback on the simulator's UDP port. MainServerIp was cleared above, so
    // its becoming non-empty shows that the reply arrived.
    sys.BroadcastAddress = u"127.0.0.1"_s;
    sys.DatagramTargetPort = server.udpPort();

    DatagramServer udpMain(sys);
    ASSERT_EQ(udpMain.activate(), DatagramServer::Activation::Active);
    udpMain.SendDatagram("901");
    serveEventsUntil([&] { return !sys.MainServerIp.isEmpty(); });
    EXPECT_EQ(sys.MainServerIp, u"127.0.0.1"_s);
    EXPECT_EQ(server.discoveryRequests(), 1);

    // Set true first so that its becoming false shows the announced datagram reached the
    // discovering station; the listener shows it also reached the configured one.
    sys.UsingTrainingDb = true;
    server.announce("131");
    serveEventsUntil([&] { return !sys.UsingTrainingDb; });
    EXPECT_FALSE(sys.UsingTrainingDb);
    serveEventsUntil([&] { return listener.hasPendingDatagrams(); });
    ASSERT_TRUE(listener.hasPendingDatagrams());
    EXPECT_EQ(listener.receiveDatagram().data(), "131");
}
