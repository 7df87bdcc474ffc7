#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

namespace servora::sim {

// How the simulated central member service answers command 61107.
enum class MemberCenterMode {
    Agree,    // {"EC":"0","EM":""}
    Refuse,   // {"EC":"1","EM":<refusal text>}
    Garbage,  // a reply that is not JSON
    Silent,   // reads the request and never answers
};

struct MemberCenterConfig {
    QHostAddress listen = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 8088;  // 0: any free port
    MemberCenterMode mode = MemberCenterMode::Agree;
    QString refusal = QStringLiteral("会员卡已冻结,不能退卡赠");
};

// The suite's central member service as far as a station's gift refunds need it: an HTTP
// server that takes POST /?cmd=61107 with {"DATA": Base64 of the GBK JSON record}, logs
// the decoded record and answers as configured. Other commands get {"EC":"99"}.
class MemberCenterSim final : public QObject {
    Q_OBJECT
public:
    explicit MemberCenterSim(MemberCenterConfig config, QObject* parent = nullptr);

    bool start(QString* error = nullptr);
    quint16 port() const { return server_.serverPort(); }
    MemberCenterConfig& config() { return config_; }

    // The decoded records received, in order (the inner JSON text).
    const QStringList& records() const { return records_; }

    // Decodes a request body: the inner JSON text, or empty when it is not one.
    static QString DecodeBody(const QByteArray& body);

signals:
    void logLine(const QString& line);

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& target, const QByteArray& body);

    MemberCenterConfig config_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QStringList records_;
    // Last, so that it goes first: its sockets still find pending_ as they close.
    QTcpServer server_;
};

}  // namespace servora::sim
