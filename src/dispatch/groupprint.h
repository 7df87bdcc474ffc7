#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "dispatch/dispatchgroup.h"

namespace servora {

class TSysset;
class TicketCanvas;
class TicketScreen;

// What a stored-design ticket printer gets: the values of the fixed-layout ticket except
// the reserve clerk, with the group total alone (no flowers) as the total.
struct TemplateTicketArgs {
    QList<GroupItem> Items;
    QString MasterID;
    QString RoomNo;
    QString PrintGroupID;
    QString RunnerName;
    Money LowLimitMoney;
    Money Total;
    Money AmountDue;
    bool LowLimitReached = false;
    bool Reprint = false;
    QString VenueName;
};

// Prints tickets from the stored designs (BillFormat not 0). Throws on any failure
// (PrinterError when the printer refuses); returning means every copy was printed.
using TemplateTicketPrinter =
    std::function<void(TSysset& sys, TicketCanvas& canvas, const TemplateTicketArgs& args)>;

// Where the station's tickets go.
struct TicketOutput {
    TicketCanvas* canvas = nullptr;
    QString venueName;                      // decoded venue name, printed on item tickets
    TemplateTicketPrinter templatePrinter;  // plugged in by the program; empty: none
    // A screen that takes the groups instead of the printer (its cards may print later on
    // the canvas); none: tickets go to the canvas.
    TicketScreen* screen = nullptr;
};

// Draws the group's print number (unless it holds one from an earlier try) and prints its
// ticket by the print point's BillFormat. True only when the printer took the ticket; the
// items it showed are then in PrintedItemIDs. With false the group stays pending, and
// the reason is in the day's error file (and in the canvas's last fault for the status
// bar). A ticket that could not be laid out (an unnamed item in layout 3) prints what it
// could, is logged and answers true, since printing it again would fail the same way.
bool DoFunPrint(TSysset& sys, DispatchGroup& group, const TicketOutput& output);

// Prints the group's ticket on the output's canvas as it stands (its number drawn), by the
// print point's BillFormat, whatever screen the output has. True when the printer took it
// whole; throws PrinterError when the printer refused it, and any other failure as it
// comes.
bool PrintGroupTicket(TSysset& sys, DispatchGroup& group, const TicketOutput& output);

}  // namespace servora
