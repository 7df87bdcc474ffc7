#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUdpSocket>

#include "link/db/secretkeys.h"

namespace servora::sim {

// What the simulated main server hands out in its client-information record.
struct ClientInfoConfig {
    QString venueName;        // scrambled with the suite's keys into the record
    QString title;
    QString infoText3;
    QString infoText4;
    QByteArray flags = QByteArray(50, '1');  // 41st character: card reader type
    QString dbPassword;       // encrypted with the key text into the record
    QString dbUser;           // empty: the station logs in as "sa"
};

// The 4211-byte record for `config`, encoded with the given keys.
QByteArray BuildClientInfoRecord(const ClientInfoConfig& config, const ScramblerKeys& scrambler,
                                 const QString& secretKeyText);

struct Endpoint {
    QHostAddress address;
    quint16 port = 0;
};

struct MainServerConfig {
    QHostAddress listen = QHostAddress(QHostAddress::LocalHost);
    quint16 udpPort = 23456;   // where stations' "901" requests arrive
    quint16 tcpPort = 34567;   // the stream service
    bool answerDiscovery = true;
    // Where "202" and "131" go besides every station that asked "901".
    QList<Endpoint> stations;
    // Named streams: "STREAM_CLIENTINFO" and the pictures. A name not here is empty.
    QHash<QByteArray, QByteArray> streams;
};

// A main server for tests, demos and IT checks: answers "901" with "910", sends "202" and
// "131" on request, and serves named streams with the chunking and acknowledgements the
// stations expect, pacing each chunk on the acknowledgement of the one before. Logs every
// datagram, request and acknowledgement.
class MainServerSim : public QObject {
    Q_OBJECT
public:
    explicit MainServerSim(MainServerConfig config, QObject* parent = nullptr);
    ~MainServerSim() override;

    bool start(QString* error = nullptr);
    void announce(const QByteArray& code);  // "202", "131": to every known station
    void setStream(const QByteArray& name, const QByteArray& bytes) { config_.streams[name] = bytes; }
    quint16 udpPort() const { return udp_.localPort(); }
    quint16 tcpPort() const { return tcp_.serverPort(); }

    const QStringList& log() const { return log_; }
    int acknowledgements() const { return acknowledgements_; }
    QStringList requests() const { return requests_; }
    int discoveryRequests() const { return discoveryRequests_; }

signals:
    void logged(const QString& line);

private:
    void readDatagrams();
    void acceptStreams();
    void note(const QString& line);

    MainServerConfig config_;
    QList<Endpoint> askedBy_;
    QStringList log_;
    QStringList requests_;
    int acknowledgements_ = 0;
    int discoveryRequests_ = 0;
    // Last, so that the connections go first when the simulator ends.
    QUdpSocket udp_;
    QTcpServer tcp_;
};

}  // namespace servora::sim
