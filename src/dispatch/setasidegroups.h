#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include "dispatch/dispatchstatements.h"

namespace servora {

// The groups whose own data failed the dispatch: a group that fails three ticks in a row is
// passed over for a minute so that the print point's other groups go on. Groups are known
// by their key ("G:" + input group, "F:" + F_ID of an item without one).
class SetAsideGroups {
public:
    static constexpr int kFailuresBeforeSetAside = 3;
    static constexpr int kSetAsideSeconds = 60;

    // Notes a failure of the group; answers whether this one set it aside (until now + a
    // minute).
    bool noteFailure(const QString& key, const QVariant& inputGroupId, qint64 loneItemId,
                     const QDateTime& now);
    // The group went out: its failures are forgotten. Answers whether it was set aside.
    bool forget(const QString& key);
    // The groups set aside at `now`; those whose minute is over are tried again.
    DispatchStatements::SetAside current(const QDateTime& now);
    // "点单组 12 数据有误,暂停出品1分钟" while groups are set aside; empty otherwise.
    QString text() const;

private:
    struct Trouble {
        QVariant inputGroupId;  // null for an item without a group
        qint64 loneItemId = 0;
        int failures = 0;
        QDateTime asideUntil;   // set while the group is set aside
    };
    QHash<QString, Trouble> trouble_;
};

}  // namespace servora
