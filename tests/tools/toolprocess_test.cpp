/*
 * Starts the built admin and simulator programs as child processes and checks what a shell would
 * see: exit codes, standard error and the simulator's UDP replies. serveEventsUntil gives each
 * asynchronous step a bounded wait. freePort supplies loopback ports, so the simulator never needs
 * a fixed one.
 */
#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>

#include "platform/core/waitms.h"

using namespace Qt::StringLiterals;

namespace {

// Checks done() up to 150 times with a 20 ms WaitMs between checks, about 3 s at most. It returns
// without failing, so each caller asserts the outcome itself.
template <typename Done>
void serveEventsUntil(Done done) {
    for (int i = 0; i < 150 && !done(); ++i) servora::WaitMs(20);
}

// Binding port 0 lets the system pick an unused loopback port. The probe socket closes when it
// leaves scope, releasing the port for the simulator.
quint16 freePort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

}  // namespace

TEST(ToolProcesses, AdminExitCodesReachTheShell) {
    QTemporaryDir dir;
    QProcess admin;
    // Initialising a schema in a fresh file must exit 0; stderr is printed when it does not.
    admin.start(QString::fromUtf8(SERVORA_ADMIN_BIN), {u"schema"_s, u"init"_s, dir.filePath(u"v.db"_s)});
    ASSERT_TRUE(admin.waitForFinished(30000));
    EXPECT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
    // Decrypting the argument 0 must fail with code 1, ExitFailed in admincommand.h, and leave a
    // message on stderr.
    admin.start(QString::fromUtf8(SERVORA_ADMIN_BIN), {u"secret"_s, u"decrypt"_s, u"0"_s});
    ASSERT_TRUE(admin.waitForFinished(30000));
    EXPECT_EQ(admin.exitCode(), 1);
    EXPECT_FALSE(admin.readAllStandardError().isEmpty());
}

TEST(ToolProcesses, MainServerSimulatorAnswersAndAnnouncesOnRequest) {
    const quint16 udpPort = freePort();
    QProcess sim;
    sim.start(QString::fromUtf8(SERVORA_SIM_BIN),
              {u"mainserver"_s, u"--udp-port"_s, QString::number(udpPort), u"--tcp-port"_s,
               QString::number(freePort()), u"--quit-after"_s, u"20"_s});
    ASSERT_TRUE(sim.waitForStarted(10000));
    // Waits for the startup line before sending, so the datagram does not go out before the
    // simulator listens. Each readAllStandardOutput call consumes what it reads, so every check
    // looks only at new output.
    serveEventsUntil([&] { return sim.readAllStandardOutput().contains("main server on"); });

    QUdpSocket station;
    ASSERT_TRUE(station.bind(QHostAddress::LocalHost, 0));
    // A 901 datagram must be answered with 910 on the station socket.
    station.writeDatagram("901", QHostAddress::LocalHost, udpPort);
    serveEventsUntil([&] { return station.hasPendingDatagrams(); });
    ASSERT_TRUE(station.hasPendingDatagrams());
    EXPECT_EQ(station.receiveDatagram().data(), "910");

    // A 202 line on the simulator's standard input must make a 202 datagram reach the station
    // socket.
    sim.write("202\n");
    serveEventsUntil([&] { return station.hasPendingDatagrams(); });
    ASSERT_TRUE(station.hasPendingDatagrams());
    EXPECT_EQ(station.receiveDatagram().data(), "202");

    sim.write("quit\n");
    ASSERT_TRUE(sim.waitForFinished(10000));
    EXPECT_EQ(sim.exitCode(), 0);
}

TEST(ToolProcesses, SimulatorRefusesUnknownSubCommands) {
    QProcess sim;
    sim.start(QString::fromUtf8(SERVORA_SIM_BIN), {u"waiterz"_s});
    ASSERT_TRUE(sim.waitForFinished(10000));
    // An unknown sub-command exits with code 2, and the error text names mainserver.
    EXPECT_EQ(sim.exitCode(), 2);
    EXPECT_TRUE(sim.readAllStandardError().contains("mainserver"));
}
