/*
 * Simulates the main server: a UDP socket answers each "901" with "910" when answerDiscovery is
 * set and remembers who asked, and announce() sends a code to the configured stations plus those
 * askers. A TCP server hands each connection to a StreamSession that serves one named stream per
 * request line as a 4-byte length followed by paced chunks. Every event goes through note(), which
 * keeps the log and emits logged(). Nothing is bound or served until start() succeeds.
 */
#include "sim/mainserversim.h"

#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QtEndian>

#include "link/net/clientinfo.h"
#include "link/net/streamclient.h"
#include "link/db/sysset.h"
#include "platform/core/gbk.h"
#include "link/net/codecs.h"

using namespace Qt::StringLiterals;

namespace servora::sim {

// Starts from a zero-filled record of kClientInfoSize bytes and writes each field at its own slot:
// the venue name scrambled with the suite's keys, the texts as GBK, the flags as given, and the
// credentials encrypted with the key text.
QByteArray BuildClientInfoRecord(const ClientInfoConfig& config, const ScramblerKeys& scrambler,
                                 const QString& secretKeyText) {
    QByteArray record(kClientInfoSize, '\0');
    SetClientInfoBytes(record, kVenueNameCipher,
                       EncodePassword(config.venueName, scrambler).toLatin1());
    SetClientInfoBytes(record, kTitleText, toGbk(config.title));
    SetClientInfoBytes(record, kInfoText3, toGbk(config.infoText3));
    SetClientInfoBytes(record, kInfoText4, toGbk(config.infoText4));
    SetClientInfoBytes(record, kClientFlags, config.flags);
    QString credentials = config.dbPassword;
    // With password "pw" and user "bob" the encrypted text is "pw\rbob"; with no user it is the
    // password alone.
    if (!config.dbUser.isEmpty()) credentials += u'\r' + config.dbUser;
    const SecretResult secret = EncryptStoredSecret(toGbk(credentials), secretKeyText, 128);
    SetClientInfoBytes(record, kDbPasswordField, secret.bytes);
    return record;
}

namespace {

// One station's stream connection: a name line starts a transfer, each empty line
// acknowledges the chunk sent last and lets the next one go.
class StreamSession : public QObject {
public:
    // Parented to the socket, so the session is deleted along with it. streams_ refers to the
    // simulator's own hash, so a stream set by setStream after the connection opens is still
    // served to a later request on it.
    StreamSession(QTcpSocket* socket, const QHash<QByteArray, QByteArray>& streams,
                  std::function<void(const QString&)> note, std::function<void()> acknowledged)
        : QObject(socket), socket_(socket), streams_(streams), note_(std::move(note)),
          acknowledged_(std::move(acknowledged)) {
        connect(socket, &QTcpSocket::readyRead, this, [this] { readLines(); });
    }

private:
    // Only complete lines are handled; a partial line stays buffered until the next readyRead.
    // Both "\n" and "\r\n" endings are stripped, so a bare line ending counts as an
    // acknowledgement.
    void readLines() {
        while (socket_->canReadLine()) {
            QByteArray line = socket_->readLine();
            while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
            if (line.isEmpty()) acknowledge();
            else request(line);
        }
    }

    // An unknown name yields an empty array, so the length 0 is sent and no chunk follows. A new
    // request replaces any transfer in progress on this connection.
    void request(const QByteArray& name) {
        data_ = streams_.value(name);
        offset_ = 0;
        note_(u"stream request %1: %2 bytes"_s.arg(QString::fromLatin1(name)).arg(data_.size()));
        char length[4];
        // A stream of 10000 bytes is announced as the bytes 10 27 00 00.
        qToLittleEndian<qint32>(static_cast<qint32>(data_.size()), length);
        socket_->write(length, 4);
        // The first chunk goes out at once; each later one waits for an empty line.
        sendChunk();
    }

    void acknowledge() {
        acknowledged_();
        note_(u"acknowledgement after byte %1"_s.arg(offset_));
        sendChunk();
    }

    void sendChunk() {
        // Once the whole stream is sent, further acknowledgements are still counted and logged but
        // send nothing.
        if (offset_ >= data_.size()) return;
        // A stream two and a half chunks long goes out as two full chunks, then the remaining
        // half.
        const qsizetype chunk = std::min<qsizetype>(kStreamChunkBytes, data_.size() - offset_);
        socket_->write(data_.constData() + offset_, chunk);
        offset_ += chunk;
    }

    QTcpSocket* socket_;
    const QHash<QByteArray, QByteArray>& streams_;
    std::function<void(const QString&)> note_;
    std::function<void()> acknowledged_;
    QByteArray data_;
    qsizetype offset_ = 0;
};

QString describe(const QHostAddress& address, quint16 port) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return (isV4 ? QHostAddress(v4).toString() : address.toString()) + u':' + QString::number(port);
}

}  // namespace

