/*
 * Checks EscPosCanvas against FakeEscPosPrinter over TCP, and against a pseudo-terminal standing
 * in for a device file. A print first asks the printer's status and sends the raster ticket only
 * when the answers allow printing. It then ends with a feed and cut followed by an acceptance
 * request, whose answer decides whether the ticket counts. Faults come back both as a thrown
 * PrinterError and as lastFault, and the next successful print on the same canvas clears them.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QTcpServer>
#include <optional>
#include <thread>

#include "platform/printing/escposcanvas.h"
#include "platform/printing/escposcommands.h"
#include "printing/fakeescposprinter.h"

using namespace servora;
using namespace Qt::StringLiterals;

namespace {

// Short timeouts keep failing cases fast; at 10 MiB/s the size-based share of the job deadline is
// well under a millisecond for a ticket, so the deadline is about acceptMs.
std::unique_ptr<EscPosCanvas> canvasFor(const FakeEscPosPrinter& printer) {
    EscPosTimeouts quick;
    quick.connectMs = 2000;
    quick.statusMs = 300;
    quick.acceptMs = 600;
    quick.slowestBytesPerSecond = 10 * 1024 * 1024;
    return std::make_unique<EscPosCanvas>(MakeTcpEscPosLink(u"127.0.0.1"_s, printer.port()), quick);
}

// The second line is drawn at y 80, so the raster must run past 80 rows.
void drawTicket(TicketCanvas& canvas) {
    canvas.beginDoc();
    canvas.setFontSize(16);
    canvas.textOut(0, 15, u"房台: V08"_s);
    canvas.setFontSize(10);
    canvas.textOut(0, 80, u"百威啤酒  6瓶"_s);
}

}  // namespace

TEST(EscPosCanvas, TicketArrivesAsFullWidthRasterAfterTheStatusCheckAndIsCut) {
    FakeEscPosPrinter printer;
    auto canvas = canvasFor(printer);
    drawTicket(*canvas);
    ASSERT_NO_THROW(canvas->endDoc());
    ASSERT_TRUE(printer.waitForJob());
    // Status is asked three times, with the arguments 1, 2 and 4, before any ticket byte is sent.
    EXPECT_EQ(printer.statusRequests, (QList<int>{1, 2, 4}));
    const QByteArray& bytes = printer.received;
    ASSERT_TRUE(bytes.startsWith(QByteArray("\x1b@\x1d\x76\x30\x00", 6)));
    // The width in bytes sits at offsets 6–7 and the row count at 8–9, each little-endian; 72
    // bytes of eight dots make 576 dots, the full ticket width.
    const int widthBytes = uchar(bytes[6]) | (uchar(bytes[7]) << 8);
    const int rows = uchar(bytes[8]) | (uchar(bytes[9]) << 8);
    EXPECT_EQ(widthBytes, 72);
    EXPECT_GT(rows, 80);
    // Two leading bytes, the eight-byte raster header, widthBytes for every row, then the seven
    // closing bytes, which must be the feed-and-cut sequence.
    EXPECT_EQ(bytes.size(), 2 + 8 + widthBytes * rows + 7);
    EXPECT_TRUE(bytes.endsWith(escpos::FeedAndCut()));
    // Some raster bytes are zero and some are not, so the ticket is neither blank nor solid.
    EXPECT_GT(bytes.mid(10, widthBytes * rows).count('\0'), 0);
    EXPECT_LT(bytes.mid(10, widthBytes * rows).count('\0'), widthBytes * rows);  // ink
    EXPECT_EQ(canvas->lastFault(), PrinterFault::None);
    EXPECT_FALSE(canvas->printing());
}

TEST(EscPosCanvas, PrinterThatCannotPrintGetsNoTicketAndTheCauseIsKept) {
    struct Case {
        unsigned char printer, offline, paper;
        PrinterFault fault;
    };
    // Each triple of status answers must map to its own fault, and once the status check fails
    // nothing may reach the printer.
    const Case cases[] = {
        {0x1a, 0x32, 0x72, PrinterFault::PaperOut},
        {0x1a, 0x16, 0x12, PrinterFault::CoverOpen},
        {0x1a, 0x12, 0x12, PrinterFault::Offline},
    };
    for (const Case& c : cases) {
        FakeEscPosPrinter printer;
        printer.printerStatus = c.printer;
        printer.offlineCause = c.offline;
        printer.paperSensor = c.paper;
        auto canvas = canvasFor(printer);
        drawTicket(*canvas);
        try {
            canvas->endDoc();
            ADD_FAILURE() << "printed on a printer that cannot print";
        } catch (const PrinterError& e) {
            EXPECT_EQ(e.fault(), c.fault);
            // The message begins with the fault's standard text, so any detail follows it.
            EXPECT_TRUE(e.text().startsWith(PrinterFaultText(c.fault)));
        }
        EXPECT_EQ(canvas->lastFault(), c.fault);
        EXPECT_TRUE(printer.received.isEmpty());
    }
}

TEST(EscPosCanvas, SilentPrinterFailsWithinTheTimeout) {
    FakeEscPosPrinter printer;
    printer.answerStatus = false;
    auto canvas = canvasFor(printer);
    drawTicket(*canvas);
    EXPECT_THROW(canvas->endDoc(), PrinterError);
    EXPECT_EQ(canvas->lastFault(), PrinterFault::NoAnswer);
    EXPECT_TRUE(printer.received.isEmpty());
}

TEST(EscPosCanvas, NobodyListeningIsOffline) {
    quint16 port = 0;
    {
        // The server closes at the end of this block, leaving a port where nothing listens, so
        // connecting fails and the fault is Offline.
        QTcpServer probe;  // a port that was free a moment ago
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    EscPosCanvas canvas(MakeTcpEscPosLink(u"127.0.0.1"_s, port));
    drawTicket(canvas);
    EXPECT_THROW(canvas.endDoc(), PrinterError);
    EXPECT_EQ(canvas.lastFault(), PrinterFault::Offline);
}

TEST(EscPosCanvas, FaultClearsOnceTheNextTicketPrints) {
    FakeEscPosPrinter printer;
    printer.paperSensor = 0x72;
    auto canvas = canvasFor(printer);
    drawTicket(*canvas);
    EXPECT_THROW(canvas->endDoc(), PrinterError);
    // The same canvas prints once paper is back; two connections show that each endDoc connects
    // afresh.
    printer.paperSensor = 0x12;  // paper loaded
    drawTicket(*canvas);
    EXPECT_NO_THROW(canvas->endDoc());
    EXPECT_TRUE(printer.waitForJob());
    EXPECT_EQ(canvas->lastFault(), PrinterFault::None);
    EXPECT_EQ(printer.connections, 2);
}

TEST(EscPosCanvas, DeviceFilePrinterAnswersAndReceivesTheTicket) {
    // A pseudo-terminal in raw mode stands in for /dev/usb/lp0; a thread plays the printer.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString slavePath = QString::fromLocal8Bit(ptsname(master));
    const int slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    // Raw mode stops the terminal from echoing or translating bytes, so the stream arrives exactly
    // as the canvas wrote it.
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);

    QByteArray got;
    std::thread printer([&] {
        const QByteArray done = escpos::FeedAndCut() + escpos::AcceptanceRequest();
        char buffer[4096];
        // The job is over once the feed-and-cut and the acceptance request have both arrived; the
        // 5 s poll ends the thread if the canvas falls silent, so join cannot hang.
        while (!got.endsWith(done)) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) return;
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) return;
            const qsizetype before = got.size();
            got.append(buffer, n);
            // Answer each status request that came in whole: a ready printer.
            for (qsizetype i = std::max<qsizetype>(0, before - 2); i + 2 < got.size(); ++i)
                if (got[i] == 0x10 && got[i + 1] == 0x04 && !got.contains("\x1b@")) {
                    const char ready = 0x12;
                    if (::write(master, &ready, 1) != 1) return;
                }
        }
        const char paperPresent = 0x00;  // the answer to GS r 1 once the ticket is out
        [[maybe_unused]] const ssize_t n = ::write(master, &paperPresent, 1);
    });

    EscPosCanvas canvas(MakeDeviceEscPosLink(slavePath));
    canvas.beginDoc();
    canvas.textOut(0, 0, u"果盘"_s);
    EXPECT_NO_THROW(canvas.endDoc());
    printer.join();
    EXPECT_TRUE(got.startsWith(QByteArray("\x10\x04\x01\x10\x04\x02\x10\x04\x04\x1b@\x1d\x76\x30", 14)));
    EXPECT_TRUE(got.endsWith(QByteArray(escpos::FeedAndCut() + escpos::AcceptanceRequest())));
    ::close(slave);
    ::close(master);
}

TEST(EscPosCanvas, StatusCanBeAskedWithoutPrinting) {
    FakeEscPosPrinter printer;
    auto canvas = canvasFor(printer);
    // Printer-side faults come back as values, while silence throws; status requests are counted
    // apart from received, so received stays empty.
    EXPECT_EQ(canvas->queryStatus(), PrinterFault::None);
    printer.offlineCause = 0x16;
    EXPECT_EQ(canvas->queryStatus(), PrinterFault::CoverOpen);
    printer.answerStatus = false;
    try {
        canvas->queryStatus();
        ADD_FAILURE() << "a silent printer gave a status";
    } catch (const PrinterError& e) {
        EXPECT_EQ(e.fault(), PrinterFault::NoAnswer);
    }
    EXPECT_TRUE(printer.received.isEmpty());
}

// A ticket counts only when the printer confirms it after the cut; every fault on the way
// fails the print with its cause, and the printer holds no whole ticket.
TEST(EscPosCanvas, TicketCountsOnlyWhenThePrinterConfirmsItAfterTheCut) {
    using Mode = FakeEscPosPrinter::Mode;
    struct Case {
        const char* name;
        Mode mode;
        bool paperEndWhilePrinting;  // ready before the job, paper end in the answer
        std::optional<PrinterFault> fault;
    };
    const Case cases[] = {
        {"ready printer", Mode::Ok, false, std::nullopt},
        {"paper out before the job", Mode::PaperOut, false, PrinterFault::PaperOut},
        {"paper ran out while printing", Mode::PaperOut, true, PrinterFault::PaperOut},
        {"nobody on the port", Mode::ClosedPort, false, PrinterFault::Offline},
        {"no answer", Mode::NoAnswer, false, PrinterFault::NoAnswer},
        {"stalls part way", Mode::StallMidJob, false, PrinterFault::NoAnswer},
        {"drops the link part way", Mode::ResetMidJob, false, PrinterFault::Interrupted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEscPosPrinter printer;
        auto canvas = canvasFor(printer);
        printer.setMode(c.mode);
        // Every status answer reads as ready, so the check passes and the paper-out of
        // Mode::PaperOut shows only in the answer after the cut.
        if (c.paperEndWhilePrinting) printer.printerStatus = printer.offlineCause = printer.paperSensor = 0x12;
        drawTicket(*canvas);
        if (!c.fault) {
            ASSERT_NO_THROW(canvas->endDoc());
            ASSERT_EQ(printer.tickets.size(), 1);
            EXPECT_EQ(printer.acceptanceRequests, 1);
            EXPECT_TRUE(printer.tickets[0].endsWith(escpos::FeedAndCut()));
            continue;
        }
        try {
            canvas->endDoc();
            ADD_FAILURE() << "counted a ticket the printer did not confirm";
        } catch (const PrinterError& e) {
            EXPECT_EQ(e.fault(), *c.fault) << e.text().toStdString();
        }
        EXPECT_EQ(canvas->lastFault(), *c.fault);
        EXPECT_FALSE(canvas->printing());
        // A failed job never lands among the fake's tickets, however much of it reached the
        // printer.
        EXPECT_TRUE(printer.tickets.isEmpty());
        // The fault clears: the next ticket prints on the same canvas.
        printer.setMode(Mode::Ok);
        drawTicket(*canvas);
        EXPECT_NO_THROW(canvas->endDoc());
        EXPECT_EQ(printer.tickets.size(), 1);
    }
}

TEST(EscPosCanvas, JobDeadlineGrowsWithTheJobsSize) {
    EscPosTimeouts t;
    t.acceptMs = 15000;
    t.slowestBytesPerSecond = 16 * 1024;
    EXPECT_EQ(t.jobDeadlineMs(0), 15000);
    // 32 KiB at 16 KiB/s is 2000 ms, added to acceptMs 15000 for 17000; with no bytes, the
    // deadline is acceptMs alone.
    EXPECT_EQ(t.jobDeadlineMs(32 * 1024), 17000);
}
