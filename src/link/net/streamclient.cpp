/*
 * Fetches a named data stream from the main server over TCP, waiting by running a local event
 * loop. FetchStream sends the name as a GBK line ending in CRLF and reads a 4-byte little-endian
 * length. It then reads the data in chunks and answers each chunk with an empty line. Failures
 * before any data throw StreamError. A failure during the chunks keeps what arrived in the
 * caller's buffer, shows a prompt and returns. ConnectStreamLink must have connected the socket
 * first.
 */
#include "link/net/streamclient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtEndian>

#include "platform/core/gbk.h"
#include "platform/core/prompter.h"

using namespace Qt::StringLiterals;

namespace servora {

StreamError::StreamError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

namespace {

// Runs the event loop until the socket reports something new or the deadline passes;
// false when it passed.
bool waitForSocket(QTcpSocket& link, const QDeadlineTimer& deadline) {
    if (deadline.hasExpired()) return false;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    bool expired = false;
    // The lambda and the quit slots use the loop as context, so they are disconnected when the
    // loop goes out of scope.
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
        expired = true;
        loop.quit();
    });
    QObject::connect(&link, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(&link, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&link, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    // Any of these signals only wakes the caller, which checks the socket's state and byte count
    // itself; true does not mean data arrived.
    QObject::connect(&link, &QTcpSocket::stateChanged, &loop, &QEventLoop::quit);
    if (!deadline.isForever())  // a time-out of 0 or less waits as long as it takes
        timeout.start(static_cast<int>(qMax<qint64>(0, deadline.remainingTime())));
    loop.exec();
    return !expired;
}

enum class ReadResult { Read, LinkEnded, Stalled };

// Reads exactly `count` bytes. Each arrival of bytes starts the time-out afresh: a slow
// link is fine, a silent one is not.
ReadResult readExactly(QTcpSocket& link, qint64 count, int timeoutMs, QByteArray* out) {
    // A time-out of 0 or less becomes -1, a deadline that never expires.
    QDeadlineTimer deadline(timeoutMs > 0 ? qint64(timeoutMs) : -1);
    qint64 seen = link.bytesAvailable();
    while (link.bytesAvailable() < count) {
        if (link.state() != QAbstractSocket::ConnectedState) return ReadResult::LinkEnded;
        // Gives Stalled only when the wait timed out and no byte came meanwhile; bytes arriving
        // right at the deadline count as progress.
        if (!waitForSocket(link, deadline) && link.bytesAvailable() == seen) return ReadResult::Stalled;
        if (link.bytesAvailable() > seen) {
            seen = link.bytesAvailable();
            deadline.setRemainingTime(timeoutMs > 0 ? qint64(timeoutMs) : -1);
        }
    }
    *out = link.read(count);
    // read can return fewer bytes than requested, and that case counts as an ended link.
    return out->size() == count ? ReadResult::Read : ReadResult::LinkEnded;
}

QString linkErrorText(const QTcpSocket& link) {
    if (link.error() != QAbstractSocket::UnknownSocketError) return link.errorString();
    return u"与主服务器的连接已断开"_s;
}

bool writeLine(QTcpSocket& link, const QByteArray& line) {
    if (link.state() != QAbstractSocket::ConnectedState) return false;
    const QByteArray bytes = line + "\r\n";
    if (link.write(bytes) != bytes.size()) return false;
    link.flush();
    return true;
}

}  // namespace

QString StreamStalledText(int timeoutMs) {
    // Seconds are rounded up and are at least 1: 2500 ms gives 3, and 0 gives 1.
    return u"与主服务器的数据传输超时(%1秒没有收到数据)"_s.arg(qMax(1, (timeoutMs + 999) / 1000));
}

StreamConnect ConnectStreamLink(QTcpSocket& link, const QString& host, int port, int timeoutMs) {
    if (port <= 0 || port > 0xffff) return StreamConnect::NotInitialised;
    link.connectToHost(host, static_cast<quint16>(port));
    const QDeadlineTimer deadline(timeoutMs > 0 ? qint64(timeoutMs) : -1);
    while (link.state() == QAbstractSocket::HostLookupState ||
           link.state() == QAbstractSocket::ConnectingState) {
        if (!waitForSocket(link, deadline)) {
            // abort stops the pending connect, so the socket is not left connecting after a
            // time-out.
            link.abort();
            return StreamConnect::TimedOut;
        }
    }
    if (link.state() == QAbstractSocket::ConnectedState) return StreamConnect::Connected;
    // Connecting ended without success, so the socket's error is mapped to the caller's cases.
    switch (link.error()) {
        case QAbstractSocket::AddressInUseError: return StreamConnect::LocalPortInUse;
        case QAbstractSocket::ConnectionRefusedError: return StreamConnect::Refused;
        case QAbstractSocket::SocketResourceError:
        case QAbstractSocket::UnsupportedSocketOperationError:
        case QAbstractSocket::OperationError: return StreamConnect::NotInitialised;
        default: return StreamConnect::OtherSocketError;
    }
}

void FetchStream(QTcpSocket& link, Prompter& prompter, const QString& name, QByteArray& buffer,
                 int timeoutMs) {
    if (!writeLine(link, toGbk(name)))
        throw StreamError(u"无法向主服务器请求数据(%1): %2"_s.arg(name, linkErrorText(link)));
    QByteArray lengthBytes;
    switch (readExactly(link, 4, timeoutMs, &lengthBytes)) {
        case ReadResult::Read: break;
        case ReadResult::Stalled:
            link.abort();
            throw StreamError(u"无法从主服务器读取数据长度(%1): %2"_s.arg(name, StreamStalledText(timeoutMs)));
        case ReadResult::LinkEnded:
            throw StreamError(u"无法从主服务器读取数据长度(%1): %2"_s.arg(name, linkErrorText(link)));
    }
    const qint32 length = qFromLittleEndian<qint32>(lengthBytes.constData());
    // A zero length is an empty stream: nothing is appended and no acknowledgement is sent.
    if (length == 0) return;
    // A negative or oversized length aborts the link before throwing.
    if (length < 0 || length > kMaxStreamBytes) {
        link.abort();
        throw StreamError(u"主服务器发来的数据长度无效(%1): %2字节"_s.arg(name).arg(length));
    }

    qint64 received = 0;
    while (received < length) {
        // Reads at most kStreamChunkBytes at a time; the last chunk takes what remains.
        const qint64 chunk = std::min<qint64>(length - received, kStreamChunkBytes);
        QByteArray bytes;
        const ReadResult result = readExactly(link, chunk, timeoutMs, &bytes);
        const bool read = result == ReadResult::Read;
        if (read) {
            buffer.append(bytes);
            received += chunk;
        }
        // The empty line acknowledges the chunk; a failed read or a failed acknowledgement ends
        // the fetch.
        if (!read || !writeLine(link, QByteArray())) {
            const QString text =
                result == ReadResult::Stalled ? StreamStalledText(timeoutMs) : linkErrorText(link);
            // Partial bytes of a failed chunk are kept in buffer too, so the caller has everything
            // that arrived.
            if (!read && link.bytesAvailable() > 0) buffer.append(link.readAll());
            link.abort();
            // Mid-stream failures are reported through the prompter, not by an exception, so the
            // caller sees only a shorter buffer.
            prompter.ShowPrompt(text);
            return;
        }
        // Lets other events run between chunks, since the whole fetch happens on the UI thread.
        QCoreApplication::processEvents();
    }
}

}  // namespace servora
