/*
 * Simulates a wine service over TCP: every accepted station connection gets its own receive buffer
 * that splits incoming bytes into frames, and each parsed frame's command is counted and logged.
 * Only the recalculation command gets a reply, sent after the configured delay by answer, which
 * builds a success or failure frame and can corrupt, duplicate, split or replace it with a close.
 * RecomputeBarStock opens the venue database itself and turns its errors into text.
 */
#include "sim/wineservicesim.h"

#include <QTcpSocket>
#include <QTimer>
#include <memory>

#include "link/net/wineframe.h"
#include "link/net/winereceivebuffer.h"
#include "inventory/realtimerecompute.h"
#include "link/db/connection.h"
#include "link/db/dberror.h"
#include "link/db/query.h"
#include "platform/core/clock.h"

using namespace Qt::StringLiterals;

namespace servora::sim {

WineServiceSim::WineServiceSim(WineServiceConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)) {
    connect(&server_, &QTcpServer::newConnection, this, &WineServiceSim::onConnection);
}

WineServiceSim::~WineServiceSim() = default;

bool WineServiceSim::start(QString* error) {
    if (server_.listen(config_.listen, config_.port)) {
        emit logged(u"wine service listening on %1:%2"_s.arg(config_.listen.toString()).arg(port()));
        return true;
    }
    if (error) *error = server_.errorString();
    return false;
}

void WineServiceSim::onConnection() {
    while (QTcpSocket* peer = server_.nextPendingConnection()) {
        emit logged(u"station connected from %1"_s.arg(peer->peerAddress().toString()));
        // Shared and captured by the readyRead slot, so a partial frame is kept across reads for
        // as long as that connection lives.
        auto buffer = std::make_shared<WineReceiveBuffer>();
        // The socket deletes itself on disconnect, which is why later delayed work holds it
        // through QPointer.
        connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QTcpSocket::readyRead, this, [this, peer, buffer] {
            const WineReceiveBuffer::Arrival arrival = buffer->append(peer->readAll());
            for (const QByteArray& frame : arrival.frames)
                if (const auto message = ParseWineFrame(frame)) onRequest(peer, message->command);
            if (arrival.droppedFrames > 0) emit logged(u"request with a wrong check byte dropped"_s);
            if (arrival.broken) {
                emit logged(u"broken request, closing: "_s + arrival.brokenReason);
                // abort drops the connection at once, without writing any pending data.
                peer->abort();
            }
        });
    }
}

void WineServiceSim::onRequest(QTcpSocket* peer, int command) {
    ++requests_;
    emit logged(u"request %1"_s.arg(command));
    if (command != kWineRecalcCommand) return;  // the only command the service knows
    // The socket may be deleted before the delay ends; the guard turns the answer into a no-op
    // then.
    QPointer<QTcpSocket> guarded(peer);
    QTimer::singleShot(config_.delayMs, this, [this, guarded] {
        if (guarded) answer(guarded);
    });
}

void WineServiceSim::answer(QTcpSocket* peer) {
    if (config_.closeInstead) {
        emit logged(u"closing instead of answering"_s);
        peer->disconnectFromHost();
        return;
    }
    // The first line is the status, "0" for success and "1" for failure, optionally followed by a
    // reason line.
    QStringList lines{u"0"_s};
    if (config_.fail) {
        lines = {u"1"_s};
        if (!config_.failureReason.isEmpty()) lines << config_.failureReason;
    } else if (!config_.databasePath.isEmpty()) {
        const QString error = RecomputeBarStock(config_.databasePath);
        if (!error.isEmpty()) lines = {u"1"_s, error};
    }
    QByteArray frame = BuildWineFrame(kWineRecalcCommand, lines);
    // XOR with 0xFF inverts every bit of the last byte, so it always differs from the computed
    // value.
    if (config_.badCheck) frame.back() = static_cast<char>(frame.back() ^ 0xFF);
    // Applied after the corruption, so both copies carry the bad byte.
    if (config_.twice) frame += frame;
    emit logged(u"answer 998: "_s + lines.join(u" | "_s));
    if (!config_.split) {
        peer->write(frame);
        return;
    }
    // Odd sizes round down: an 11-byte frame goes out as 5 bytes, then 6.
    const qsizetype half = frame.size() / 2;
    peer->write(frame.first(half));
    // Flushing pushes the first half out now, so the peer sees two separate arrivals.
    peer->flush();
    QPointer<QTcpSocket> guarded(peer);
    const QByteArray rest = frame.sliced(half);
    QTimer::singleShot(50, this, [guarded, rest] {
        if (guarded) guarded->write(rest);
    });
}

QString RecomputeBarStock(const QString& databasePath) {
    SystemClock clock;
    DbConnection db(clock, u"servora-wineservice"_s);
    db.useSqlite(databasePath);
    QString error;
    if (!db.open(&error)) return error;
    try {
        RecomputeRealtimeStock(db, ReadStockDay(db, clock.now().date()));
    } catch (const DbError& e) {
        return e.text();
    }
    return {};
}

}  // namespace servora::sim
