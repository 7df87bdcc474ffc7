#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUdpSocket>

namespace servora {

class TSysset;

// The station's side of the main-server datagram protocol (`udpMain`). Every datagram
// carries nothing but a three-digit code: "901" goes out to ask where the main server is;
// "910" (the answer), "202" (the database is reachable at the sender) and "131" (training
// ended) come in. The server listens on UdpPort on every local IPv4 address and sends its
// requests to the configured broadcast address and port.
class DatagramServer : public QObject {
    Q_OBJECT
public:
    enum class Activation { Active, PortInUse, Failed };

    explicit DatagramServer(TSysset& sys, QObject* parent = nullptr);

    // Binds UdpPort (exclusively, so a port held by another program is seen) with
    // broadcast allowed. Activating an active server changes nothing.
    Activation activate();
    bool isActive() const;
    QString errorText() const { return socket_.errorString(); }
    quint16 localPort() const { return socket_.localPort(); }

    // Sends the code's bytes as one datagram to BroadcastAddress on the target port.
    bool SendDatagram(const QByteArray& code);

    // What the station does with one received datagram. Announcements are taken only from
    // the main server named in the configuration file and the one discovery found; while
    // there is neither (discovery runs) they are taken from any sender. A refused datagram
    // is written to the day's error file.
    void OnServerDatagram(const QByteArray& bytes, const QHostAddress& sender);

private:
    void readPending();
    bool senderAllowed(const QHostAddress& sender) const;
    QStringList trustedSenders() const;

    TSysset& sys_;
    QUdpSocket socket_;
};

// Dotted IPv4 text of an address, IPv4-mapped IPv6 addresses included.
QString DottedAddress(const QHostAddress& address);

}  // namespace servora
