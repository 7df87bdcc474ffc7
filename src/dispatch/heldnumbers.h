#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace servora {

// Print group numbers drawn for groups whose ticket has not gone out yet. A group tried
// again prints under the number it was given the first time, so that a printer outage
// leaves no gap; a group that empties before its ticket prints (another print point took
// its items) hands its number to the next group. Kept in memory: a restart draws new ones.
class HeldPrintNumbers {
public:
    // The group a number is held for: its input group, or the F_ID of an item without one.
    struct Holder {
        QVariant inputGroupId;
        qint64 loneItemId = 0;
    };

    // The number for the group `key`: the one it holds, else the lowest one an emptied group
    // left (taken off the spare list); empty when there is neither.
    QString take(const QString& key);
    // The group's ticket did not go out: it keeps the number for its next try.
    void hold(const QString& key, const Holder& holder, const QString& number);
    // The group's ticket went out under its number.
    void used(const QString& key);
    // The group is gone without a ticket: `number` goes to the next group.
    void passOn(const QString& key, const QString& number);
    // Hands on the numbers of other groups that have nothing pending any more (taken by
    // another print point while this one held their number).
    void reclaim(const QString& key, const std::function<bool(const Holder&)>& stillPending);

    bool holds(const QString& key) const { return held_.contains(key); }
    const QStringList& spare() const { return spare_; }

private:
    struct Held {
        Holder holder;
        QString number;
    };
    QHash<QString, Held> held_;
    QStringList spare_;  // lowest first
};

}  // namespace servora
