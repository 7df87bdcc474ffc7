#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

#include "link/db/dberror.h"
#include "platform/core/money.h"

namespace servora {

// One item row of a group as the group query (or the reprint query) returns it.
struct GroupItem {
    qint64 F_ID = 0;
    QString FoodName;  // package children and freed items come indented by two blanks
    Money F_Price;
    Money F_Quantity;
    Money F_Money;  // price * quantity * rate
    QString F_Monad;
    QString F_InputTime;
    QString F_InputClerk;
    QString F_TransClerkNo;
    QString F_TransClerk;
    QString F_AddsName1;  // flavour
    QString F_Note;
    QString F_Flag;
    int F_IfPackChild = 0;
    int F_IfLowLimitRoomPrice = 0;
    int F_FlowerFlag = 0;
    int F_SettleFlag = 0;
    QString F_PayWayName;
    QString F_AuthorizeClerkName;
    // The row as read, for printers that lay out any column (stored ticket designs).
    QSqlRecord Record;

    // Reads the columns the record has; absent ones keep their defaults. A flag that is not
    // a number throws DbError.
    static GroupItem fromRecord(const QSqlRecord& record);
};

// An item row the station cannot read: a figure beyond what money and quantities can hold
// (inf, 1e300) or a flag that is not a number. Such a row is set aside on its own so that
// the rest of its group and of its room still go out.
struct BadRow {
    qint64 F_ID = 0;
    QString item;    // the item's name as entered
    QString column;  // the column at fault, or the product the query computed
    QString value;   // the value as read

    bool operator==(const BadRow&) const = default;
};

// The input group being dispatched: what the confirmation window holds for one group, what
// the dispatch cycle writes back and what the ticket prints. A plain value.
struct DispatchGroup {
    QString RoomNo;
    QString MasterID;
    QString ReserveClerk;
    QString InputGroupID;
    qint32 LowLimitMoney = 0;  // the room's minimum spend
    qint16 SettleMode = 0;     // 1: the room pays as it orders
    // Drawn for the first ticket and kept while the group is retried, so that a printer
    // outage leaves no gap in the numbers; empty until then.
    QString PrintGroupID;

    QString RunnerNo;
    QString RunnerName;
    bool RunnerGiven = false;  // the runner came from the items, not from a card

    // Whole amounts, exact.
    Money GroupTotal;   // ordinary items, rounded
    Money FlowerTotal;  // flower items
    Money AmountDue;    // what the runner collects
    bool LowLimitReached = false;

    QList<GroupItem> Items;
    // The items (F_ID) on the last ticket the printer took: what the write-back marks.
    QList<qint64> PrintedItemIDs;
    // The last print failed on the group's own data (not on the printer or the link).
    bool PrintFailedOnData = false;
    // The last print met a lock, a full disk or a lost link (what it said), for the cycle
    // to report once per spell rather than once per try.
    std::optional<DbError> PrintDatabaseFault;
    // The group was empty when read again just before printing: nothing printed.
    bool EmptiedBeforePrint = false;
    // Rows of the group or of its bill that could not be read, left out of the ticket and
    // the totals.
    QList<BadRow> BadRows;

    // F_ID of every item held now.
    QList<qint64> itemIds() const;
};

}  // namespace servora
