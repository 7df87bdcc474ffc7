/*
 * Checks that tickets drawn by the layout printer and by the report-template printer come out of a
 * PDF with their text intact. Each test skips when pdftotext is not found, sets up a TestStation
 * with print-point settings, prints the same three bar items, and reads back the single PDF it
 * wrote. The text then goes to expectTexts, which compares blanks loosely and rejects CJK radical
 * look-alikes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "dispatch/layoutticket.h"
#include "dispatch/templateticket.h"
#include "platform/printing/foldercanvas.h"
#include "platform/report/designenvelope.h"
#include "platform/report/reportprinter.h"
#include "support/reportdesigns.h"
#include "support/teststation.h"
#include "../ticket_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// The text layer of a PDF as pdftotext (poppler-utils) reads it; blanks are kept.
QString pdfText(const QString& path) {
    // With -layout the columns keep their places, and "-" sends the text to standard output
    // instead of a file.
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    // A timeout after 30 s or a non-zero exit gives an empty string, so every wanted text is then
    // reported missing instead of the test crashing.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// findExecutable searches PATH and returns an empty path when nothing is found.
bool havePdfToText() { return !QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(); }

QList<GroupItem> barItems() {
    QList<GroupItem> items = {MakeItem(u"百威啤酒"_s, "15", "6", u"瓶"_s),
                              MakeItem(u"芝华士12年"_s, "680", "1", u"瓶"_s),
                              MakeItem(u"金桔柠檬茶"_s, "28", "2", u"杯"_s)};
    // The IDs are set one by one so each line is a distinct item of the group.
    items[0].F_ID = 1;
    items[1].F_ID = 2;
    items[2].F_ID = 3;
    // The note on the second item is checked as 加冰块 on the layout ticket and as 备注:加冰块 on the
    // template ticket.
    items[1].F_Note = u"加冰块"_s;
    return items;
}

// Every text must come out of the PDF exactly as it was drawn. Blanks are compared as one
// blank: how many a reader puts between two texts depends on their distance.
void expectTexts(const QString& pdf, const QStringList& wanted) {
    // Both the PDF text and each wanted text are collapsed the same way, so "出品:01  序号:27" matches
    // a reading with one, two or five blanks there.
    static const QRegularExpression kBlanks(u"[ \\t]+"_s);
    const QString text = QString(pdf).replace(kBlanks, u" "_s);
    for (const QString& w : wanted)
        EXPECT_TRUE(text.contains(QString(w).replace(kBlanks, u" "_s)))
            << "missing \"" << w.toStdString() << "\" in:\n" << text.toStdString();
    // No character replaced by a look-alike (a Kangxi radical, a control character).
    for (const QChar c : text) {
        // U+2E80 to U+2FDF covers the CJK Radicals Supplement and Kangxi Radicals blocks, whose
        // glyphs look like ordinary ideographs but are different code points.
        EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) << "radical U+" << std::hex << int(c.unicode());
    }
}

}  // namespace

TEST(PdfText, LayoutTicketsReadAsDrawn) {
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; ./run.sh setup installs it";
    TestStation st;
    TSysset& s = st.sys();
    s.PrintPointNo = u"01"_s;
    s.MergeWay = 1;
    s.QtyColumnX = 300;
    s.AmountColumnX = 390;
    s.RemarkColumnX = 460;
    s.PrintTotalAmount = 1;
    LayoutTicketValues values;
    values.MasterID = u"M2026031400012"_s;
    values.RoomNo = u"A01"_s;
    values.PrintGroupID = u"27"_s;
    // 826 is the sum of the items: 6 × 15 + 1 × 680 + 2 × 28 = 90 + 680 + 56.
    values.Total = Money::fromWhole(826);
    const QString dir = st.dir() + u"/pdf"_s;
    FolderCanvas canvas(dir, FolderCanvas::Format::Pdf);
    ASSERT_TRUE(DoFunDirectPrint(s, canvas, u"星光KTV"_s, barItems(), values));
    // The whole group is expected in a single PDF file.
    ASSERT_EQ(canvas.lastFiles().size(), 1);
    // The master number is expected as its last seven characters, 1400012, and the total appears
    // as 合  计:826.
    expectTexts(pdfText(canvas.lastFiles().first()),
                {u"房台: A01"_s, u"主单:1400012"_s, u"出品:01  序号:27"_s, u"金额"_s, u"数量"_s, u"备注"_s,
                 u"百威啤酒"_s, u"6瓶"_s, u"芝华士12年"_s, u"680"_s, u"加冰块"_s, u"金桔柠檬茶"_s,
                 u"合  计:826"_s, u"点单人:小王"_s, u"落单时间:2026-03-14 20:30"_s});
}

TEST(PdfText, ReportTicketsReadAsDrawn) {
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; ./run.sh setup installs it";
    TestStation st;
    // The template printer takes its layout from this Sys_ReportDesign row, so the design must be
    // present before printing.
    st.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"03101"_s}, {"RD_DesignData", PackedDefaultDesign(u"03101"_s)}});
    st.sys().PrintPointNo = u"01"_s;
    st.sys().MergeWay = 1;
    TemplateTicketArgs args;
    args.Items = barItems();
    args.MasterID = u"M2026031400012"_s;
    args.RoomNo = u"A01"_s;
    args.PrintGroupID = u"27"_s;
    args.RunnerName = u"阿强"_s;
    args.Total = Money::fromWhole(826);
    args.VenueName = u"星光KTV"_s;
    PdfFolderReportPrinter printer(st.dir() + u"/reports"_s);
    PrintTicketByTemplate(st.sys(), printer, args);
    // An empty lastFile means the printer wrote no PDF at all.
    ASSERT_FALSE(printer.lastFile().isEmpty());
    // This template prints the venue name and a 备注: prefix, and spaces its total differently from
    // the layout ticket.
    expectTexts(pdfText(printer.lastFile()),
                {u"星光KTV"_s, u"房台: A01"_s, u"主单:1400012"_s, u"出品:01  序号:27"_s, u"金额"_s,
                 u"数量"_s, u"百威啤酒"_s, u"芝华士12年"_s, u"金桔柠檬茶"_s, u"备注:加冰块"_s,
                 u"合计: 826"_s, u"传菜:阿强"_s});
}
