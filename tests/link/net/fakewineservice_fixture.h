#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

#include "link/net/wineserviceclient.h"
#include "platform/core/waitms.h"

namespace servora::testing {

// Serves the event loop until `done` or `ms` passed; answers `done()`.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) WaitMs(5);
    return done();
}

// The real-time stock window as the wine-service link sees it: counts what the link asks.
class RecordingRecalcWindow final : public WineRecalcWindow {
public:
    bool isOpenAndActive() const override { return active; }
    void reloadFigures() override { ++reloads; }
    void enableRecalc() override { ++enables; }
    bool active = true;
    int reloads = 0;
    int enables = 0;
};

// A wine service on 127.0.0.1 that the test drives by hand: it records what the station
// sends and writes exactly the bytes the test gives it.
class FakeWineService {
public:
    FakeWineService() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* peer = server_.nextPendingConnection()) {
                peer_ = peer;
                ++connections;
                QObject::connect(peer, &QTcpSocket::readyRead, peer,
                                 [this, peer] { received += peer->readAll(); });
            }
        });
    }

    quint16 port() const { return server_.serverPort(); }
    bool waitForBytes(qsizetype n) { return WaitUntil([&] { return received.size() >= n; }); }
    void send(const QByteArray& bytes) {
        if (!peer_) return;
        peer_->write(bytes);
        peer_->flush();
    }
    void closePeer() {
        if (peer_) peer_->disconnectFromHost();
    }
    void stopListening() { server_.close(); }

    QByteArray received;
    int connections = 0;

private:
    QTcpServer server_;
    QPointer<QTcpSocket> peer_;
};

}  // namespace servora::testing
