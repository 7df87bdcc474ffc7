#pragma once

#include <QIODevice>
#include <QStringList>

#include "platform/printing/ticketrender.h"

namespace servora {

// The ticket as a one-page PDF, 80 mm wide and as long as the ticket, written to `device`.
bool WriteTicketPdf(QIODevice& device, const TicketPage& page, TicketMetrics& metrics);

// Tickets as files: stations without a printer, the demo, samples. One file per document,
// "00000001-ticket.png", numbered on from the highest number already in the folder, so
// that the names sort in print order. A file is written under a temporary name, flushed to
// disk and renamed, so every ticket file in the folder is whole.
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

    QString directory_;
    Format format_;
    int lastNumber_ = -1;  // -1: the folder has not been looked at yet
    QStringList lastFiles_;
};

}  // namespace servora
