#include "speed/speedgroup.h"

#include <algorithm>

#include "dispatch/dispatchcycle.h"

using namespace Qt::StringLiterals;

namespace servora {

QDateTime SpeedGroup::ticketTime() const {
    if (runnerTime.isValid() && shownTime.isValid()) return shownTime;
    return acceptedTime.isValid() ? acceptedTime : shownTime;
}

std::optional<qint64> SpeedGroup::ticketWait() const {
    const QDateTime ticket = ticketTime();
    if (!orderTime.isValid() || !ticket.isValid()) return std::nullopt;
    return std::max<qint64>(0, orderTime.secsTo(ticket));
}

std::optional<qint64> SpeedGroup::runnerWait() const {
    const QDateTime ticket = ticketTime();
    if (!runnerTime.isValid() || !ticket.isValid()) return std::nullopt;
    return std::max<qint64>(0, ticket.secsTo(runnerTime));
}

SpeedGroup SpeedGroupFromDispatch(const DispatchedGroupInfo& info) {
    SpeedGroup g;
    g.point = info.PrintPointNo;
    g.printGroup = info.PrintGroupID;
    g.inputGroup = info.InputGroupID;
    g.room = info.RoomNo;
    g.businessDay = info.BusinessDate;
    g.itemCount = info.ItemCount;
    for (const DispatchedItem& item : info.Items) g.items.append({item.name, item.quantity, item.unit});
    g.orderTime = info.OrderTime;
    g.shownTime = info.ShownTime;
    g.acceptedTime = info.AcceptedTime;
    // A group marked after a restart lost its moments: the marking time is the best left.
    if (!g.acceptedTime.isValid()) g.acceptedTime = SpeedTimeFromText(info.time);
    g.runnerNo = info.RunnerNo;
    g.runnerName = info.RunnerName;
    g.runnerTime = info.RunnerTime;
    g.isReturn = info.Return;
    return g;
}

QString SpeedTimeText(const QDateTime& time) {
    return time.isValid() ? time.toString(u"yyyy-MM-dd hh:mm:ss"_s) : QString();
}

QDateTime SpeedTimeFromText(const QString& text) {
    if (text.isEmpty()) return {};
    for (const QString& format : {u"yyyy-MM-dd hh:mm:ss"_s, u"yyyy-MM-dd hh:mm"_s, u"yyyy-MM-dd"_s}) {
        const QDateTime t = QDateTime::fromString(text, format);
        if (t.isValid()) return t;
    }
    return {};
}

}  // namespace servora
