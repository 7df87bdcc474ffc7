#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include "dispatch/dispatchgroup.h"

namespace servora {

// The item rows set aside because a figure of theirs cannot be read. Each is passed over
// by the selection for a minute, then read again: a row mended in the meantime reads sound
// and leaves the shelf; one still bad is set aside again without a second line in the
// error file. A row not seen again for a minute after its own (returned, or taken by
// another print point) leaves the shelf too.
class BadRowShelf {
public:
    static constexpr int kSetAsideSeconds = 60;

    // Sets the rows aside; answers those not on the shelf before with that value (to be
    // written to the day's error file).
    QList<BadRow> note(const QList<BadRow>& rows, const QDateTime& now);
    // Rows read sound again leave the shelf.
    void forget(const QList<qint64>& soundIds);
    // F_ID of the rows passed over now; rows whose minute is over are read again.
    QList<qint64> setAside(const QDateTime& now);
    // "点单项目 12 (百威啤酒) F_Quantity=inf 超出范围, 已单独搁置" for the rows on the shelf;
    // empty when none is.
    QString text() const;

private:
    struct Entry {
        BadRow row;
        QDateTime until;  // passed over until then
    };
    QHash<qint64, Entry> entries_;
};

}  // namespace servora
