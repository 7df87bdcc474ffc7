/*
 * Turns times into the text the dispatch columns hold, reads the server clock as such text, and
 * finds when a group was ordered, falling back to the print time.
 */
#include "dispatch/dispatchtime.h"

#include "dispatch/dispatchgroup.h"
#include "link/db/dbhelpers.h"
#include "platform/core/textutil.h"

using namespace Qt::StringLiterals;

namespace servora {

QString DispatchTimeText(const QDateTime& time) {
    const QString date = time.date().toString(u"yyyy-MM-dd"_s);
    // At exactly 00:00 only the date part is written, so a midnight time has no "hh:mm" suffix.
    if (time.time() == QTime(0, 0)) return date;
    return date + u' ' + time.time().toString(u"hh:mm"_s);
}

QString ServerNowText(TSysset& sys) { return DispatchTimeText(ServerNow(sys)); }

QDateTime GroupOrderTime(const QList<GroupItem>& items, const QDateTime& printTime) {
    QDateTime earliest;
    for (const GroupItem& item : items) {
        const QDateTime t = DateTimeFromVariant(item.F_InputTime);
        if (t.isValid() && (!earliest.isValid() || t < earliest)) earliest = t;
    }
    return earliest.isValid() ? earliest : printTime;
}

}  // namespace servora
