/*
 * Tests the stream transfer over a TCP link. A scripted loopback server reads each request line
 * and answers with a four-byte little-endian length followed by content. It counts the bare empty
 * lines the client sends back as acknowledgements. Each test connects with ConnectStreamLink,
 * calls FetchStream, and usually waits briefly so late acknowledgements arrive before counts are
 * checked. The cases cover chunk counting, empty streams, back-to-back transfers on one link, a
 * lost link, refused lengths, refused connections, and stalls measured against the time-out.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>
#include <functional>

#include "link/net/streamclient.h"
#include "platform/core/waitms.h"
#include "support/recordingprompter.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::RecordingPrompter;

namespace {

// Builds the length prefix that precedes stream content, least significant byte first; for example
// 20481 (0x5001) becomes 01 50 00 00.
QByteArray lengthBytes(qint32 n) {
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(n, bytes.data());
    return bytes;
}

// A main server that answers each stream request with whatever the test scripts, all at
// once, and counts the empty lines that come back.
class ScriptedPeer {
public:
    // Answer to one request: the bytes to send, and whether to hang up after them.
    struct Answer {
        // Written in one go, so a whole answer can reach the client in a single arrival.
        QByteArray bytes;
        // When set, the peer closes after writing; disconnectFromHost lets pending bytes go out
        // first.
        bool hangUp = false;
    };
    // Called once per request with the request line minus its CRLF; must be set before the client
    // sends anything.
    std::function<Answer(const QByteArray& name)> script;
    QList<QByteArray> requests;
    // Bare CRLF lines from the client, which the transfer sends back as acknowledgements.
    int acknowledgements = 0;

    ScriptedPeer() {
        // Port 0 lets the system pick a free port, which port() then reports to the client.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // Loops because a request and earlier acknowledgements can arrive together in one
                // readyRead.
                while (socket->canReadLine()) {
                    const QByteArray line = socket->readLine();
                    // A bare CRLF is counted and skipped, never passed to the script as a request.
                    if (line == "\r\n") {
                        ++acknowledgements;
                        continue;
                    }
                    // chopped(2) drops the CRLF, so every request line is taken to end with those
                    // two bytes.
                    requests << line.chopped(2);
                    const Answer answer = script(line.chopped(2));
                    socket->write(answer.bytes);
                    if (answer.hangUp) socket->disconnectFromHost();
                }
            });
        });
    }
    quint16 port() const { return server_.serverPort(); }

private:
    QTcpServer server_;
};

struct Link {
    QTcpSocket socket;
    RecordingPrompter prompter;
    // EXPECT rather than ASSERT: a failed connect is recorded, but the test body still runs.
    explicit Link(const ScriptedPeer& peer) {
        EXPECT_EQ(ConnectStreamLink(socket, u"127.0.0.1"_s, peer.port()), StreamConnect::Connected);
    }
};

// Lets the last acknowledgements reach the peer.
void settle() { WaitMs(50); }

}  // namespace

// Acknowledgements follow every started chunk of 20481 bytes; e.g. 100000 = 4 × 20481 + 18076,
// which gives 5, while 20481 gives 1 and 20482 gives 2.
TEST(StreamTransfer, OneAcknowledgementPerChunkOf20481Bytes) {
    const struct {
        int length;
        int acknowledgements;
    } cases[] = {{1, 1}, {20480, 1}, {20481, 1}, {20482, 2}, {40962, 2}, {40963, 3}, {100000, 5}};
    for (const auto& c : cases) {
        QByteArray content(c.length, '\0');
        // Bytes vary with position (i * 7, truncated to char), so lost or reordered bytes fail the
        // comparison.
        for (int i = 0; i < c.length; ++i) content[i] = static_cast<char>(i * 7);
        ScriptedPeer peer;
        // Captures c and content by reference, which is valid because the peer lives only within
        // this loop pass.
        peer.script = [&](const QByteArray&) { return ScriptedPeer::Answer{lengthBytes(c.length) + content}; };
        Link link(peer);
        QByteArray buffer;
        FetchStream(link.socket, link.prompter, u"STREAM_COMPANY_BIGLOGO"_s, buffer);
        settle();
        EXPECT_EQ(buffer, content) << c.length;
        EXPECT_EQ(peer.acknowledgements, c.acknowledgements) << c.length;
        EXPECT_EQ(peer.requests, QList<QByteArray>{"STREAM_COMPANY_BIGLOGO"});
        EXPECT_TRUE(link.prompter.texts.isEmpty());
        // A complete transfer leaves the link up for the next one.
        EXPECT_EQ(link.socket.state(), QAbstractSocket::ConnectedState);
    }
}

TEST(StreamTransfer, EmptyStreamAddsNothingAndIsNotAcknowledged) {
    ScriptedPeer peer;
    peer.script = [](const QByteArray&) { return ScriptedPeer::Answer{lengthBytes(0)}; };
    Link link(peer);
    // The prefilled buffer shows that a zero-length stream neither clears nor appends anything.
    QByteArray buffer = "kept";
    FetchStream(link.socket, link.prompter, u"STREAM_USER_LOGO"_s, buffer);
    settle();
    EXPECT_EQ(buffer, "kept");
    EXPECT_EQ(peer.acknowledgements, 0);
}

TEST(StreamTransfer, TransfersFollowOneAnotherOnOneLink) {
    ScriptedPeer peer;
    // Echoes the request name as content, so each buffer shows which request it answered.
    peer.script = [](const QByteArray& name) { return ScriptedPeer::Answer{lengthBytes(name.size()) + name}; };
    Link link(peer);
    QByteArray first;
    QByteArray second;
    FetchStream(link.socket, link.prompter, u"STREAM_CLIENTINFO"_s, first);
    FetchStream(link.socket, link.prompter, u"STREAM_COMPANY_SMALLLOGO"_s, second);
    settle();
    EXPECT_EQ(first, "STREAM_CLIENTINFO");
    EXPECT_EQ(second, "STREAM_COMPANY_SMALLLOGO");
    // One acknowledgement per transfer, since each content is far below one chunk.
    EXPECT_EQ(peer.acknowledgements, 2);
}

TEST(StreamTransfer, LinkLostDuringTheContentKeepsWhatArrivedAndShowsTheNetworkError) {
    ScriptedPeer peer;
    const QByteArray part(30000, 'p');  // one whole chunk and part of the next
    // 50000 bytes are announced, but only 30000 are sent before the hang-up: one full chunk of
    // 20481 plus 9519 bytes.
    peer.script = [&](const QByteArray&) { return ScriptedPeer::Answer{lengthBytes(50000) + part, true}; };
    Link link(peer);
    QByteArray buffer;
    FetchStream(link.socket, link.prompter, u"STREAM_COMPANY_BIGLOGO"_s, buffer);
    EXPECT_EQ(buffer, part);
    // The lost link is reported once through the prompter rather than thrown; the received part
    // stays in the buffer.
    ASSERT_EQ(link.prompter.texts.size(), 1);
    EXPECT_FALSE(link.prompter.texts.first().isEmpty());
    EXPECT_EQ(link.socket.state(), QAbstractSocket::UnconnectedState);
    // The next transfer cannot even ask: that reaches the caller.
    QByteArray next;
    // On the now unconnected socket, the request itself fails and throws StreamError without a
    // second prompt.
    EXPECT_THROW(FetchStream(link.socket, link.prompter, u"STREAM_USER_LOGO"_s, next), StreamError);
    EXPECT_EQ(link.prompter.texts.size(), 1);
}

// Negative lengths and lengths above kMaxStreamBytes are thrown before any content is read. The
// error names both the length and the stream, the trailing "junk" never reaches the buffer, and
// the link is closed.
TEST(StreamTransfer, LengthsNoMainServerSendsAreRefusedBeforeReading) {
    for (const qint32 length : {-1, std::numeric_limits<qint32>::min(), kMaxStreamBytes + 1,
                                std::numeric_limits<qint32>::max()}) {
        ScriptedPeer peer;
        peer.script = [&](const QByteArray&) { return ScriptedPeer::Answer{lengthBytes(length) + "junk"}; };
        Link link(peer);
        QByteArray buffer;
        try {
            FetchStream(link.socket, link.prompter, u"STREAM_CLIENTINFO"_s, buffer);
            ADD_FAILURE() << "length " << length << " was accepted";
        } catch (const StreamError& e) {
            EXPECT_TRUE(e.text().contains(QString::number(length))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(u"STREAM_CLIENTINFO"_s));
        }
        settle();
        EXPECT_TRUE(buffer.isEmpty());
        EXPECT_EQ(peer.acknowledgements, 0);
        EXPECT_EQ(link.socket.state(), QAbstractSocket::UnconnectedState);
    }
}

TEST(StreamTransfer, LinkLostBeforeTheLengthReachesTheCaller) {
    ScriptedPeer peer;
    // Only two of the four length bytes arrive before the hang-up, so this failure is thrown
    // instead of prompted.
    peer.script = [](const QByteArray&) { return ScriptedPeer::Answer{"\x01\x00"_ba, true}; };
    Link link(peer);
    QByteArray buffer;
    EXPECT_THROW(FetchStream(link.socket, link.prompter, u"STREAM_CLIENTINFO"_s, buffer), StreamError);
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_TRUE(link.prompter.texts.isEmpty());
}

TEST(StreamLink, RefusedConnectionIsToldApart) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    // Closing the listener leaves a port with nothing behind it, so the connect is refused. Port 0
    // is reported separately as NotInitialised.
    closed.close();
    QTcpSocket socket;
    EXPECT_EQ(ConnectStreamLink(socket, u"127.0.0.1"_s, port), StreamConnect::Refused);
    QTcpSocket bad;
    EXPECT_EQ(ConnectStreamLink(bad, u"127.0.0.1"_s, 0), StreamConnect::NotInitialised);
}

// A main server that stops sending: the transfer ends after the time-out with the network
// message, keeping what arrived; a stall before the length reaches the caller.
TEST(StreamTransfer, AStalledTransferEndsAfterTheTimeOut) {
    ScriptedPeer peer;
    const QByteArray part(25000, 's');  // one chunk and a bit, then silence (the link stays up)
    peer.script = [&](const QByteArray& name) {
        // A single byte of the length, then silence while the link stays open.
        if (name == "STREAM_USER_LOGO") return ScriptedPeer::Answer{"\x10"_ba};  // length cut short
        return ScriptedPeer::Answer{lengthBytes(60000) + part};
    };
    Link link(peer);
    QByteArray buffer;
    QElapsedTimer timer;
    timer.start();
    // The last argument is a 300 ms time-out; the elapsed bounds allow some timer slack without
    // letting the wait run long.
    FetchStream(link.socket, link.prompter, u"STREAM_COMPANY_BIGLOGO"_s, buffer, 300);
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(buffer, part);
    EXPECT_EQ(link.prompter.texts, QStringList{StreamStalledText(300)});
    EXPECT_EQ(link.socket.state(), QAbstractSocket::UnconnectedState);

    // A second link to the same peer exercises a stall during the length, which throws with the
    // stall text.
    Link second(peer);
    try {
        FetchStream(second.socket, second.prompter, u"STREAM_USER_LOGO"_s, buffer, 300);
        ADD_FAILURE() << "a stalled length was accepted";
    } catch (const StreamError& e) {
        EXPECT_TRUE(e.text().contains(StreamStalledText(300))) << e.text().toStdString();
    }
}

TEST(StreamTransfer, ASlowButSteadyTransferIsNotCutShort) {
    // 5 pieces 120 ms apart: longer than the time-out in all, never silent for that long.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const QByteArray content(5000, 'x');
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &content] {
            // Ignores reads without a request, such as the client's acknowledgement lines.
            if (!socket->readAll().contains("STREAM")) return;
            socket->write(lengthBytes(static_cast<qint32>(content.size())));
            for (int piece = 0; piece < 5; ++piece)
                QTimer::singleShot(120 * (piece + 1), socket, [socket, &content, piece] {
                    socket->write(content.mid(piece * 1000, 1000));
                });
        });
    });
    QTcpSocket socket;
    RecordingPrompter prompter;
    // The same 300 ms time-out is passed to the connect as well as to the transfer.
    ASSERT_EQ(ConnectStreamLink(socket, u"127.0.0.1"_s, server.serverPort(), 300), StreamConnect::Connected);
    QByteArray buffer;
    FetchStream(socket, prompter, u"STREAM_CLIENTINFO"_s, buffer, 300);
    EXPECT_EQ(buffer, content);
    EXPECT_TRUE(prompter.texts.isEmpty());
}
