#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace servora {

// One running copy per user on a computer. The first copy listens on a local socket; a
// second copy connects, asks the first to come forward, and ends without showing anything.
// A socket left behind by a copy that crashed does not block the next start.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The station's marker name, made per user so that two users never share one.
    static QString defaultName();

    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);

    // True when another copy runs (and has been asked to come forward): this copy should
    // end. False when this copy is now the one that runs, or when no marker could be made
    // (the program then runs without the test, as the venue suite always has).
    bool claim();

    bool isListening() const { return server_.isListening(); }

signals:
    // Another copy was started: bring the main window and its open modal dialog forward.
    void raiseRequested();

private:
    bool askRunningCopy();
    void acceptConnections();

    QString name_;
    QLocalServer server_;
};

}  // namespace servora
