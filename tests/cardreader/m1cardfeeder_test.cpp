/*
 * Tests the feeder that turns text command lines into card events on the simulated M1 library,
 * both by calling apply directly and through a local socket. sendLines is the client side: it
 * connects, writes all its lines at once and splits the replies at newlines until enough arrive or
 * the server closes the connection. The socket test follows a line from the socket through
 * SimulatedM1Library and a StationCardReader poll to a FakeCardWindow registered as runner. The
 * backend-name test checks which names CreateM1Backend turns into a library, which it refuses with
 * a problem text, and which give neither.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include "cardreader_fixture.h"
#include "platform/cardreader/cardrouting.h"
#include "platform/cardreader/m1backend.h"
#include "platform/cardreader/m1cardfeeder.h"
#include "platform/cardreader/simulatedm1library.h"
#include "platform/cardreader/stationcardreader.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::FakeCardWindow;
using servora::testing::WaitUntil;

namespace {

// Sends command lines to a feeder in this process and collects its answers.
QStringList sendLines(const QString& socketPath, const QByteArray& lines, int answers) {
    QLocalSocket socket;
    QStringList replies;
    QByteArray buffer;
    // Replies may come split across reads or several in one read, so bytes are buffered and only
    // complete newline-terminated lines are taken; a trailing partial line stays in the buffer.
    QObject::connect(&socket, &QLocalSocket::readyRead, &socket, [&] {
        buffer += socket.readAll();
        while (buffer.contains('\n')) {
            const qsizetype end = buffer.indexOf('\n');
            replies << QString::fromUtf8(buffer.left(end));
            buffer.remove(0, end + 1);
        }
    });
    // The lines are written only once connected, in one write, and the feeder answers each of them
    // in order.
    QObject::connect(&socket, &QLocalSocket::connected, &socket, [&] { socket.write(lines); });
    // Connecting can finish inside this call, so the handlers must already be attached when it
    // runs.
    socket.connectToServer(socketPath);  // may connect at once, so after the connects
    // Stops on the expected reply count or when the server drops the connection, so a dropped
    // client returns early with whatever came; otherwise WaitUntil's default 3000 ms bounds the
    // wait.
    WaitUntil([&] {
        return replies.size() >= answers || socket.state() == QLocalSocket::UnconnectedState;
    });
    return replies;
}

}  // namespace

// All cases share one feeder and library, so card state carries over: each remove must clear the
// card left by the case before it, and the rejected lines, coming after a remove, show that they
// put no card on the reader.
TEST(M1CardFeeder, CommandsPresentCardsToTheSimulatedReader) {
    SimulatedM1Library library;
    M1CardFeeder feeder(library);
    const struct {
        const char16_t* line;
        bool ok;
        bool card;  // a card is on the reader afterwards
    } cases[] = {
        {u"4294967295", true, true},
        {u"remove", true, false},
        {u"hold 5", true, true},
        {u"  remove  ", true, false},
        {u"4294967296", false, false},  // more than 32 bits
        {u"-5", false, false},
        {u"hold", false, false},
        {u"hold 12 13", false, false},
        {u"tap 5", false, false},
        {u"", false, false},
    };
    for (const auto& c : cases) {
        const QString answer = feeder.apply(QString::fromUtf16(c.line));
        // Only the exact answer OK counts as accepted; the answer text is printed when a case
        // fails.
        EXPECT_EQ(answer == u"OK"_s, c.ok) << answer.toStdString();
        EXPECT_EQ(library.hasCard(), c.card) << QString::fromUtf16(c.line).toStdString();
    }
}

TEST(M1CardFeeder, CardSentThroughTheSocketReachesTheWaitingWindow) {
    QTemporaryDir dir;
    const QString socketPath = dir.filePath(u"cards"_s);
    // A simulated backend with a socket path gets both a library and a feeder listening on that
    // path, and no problem text.
    M1Backend backend = CreateM1Backend(u"simulated"_s, socketPath);
    ASSERT_NE(backend.library, nullptr);
    ASSERT_NE(backend.feeder, nullptr) << backend.problem.toStdString();
    EXPECT_TRUE(backend.problem.isEmpty());

    CardRouter router;
    FakeCardWindow runner;
    runner.active = true;
    ScopedCardSink registration(router, ScopedCardSink::Role::Runner, runner);
    CardReaderSettings settings;
    settings.CardReaderOn = 1;
    // Type 1 pairs the station reader with the M1 library given below; the serial tests use type 0
    // with no library.
    settings.CardReaderType = 1;
    StationCardReader reader(settings, backend.library.get(), router);
    // The settle wait is replaced by one that returns at once, so opening does not pause.
    reader.setSettleWait([](int) {});
    reader.open();
    ASSERT_EQ(reader.statusText(), QString::fromUtf16(kCardReaderOkText));

    // The first line, a bare serial, puts card 5 on the reader and is answered OK; the second is
    // refused with the usage text, and its answer shows that one bad line does not end the
    // connection.
    EXPECT_EQ(sendLines(socketPath, "5\nnonsense\n", 2),
              QStringList({u"OK"_s,
                           u"ERR expected a card serial number (0 to 4294967295), \"hold <serial>\" or \"remove\""_s}));
    reader.pollM1Reader();
    reader.pollM1Reader();  // a tapped card is read once
    // Serial 5 reaches the window as 0000000005, padded to ten digits, and only once despite two
    // polls.
    EXPECT_EQ(runner.received, QStringList{u"0000000005"_s});
}

// A 300-character line gets no reply and presents no card: the feeder drops the connection, which
// ends sendLines early through the unconnected state.
TEST(M1CardFeeder, OverlongLineDropsTheClient) {
    QTemporaryDir dir;
    SimulatedM1Library library;
    M1CardFeeder feeder(library);
    ASSERT_TRUE(feeder.listen(dir.filePath(u"cards"_s)));
    const QStringList replies = sendLines(feeder.serverPath(), QByteArray(300, '1') + '\n', 1);
    EXPECT_TRUE(replies.isEmpty());
    EXPECT_FALSE(library.hasCard());
}

// Backend names match without regard to case, as Simulated shows; empty and none give no library
// and no problem, while symif gives no library but a problem text.
TEST(M1Backend, BackendNames) {
    const struct {
        const char16_t* name;
        bool library;
        bool problem;
    } cases[] = {
        {u"", false, false},
        {u"none", false, false},
        {u"Simulated", true, false},
        {u"pcsc", true, false},
        {u"symif", false, true},
    };
    for (const auto& c : cases) {
        const M1Backend backend = CreateM1Backend(QString::fromUtf16(c.name), QString());
        EXPECT_EQ(backend.library != nullptr, c.library) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(!backend.problem.isEmpty(), c.problem) << QString::fromUtf16(c.name).toStdString();
        // No socket path is given, so no backend gets a feeder, not even the simulated one.
        EXPECT_EQ(backend.feeder, nullptr);
    }
}
