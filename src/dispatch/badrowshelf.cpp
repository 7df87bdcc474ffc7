/*
 * Keeps the shelf keyed by F_ID. note puts rows on with a one-minute deadline, forget takes off
 * rows read sound, setAside prunes and lists the rows to pass over, and text describes what
 * remains.
 */
#include "dispatch/badrowshelf.h"

#include <algorithm>

#include "dispatch/badrows.h"

using namespace Qt::StringLiterals;

namespace servora {

QList<BadRow> BadRowShelf::note(const QList<BadRow>& rows, const QDateTime& now) {
    QList<BadRow> fresh;
    for (const BadRow& row : rows) {
        auto it = entries_.find(row.F_ID);
        // A shelved row whose value changed counts as fresh and is logged again; the deadline is
        // renewed either way.
        if (it == entries_.end() || !(it->row == row)) fresh << row;
        entries_.insert(row.F_ID, Entry{row, now.addSecs(kSetAsideSeconds)});
    }
    return fresh;
}

void BadRowShelf::forget(const QList<qint64>& soundIds) {
    for (const qint64 id : soundIds) entries_.remove(id);
}

QList<qint64> BadRowShelf::setAside(const QDateTime& now) {
    QList<qint64> ids;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A row noted at 10:00:00 is passed over until 10:01:00, then read again but kept until
        // 10:02:00, and dropped then unless noted again meanwhile.
        if (it->until.addSecs(kSetAsideSeconds) <= now) {
            it = entries_.erase(it);  // not seen again since its minute ended
            continue;
        }
        if (now < it->until) ids << it.key();
        ++it;
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

QString BadRowShelf::text() const {
    QList<qint64> ids = entries_.keys();
    if (ids.isEmpty()) return {};
    std::sort(ids.begin(), ids.end());
    QStringList rows;
    for (const qint64 id : ids) rows << BadRowText(entries_.value(id).row);
    return rows.join(u", "_s) + u", 已单独搁置"_s;
}

}  // namespace servora
