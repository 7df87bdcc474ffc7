/*
 * Sends each finished ticket page to one of two printer canvases, the main one or a backup, using
 * a count of the main printer's failures in a row and a clock. deliver chooses the printer,
 * printOn replays the page's items onto it as one document, and printOnBackup first moves the page
 * down under a mark line. failures_, onBackup_ and lastMainTry_ carry over between calls;
 * measuring always uses the main canvas.
 */
#include "platform/printing/failovercanvas.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace servora {

namespace {

qint64 steadyMs() {
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    return timer.elapsed();
}

void useFont(TicketCanvas& canvas, const TicketFont& font) {
    canvas.setFontName(font.face);
    canvas.setFontSize(font.pointSize);
    canvas.setBold(font.bold);
}

}  // namespace

// switchAfter_ is clamped to at least 1, so a count of 0 or below switches on the first failure;
// an empty clock falls back to steadyMs.
FailoverCanvas::FailoverCanvas(std::unique_ptr<TicketCanvas> main,
                               std::unique_ptr<TicketCanvas> backup, int switchAfterFailures,
                               qint64 retryMainMs, Clock clock)
    : main_(std::move(main)),
      backup_(std::move(backup)),
      switchAfter_(std::max(1, switchAfterFailures)),
      retryMainMs_(retryMainMs),
      clock_(clock ? std::move(clock) : Clock(&steadyMs)) {}

int FailoverCanvas::measureWidth(const TicketFont& font, const QString& text) {
    useFont(*main_, font);
    return main_->textWidth(text);
}

int FailoverCanvas::measureHeight(const TicketFont& font, const QString& text) {
    useFont(*main_, font);
    return main_->textHeight(text);
}

QString FailoverCanvas::statusNote() const {
    return onBackup_ ? u"出品单由备用打印机打印"_s : QString();
}

bool FailoverCanvas::printing() { return lastUsed_ != nullptr && lastUsed_->printing(); }

// lastUsed_ is set before beginDoc, so printing() asks this printer even when the document fails.
// A throw while drawing aborts the document before it propagates; endDoc is outside the try, so
// its PrinterError reaches the caller without abortDoc.
void FailoverCanvas::printOn(TicketCanvas& printer, const TicketPage& page) {
    lastUsed_ = &printer;
    printer.beginDoc();
    try {
        for (const TicketPageItem& item : page.items) {
            useFont(printer, item.font);
            if (item.image.isNull())
                printer.textOut(item.x, item.y, item.text);
            else
                printer.drawImage(item.x, item.y, item.image);
        }
    } catch (...) {
        printer.abortDoc();
        throw;
    }
    printer.endDoc();
}

// The backup's ticket: the mark on the first line, the ticket below it.
void FailoverCanvas::printOnBackup(const TicketPage& page) {
    TicketFont markFont;
    markFont.pointSize = 12;
    markFont.bold = true;
    useFont(*backup_, markFont);
    const QString mark = QString::fromUtf16(kBackupTicketMark);
    // Every item moves down by the mark's line height plus an 8-dot gap; a 40-dot line moves each
    // item 48 dots.
    const int shift = backup_->textHeight(mark) + 8;
    TicketPage marked;
    marked.items.append({0, 0, mark, markFont, QImage()});
    for (TicketPageItem item : page.items) {
        item.y += shift;
        marked.items.append(std::move(item));
    }
    printOn(*backup_, marked);
}

void FailoverCanvas::deliver(const TicketPage& page) {
    const qint64 now = clock_();
    // The main printer is tried when tickets are not on the backup, or once retryMainMs_ has
    // passed since its last try. For example, with 60000 and a try at 10000, tickets before 70000
    // go straight to the backup.
    const bool tryMain = !onBackup_ || now - lastMainTry_ >= retryMainMs_;
    if (tryMain) {
        lastMainTry_ = now;
        try {
            printOn(*main_, page);
        } catch (const PrinterError& e) {
            ++failures_;
            if (onBackup_) {
                // Still down: this ticket goes to the backup at once.
                printOnBackup(page);
                return;
            }
            // With switchAfter_ 3, the first two failures only rethrow; the third also switches,
            // and that ticket still fails to the caller instead of going to the backup.
            if (failures_ >= switchAfter_) {
                onBackup_ = true;
                tell(u"主打印机连续%1次打印失败 (%2), 以后的出品单由备用打印机打印"_s.arg(failures_).arg(e.text()));
            }
            throw;
        }
        failures_ = 0;
        if (onBackup_) {
            onBackup_ = false;
            tell(u"主打印机已恢复, 出品单回到主打印机打印"_s);
        }
        return;
    }
    printOnBackup(page);
}

void FailoverCanvas::tell(const QString& text) const {
    if (notice_) notice_(text);
}

}  // namespace servora
