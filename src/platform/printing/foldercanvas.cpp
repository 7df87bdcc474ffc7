/*
 * Writes each finished ticket page as numbered files in a folder. deliver creates the folder,
 * takes the next number from nextNumber and writes a PNG, a PDF or both through saveWhole,
 * recording the paths in lastFiles_. nextNumber reads the folder once and then counts on in
 * memory.
 */
#include "platform/printing/foldercanvas.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace servora {

FolderCanvas::FolderCanvas(QString directory, Format format)
    : directory_(std::move(directory)), format_(format) {}

// The folder is scanned only on the first call. For example, 00000007-ticket.png and
// 00000012-ticket.pdf there make the first number 13. Names of any other shape are ignored.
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

namespace {

// A ticket file appears whole or not at all: it is written under a temporary name beside
// its place, flushed to disk and renamed (QSaveFile); the folder's entry is flushed too.
void saveWhole(const QString& path, const std::function<bool(QIODevice&)>& write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !write(file) || !file.commit())
        throw PrinterError(PrinterFault::SpoolerRefused, u"无法写入 "_s + path + u": "_s + file.errorString());
    // The directory is fsynced so that the rename itself is on disk; if it cannot be opened, the
    // ticket still counts as written.
    const int dir = ::open(QFileInfo(path).absolutePath().toLocal8Bit().constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

bool WriteTicketPdf(QIODevice& device, const TicketPage& page, TicketMetrics& metrics) {
    const int heightDots = TicketPageHeight(page, metrics);
    QPdfWriter writer(&device);
    writer.setResolution(kTicketDpi);
    // The page size in millimetres comes from dots at 203 dpi: 576 dots across gives about 72.07
    // mm.
    writer.setPageSize(QPageSize(QSizeF(kTicketWidthDots * 25.4 / kTicketDpi,
                                        heightDots * 25.4 / kTicketDpi),
                                 QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    PaintTicketPage(painter, page, metrics);
    return painter.end();
}

void FolderCanvas::deliver(const TicketPage& page) {
    // Cleared first, so after a throw it lists only the files already written for this document.
    lastFiles_.clear();
    if (!QDir().mkpath(directory_))
        throw PrinterError(PrinterFault::NoPrinter, u"无法建立出品单文件夹 "_s + directory_);
    const QString stem = QDir(directory_).filePath(
        QString::number(nextNumber()).rightJustified(8, u'0') + u"-ticket"_s);
    // Both branches run when the format is Both, PNG first and then PDF, with one shared number.
    if (format_ != Format::Pdf) {
        const QString path = stem + u".png"_s;
        const QImage image =
            RenderTicketImage(page, metrics()).convertToFormat(QImage::Format_Grayscale8);
        saveWhole(path, [&](QIODevice& file) { return image.save(&file, "PNG"); });
        lastFiles_ << path;
    }
    if (format_ != Format::Png) {
        const QString path = stem + u".pdf"_s;
        saveWhole(path, [&](QIODevice& file) { return WriteTicketPdf(file, page, metrics()); });
        lastFiles_ << path;
    }
}

}  // namespace servora