MainServerSim::MainServerSim(MainServerConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)) {
    connect(&udp_, &QUdpSocket::readyRead, this, &MainServerSim::readDatagrams);
    connect(&tcp_, &QTcpServer::newConnection, this, &MainServerSim::acceptStreams);
}

// The disconnected handlers capture this, so without the disconnect they would call note() on a
// simulator that is being destroyed.
MainServerSim::~MainServerSim() {
    // Connections closing now are not news for the log.
    for (QTcpSocket* socket : tcp_.findChildren<QTcpSocket*>()) QObject::disconnect(socket, nullptr, this, nullptr);
}

// If the UDP bind fails, TCP is not tried; if listening fails, the UDP socket is closed again, so
// a failed start leaves no port bound. The log uses the actual ports because a configured port of
// 0 lets the system choose.
bool MainServerSim::start(QString* error) {
    if (!udp_.bind(config_.listen, config_.udpPort, QAbstractSocket::DontShareAddress)) {
        if (error) *error = u"datagram port %1: %2"_s.arg(config_.udpPort).arg(udp_.errorString());
        return false;
    }
    if (!tcp_.listen(config_.listen, config_.tcpPort)) {
        if (error) *error = u"stream port %1: %2"_s.arg(config_.tcpPort).arg(tcp_.errorString());
        udp_.close();
        return false;
    }
    note(u"main server on %1 (datagrams) and %2 (streams)"_s.arg(
        describe(config_.listen, udpPort()), describe(config_.listen, tcpPort())));
    return true;
}

void MainServerSim::announce(const QByteArray& code) {
    QList<Endpoint> targets = config_.stations;
    for (const Endpoint& asked : askedBy_) {
        const bool known = std::any_of(targets.cbegin(), targets.cend(), [&](const Endpoint& e) {
            return e.address.isEqual(asked.address, QHostAddress::ConvertV4MappedToIPv4) &&
                   e.port == asked.port;
        });
        if (!known) targets << asked;
    }
    for (const Endpoint& target : targets) {
        udp_.writeDatagram(code, target.address, target.port);
        note(u"sent %1 to %2"_s.arg(QString::fromLatin1(code), describe(target.address, target.port)));
    }
}

// Every datagram is logged as hex, but only those starting with "901" are counted. Each sender is
// remembered once, while the "910" reply goes to every request, including repeats.
void MainServerSim::readDatagrams() {
    while (udp_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udp_.receiveDatagram();
        const QString from = describe(datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()));
        note(u"datagram %1 from %2"_s.arg(QString::fromLatin1(datagram.data().toHex(' ')), from));
        if (!datagram.data().startsWith("901")) continue;
        ++discoveryRequests_;
        const Endpoint sender{datagram.senderAddress(), static_cast<quint16>(datagram.senderPort())};
        const bool known = std::any_of(askedBy_.cbegin(), askedBy_.cend(), [&](const Endpoint& e) {
            return e.address.isEqual(sender.address, QHostAddress::ConvertV4MappedToIPv4) &&
                   e.port == sender.port;
        });
        if (!known) askedBy_ << sender;
        if (config_.answerDiscovery) {
            udp_.writeDatagram(QByteArray("910"), sender.address, sender.port);
            note(u"sent 910 to %1"_s.arg(from));
        }
    }
}

// Drains all pending connections. The disconnected handler deletes the socket later, and with it
// its StreamSession child.
void MainServerSim::acceptStreams() {
    while (QTcpSocket* socket = tcp_.nextPendingConnection()) {
        const QString peer = describe(socket->peerAddress(), socket->peerPort());
        note(u"stream connection from %1"_s.arg(peer));
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, peer] {
            note(u"stream connection from %1 closed"_s.arg(peer));
            socket->deleteLater();
        });
        new StreamSession(
            socket, config_.streams,
            [this](const QString& line) {
                // Takes the stream name out of the session's note: "stream request
                // STREAM_CLIENTINFO: 4211 bytes" loses its 15-character prefix and everything from
                // the colon on, leaving "STREAM_CLIENTINFO".
                if (line.startsWith(u"stream request "_s)) requests_ << line.mid(15).section(u':', 0, 0);
                note(line);
            },
            [this] { ++acknowledgements_; });
    }
}

// log_ keeps every line in order for later inspection, while logged() lets a caller print them as
// they happen.
void MainServerSim::note(const QString& line) {
    log_ << line;
    emit logged(line);
}

}  // namespace servora::sim
