#pragma once

#include <QStringList>

#include "platform/printing/ticketrender.h"

namespace servora {

// Tickets as files: stations without a printer, the demo, samples. One file per document,
// "00000001-ticket.png", numbered on from the highest number already in the folder, so
// that the names sort in print order.
class FolderCanvas final : public RasterPageCanvas {
public:
    enum class Format { Png, Pdf, Both };
    FolderCanvas(QString directory, Format format);

    const QString& directory() const { return directory_; }
    Format format() const { return format_; }
    // Paths written for the last document.
    const QStringList& lastFiles() const { return lastFiles_; }

protected:
    void deliver(const TicketPage& page) override;

private:
    int nextNumber();
    void writePdf(const TicketPage& page, const QString& path);

    QString directory_;
    Format format_;
    int lastNumber_ = -1;  // -1: the folder has not been looked at yet
    QStringList lastFiles_;
};

}  // namespace servora
