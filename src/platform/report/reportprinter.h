#pragma once

#include <QString>

namespace servora {

class ReportEngine;

// Where a report goes when it is printed without a dialog: the station's printer, a
// folder of files, a PDF; tests record what they are given.
class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    // Prepares the report (datasets, layout) and prints it. Throws ReportError or DbError.
    virtual void printReport(ReportEngine& report) = 0;
};

// Writes each printed report as one PDF file in a folder ("<design>-<n>.pdf").
class PdfFolderReportPrinter final : public ReportPrinter {
public:
    explicit PdfFolderReportPrinter(QString folder) : folder_(std::move(folder)) {}
    void printReport(ReportEngine& report) override;
    const QString& lastFile() const { return lastFile_; }

private:
    QString folder_;
    QString lastFile_;
    int count_ = 0;
};

// Writes each page of each printed report as a PNG at the given resolution
// ("<design>-<n>-<page>.png"): receipts at 203 dpi come out 576 dots across 72 mm.
class PngFolderReportPrinter final : public ReportPrinter {
public:
    PngFolderReportPrinter(QString folder, double dpi = 203) : folder_(std::move(folder)), dpi_(dpi) {}
    void printReport(ReportEngine& report) override;
    const QString& lastFile() const { return lastFile_; }

private:
    QString folder_;
    double dpi_;
    QString lastFile_;
    int count_ = 0;
};

// The CUPS default printer, or a named one, through QPrinter; no dialog.
class SystemReportPrinter final : public ReportPrinter {
public:
    explicit SystemReportPrinter(QString printerName = {}) : printerName_(std::move(printerName)) {}
    void printReport(ReportEngine& report) override;

private:
    QString printerName_;
};

}  // namespace servora
