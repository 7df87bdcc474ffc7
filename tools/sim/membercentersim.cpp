/*
 * A minimal HTTP server: each connection gets a buffer in pending_, onReadable collects data until
 * the headers and the Content-Length body are both complete, and answer() then checks the target
 * and replies according to the mode. Each connection is closed after its one reply, and its buffer
 * is dropped when it disconnects. Only POST bodies for command 61107 are decoded and kept in
 * records_.
 */
#include "sim/membercentersim.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include "platform/core/gbk.h"

using namespace Qt::StringLiterals;

namespace servora::sim {

MemberCenterSim::MemberCenterSim(MemberCenterConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)) {
    connect(&server_, &QTcpServer::newConnection, this, &MemberCenterSim::onConnection);
}

bool MemberCenterSim::start(QString* error) {
    if (server_.listen(config_.listen, config_.port)) return true;
    if (error) *error = server_.errorString();
    return false;
}

// Unwraps the body in three steps: a JSON object, then its "DATA" string as strict Base64, then
// the bytes as GBK. A failure at any step gives an empty string.
QString MemberCenterSim::DecodeBody(const QByteArray& body) {
    const QJsonDocument outer = QJsonDocument::fromJson(body);
    if (!outer.isObject()) return {};
    const QByteArray data = outer.object().value(u"DATA"_s).toString().toLatin1();
    // Rejects any character outside Base64 instead of silently skipping it.
    const auto decoded = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    return fromGbk(*decoded);
}

void MemberCenterSim::onConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // The buffer entry lives from the connection until its disconnect.
        pending_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending_.remove(socket);
            socket->deleteLater();
        });
    }
}

// For "POST /?cmd=61107 HTTP/1.1\r\nContent-Length: 12\r\n\r\n", the buffer must reach headerEnd +
// 4 + 12 bytes before the request is handled. Headers are split on '\n', and trimmed() removes the
// trailing '\r'. A request without Content-Length is taken to have an empty body.
void MemberCenterSim::onReadable(QTcpSocket* socket) {
    QByteArray& buffer = pending_[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    qsizetype length = 0;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    // The body is still incomplete, so this waits for more data.
    if (buffer.size() < headerEnd + 4 + length) return;
    // The request line "POST /?cmd=61107 HTTP/1.1" gives the target "/?cmd=61107"; the method
    // itself is not checked.
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    const QByteArray target = request.value(1);
    const QByteArray body = buffer.mid(headerEnd + 4, length);
    // Clears everything received, including any bytes beyond the body.
    buffer.clear();
    answer(socket, target, body);
}

void MemberCenterSim::answer(QTcpSocket* socket, const QByteArray& target, const QByteArray& body) {
    const QUrl url(QString::fromLatin1(target));
    const QString command = QUrlQuery(url).queryItemValue(u"cmd"_s);
    QByteArray reply;
    // "/?cmd=61107" passes this check, while "/api?cmd=61107" or a different cmd gets EC 99.
    if (command != u"61107"_s || url.path() != u"/"_s) {
        emit logLine(u"request "_s + QString::fromLatin1(target) + u": unknown command"_s);
        reply = R"({"EC":"99","EM":"unknown command"})";
    } else {
        const QString record = DecodeBody(body);
        // Appended even when empty, so records() holds one entry per 61107 request.
        records_.append(record);
        emit logLine(u"61107 "_s + (record.isEmpty() ? u"(undecodable body)"_s : record));
        switch (config_.mode) {
            case MemberCenterMode::Agree: reply = R"({"EC":"0","EM":""})"; break;
            case MemberCenterMode::Refuse: {
                QJsonObject o{{u"EC"_s, u"1"_s}, {u"EM"_s, config_.refusal}};
                // Encoded as GBK to match the charset in the header.
                reply = toGbk(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
                break;
            }
            case MemberCenterMode::Garbage: reply = "<html><body>502 Bad Gateway</body></html>"; break;
            case MemberCenterMode::Silent: return;  // the connection stays open, unanswered
        }
    }
    // Content-Length counts the bytes of the reply as encoded.
    QByteArray response = "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=GBK\r\nContent-Length: " +
                          QByteArray::number(reply.size()) + "\r\nConnection: close\r\n\r\n" + reply;
    socket->write(response);
    // Closes only once the written data has gone out; the disconnected handler then drops the
    // buffer and deletes the socket.
    socket->disconnectFromHost();
}

}  // namespace servora::sim
