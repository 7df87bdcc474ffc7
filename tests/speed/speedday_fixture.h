#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "speed/speedgroup.h"

namespace servora::testing {

// A business day (2026-03-14) with waits worked out by hand.
//
// Print point 01 prints at once (the ticket is the printer's acceptance):
//   hour 20: waits 60, 150, 20, 300 (reprinted twice), a group without an order time and a
//            return ticket;
//   hour 23: 60;
//   hour 00 (past midnight, same business day): 180 (ordered 23:58:30), 45.
// Print point 02 waits for runners' cards (the ticket is the group's appearance):
//   hour 21: order -> ticket 5, 2, 10; ticket -> runner 360, 120, 600.
inline QDateTime At(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

inline SpeedGroup Printed(const char* printGroup, const char* ordered, const char* accepted, int items,
                          const QString& point = QStringLiteral("01")) {
    SpeedGroup g;
    g.point = point;
    g.printGroup = QString::fromLatin1(printGroup);
    g.inputGroup = QStringLiteral("7") + g.printGroup;
    g.room = QStringLiteral("V0") + g.printGroup.right(1);
    g.businessDay = QStringLiteral("2026-03-14");
    g.itemCount = items;
    for (int i = 0; i < items; ++i)
        g.items.append({QStringLiteral("百威啤酒"), QStringLiteral("1"), QStringLiteral("瓶")});
    if (ordered) g.orderTime = At(ordered);
    g.shownTime = At(accepted);
    g.acceptedTime = At(accepted);
    return g;
}

inline SpeedGroup Carried(const char* printGroup, const char* ordered, const char* shown, const char* runner) {
    SpeedGroup g = Printed(printGroup, ordered, runner, 1, QStringLiteral("02"));
    g.shownTime = At(shown);
    g.runnerTime = At(runner);
    g.acceptedTime = At(runner).addSecs(2);
    g.runnerNo = QStringLiteral("0001");
    g.runnerName = QStringLiteral("小李");
    return g;
}

inline QList<SpeedGroup> FixtureDay() {
    SpeedGroup reprinted = Printed("4", "2026-03-14 20:30:00", "2026-03-14 20:35:00", 1);
    reprinted.reprints = 2;
    SpeedGroup returned = Printed("6", "2026-03-14 20:41:00", "2026-03-14 20:45:00", 1);
    returned.isReturn = true;
    returned.items = {{QStringLiteral("百威啤酒"), QStringLiteral("-1"), QStringLiteral("瓶")}};
    return {
        Printed("1", "2026-03-14 20:00:00", "2026-03-14 20:01:00", 2),
        Printed("2", "2026-03-14 20:10:00", "2026-03-14 20:12:30", 1),
        Printed("3", "2026-03-14 20:20:00", "2026-03-14 20:20:20", 3),
        reprinted,
        Printed("5", nullptr, "2026-03-14 20:40:00", 2),
        returned,
        Printed("7", "2026-03-14 23:58:30", "2026-03-15 00:01:30", 4),
        Printed("8", "2026-03-14 23:50:00", "2026-03-14 23:51:00", 1),
        Printed("9", "2026-03-15 00:10:00", "2026-03-15 00:10:45", 2),
        Carried("1", "2026-03-14 21:00:00", "2026-03-14 21:00:05", "2026-03-14 21:06:05"),
        Carried("2", "2026-03-14 21:10:00", "2026-03-14 21:10:02", "2026-03-14 21:12:02"),
        Carried("3", "2026-03-14 21:20:00", "2026-03-14 21:20:10", "2026-03-14 21:30:10"),
    };
}

}  // namespace servora::testing
