#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace servora {

struct DispatchedGroupInfo;

// One item of a dispatched group.
struct SpeedItem {
    QString name;
    QString quantity;
    QString unit;

    bool operator==(const SpeedItem&) const = default;
};

// One group a print point sent out, as the service-speed figures see it: from the station's
// own dispatch log (to the second) or, for days before the log, from the venue's minute
// times (`minuteResolution`). Times that are not known are invalid.
struct SpeedGroup {
    QString point;        // print point number
    QString printGroup;   // print group number ("序号")
    QString inputGroup;   // empty for an item without a group
    QString room;
    QString businessDay;  // yyyy-MM-dd
    int itemCount = 0;
    QList<SpeedItem> items;
    QDateTime orderTime;     // earliest F_InputTime
    QDateTime shownTime;     // before the staff: ticket printing or the confirmation window open
    QDateTime acceptedTime;  // the printer took the ticket
    QString runnerNo;
    QString runnerName;
    QDateTime runnerTime;    // the runner's card was taken
    QDateTime bumpTime;      // a screen print point's bump
    int reprints = 0;
    bool isReturn = false;
    bool minuteResolution = false;

    // When the order reached the staff: where a runner confirms, the moment the group came
    // up waiting for the card; otherwise the ticket the printer took.
    QDateTime ticketTime() const;
    // Seconds from the order to the ticket; none without an order time. Never negative
    // (minute times can put the order after the print).
    std::optional<qint64> ticketWait() const;
    // Seconds from the ticket to the runner's card; none where no runner confirmed.
    std::optional<qint64> runnerWait() const;

    bool operator==(const SpeedGroup&) const = default;
};

// The log's row for a group the dispatch cycle reported.
SpeedGroup SpeedGroupFromDispatch(const DispatchedGroupInfo& info);

// "yyyy-MM-dd hh:mm:ss", or empty for an invalid time.
QString SpeedTimeText(const QDateTime& time);
QDateTime SpeedTimeFromText(const QString& text);
// The date and time of "yyyy-MM-dd hh:mm:ss", read by position; false for any other text or
// a date or time that does not exist.
bool SpeedTimeParts(const QString& text, QDate& date, QTime& time);

}  // namespace servora
