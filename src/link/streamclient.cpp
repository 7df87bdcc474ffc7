/*
 * Runs the main server's stream protocol over a QTcpSocket. ConnectStreamLink and FetchStream both
 * wait through waitForSocket, a local event loop that ends on any socket signal. FetchStream sends
 * the GBK stream name and reads the four-byte length. It then pulls the content chunk by chunk
 * with readExactly and answers each chunk with an empty line through writeLine.
 */
#include "link/streamclient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QtEndian>

#include "platform/core/gbk.h"
#include "platform/core/prompter.h"

using namespace Qt::StringLiterals;

namespace servora {

StreamError::StreamError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

namespace {

// Runs the event loop until the socket reports something new.
void waitForSocket(QTcpSocket& link) {
    QEventLoop loop;
    QObject::connect(&link, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(&link, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&link, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&link, &QTcpSocket::stateChanged, &loop, &QEventLoop::quit);
    loop.exec();
}

// Reads exactly `count` bytes; false when the link ends first.
bool readExactly(QTcpSocket& link, qint64 count, QByteArray* out) {
    // Bytes already buffered are read even after the link has closed; only when too few remain
    // does a closed link end the wait with false.
    while (link.bytesAvailable() < count) {
        if (link.state() != QAbstractSocket::ConnectedState) return false;
        waitForSocket(link);
    }
    *out = link.read(count);
    return out->size() == count;
}

QString linkErrorText(const QTcpSocket& link) {
    // A socket with no recorded error gets a fixed text saying the link to the main server is
    // lost.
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

StreamConnect ConnectStreamLink(QTcpSocket& link, const QString& host, int port) {
    // Ports outside 1..65535 report NotInitialised without any connect attempt.
    if (port <= 0 || port > 0xffff) return StreamConnect::NotInitialised;
    link.connectToHost(host, static_cast<quint16>(port));
    while (link.state() == QAbstractSocket::HostLookupState ||
           link.state() == QAbstractSocket::ConnectingState)
        waitForSocket(link);
    if (link.state() == QAbstractSocket::ConnectedState) return StreamConnect::Connected;
    switch (link.error()) {
        case QAbstractSocket::AddressInUseError: return StreamConnect::LocalPortInUse;
        case QAbstractSocket::ConnectionRefusedError: return StreamConnect::Refused;
        case QAbstractSocket::SocketResourceError:
        case QAbstractSocket::UnsupportedSocketOperationError:
        case QAbstractSocket::OperationError: return StreamConnect::NotInitialised;
        default: return StreamConnect::OtherSocketError;
    }
}

void FetchStream(QTcpSocket& link, Prompter& prompter, const QString& name, QByteArray& buffer) {
    if (!writeLine(link, toGbk(name)))
        throw StreamError(u"无法向主服务器请求数据(%1): %2"_s.arg(name, linkErrorText(link)));
    QByteArray lengthBytes;
    if (!readExactly(link, 4, &lengthBytes))
        throw StreamError(u"无法从主服务器读取数据长度(%1): %2"_s.arg(name, linkErrorText(link)));
    const qint32 length = qFromLittleEndian<qint32>(lengthBytes.constData());
    // A zero length is a complete, empty transfer: the buffer is left unchanged and no
    // acknowledgement is sent.
    if (length == 0) return;
    if (length < 0 || length > kMaxStreamBytes) {
        link.abort();
        throw StreamError(u"主服务器发来的数据长度无效(%1): %2字节"_s.arg(name).arg(length));
    }

    qint64 received = 0;
    while (received < length) {
        // A 50000-byte stream arrives as 20481, 20481 and 9038 bytes, each answered with an empty
        // line.
        const qint64 chunk = std::min<qint64>(length - received, kStreamChunkBytes);
        QByteArray bytes;
        const bool read = readExactly(link, chunk, &bytes);
        if (read) {
            buffer.append(bytes);
            received += chunk;
        }
        if (!read || !writeLine(link, QByteArray())) {
            const QString text = linkErrorText(link);
            // On a short read the partial bytes are kept as well; a chunk read in full but not
            // acknowledged is already in the buffer.
            if (!read && link.bytesAvailable() > 0) buffer.append(link.readAll());
            link.abort();
            prompter.ShowPrompt(text);
            return;
        }
        // Events are also served between chunks, even when the next chunk is already buffered.
        QCoreApplication::processEvents();
    }
}

}  // namespace servora
