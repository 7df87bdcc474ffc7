/*
 * Sends each ticket to the system spooler as a one-page PDF. deliver checks that the printer
 * exists and is not holding jobs, writes the page to a temporary file, and submits it. A positive
 * job id marks the ticket as queued.
 */
#include "platform/printing/cupscanvas.h"

#include <QDir>
#include <QTemporaryFile>

#include "platform/printing/foldercanvas.h"

using namespace Qt::StringLiterals;

namespace servora {

// Without a spooler given, the CUPS spooler is used.
CupsCanvas::CupsCanvas(QString printerName, std::unique_ptr<PrintSpooler> spooler)
    : printerName_(std::move(printerName)),
      spooler_(spooler ? std::move(spooler) : MakeCupsSpooler()) {}

void CupsCanvas::deliver(const TicketPage& page) {
    // The default printer is looked up for every ticket, so a change of default takes effect on
    // the next one.
    const QString printer = printerName_.isEmpty() ? spooler_->defaultPrinter() : printerName_;
    if (printer.isEmpty()) throw PrinterError(PrinterFault::NoPrinter, u"系统没有默认打印机"_s);
    if (!spooler_->hasPrinter(printer)) throw PrinterError(PrinterFault::NoPrinter, printer);
    if (const QString held = spooler_->holdsJobs(printer); !held.isEmpty())
        throw PrinterError(PrinterFault::SpoolerRefused, printer + u": "_s + held);

    // The ticket as a PDF page; the spooler's filters fit it to the printer.
    QTemporaryFile file(QDir::tempPath() + u"/servora-ticket-XXXXXX.pdf"_s);
    if (!file.open()) throw PrinterError(PrinterFault::SpoolerRefused, u"无法建立临时文件"_s);
    if (!WriteTicketPdf(file, page, metrics()))
        throw PrinterError(PrinterFault::SpoolerRefused, printer + u": 无法生成出品单"_s);
    // Closing flushes the PDF before the spooler reads the file by name. The file is removed when
    // `file` leaves scope at the end of deliver.
    file.close();
    QString why;
    const int job = spooler_->submit(printer, file.fileName(), u"出品单"_s, &why);
    // A job id of zero or below means refusal, and `why` carries the spooler's reason.
    if (job <= 0) throw PrinterError(PrinterFault::SpoolerRefused, printer + u": "_s + why);
    lastJobId_ = job;
}

}  // namespace servora
