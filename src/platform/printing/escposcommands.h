#pragma once

#include <QByteArray>
#include <QImage>

#include "platform/printing/ticketcanvas.h"

// The bytes an ESC/POS receipt printer takes. Tickets go as one raster picture, so Chinese
// text needs no printer code page.
namespace servora::escpos {

// Rows per GS v 0 command; long tickets go as several bands (printers limit one command).
inline constexpr int kMaxBandRows = 960;

// ESC @: clears what an earlier, broken job may have left in the printer.
QByteArray Initialize();
// GS v 0 m=0 with the picture in 1-bit rows, most significant bit leftmost, dark pixels
// (grey below 128) printed. Width in bytes is the picture's width rounded up to 8 dots.
QByteArray RasterImage(const QImage& image);
// ESC d 4 then GS V 66 0: feeds the ticket past the knife and cuts.
QByteArray FeedAndCut();
// A whole ticket: initialise, picture, feed, cut.
QByteArray TicketJob(const QImage& image);

// GS r 1: the paper sensor status, a request the printer answers only after it has
// processed every byte before it. Sent after the cut, its answer says the ticket is out.
QByteArray AcceptanceRequest();
// A GS r 1 answer has bits 4 and 7 clear (a DLE EOT answer always has bit 4 set).
bool IsAcceptanceReply(unsigned char byte);
// The paper-end bits of a GS r 1 answer: the roll ran out while printing.
bool AcceptanceShowsPaperOut(unsigned char byte);

// DLE EOT n: real-time status. n = 1 printer, 2 offline cause, 4 paper roll sensor.
QByteArray StatusRequest(int n);
// Every status reply has bits 1 and 4 set and bits 0 and 7 clear; anything else is not one.
bool IsStatusReply(unsigned char byte);
// The fault the three replies show: cover open, paper out, offline; None when ready.
PrinterFault FaultFromStatus(unsigned char printer, unsigned char offlineCause,
                             unsigned char paperSensor);

}  // namespace servora::escpos
