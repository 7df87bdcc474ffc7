/*
 * Checks FolderCanvas, which puts each document into a folder as numbered files instead of sending
 * it to a printer. Numbers continue from the highest one already present. A write failure throws
 * PrinterError, whose fault tells a folder that cannot be reached from a file that cannot be put
 * in place.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include "platform/printing/foldercanvas.h"

using namespace servora;
using namespace Qt::StringLiterals;

namespace {

void printOne(TicketCanvas& canvas, const QString& text) {
    canvas.beginDoc();
    canvas.textOut(0, 0, text);
    canvas.endDoc();
}

}  // namespace

TEST(FolderCanvas, EachDocumentIsOnePngNamedInPrintOrder) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"tickets"_s);  // made when needed
    FolderCanvas canvas(folder, FolderCanvas::Format::Png);
    printOne(canvas, u"一"_s);
    printOne(canvas, u"二"_s);
    // Names are the print number padded to eight digits, so they sort in print order.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{u"00000001-ticket.png"_s, u"00000002-ticket.png"_s}));
    QImageReader reader(QDir(folder).filePath(u"00000002-ticket.png"_s));
    EXPECT_EQ(reader.size().width(), kTicketWidthDots);
    EXPECT_EQ(canvas.lastFault(), PrinterFault::None);
}

TEST(FolderCanvas, NumberingGoesOnAfterWhatTheFolderHolds) {
    QTemporaryDir dir;
    // A PDF numbered 41 makes the next number 42 for the PNG as well, because the number is shared
    // across formats.
    QFile old(dir.filePath(u"00000041-ticket.pdf"_s));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    FolderCanvas canvas(dir.path(), FolderCanvas::Format::Both);
    printOne(canvas, u"三"_s);
    // Format::Both writes both files under one number, PNG first.
    EXPECT_EQ(canvas.lastFiles(), (QStringList{dir.filePath(u"00000042-ticket.png"_s),
                                               dir.filePath(u"00000042-ticket.pdf"_s)}));
    QFile pdf(canvas.lastFiles().at(1));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

TEST(FolderCanvas, UnwritableFolderIsAFailureWithItsCause) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path runs through a regular file, so the folder cannot be made: the fault is NoPrinter
    // and the document is closed.
    FolderCanvas canvas(dir.filePath(u"file/tickets"_s), FolderCanvas::Format::Png);
    canvas.beginDoc();
    canvas.textOut(0, 0, u"四"_s);
    EXPECT_THROW(canvas.endDoc(), PrinterError);
    EXPECT_EQ(canvas.lastFault(), PrinterFault::NoPrinter);
    EXPECT_FALSE(canvas.inDoc());
}

// A ticket that cannot take its place leaves nothing behind: no half-written file under the
// ticket's name or a temporary one.
TEST(FolderCanvas, ATicketThatCannotBeWrittenWholeLeavesNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"00000001-ticket.png"_s));  // the name is taken by a folder
    FolderCanvas canvas(dir.path(), FolderCanvas::Format::Png);
    canvas.beginDoc();
    canvas.textOut(0, 0, u"五"_s);
    EXPECT_THROW(canvas.endDoc(), PrinterError);
    EXPECT_EQ(canvas.lastFault(), PrinterFault::SpoolerRefused);
    // Hidden entries are listed too, so a leftover temporary file would show here.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
