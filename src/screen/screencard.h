#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace servora {

// One item line of a card.
struct ScreenItem {
    qint64 itemId = 0;  // F_ID
    QString name;
    QString quantity;  // exact decimal text ("2", "0.5", "-1")
    QString unit;
    QString flavour;   // 口味
    QString note;      // 备注
    bool struck = false;    // made already (the card is partly done)
    bool returned = false;  // taken back (退) while the card was up

    bool operator==(const ScreenItem&) const = default;
};

// A group on the screen: what the staff see of it and what happened to it there.
struct ScreenCard {
    enum class State { Up, Bumped };

    qint64 id = 0;
    QString printPoint;
    QString printGroup;  // the print group number, as on a ticket
    QString inputGroup;  // empty for an item without a group
    QString bill;        // MT_ID
    QString room;
    QDateTime orderTime;  // the earliest order time of its items (the venue's clock)
    QDateTime shownAt;    // the card came up (the station's clock)
    State state = State::Up;
    QDateTime bumpedAt;
    QString bumpedBy;     // the runner's name, or empty for a tap
    QString runnerNo;
    // The venue has the group marked as dispatched.
    bool written = false;
    QList<ScreenItem> items;

    bool isUp() const { return state == State::Up; }
    // The card's age counts from its order, or from its showing when no order time is known.
    QDateTime startedAt() const { return orderTime.isValid() ? orderTime : shownAt; }
};

// How a card's age looks: amber after the warning time, red after the late time, red and
// flashing after twice the late time.
enum class CardAge { Fresh, Warn, Late, Overdue };

struct ScreenTimes {
    int warnAfterMinutes = 5;
    int lateAfterMinutes = 10;
    int recallMinutes = 15;
};

CardAge AgeOf(qint64 ageSeconds, const ScreenTimes& times);

// "m:ss" below an hour, "h:mm:ss" above; a negative age (a clock ahead) shows as 0:00.
QString AgeText(qint64 ageSeconds);

// The start of the oldest card up; invalid when none is up.
QDateTime OldestStart(const QList<ScreenCard>& cards);
// "5 单等待, 最久 12:03", or "没有等待的单子".
QString WaitingCardsText(const QList<ScreenCard>& cards, const QDateTime& now);

// One line of the all-day counts: an item's name and how much of it the cards on screen
// still want (struck and returned lines left out).
struct AllDayCount {
    QString name;
    QString quantity;  // exact decimal text
    QString unit;
    bool operator==(const AllDayCount&) const = default;
};

// The counts over the cards that are up, most wanted first, then by name.
QList<AllDayCount> AllDayCounts(const QList<ScreenCard>& cards);

// "科罗娜 ×12" for a panel line.
QString AllDayCountText(const AllDayCount& count);

}  // namespace servora
