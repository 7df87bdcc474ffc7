#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

#include "link/net/winereceivebuffer.h"

namespace servora {

class TSysset;

// What the real-time stock window lends the wine-service link while it exists.
class WineRecalcWindow {
public:
    virtual ~WineRecalcWindow() = default;
    virtual bool isOpenAndActive() const = 0;
    virtual void reloadFigures() = 0;
    virtual void enableRecalc() = 0;
};

// The station's link to the venue's wine service on DbHost : WineServicePort, owned by the
// main window and living as long as it. It connects on the first request, stays connected
// until the service closes, and acts on one answer: the outcome of the stock recalculation.
class WineServiceClient final : public QObject {
    Q_OBJECT

public:
    enum class Ready { Connected, NotNetworked, Abandoned };

    explicit WineServiceClient(TSysset& sys, QObject* parent = nullptr);
    ~WineServiceClient() override;

    // Makes sure the link is up. A station without a main server gets
    // "只有网络版程序才可使用此功能！"; a connection that cannot be made abandons the caller's
    // command without a word. Serves events while it waits.
    Ready EnsureWineService();
    // Frames and sends one command on the connected link; false when it is not connected.
    bool SendWineCommand(int command, const QStringList& parameters);

    // The real-time stock window's "重新计算": connect, send 998 with one empty parameter
    // and wait for the answer (at most WineReplyTimeoutSeconds; then it counts as failed).
    Ready RequestRecalc();
    bool awaitingRecalc() const { return replyTimer_.isActive(); }

    // The real-time stock window registers while it exists (nullptr when it goes).
    void setRecalcWindow(WineRecalcWindow* window) { window_ = window; }
    // Puts the default cursor back (the window layer supplies it; logic has no cursor).
    void setCursorRestorer(std::function<void()> restore) { restoreCursor_ = std::move(restore); }

    bool isConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    bool isConnecting() const { return connecting_; }
    const WineReceiveBuffer& buffer() const { return buffer_; }

signals:
    // A verified frame was handled (tests and the log watch the link through it).
    void frameHandled(int command);

private:
    QString serviceHost() const;
    void onConnected();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError error);
    void onReadyRead();
    void handleFrame(const QByteArray& frame);
    void handleRecalcAnswer(const QStringList& lines);
    void finishRecalc();
    void closeBrokenLink(const QString& reason);

    TSysset& sys_;
    QTcpSocket socket_;
    WineReceiveBuffer buffer_;
    bool connecting_ = false;
    QTimer replyTimer_;
    WineRecalcWindow* window_ = nullptr;
    std::function<void()> restoreCursor_;
};

}  // namespace servora
