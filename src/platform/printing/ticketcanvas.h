#pragma once

#include <QImage>
#include <QString>
#include <stdexcept>

namespace servora {

// Tickets are drawn in printer dots: 203 dpi thermal heads, 576 dots across 80 mm paper
// (the station's default), 384 across 58 mm paper.
inline constexpr int kTicketDpi = 203;
inline constexpr int kTicketWidthDots = 576;
inline constexpr int kNarrowTicketWidthDots = 384;

// The face tickets use for their header and item lines: it has every Chinese glyph the
// venue's menus need (fonts-noto-cjk).
inline constexpr char16_t kTicketFace[] = u"Noto Sans CJK SC";

// The font a canvas draws with: face, size in points, bold or normal.
struct TicketFont {
    QString face = QString::fromUtf16(kTicketFace);
    int pointSize = 10;
    bool bold = false;
    bool operator==(const TicketFont&) const = default;
};

// Dots of a point size at the ticket resolution.
int TicketPixelSize(int pointSize);

// Why the last ticket did not reach paper; the status bar shows it.
enum class PrinterFault {
    None,
    NoPrinter,       // no printer configured, found or writable
    Offline,         // the printer reports itself offline
    CoverOpen,
    PaperOut,
    NoAnswer,        // the printer did not answer the status request in time
    SpoolerRefused,  // the spooler or the printer's connection refused the job
    Interrupted,     // the connection broke or stalled before the printer took the whole ticket
};

// Plain words for the person at the station, e.g. "打印机缺纸".
QString PrinterFaultText(PrinterFault fault);

// A printer that did not accept a document.
class PrinterError : public std::runtime_error {
public:
    PrinterError(PrinterFault fault, const QString& detail);
    PrinterFault fault() const { return fault_; }
    // The fault's words and the detail, e.g. "打印机缺纸 (192.168.1.50:9100)".
    const QString& text() const { return text_; }

private:
    PrinterFault fault_;
    QString text_;
};

// The printer canvas tickets are drawn on: begin a document, set the font, draw text at a
// point (top left of the text, in dots from the top left of the page), measure text in the
// current font, end the document. Like a printer's canvas it keeps its font between
// documents. endDoc throws PrinterError when the printer does not take the document;
// abortDoc throws nothing and drops the document.
class TicketCanvas {
public:
    virtual ~TicketCanvas() = default;

    virtual void beginDoc() = 0;
    virtual void endDoc() = 0;
    virtual void abortDoc() = 0;
    virtual bool inDoc() const = 0;
    // Whether a document handed over earlier is still being printed.
    virtual bool printing() = 0;

    virtual void setFontName(const QString& face) = 0;
    virtual void setFontSize(int pointSize) = 0;
    virtual void setBold(bool bold) = 0;
    virtual TicketFont font() const = 0;

    virtual void textOut(int x, int y, const QString& text) = 0;
    // A ready picture (a page of a stored report design) placed at a point.
    virtual void drawImage(int x, int y, const QImage& image) = 0;
    virtual int textWidth(const QString& text) = 0;
    // The line height of the current font (the same for every text).
    virtual int textHeight(const QString& text) = 0;

    // Dots across the printable width of the paper; documents begun afterwards use it.
    int paperWidth() const { return paperWidth_; }
    void setPaperWidth(int dots) { paperWidth_ = dots > 0 ? dots : kTicketWidthDots; }

    // A lasting state worth showing beside the printer's faults (e.g. tickets going to a
    // backup printer); empty for an ordinary printer.
    virtual QString statusNote() const { return {}; }

    // The cause of the last failed document; None after a document that printed.
    PrinterFault lastFault() const { return lastFault_; }
    QString lastFaultText() const { return lastFaultText_; }

protected:
    void noteSuccess() {
        lastFault_ = PrinterFault::None;
        lastFaultText_.clear();
    }
    void noteFailure(const PrinterError& error) {
        lastFault_ = error.fault();
        lastFaultText_ = error.text();
    }

private:
    int paperWidth_ = kTicketWidthDots;
    PrinterFault lastFault_ = PrinterFault::None;
    QString lastFaultText_;
};

}  // namespace servora
