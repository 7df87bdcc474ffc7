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

namespace {

// The digits of text[from, from + count), or -1 where one is not a digit.
int digitsAt(const QString& text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

}  // namespace

bool SpeedTimeParts(const QString& text, QDate& date, QTime& time) {
    if (text.size() != 19 || text.at(4) != u'-' || text.at(7) != u'-' || text.at(10) != u' ' ||
        text.at(13) != u':' || text.at(16) != u':')
        return false;
    const int year = digitsAt(text, 0, 4);
    if (year < 1) return false;  // QDate takes -1 for a year before Christ
    date = QDate(year, digitsAt(text, 5, 2), digitsAt(text, 8, 2));
    time = QTime(digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2));
    return date.isValid() && time.isValid();
}

QDateTime SpeedTimeFromText(const QString& text) {
    if (text.isEmpty()) return {};
    // QDateTime::fromString with a format costs tens of microseconds a call; a month's
    // summary reads tens of thousands of times. A local time skipped by a clock change
    // comes back moved from QDateTime's constructor: fromString decides those.
    QDate date;
    QTime time;
    if (SpeedTimeParts(text, date, time)) {
        const QDateTime t(date, time);
        if (t.isValid() && t.date() == date && t.time() == time) return t;
    }
    for (const QString& format : {u"yyyy-MM-dd hh:mm:ss"_s, u"yyyy-MM-dd hh:mm"_s, u"yyyy-MM-dd"_s}) {
        const QDateTime t = QDateTime::fromString(text, format);
        if (t.isValid()) return t;
    }
    return {};
}

}  // namespace servora
