#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace servora {

// Why the print point is not dispatching as it should, one plain sentence per cause, in a
// fixed order: what the status bar, the console of an unattended station and the alarm
// show. Each cause holds at most one sentence; an empty one clears it.
class StallReasons {
public:
    enum class Cause {
        StateFolder,   // the journal's folder cannot be written
        Journal,       // the journal was unreadable and is kept aside
        Database,      // a lock, a full disk or a lost link held up the tick
        Runner,        // the runner's card was refused, or the group cannot go out
        BadRows,       // rows whose figures cannot be read, each set aside
        SetAside,      // groups whose data failed three ticks running
    };

    // Answers whether the sentence of the cause changed.
    bool set(Cause cause, const QString& text);
    QString text(Cause cause) const { return texts_.value(cause); }
    // Every sentence, in the order of the causes.
    QStringList list() const;
    // The sentences joined for one line ("；").
    QString joined() const;
    bool isEmpty() const { return texts_.isEmpty(); }

private:
    QMap<Cause, QString> texts_;
};

}  // namespace servora
