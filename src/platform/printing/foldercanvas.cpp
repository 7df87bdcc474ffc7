#include "platform/printing/foldercanvas.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include "platform/printing/pdftextlayer.h"

using namespace Qt::StringLiterals;

namespace servora {

FolderCanvas::FolderCanvas(QString directory, Format format)
    : directory_(std::move(directory)), format_(format) {}

int FolderCanvas::nextNumber() {
    if (lastNumber_ < 0) {
        lastNumber_ = 0;
        static const QRegularExpression kName(u"^(\\d{8})-ticket\\.(png|pdf)$"_s);
        for (const QString& name : QDir(directory_).entryList(QDir::Files)) {
            const QRegularExpressionMatch m = kName.match(name);
            if (m.hasMatch()) lastNumber_ = std::max(lastNumber_, m.captured(1).toInt());
        }
    }
    return ++lastNumber_;
}

void FolderCanvas::writePdf(const TicketPage& page, const QString& path) {
    const int heightDots = TicketPageHeight(page, metrics());
    {
        QPdfWriter writer(path);
        writer.setResolution(kTicketDpi);
        writer.setPageSize(QPageSize(QSizeF(page.widthDots * 25.4 / kTicketDpi,
                                            heightDots * 25.4 / kTicketDpi),
                                     QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            throw PrinterError(PrinterFault::SpoolerRefused, u"无法写入 "_s + path);
        PaintTicketPage(painter, page, metrics());
        painter.end();
    }
    // The text of the PDF reads as drawn (searchable, copyable).
    if (!RepairPdfTextMapsInFile(path))
        throw PrinterError(PrinterFault::SpoolerRefused, u"无法写入 "_s + path);
}

void FolderCanvas::deliver(const TicketPage& page) {
    lastFiles_.clear();
    if (!QDir().mkpath(directory_))
        throw PrinterError(PrinterFault::NoPrinter, u"无法建立出品单文件夹 "_s + directory_);
    const QString stem = QDir(directory_).filePath(
        QString::number(nextNumber()).rightJustified(8, u'0') + u"-ticket"_s);
    if (format_ != Format::Pdf) {
        const QString path = stem + u".png"_s;
        const QImage image =
            RenderTicketImage(page, metrics()).convertToFormat(QImage::Format_Grayscale8);
        if (!image.save(path, "PNG"))
            throw PrinterError(PrinterFault::SpoolerRefused, u"无法写入 "_s + path);
        lastFiles_ << path;
    }
    if (format_ != Format::Png) {
        const QString path = stem + u".pdf"_s;
        writePdf(page, path);
        lastFiles_ << path;
    }
}

}  // namespace servora
