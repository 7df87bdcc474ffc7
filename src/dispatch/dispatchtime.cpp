#include "dispatch/dispatchtime.h"

#include "link/dbhelpers.h"

using namespace Qt::StringLiterals;

namespace servora {

QString DispatchTimeText(const QDateTime& time) {
    const QString date = time.date().toString(u"yyyy-MM-dd"_s);
    if (time.time() == QTime(0, 0)) return date;
    return date + u' ' + time.time().toString(u"hh:mm"_s);
}

QString ServerNowText(TSysset& sys) { return DispatchTimeText(ServerNow(sys)); }

}  // namespace servora
