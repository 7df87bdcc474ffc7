#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "platform/printing/ticketcanvas.h"

namespace servora {

// Makes the station's printer from its setting (README, [Station] Printer):
//   "cups"                      the system's default printer
//   "cups:NAME"                 a printer of the spooler by name
//   "escpos:tcp:HOST[:PORT]"    an ESC/POS printer on the network (port 9100 by default)
//   "escpos:dev:PATH"           an ESC/POS printer on a device file (/dev/usb/lp0)
//   "folder:DIR[:png|pdf|both]" one file per ticket in DIR (png by default)
// An empty setting means "cups". Anything else answers nullptr and says why in *error.
// A receipt printer has `acceptTimeoutSeconds` (plus time for the ticket's size) to confirm
// each ticket.
std::unique_ptr<TicketCanvas> MakeTicketCanvas(const QString& target, QString* error = nullptr,
                                               int acceptTimeoutSeconds = 15);

// The station's printer with a backup printer behind it (any form above) that takes the
// tickets after `afterFailures` failed tickets in a row (see FailoverCanvas). An empty
// `backupTarget` answers `main` as it is; a backup setting that makes no printer answers
// `main` as it is and says why in *error.
std::unique_ptr<TicketCanvas> WithBackupPrinter(std::unique_ptr<TicketCanvas> main,
                                                const QString& backupTarget, int afterFailures,
                                                QString* error = nullptr,
                                                int acceptTimeoutSeconds = 15);

// The printer setting after the command line: "--ticket-dir DIR" (or "--ticket-dir=DIR")
// sends tickets to a folder whatever the configuration says.
QString PrinterTargetFromArgs(const QStringList& args, const QString& configured);

}  // namespace servora
