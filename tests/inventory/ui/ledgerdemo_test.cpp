#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include "admin/democommands.h"
#include "inventory/ledger.h"
#include "inventory/ui/ledgerprint.h"
#include "link/db/dberror.h"
#include "startup/stationconfig.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;

namespace {

// The printed ledger of the demo venue, all bars, business day: through the print path into
// a PDF, and its first page as a picture. Written to SERVORA_LEDGER_SAMPLES when set (the
// committed sample lives in docs/ledger), else to the test's folder.
TEST(LedgerDemo, PrintedSampleOfTheDemoVenue) {
    servora::testing::TestStation s;
    try {
        admin::LoadDemoVenue(s.db(), s.clock().now(), s.sys().Scrambler);
        LoadSystemParams(s.sys());
    } catch (const DbError& e) {
        FAIL() << e.text().toStdString();
    }
    StockLedger ledger(s.sys());
    ledger.LoadPoints();
    ASSERT_TRUE(ledger.Query(LedgerFilter{})) << s.prompter().texts.join(u" | "_s).toStdString();
    ASSERT_GE(ledger.rows().size(), 5);
    // A stock report: stock at the start, sales of the day, stock at the end.
    EXPECT_FALSE(ledger.ColumnTotal(5).isZero());   // 期初
    EXPECT_FALSE(ledger.ColumnTotal(10).isZero());  // 销售
    EXPECT_FALSE(ledger.ColumnTotal(18).isZero());  // 期末

    const QByteArray env = qgetenv("SERVORA_LEDGER_SAMPLES");
    const QDir dir(env.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(env));
    const LedgerPrintLayout layout(ledger, u"吧台进销存"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(u"demo-stock-ledger.pdf"_s));
    PrintLedger(layout, printer);
    EXPECT_GT(QFileInfo(dir.filePath(u"demo-stock-ledger.pdf"_s)).size(), 1000);

    const QSizeF paper = layout.paperMm();
    const double dotsPerMm = 150 / 25.4;
    QImage image(static_cast<int>(paper.width() * dotsPerMm), static_cast<int>(paper.height() * dotsPerMm),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(dotsPerMm * 1000));
    image.setDotsPerMeterY(static_cast<int>(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    layout.paintPage(painter, 0, dotsPerMm);
    painter.end();
    EXPECT_TRUE(image.save(dir.filePath(u"demo-stock-ledger-page1.png"_s)));
}

}  // namespace
