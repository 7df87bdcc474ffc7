/*
 * Checks how a printer target string becomes a ticket canvas. An empty or cups target gives a CUPS
 * canvas, folder: gives a folder canvas with a directory and format, and escpos: gives an ESC/POS
 * canvas. Anything unusable gives null with an error that quotes the target. It also checks that
 * --ticket-dir overrides the configured target, and that a backup target wraps the main canvas in
 * a failover canvas only when the backup itself makes a canvas.
 */
#include <gtest/gtest.h>

#include "platform/printing/canvasfactory.h"
#include "platform/printing/cupscanvas.h"
#include "platform/printing/escposcanvas.h"
#include "platform/printing/failovercanvas.h"
#include "platform/printing/foldercanvas.h"

using namespace servora;
using namespace Qt::StringLiterals;

TEST(CanvasFactory, CupsTargets) {
    // Empty, plain and padded upper-case spellings all give the default CUPS printer, with an
    // empty printer name.
    for (const QString& target : {u""_s, u"cups"_s, u" CUPS "_s}) {
        auto canvas = MakeTicketCanvas(target);
        auto* cups = dynamic_cast<CupsCanvas*>(canvas.get());
        ASSERT_NE(cups, nullptr) << target.toStdString();
        EXPECT_TRUE(cups->printerName().isEmpty());
    }
    auto named = MakeTicketCanvas(u"cups:Bar_TM88"_s);
    ASSERT_NE(dynamic_cast<CupsCanvas*>(named.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CupsCanvas*>(named.get())->printerName(), u"Bar_TM88"_s);
}

TEST(CanvasFactory, FolderTargetsKeepColonsInThePathAndReadTheFormat) {
    struct Case {
        QString target;
        QString dir;
        FolderCanvas::Format format;
    };
    // A trailing :pdf or :BOTH, in any case, picks the format and is cut from the path. A trailing
    // part that names no format, as b in /tmp/a:b, stays in the directory, and the format is Png.
    const Case cases[] = {
        {u"folder:/tmp/tickets"_s, u"/tmp/tickets"_s, FolderCanvas::Format::Png},
        {u"folder:/tmp/tickets:pdf"_s, u"/tmp/tickets"_s, FolderCanvas::Format::Pdf},
        {u"folder:/tmp/tickets:BOTH"_s, u"/tmp/tickets"_s, FolderCanvas::Format::Both},
        {u"folder:/tmp/a:b"_s, u"/tmp/a:b"_s, FolderCanvas::Format::Png},
    };
    for (const Case& c : cases) {
        auto canvas = MakeTicketCanvas(c.target);
        auto* folder = dynamic_cast<FolderCanvas*>(canvas.get());
        ASSERT_NE(folder, nullptr) << c.target.toStdString();
        EXPECT_EQ(folder->directory(), c.dir);
        EXPECT_EQ(folder->format(), c.format);
    }
}

TEST(CanvasFactory, EscPosTargets) {
    for (const QString& target : {u"escpos:tcp:127.0.0.1"_s, u"escpos:tcp:127.0.0.1:9100"_s,
                                  u"escpos:dev:/dev/usb/lp0"_s}) {
        auto canvas = MakeTicketCanvas(target);
        EXPECT_NE(dynamic_cast<EscPosCanvas*>(canvas.get()), nullptr) << target.toStdString();
    }
}

TEST(CanvasFactory, UnusableTargetsSayWhy) {
    // Each target fails for its own reason: an unknown scheme, an empty host, a port above 65535
    // or not a number, an empty device, an unknown escpos transport, or a folder that is empty or
    // holds only a format.
    for (const QString& target :
         {u"laser"_s, u"escpos:tcp:"_s, u"escpos:tcp:host:99999"_s, u"escpos:tcp:host:x"_s,
          u"escpos:dev:"_s, u"escpos:usb"_s, u"folder:"_s, u"folder::png"_s}) {
        QString error;
        EXPECT_EQ(MakeTicketCanvas(target, &error), nullptr) << target.toStdString();
        EXPECT_TRUE(error.contains(target)) << error.toStdString();
    }
}

TEST(CanvasFactory, TicketDirOnTheCommandLineWins) {
    EXPECT_EQ(PrinterTargetFromArgs({u"servora"_s}, u"cups"_s), u"cups"_s);
    EXPECT_EQ(PrinterTargetFromArgs({u"servora"_s, u"--ticket-dir"_s, u"/srv/t"_s}, u"cups"_s),
              u"folder:/srv/t"_s);
    EXPECT_EQ(PrinterTargetFromArgs({u"servora"_s, u"--ticket-dir=/srv/t"_s}, u"cups"_s),
              u"folder:/srv/t"_s);
    // A --ticket-dir with nothing after it is ignored, and the configured target stands.
    EXPECT_EQ(PrinterTargetFromArgs({u"servora"_s, u"--ticket-dir"_s}, u"cups"_s), u"cups"_s);
}

TEST(CanvasFactory, BackupPrinterWrapsTheMainPrinterOnlyWhenItMakesAPrinter) {
    struct Case {
        QString backup;
        bool wrapped;
        bool problem;
    };
    const Case cases[] = {
        {u""_s, false, false},
        {u"  "_s, false, false},
        {u"folder:/tmp/backup-tickets"_s, true, false},
        {u"escpos:tcp:127.0.0.1:9101"_s, true, false},
        {u"fax:123"_s, false, true},
    };
    for (const Case& c : cases) {
        auto main = MakeTicketCanvas(u"cups:Bar"_s);
        TicketCanvas* mainPrinter = main.get();
        QString problem;
        // A blank or whitespace backup returns the main canvas itself, unwrapped and with no
        // problem. An unusable backup also returns it unwrapped, but fills the problem text, so a
        // bad backup never costs the main printer.
        auto printer = WithBackupPrinter(std::move(main), c.backup, 3, &problem);
        ASSERT_NE(printer, nullptr) << c.backup.toStdString();
        EXPECT_EQ(dynamic_cast<FailoverCanvas*>(printer.get()) != nullptr, c.wrapped)
            << c.backup.toStdString();
        if (!c.wrapped) {
            EXPECT_EQ(printer.get(), mainPrinter) << c.backup.toStdString();
        }
        EXPECT_EQ(!problem.isEmpty(), c.problem) << c.backup.toStdString();
    }
}
