#pragma once

#include "dispatch/groupprint.h"
#include "platform/report/reportdata.h"

namespace servora {

class ReportPrinter;
class TicketCanvas;
class TSysset;

// Tickets from the stored designs '03101' (group) and '03102' (item) for print points
// whose BillFormat is not 0: the copies, variables and datasets of the report engine's
// ticket printer, fed from the dispatch group. Errors are thrown to DoFunPrint.

// Prints on the station's ticket printer (the canvas): each report is one picture.
void PrintTicketByTemplate(TSysset& sys, TicketCanvas& canvas, const TemplateTicketArgs& args);

// Prints on any report printer (a folder, a test recorder).
void PrintTicketByTemplate(TSysset& sys, ReportPrinter& printer, const TemplateTicketArgs& args);

// The printer DoFunPrint takes: TicketOutput::templatePrinter = StoredDesignTicketPrinter().
TemplateTicketPrinter StoredDesignTicketPrinter();

// The group's items as the rows a design sees: the group query's columns, then any further
// columns the rows were read with.
ReportDataset TicketItemsDataset(const QList<GroupItem>& items);

}  // namespace servora
