/*
 * Tests WineServiceClient against FakeWineService on loopback. The fixture points the station's
 * DbHost and WineServicePort at the fake, installs a recording recalc window and cursor restorer,
 * and logs the command of each handled frame. request() sends the recalc request and waits until
 * its 16 bytes arrive. The tests cover answer outcomes, split and joined arrivals, a bad check
 * byte with the reply time-out, a closed window, garbage, a peer hang-up, a refused connection and
 * a stand-alone station.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTcpServer>

#include "link/net/wineframe.h"
#include "link/net/wineserviceclient.h"
#include "fakewineservice_fixture.h"
#include "link/db/sysset.h"
#include "platform/core/errorfile.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;

namespace servora::testing {
namespace {

class WineServiceClientTest : public ::testing::Test {
protected:
    WineServiceClientTest() : client(station.sys()) {
        // Host and port are set after the client is built and still take effect, as does the port
        // change in the refused-connection test.
        station.sys().DbHost = u"127.0.0.1"_s;
        station.sys().WineServicePort = service.port();
        client.setRecalcWindow(&window);
        client.setCursorRestorer([this] { ++cursorRestores; });
        QObject::connect(&client, &WineServiceClient::frameHandled, &client,
                         [this](int command) { handled.append(command); });
    }

    // Sends the request and waits until the service has it.
    void request() {
        ASSERT_EQ(client.RequestRecalc(), WineServiceClient::Ready::Connected);
        // Waits for 16 bytes beyond what was already received, so repeated requests on one link
        // are counted too.
        ASSERT_TRUE(service.waitForBytes(service.received.size() + 16));
        ASSERT_TRUE(client.awaitingRecalc());
    }
    bool waitHandled(qsizetype n) { return WaitUntil([&] { return handled.size() >= n; }); }

    TestStation station;
    FakeWineService service;
    WineServiceClient client;
    RecordingRecalcWindow window;
    QList<int> handled;
    int cursorRestores = 0;
};

TEST_F(WineServiceClientTest, RequestIsTheSixteenByteFrame) {
    request();
    EXPECT_EQ(service.received, BuildWineFrame(998, {QString()}));
    EXPECT_EQ(service.received.first(15), QByteArray("000016\r\n998\r\n\r\n"));
}

TEST_F(WineServiceClientTest, OutcomesOfTheRecalculation) {
    struct Case {
        const char* what;
        QStringList answer;
        QStringList prompts;
        int reloads;
    };
    // Only "0" reloads the figures; every case, even an answer with no body lines, re-enables
    // recalculation once and restores the cursor once.
    const QList<Case> cases = {
        {"success", {u"0"_s}, {u"重新计算成功！"_s}, 1},
        {"failure with a reason", {u"1"_s, u"库存表被锁定"_s}, {u"重新计算失败:库存表被锁定"_s}, 0},
        {"failure without a reason", {u"2"_s}, {u"重新计算失败!"_s}, 0},
        {"answer without body lines", {}, {}, 0},
    };
    for (const Case& c : cases) {
        // Resets only the recorders; the client and its link carry over from case to case.
        window = RecordingRecalcWindow();
        station.prompter().clear();
        cursorRestores = 0;
        handled.clear();
        request();
        service.send(BuildWineFrame(998, c.answer));
        ASSERT_TRUE(waitHandled(1)) << c.what;
        EXPECT_EQ(station.prompter().texts, c.prompts) << c.what;
        EXPECT_EQ(window.reloads, c.reloads) << c.what;
        EXPECT_EQ(window.enables, 1) << c.what;
        EXPECT_EQ(cursorRestores, 1) << c.what;
        EXPECT_FALSE(client.awaitingRecalc()) << c.what;
    }
    // All four requests travelled over the single connection made for the first one.
    EXPECT_EQ(service.connections, 1);  // the link stays up between requests
}

TEST_F(WineServiceClientTest, AnswerSplitOverTwoArrivals) {
    request();
    const QByteArray answer = BuildWineFrame(998, {u"0"_s});
    // Ten bytes cut the frame inside its body; they wait in the client's buffer, and nothing is
    // handled.
    service.send(answer.first(10));
    WaitMs(100);
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_EQ(client.buffer().size(), 10);
    service.send(answer.sliced(10));
    ASSERT_TRUE(waitHandled(1));
    EXPECT_EQ(window.reloads, 1);
    EXPECT_EQ(client.buffer().size(), 0);
}

TEST_F(WineServiceClientTest, TwoAnswersInOneArrivalAreBothHandled) {
    request();
    // Both frames are handled in arrival order; only the second, a success, reloads the figures.
    service.send(BuildWineFrame(998, {u"1"_s, u"第一次"_s}) + BuildWineFrame(998, {u"0"_s}));
    ASSERT_TRUE(waitHandled(2));
    EXPECT_EQ(station.prompter().texts, (QStringList{u"重新计算失败:第一次"_s, u"重新计算成功！"_s}));
    EXPECT_EQ(window.reloads, 1);
}

TEST_F(WineServiceClientTest, WrongCheckByteIsDroppedUntilTheTimeout) {
    // A 1 s reply time-out keeps the wait short.
    station.sys().WineReplyTimeoutSeconds = 1;
    request();
    QByteArray answer = BuildWineFrame(998, {u"0"_s});
    answer.back() = static_cast<char>(answer.back() ^ 1);
    service.send(answer);
    WaitMs(300);
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_EQ(window.enables, 0);  // the button stays disabled
    EXPECT_TRUE(client.awaitingRecalc());
    // The corrupt frame is dropped from the buffer, but the client keeps waiting for an answer.
    EXPECT_EQ(client.buffer().size(), 0);
    ASSERT_TRUE(WaitUntil([&] { return !client.awaitingRecalc(); }, 3000));
    EXPECT_EQ(station.prompter().texts, QStringList{u"重新计算失败!"_s});
    EXPECT_EQ(window.enables, 1);
    EXPECT_EQ(cursorRestores, 1);
    EXPECT_EQ(window.reloads, 0);
}

TEST_F(WineServiceClientTest, SuccessWhileTheWindowIsClosedShowsAndChangesNothing) {
    request();
    // The window is removed after the request has gone out, so the answer finds none.
    client.setRecalcWindow(nullptr);
    service.send(BuildWineFrame(998, {u"0"_s}));
    ASSERT_TRUE(waitHandled(1));
    EXPECT_TRUE(station.prompter().texts.isEmpty());
    EXPECT_EQ(window.reloads, 0);
    EXPECT_EQ(window.enables, 0);
    EXPECT_EQ(cursorRestores, 1);  // the cursor comes back all the same

    // Open but not the active window: the same.
    client.setRecalcWindow(&window);
    // Present but inactive counts like closed: no prompt and no reload.
    window.active = false;
    request();
    service.send(BuildWineFrame(998, {u"0"_s}));
    ASSERT_TRUE(waitHandled(2));
    EXPECT_TRUE(station.prompter().texts.isEmpty());
    EXPECT_EQ(window.reloads, 0);
}

TEST_F(WineServiceClientTest, GarbageClosesTheLinkAndALaterRequestWorks) {
    // A text status line, a length above the maximum, a length below the frame overhead, and
    // endless digits.
    const QList<QByteArray> garbage = {"HTTP/1.1 400 Bad Request\r\n\r\n", "999999\r\n", "000003\r\n",
                                       QByteArray(2000, '7')};
    for (const QByteArray& bytes : garbage) {
        station.prompter().clear();
        request();
        service.send(bytes);
        ASSERT_TRUE(WaitUntil([&] { return !client.isConnected(); })) << bytes.toStdString();
        EXPECT_EQ(client.buffer().size(), 0);
        EXPECT_FALSE(client.awaitingRecalc());
        EXPECT_EQ(station.prompter().texts, QStringList{u"重新计算失败!"_s});
    }
    // The error file is named by the station clock's current date; it gets one entry per garbage
    // case.
    QFile log(QDir(station.dir()).filePath(ErrorFileName(station.clock().now().date())));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("WineService Error:"), garbage.size());

    handled.clear();
    station.prompter().clear();
    request();
    service.send(BuildWineFrame(998, {u"0"_s}));
    ASSERT_TRUE(waitHandled(1));
    EXPECT_EQ(station.prompter().texts, QStringList{u"重新计算成功！"_s});
    // Each garbage case closed the link, so the final request made a fifth connection.
    EXPECT_EQ(service.connections, garbage.size() + 1);
}

TEST_F(WineServiceClientTest, ServiceClosingBeforeItAnswersEndsTheWait) {
    request();
    // The peer closes before answering, which ends the wait with the failure prompt.
    service.closePeer();
    ASSERT_TRUE(WaitUntil([&] { return !client.awaitingRecalc(); }));
    EXPECT_EQ(station.prompter().texts, QStringList{u"重新计算失败!"_s});
    EXPECT_EQ(window.enables, 1);
    // The next request reconnects.
    station.prompter().clear();
    request();
    EXPECT_EQ(service.connections, 2);
}

TEST_F(WineServiceClientTest, RefusedConnectionAbandonsSilently) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    station.sys().WineServicePort = probe.serverPort();
    // The closed listener leaves a port where the connection is refused; the client gives up
    // without any prompt.
    probe.close();  // nothing listens there any more
    EXPECT_EQ(client.EnsureWineService(), WineServiceClient::Ready::Abandoned);
    EXPECT_EQ(client.RequestRecalc(), WineServiceClient::Ready::Abandoned);
    EXPECT_TRUE(station.prompter().texts.isEmpty());
    EXPECT_FALSE(client.isConnecting());
    EXPECT_FALSE(client.awaitingRecalc());
}

TEST_F(WineServiceClientTest, StandAloneStationIsToldItNeedsTheNetwork) {
    // "." and an empty host both mark a stand-alone station, which is refused before any
    // connection is made.
    for (const QString& host : {u"."_s, QString()}) {
        station.prompter().clear();
        station.sys().DbHost = host;
        EXPECT_EQ(client.RequestRecalc(), WineServiceClient::Ready::NotNetworked);
        EXPECT_EQ(station.prompter().texts, QStringList{u"只有网络版程序才可使用此功能！"_s});
    }
    EXPECT_EQ(service.connections, 0);
    // A wine service configured next to a stand-alone station is reached.
    station.sys().WineServiceHost = u"127.0.0.1"_s;
    request();
}

}  // namespace
}  // namespace servora::testing
