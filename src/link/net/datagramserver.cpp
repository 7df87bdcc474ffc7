/*
 * Listens for the main server's three-digit UDP announcements and sends requests to the broadcast
 * address. Incoming datagrams go from readyRead through readPending to OnServerDatagram. That
 * method filters by code and sender, then updates the shared TSysset: the main server address, the
 * venue database connection or the training switch.
 */
#include "link/net/datagramserver.h"

#include <QNetworkDatagram>

#include "link/db/dbhelpers.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"

using namespace Qt::StringLiterals;

namespace servora {

QString DottedAddress(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

DatagramServer::DatagramServer(TSysset& sys, QObject* parent) : QObject(parent), sys_(sys) {
    connect(&socket_, &QUdpSocket::readyRead, this, &DatagramServer::readPending);
}

DatagramServer::Activation DatagramServer::activate() {
    if (isActive()) return Activation::Active;
    // A port outside 0..65535 would wrap in the quint16 cast, so it is refused first.
    if (sys_.UdpPort < 0 || sys_.UdpPort > 0xffff) return Activation::Failed;
    if (socket_.bind(QHostAddress::AnyIPv4, static_cast<quint16>(sys_.UdpPort),
                     QAbstractSocket::DontShareAddress))
        return Activation::Active;  // Qt allows broadcast on every datagram socket
    // AddressInUseError is kept apart because DontShareAddress makes a port held elsewhere fail
    // here.
    return socket_.error() == QAbstractSocket::AddressInUseError ? Activation::PortInUse
                                                                 : Activation::Failed;
}

bool DatagramServer::isActive() const { return socket_.state() == QAbstractSocket::BoundState; }

bool DatagramServer::SendDatagram(const QByteArray& code) {
    const QHostAddress target(sys_.BroadcastAddress);
    const int port = sys_.datagramTargetPort();
    if (target.isNull() || port <= 0 || port > 0xffff) return false;
    // Succeeds only when the whole datagram went out in one write.
    return socket_.writeDatagram(code, target, static_cast<quint16>(port)) == code.size();
}

void DatagramServer::readPending() {
    // Drains every pending datagram, because one readyRead can stand for several.
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram();
        if (datagram.isValid()) OnServerDatagram(datagram.data(), datagram.senderAddress());
    }
}

QStringList DatagramServer::trustedSenders() const {
    QStringList trusted;
    // The configured address comes first, then the discovered one; blanks and a duplicate are
    // dropped.
    for (const QString& address : {sys_.ConfiguredMainServerIp.trimmed(), sys_.DiscoveredMainServerIp.trimmed()})
        if (!address.isEmpty() && !trusted.contains(address)) trusted << address;
    return trusted;
}

bool DatagramServer::senderAllowed(const QHostAddress& sender) const {
    const QStringList trusted = trustedSenders();
    // While discovery runs without a configured server, whoever answers is taken.
    if (trusted.isEmpty()) return true;
    const QString from = DottedAddress(sender);
    for (const QString& address : trusted) {
        const QHostAddress known(address);
        // Both sides go through DottedAddress so mapped and plain IPv4 forms match; a trusted
        // entry that does not parse never matches.
        if (!known.isNull() && DottedAddress(known) == from) return true;
    }
    return false;
}

void DatagramServer::OnServerDatagram(const QByteArray& bytes, const QHostAddress& sender) {
    const QByteArray code = bytes.left(3);
    // Only the first three bytes count. Any other code is dropped before the sender check, so it
    // is never logged.
    const bool announcement = code == "910" || code == "202" || code == "131";
    if (!announcement) return;
    const QString from = DottedAddress(sender);
    if (!senderAllowed(sender)) {
        AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"OnServerDatagram Refused:"_s,
                        u"忽略来自%2的\"%1\"数据报：主控IP为%3"_s.arg(
                            QString::fromLatin1(code), from, trustedSenders().join(u'/')));
        return;
    }
    if (code == "910") {
        sys_.MainServerIp = from;
    } else if (code == "202") {
        sys_.MainServerIp = from;
        // A sender other than DbHost closes the open venue connection, and the next line rebuilds
        // it.
        if (sys_.MainServerIp != sys_.DbHost && sys_.venueDb.isOpen()) sys_.venueDb.close();
        // Also reopens a connection that an earlier failure closed.
        if (!sys_.venueDb.isOpen()) RebuildConnection(sys_);
    } else if (code == "131") {
        // Ignored unless the station is on the training database.
        if (sys_.UsingTrainingDb) UseLiveDb(sys_);
    }
}

}  // namespace servora
