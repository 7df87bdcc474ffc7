#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

// A receipt printer for tests, on 127.0.0.1 at a free port. It reads the ESC/POS commands a
// station sends (initialise, raster picture, feed, cut, real-time status DLE EOT n, paper
// sensor GS r n), answers the status requests and keeps every ticket it took whole: a job
// from ESC @ to the cut whose GS r answer it sent showing paper. A mode plays a printer
// fault. It runs on the test's own thread; the printer code serves events while it waits.
class FakeEscPosPrinter {
public:
    enum class Mode {
        Ok,           // ready, answers everything
        PaperOut,     // status says paper out; a job that comes anyway is answered paper end
        ClosedPort,   // nobody listens on the port
        NoAnswer,     // takes bytes but answers no status request
        StallMidJob,  // stops taking a job's bytes part way through and never answers
        ResetMidJob,  // drops the connection part way through a job
    };

    FakeEscPosPrinter() {
        listen(0);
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

    quint16 port() const { return port_; }
    QString target() const { return QStringLiteral("escpos:tcp:127.0.0.1:") + QString::number(port()); }

    // Puts the printer in a mode; Ok clears every fault (the port listens again).
    void setMode(Mode mode) {
        mode_ = mode;
        const bool paperOut = mode == Mode::PaperOut;
        printerStatus = paperOut ? 0x1a : 0x12;
        offlineCause = paperOut ? 0x32 : 0x12;
        paperSensor = paperOut ? 0x72 : 0x12;
        answerStatus = mode != Mode::NoAnswer;
        if (mode == Mode::ClosedPort)
            server_.close();
        else if (!server_.isListening())
            listen(port_);
    }
    Mode mode() const { return mode_; }

    // Replies to DLE EOT 1, 2 and 4; a ready printer by default.
    unsigned char printerStatus = 0x12;
    unsigned char offlineCause = 0x12;
    unsigned char paperSensor = 0x12;
    bool answerStatus = true;
    // Where a stalling or resetting printer gives up on a job (bytes after ESC @).
    qsizetype faultAfterBytes = 2000;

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
    int acceptanceRequests = 0;   // GS r requests
    QList<QByteArray> tickets;    // jobs taken whole and confirmed, from ESC @ to the cut
    int connections = 0;

private:
    void listen(quint16 port) {
        server_.listen(QHostAddress::LocalHost, port);
        port_ = server_.serverPort();
    }

    // Bytes a command at the front of `b` takes; 0 while more must come.
    static qsizetype commandLength(const QByteArray& b) {
        const auto at = [&](qsizetype i) { return static_cast<unsigned char>(b.at(i)); };
        if (b.isEmpty()) return 0;
        if (at(0) == 0x10 || (at(0) == 0x1b && b.size() >= 2 && b.at(1) == 'd'))
            return b.size() >= 3 ? 3 : 0;  // DLE EOT n, ESC d n
        if (at(0) == 0x1b) return b.size() >= 2 ? 2 : 0;  // ESC @
        if (at(0) != 0x1d) return 1;
        if (b.size() < 2) return 0;
        if (b.at(1) == 'r') return b.size() >= 3 ? 3 : 0;
        if (b.at(1) == 'V') {
            if (b.size() < 3) return 0;
            const qsizetype n = at(2) == 65 || at(2) == 66 ? 4 : 3;
            return b.size() >= n ? n : 0;
        }
        if (b.at(1) == 'v') {
            if (b.size() < 8) return 0;
            const qsizetype data = qsizetype(at(4) | (at(5) << 8)) * qsizetype(at(6) | (at(7) << 8));
            return b.size() >= 8 + data ? 8 + data : 0;
        }
        return 1;
    }

    void serve(QTcpSocket& socket) {
        if (&socket != current_) {  // one connection per job
            current_ = &socket;
            pending_.clear();
            job_.clear();
            jobBytes_ = 0;
            jobCut_ = false;
        }
        const QByteArray in = socket.readAll();
        if (mode_ == Mode::StallMidJob || mode_ == Mode::ResetMidJob) {
            // Count what came since the job began; past the point the fault strikes.
            const qsizetype jobStart = in.indexOf("\x1b@");
            if (jobBytes_ > 0 || jobStart >= 0) {
                const qsizetype from = jobBytes_ > 0 ? 0 : jobStart;
                const qsizetype room = std::max<qsizetype>(0, faultAfterBytes - jobBytes_);
                const qsizetype take = std::min(room, in.size() - from);
                pending_ += in.left(from + take);
                jobBytes_ += take;
                parse(socket);
                if (jobBytes_ >= faultAfterBytes) {
                    if (mode_ == Mode::ResetMidJob) socket.abort();
                    return;  // a stalled printer takes nothing more and answers nothing
                }
                return;
            }
        }
        pending_ += in;
        parse(socket);
    }

    void parse(QTcpSocket& socket) {
        for (qsizetype n = commandLength(pending_); n > 0; n = commandLength(pending_)) {
            const QByteArray command = pending_.left(n);
            pending_.remove(0, n);
            const unsigned char first = static_cast<unsigned char>(command.at(0));
            if (first == 0x10 && command.at(1) == 0x04) {
                const int kind = command.at(2);
                statusRequests << kind;
                if (answerStatus)
                    socket.write(QByteArray(1, static_cast<char>(
                        kind == 1 ? printerStatus : kind == 2 ? offlineCause : paperSensor)));
                continue;
            }
            if (first == 0x1d && command.at(1) == 'r') {
                ++acceptanceRequests;
                if (!answerStatus) continue;
                const bool paperOut = mode_ == Mode::PaperOut;
                socket.write(QByteArray(1, paperOut ? '\x0c' : '\x00'));
                if (jobCut_ && !paperOut) tickets << job_;
                job_.clear();
                jobCut_ = false;
                continue;
            }
            received += command;
            if (first == 0x1b && command.at(1) == '@') {
                job_.clear();
                jobCut_ = false;
            }
            job_ += command;
            if (first == 0x1d && command.at(1) == 'V') jobCut_ = true;
        }
    }

    QTcpServer server_;
    quint16 port_ = 0;
    Mode mode_ = Mode::Ok;
    QByteArray pending_;
    QByteArray job_;
    qsizetype jobBytes_ = 0;
    bool jobCut_ = false;
    QPointer<QTcpSocket> current_;
};
