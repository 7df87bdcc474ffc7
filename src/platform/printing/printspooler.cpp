#include "platform/printing/printspooler.h"

#include <dlfcn.h>

#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The three calls of the CUPS library the station needs. The option list is never used,
// so its type does not matter here.
struct CupsLibrary {
    using PrintFile = int (*)(const char* printer, const char* file, const char* title,
                              int optionCount, void* options);
    using LastError = const char* (*)();
    void* handle = nullptr;
    PrintFile printFile = nullptr;
    LastError lastError = nullptr;

    CupsLibrary() {
        handle = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return;
        printFile = reinterpret_cast<PrintFile>(::dlsym(handle, "cupsPrintFile"));
        lastError = reinterpret_cast<LastError>(::dlsym(handle, "cupsLastErrorString"));
    }
    ~CupsLibrary() {
        if (handle) ::dlclose(handle);
    }
    CupsLibrary(const CupsLibrary&) = delete;
    CupsLibrary& operator=(const CupsLibrary&) = delete;
};

class CupsSpooler final : public PrintSpooler {
public:
    QString defaultPrinter() override { return QPrinterInfo::defaultPrinterName(); }
    bool hasPrinter(const QString& name) override { return !QPrinterInfo::printerInfo(name).isNull(); }
    // CUPS keeps jobs of a stopped queue until someone starts it again: a ticket sent there
    // would sit unseen while the group counted as dispatched.
    QString holdsJobs(const QString& name) override {
        return QPrinterInfo::printerInfo(name).state() == QPrinter::Error ? u"打印队列已停止"_s
                                                                          : QString();
    }

    int submit(const QString& printer, const QString& pdfPath, const QString& title,
               QString* error) override {
        if (!library_) library_ = std::make_unique<CupsLibrary>();
        if (!library_->printFile) {
            if (error) *error = u"无法载入 CUPS 打印库 (libcups.so.2)"_s;
            return 0;
        }
        const int job = library_->printFile(printer.toUtf8().constData(),
                                            pdfPath.toLocal8Bit().constData(),
                                            title.toUtf8().constData(), 0, nullptr);
        if (job <= 0 && error)
            *error = library_->lastError ? QString::fromUtf8(library_->lastError()) : u"CUPS"_s;
        return std::max(job, 0);
    }

private:
    std::unique_ptr<CupsLibrary> library_;
};

}  // namespace

std::unique_ptr<PrintSpooler> MakeCupsSpooler() { return std::make_unique<CupsSpooler>(); }

}  // namespace servora
