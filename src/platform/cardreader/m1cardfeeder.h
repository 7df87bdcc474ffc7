#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace servora {

class SimulatedM1Library;

// Lets cards be presented to a simulated contactless reader from outside the program (the
// demo, the IT person trying a station without hardware). Listens on a local socket that
// only the same user may open, and takes one command per line, answering "OK" or
// "ERR <reason>":
//   3735928559         tap the card with this serial number (read once, then gone)
//   hold 3735928559    hold the card on the reader until "remove"
//   remove             take the card away
class M1CardFeeder final : public QObject {
    Q_OBJECT
public:
    M1CardFeeder(SimulatedM1Library& library, QObject* parent = nullptr);
    ~M1CardFeeder() override;

    // `name` is a socket name (placed in the temporary folder) or an absolute path. A stale
    // socket left by an earlier run is replaced.
    bool listen(const QString& name);
    QString serverPath() const;
    QString errorString() const;

    // Applies one command line; the answer without its line end.
    QString apply(const QString& line);

private:
    void acceptClients();
    void readCommands(QLocalSocket* client);

    SimulatedM1Library& library_;
    QLocalServer* server_;
};

// Sends one command to a station's card feeder and waits up to `timeoutMs` for the
// answer; an empty text when the station could not be reached.
QString SendCardCommand(const QString& socketName, const QString& command, int timeoutMs = 2000);

}  // namespace servora
