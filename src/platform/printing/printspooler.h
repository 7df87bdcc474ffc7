#pragma once

#include <QString>
#include <memory>

namespace servora {

// The system's print spooler as the station uses it: which printers it has, and a queue
// that takes a finished document. A ticket counts as printed once the spooler has given it
// a job id; what happens to the job afterwards (a jam, a printer switched off) is the
// spooler's to report and retry, in its own queue.
class PrintSpooler {
public:
    virtual ~PrintSpooler() = default;
    // The default printer's name; empty when there is none.
    virtual QString defaultPrinter() = 0;
    virtual bool hasPrinter(const QString& name) = 0;
    // Why the printer's queue would hold a job instead of printing it (a stopped queue);
    // empty when it prints.
    virtual QString holdsJobs(const QString& name) {
        (void)name;
        return {};
    }
    // Queues a PDF file on the printer: the job id (above 0), or 0 with the reason in *error.
    virtual int submit(const QString& printer, const QString& pdfPath, const QString& title,
                       QString* error) = 0;
};

// CUPS: printers as Qt lists them; jobs through the CUPS library the system already has
// (libcups.so.2, loaded when the first ticket goes).
std::unique_ptr<PrintSpooler> MakeCupsSpooler();

}  // namespace servora
