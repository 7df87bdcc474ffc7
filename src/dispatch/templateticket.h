#pragma once

#include "dispatch/groupprint.h"
#include "platform/report/reportdata.h"

namespace servora {

class ReportEngine;
class ReportPrinter;
class TicketCanvas;
class TSysset;

// Tickets from the stored designs for print points whose BillFormat is not 0.
inline constexpr char16_t kGroupTicketDesign[] = u"03101";  // one report per group
inline constexpr char16_t kItemTicketDesign[] = u"03102";   // one report per item

// Prints the group's tickets on the engine's printer, without a preview: `PrintTimes`
// copies, each one report of '03101' for the group or one report of '03102' per item, as
// `MergeWay` and `SecondMode` decide. The design row is read afresh for every copy; a
// missing row or one without design bytes prints nothing for that copy. Every other
// failure (database, unreadable design, printer) is thrown to the caller (DoFunPrint).
//
// Each report gets the ticket's variables, the rows as dataset "Items" (and the item as
// "Item" on item tickets), and the statement "rmSQL" that reads exactly these items with
// their numbers bound.
void PrintTicketByTemplate(TSysset& sys, ReportEngine& engine, const TemplateTicketArgs& args);

// The same on the station's ticket printer (the canvas): each report is one picture.
void PrintTicketByTemplate(TSysset& sys, TicketCanvas& canvas, const TemplateTicketArgs& args);

// The same on any report printer (a folder, a test recorder).
void PrintTicketByTemplate(TSysset& sys, ReportPrinter& printer, const TemplateTicketArgs& args);

// The printer DoFunPrint takes: TicketOutput::templatePrinter = StoredDesignTicketPrinter().
TemplateTicketPrinter StoredDesignTicketPrinter();

// The group's items as the rows a design sees: the group query's columns, then any further
// columns the rows were read with.
ReportDataset TicketItemsDataset(const QList<GroupItem>& items);

// The statement that reads the given items with the columns of the group query.
ReportStatement TemplateItemsStatement(const TSysset& sys, const QList<GroupItem>& items);

}  // namespace servora
