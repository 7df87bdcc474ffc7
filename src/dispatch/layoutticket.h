#pragma once

#include <QList>
#include <QString>

#include "dispatch/dispatchgroup.h"
#include "platform/core/money.h"

namespace servora {

class TSysset;
class TicketCanvas;

// The texts of one item ticket, filled per item.
struct TMenuInfo {
    QString Date;       // "日期:" + when the group was ordered
    QString CopyLabel;
    QString Venue;
    QString Serial;     // "流水号:" + print group number
    QString Clerk;      // "落单人:" + who entered the item
    QString Master;     // "主单:" + last 7 of the Master + " 房台号:  " + room
    QString Spare1;
    QString Name;
    QString Price;      // "0.00"
    QString Unit;
    QString Quantity;   // whole number
    QString Flavour;    // "口味:" + flavour, or empty
    QString Note;       // "备注:" + note
    QString Spare2;
    qint32 SpareInt = 0;
};

// The values a layout ticket prints besides its items.
struct LayoutTicketValues {
    QString MasterID;
    QString RoomNo;
    QString PrintGroupID;
    QString RunnerName;
    QString ReserveClerk;
    Money LowLimitMoney;
    Money Total;
    Money AmountDue;
    bool LowLimitReached = false;
    bool Reprint = false;
};

enum class DirectPrintResult {
    Printed,      // every copy went to the printer
    NotPrinted,   // the printer did not take a copy, or a value could not be read
    LayoutError,  // layout 3 met an item without a name; the lines drawn were printed
};

// Prints the group's tickets in the fixed layout: PrintTimes copies, each a group ticket
// or one ticket per item as MergeWay and SecondMode say. Any error is written to the day's
// error file, the copies not yet printed are skipped and the answer is false; *result
// tells a printer that refused from a ticket that could not be laid out. A document left
// open by a printer or database error is dropped, never printed half-drawn.
bool DoFunDirectPrint(TSysset& sys, TicketCanvas& canvas, const QString& venueName,
                      const QList<GroupItem>& items, const LayoutTicketValues& values,
                      DirectPrintResult* result = nullptr);

// One item ticket as one document. Throws PrinterError / DbError.
void PrintItemTicket(TSysset& sys, TicketCanvas& canvas, const TMenuInfo& info);

// "12", "-3": how quantities and amounts print.
QString WholeText(Money amount);

}  // namespace servora
