#include "startup/singleinstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace servora {

namespace {
constexpr char kRaiseRequest[] = "raise";
constexpr int kConnectWaitMs = 1000;
}  // namespace

QString SingleInstance::defaultName() {
    return u"servora-{FC0817EA-307D-42F9-AA0D-83C9DBDCA345}-"_s + QString::number(getuid());
}

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

bool SingleInstance::claim() {
    // Two copies started at the same moment must not both take the marker: the check and
    // the listening happen under a lock file (a lock left by a crashed copy is stale and
    // taken over).
    const QString lockName = QFileInfo(name_).isAbsolute()
                                 ? name_ + u".lock"_s
                                 : QDir(QDir::tempPath()).filePath(name_ + u".lock"_s);
    QLockFile lock(lockName);
    lock.setStaleLockTime(0);
    const bool locked = lock.tryLock(2 * kConnectWaitMs);

    if (askRunningCopy()) return true;
    // Nobody answers: a socket file that is still there was left by a copy that crashed.
    QLocalServer::removeServer(name_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    const bool listening = server_.listen(name_);
    if (locked) lock.unlock();
    // Without a marker the station still runs, only without the test.
    return !listening && askRunningCopy();
}

bool SingleInstance::askRunningCopy() {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kConnectWaitMs)) return false;
    socket.write(QByteArray(kRaiseRequest) + '\n');
    socket.waitForBytesWritten(kConnectWaitMs);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* client = server_.nextPendingConnection()) {
        auto readRequest = [this, client] {
            while (client->canReadLine()) {
                if (client->readLine().trimmed() == kRaiseRequest) emit raiseRequested();
            }
        };
        connect(client, &QLocalSocket::readyRead, this, readRequest);
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        readRequest();
    }
}

}  // namespace servora
