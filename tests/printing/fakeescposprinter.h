#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

// A receipt printer for tests, on 127.0.0.1 at a free port: answers DLE EOT status
// requests with the bytes it is given and keeps everything else it receives. It runs on
// the test's own thread; the printer code serves events while it waits.
class FakeEscPosPrinter {
public:
    FakeEscPosPrinter() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { serve(*socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket,
                                 &QObject::deleteLater);
            }
        });
    }

    quint16 port() const { return server_.serverPort(); }
    QString target() const { return QStringLiteral("escpos:tcp:127.0.0.1:") + QString::number(port()); }

    // Replies to DLE EOT 1, 2 and 4; a ready printer by default.
    unsigned char printerStatus = 0x12;
    unsigned char offlineCause = 0x12;
    unsigned char paperSensor = 0x12;
    bool answerStatus = true;

    // Serves events until a whole job (ending in the paper cut) has come in.
    bool waitForJob(int timeoutMs = 5000) {
        const QByteArray cut("\x1b\x64\x04\x1d\x56\x42\x00", 7);
        QDeadlineTimer deadline(timeoutMs);
        while (!received.endsWith(cut) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return received.endsWith(cut);
    }

    QByteArray received;          // every byte that is not a status request
    QList<int> statusRequests;    // n of every DLE EOT n, in order
    int connections = 0;

private:
    void serve(QTcpSocket& socket) {
        if (&socket != current_) {  // one connection per job
            current_ = &socket;
            pending_.clear();
            inJob_ = false;
        }
        pending_ += socket.readAll();
        while (!pending_.isEmpty()) {
            // Once the job has begun (ESC @) picture bytes may look like anything.
            if (inJob_) {
                received += pending_;
                pending_.clear();
                return;
            }
            if (pending_.size() >= 3 && pending_[0] == 0x10 && pending_[1] == 0x04) {
                const int n = pending_[2];
                statusRequests << n;
                pending_.remove(0, 3);
                if (!answerStatus) continue;
                const unsigned char reply = n == 1 ? printerStatus : n == 2 ? offlineCause : paperSensor;
                socket.write(QByteArray(1, static_cast<char>(reply)));
                continue;
            }
            if (pending_.size() >= 2 && pending_[0] == 0x1b && pending_[1] == '@') inJob_ = true;
            if (!inJob_ && pending_.size() < 3 && pending_[0] == 0x10) return;  // rest to come
            if (!inJob_ && pending_.size() < 2 && pending_[0] == 0x1b) return;
            received.append(pending_.at(0));
            pending_.remove(0, 1);
        }
    }

    QTcpServer server_;
    QByteArray pending_;
    QTcpSocket* current_ = nullptr;
    bool inJob_ = false;
};
