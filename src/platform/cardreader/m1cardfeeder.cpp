/*
 * Serves the simulated reader's card commands on a local socket. apply() parses each client line
 * into a tap, hold or remove on the SimulatedM1Library, and each line is answered with one line,
 * "OK" or an "ERR" text. SendCardCommand is the client side: it sends one command and waits for
 * one answer line.
 */
#include "platform/cardreader/m1cardfeeder.h"

#include <QLocalServer>
#include <QLocalSocket>

#include "platform/cardreader/simulatedm1library.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// A command line longer than this is not a command; the client is dropped.
constexpr qsizetype kMaxLine = 256;

// Only digits pass, so signs, blanks and "0x" are refused before conversion; "4294967296" converts
// but exceeds 32 bits and is refused.
bool parseSerial(const QString& text, quint32& serial) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    if (!ok || value > 0xFFFFFFFFull) return false;
    serial = static_cast<quint32>(value);
    return true;
}

}  // namespace

M1CardFeeder::M1CardFeeder(SimulatedM1Library& library, QObject* parent)
    : QObject(parent), library_(library), server_(new QLocalServer(this)) {
    // UserAccessOption limits connections to the user running the server.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &M1CardFeeder::acceptClients);
}

M1CardFeeder::~M1CardFeeder() = default;

bool M1CardFeeder::listen(const QString& name) {
    // A leftover socket of the same name would make listen() fail, so it is removed first.
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

QString M1CardFeeder::serverPath() const { return server_->fullServerName(); }

QString M1CardFeeder::errorString() const { return server_->errorString(); }

QString M1CardFeeder::apply(const QString& line) {
    // simplified() collapses runs of blanks, so "hold   42" is the same as "hold 42"; the command
    // words are case-sensitive.
    const QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
    quint32 serial = 0;
    if (words.size() == 1 && words[0] == u"remove"_s) {
        library_.removeCard();
        return u"OK"_s;
    }
    if (words.size() == 1 && parseSerial(words[0], serial)) {
        library_.tapCard(serial);
        return u"OK"_s;
    }
    if (words.size() == 2 && words[0] == u"hold"_s && parseSerial(words[1], serial)) {
        library_.holdCard(serial);
        return u"OK"_s;
    }
    return u"ERR expected a card serial number (0 to 4294967295), \"hold <serial>\" or \"remove\""_s;
}

void M1CardFeeder::acceptClients() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::readyRead, this, [this, client] { readCommands(client); });
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    }
}

void M1CardFeeder::readCommands(QLocalSocket* client) {
    while (client->canReadLine()) {
        const QByteArray line = client->readLine();
        // readLine keeps the newline, so a 256-character command plus its newline is 257 bytes and
        // already too long; the longest accepted command is 255 characters.
        if (line.size() > kMaxLine) {
            client->abort();
            return;
        }
        const QString answer = apply(QString::fromLatin1(line).trimmed());
        client->write(answer.toUtf8() + '\n');
    }
    // More than kMaxLine bytes with no newline can never become an acceptable line, so the client
    // is dropped instead of buffering more.
    if (client->bytesAvailable() > kMaxLine) client->abort();
}

QString SendCardCommand(const QString& socketName, const QString& command, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketName);
    // Each failed wait answers an empty string, and each wait gets the full timeoutMs.
    if (!socket.waitForConnected(timeoutMs)) return {};
    socket.write(command.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) return {};
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) return {};
    }
    return QString::fromUtf8(socket.readLine()).trimmed();
}

}  // namespace servora
