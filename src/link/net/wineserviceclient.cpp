#include "link/net/wineserviceclient.h"

#include <QEventLoop>

#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"
#include "platform/core/prompter.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

const QString kNetworkOnly = u"只有网络版程序才可使用此功能！"_s;
const QString kRecalcDone = u"重新计算成功！"_s;
const QString kRecalcFailedBecause = u"重新计算失败:"_s;
const QString kRecalcFailed = u"重新计算失败!"_s;
const QString kLinkError = u"WineService Error:"_s;

}  // namespace

WineServiceClient::WineServiceClient(TSysset& sys, QObject* parent) : QObject(parent), sys_(sys) {
    replyTimer_.setSingleShot(true);
    connect(&replyTimer_, &QTimer::timeout, this, [this] {
        // No answer: the recalculation counts as failed so the button comes back.
        sys_.prompter().ShowPrompt(kRecalcFailed);
        finishRecalc();
    });
    connect(&socket_, &QTcpSocket::connected, this, &WineServiceClient::onConnected);
    connect(&socket_, &QTcpSocket::disconnected, this, &WineServiceClient::onDisconnected);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &WineServiceClient::onError);
    connect(&socket_, &QTcpSocket::readyRead, this, &WineServiceClient::onReadyRead);
}

WineServiceClient::~WineServiceClient() {
    // No events into a half-destroyed object.
    socket_.disconnect(this);
    socket_.abort();
}

QString WineServiceClient::serviceHost() const {
    return sys_.WineServiceHost.trimmed().isEmpty() ? sys_.DbHost.trimmed()
                                                    : sys_.WineServiceHost.trimmed();
}

WineServiceClient::Ready WineServiceClient::EnsureWineService() {
    const QString host = serviceHost();
    if (host.isEmpty() || host == u"."_s) {
        sys_.prompter().ShowPrompt(kNetworkOnly);
        return Ready::NotNetworked;
    }
    if (isConnected()) return Ready::Connected;
    if (!connecting_) {
        connecting_ = true;
        socket_.abort();
        socket_.connectToHost(host, static_cast<quint16>(sys_.WineServicePort));
    }
    // Serve events until the attempt ends; a host that never answers is given up after the
    // reply timeout rather than the system's minutes-long connect timeout.
    QEventLoop wait;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, &wait, [this, &wait] {
        connecting_ = false;
        socket_.abort();
        wait.quit();
    });
    // The handlers above run first (connected earlier) and clear the connecting mark.
    connect(&socket_, &QTcpSocket::connected, &wait, &QEventLoop::quit);
    connect(&socket_, &QTcpSocket::disconnected, &wait, &QEventLoop::quit);
    connect(&socket_, &QTcpSocket::errorOccurred, &wait, &QEventLoop::quit);
    giveUp.start(std::max(1, sys_.WineReplyTimeoutSeconds) * 1000);
    while (connecting_ && socket_.state() != QAbstractSocket::UnconnectedState) wait.exec();
    connecting_ = false;
    return isConnected() ? Ready::Connected : Ready::Abandoned;
}

bool WineServiceClient::SendWineCommand(int command, const QStringList& parameters) {
    if (!isConnected()) return false;
    const QByteArray frame = BuildWineFrame(command, parameters);
    return socket_.write(frame) == frame.size();
}

WineServiceClient::Ready WineServiceClient::RequestRecalc() {
    const Ready ready = EnsureWineService();
    if (ready != Ready::Connected) return ready;
    if (!SendWineCommand(kWineRecalcCommand, {QString()})) return Ready::Abandoned;
    replyTimer_.start(std::max(1, sys_.WineReplyTimeoutSeconds) * 1000);
    return Ready::Connected;
}

void WineServiceClient::onConnected() { connecting_ = false; }

void WineServiceClient::onDisconnected() {
    connecting_ = false;
    // The service went away before it answered: no answer will come on this link.
    if (awaitingRecalc()) {
        sys_.prompter().ShowPrompt(kRecalcFailed);
        finishRecalc();
    }
}

void WineServiceClient::onError(QAbstractSocket::SocketError error) {
    connecting_ = false;
    // A refused connection is silent, and the service closing its end is no error.
    if (error == QAbstractSocket::ConnectionRefusedError ||
        error == QAbstractSocket::RemoteHostClosedError)
        return;
    sys_.prompter().ShowPrompt(socket_.errorString());
}

void WineServiceClient::onReadyRead() {
    // All that arrived; the buffer takes it a kilobyte at a time and hands back every
    // complete frame, so an answer that came together with another is not left waiting.
    const QByteArray bytes = socket_.readAll();
    const WineReceiveBuffer::Arrival arrival = buffer_.append(bytes);
    for (const QByteArray& frame : arrival.frames) handleFrame(frame);
    if (arrival.broken) closeBrokenLink(arrival.brokenReason);
}

void WineServiceClient::closeBrokenLink(const QString& reason) {
    AppendErrorLine(sys_.LogDir, sys_.clock().now(), kLinkError, reason);
    socket_.abort();
    if (awaitingRecalc()) {
        sys_.prompter().ShowPrompt(kRecalcFailed);
        finishRecalc();
    }
}

void WineServiceClient::handleFrame(const QByteArray& frame) {
    const std::optional<WineMessage> message = ParseWineFrame(frame);
    if (!message) return;
    if (message->command == kWineRecalcCommand) handleRecalcAnswer(message->parameters);
    emit frameHandled(message->command);
}

void WineServiceClient::handleRecalcAnswer(const QStringList& lines) {
    replyTimer_.stop();
    if (!lines.isEmpty()) {
        if (lines.first() == u"0"_s) {
            if (window_ && window_->isOpenAndActive()) {
                window_->reloadFigures();
                sys_.prompter().ShowPrompt(kRecalcDone);
            }
        } else {
            sys_.prompter().ShowPrompt(lines.size() >= 2 ? kRecalcFailedBecause + lines.at(1)
                                                         : kRecalcFailed);
        }
    }
    finishRecalc();
}

void WineServiceClient::finishRecalc() {
    replyTimer_.stop();
    if (window_ && window_->isOpenAndActive()) window_->enableRecalc();
    if (restoreCursor_) restoreCursor_();
}

}  // namespace servora
