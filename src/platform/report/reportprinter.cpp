/*
 * Three ways of sending a report out without a dialog: as one PDF file, as PNG files for each
 * page, or to a system printer through QPrinter. The folder printers create their folder on
 * demand, number each printed report with their own counter and keep the path of the last file
 * written. Failures reach the caller as ReportError.
 */
#include "platform/report/reportprinter.h"

#include <QDir>
#include <QImage>
#include <QPrinter>

#include "platform/report/reportengine.h"
#include "platform/report/reporterror.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// A file name stem from a design name that may hold anything.
QString fileStem(const QString& designName) {
    QString stem;
    for (const QChar c : designName)
        stem += (c.isLetterOrNumber() || c == u'-' || c == u'_') ? c : u'_';
    return stem.isEmpty() ? u"report"_s : stem;
}

void ensureFolder(const QString& folder) {
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) throw ReportError(u"无法建立输出目录 "_s + folder);
}

}  // namespace

void PdfFolderReportPrinter::printReport(ReportEngine& report) {
    ensureFolder(folder_);
    // The counter rises before the export, so the first file ends in "-1" and a failed export
    // still uses up its number.
    ++count_;
    lastFile_ = QDir(folder_).filePath(fileStem(report.designName()) + u'-' +
                                       QString::number(count_) + u".pdf"_s);
    report.exportPdf(lastFile_);
}

void PngFolderReportPrinter::printReport(ReportEngine& report) {
    // Pages are rendered before the folder or counter are touched, so a rendering failure changes
    // neither; lastFile_ ends up naming the last page.
    const QList<QImage> pages = report.renderImages(dpi_);
    ensureFolder(folder_);
    ++count_;
    for (int p = 0; p < pages.size(); ++p) {
        lastFile_ = QDir(folder_).filePath(fileStem(report.designName()) + u'-' +
                                           QString::number(count_) + u'-' + QString::number(p + 1) +
                                           u".png"_s);
        if (!pages.at(p).save(lastFile_, "PNG")) throw ReportError(u"无法写入文件 "_s + lastFile_);
    }
}

void SystemReportPrinter::printReport(ReportEngine& report) {
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName_.isEmpty()) printer.setPrinterName(printerName_);
    if (!printer.isValid())
        throw ReportError(u"找不到打印机"_s + (printerName_.isEmpty() ? QString() : u" "_s + printerName_));
    printer.setDocName(report.designName());
    // Painting happens at the printer's own resolution; the printer's state is checked afterwards,
    // since printing errors surface there.
    report.paintOn(printer, printer.resolution());
    if (printer.printerState() == QPrinter::Error)
        throw ReportError(u"打印机 "_s + printer.printerName() + u" 报告错误"_s);
}

}  // namespace servora
