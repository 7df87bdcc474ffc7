#pragma once

#include <QString>

#include "platform/core/money.h"
#include "platform/report/reportdata.h"

namespace servora {

class ReportEngine;
class TSysset;

// The stored designs of dispatch tickets.
inline constexpr char16_t kGroupTicketDesign[] = u"03101";  // one report per group
inline constexpr char16_t kItemTicketDesign[] = u"03102";   // one report per item

// What a ticket printed from a stored design is given: the group's items and the values
// of the fixed-layout ticket except the reserve clerk.
struct TemplateTicketInput {
    // The group's item rows with the columns of the group query (F_ID, FoodName, F_Price,
    // F_Quantity, F_Money, F_Monad, F_InputClerk, F_AddsName1, F_Note, F_SettleFlag,
    // F_PayWayName, F_AuthorizeClerkName ...).
    ReportDataset Items;
    QString MasterID;
    QString RoomNo;
    QString PrintGroupID;
    QString RunnerName;
    Money LowLimitMoney;
    Money Total;  // the group total alone: flower items are not in it
    Money AmountDue;
    bool LowLimitReached = false;  // accepted, not handed to the designs
    bool Reprint = false;
};

// Prints the group's ticket from the stored designs on the engine's printer, without a
// preview: `PrintTimes` copies, each one report of '03101' for the group or one report
// of '03102' per item, as `MergeWay` and `SecondMode` decide. The design row is read
// afresh for every copy; a missing row or one without design bytes prints nothing for that
// copy. Every other failure (database, unreadable design, printer) is thrown to the caller.
//
// Each report gets the ticket's variables, the rows as dataset "Items" (and the item as
// "Item" on item tickets), and the statement "rmSQL" that reads exactly these items with
// their numbers bound.
void PrintTicketByTemplate(TSysset& sys, ReportEngine& engine, const QString& venueName,
                           const TemplateTicketInput& input);

// The statement that reads the given items with the columns of the group query.
ReportStatement TemplateItemsStatement(const TSysset& sys, const ReportDataset& items);

}  // namespace servora
