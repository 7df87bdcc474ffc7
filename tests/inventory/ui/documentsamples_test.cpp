/*
 * Loads the demo venue, stores the transfer and profit/loss report designs from the source tree,
 * and prints one document of each through the report engine to a one-page PNG and a PDF under
 * docs/tickets. PrepareStockDocumentReport binds the design, the venue title and the document to
 * the engine before it renders. A design number that was never stored must make preparation fail.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "admin/democommands.h"
#include "inventory/documentreport.h"
#include "menu/sqlreportdatasource.h"
#include "platform/report/designenvelope.h"
#include "platform/report/reportengine.h"
#include "support/teststation.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// A stored design from db/designs, packed as the venue's design tools store it.
void addDesign(TestStation& st, const QString& no, const QString& name) {
    // ASSERT_TRUE here returns only from this helper, so the test goes on even when the design
    // file cannot be opened.
    QFile file(QStringLiteral(SERVORA_SOURCE_DIR) + u"/db/designs/"_s + no + u".json"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    st.insert(u"Sys_ReportDesign"_s, {{"RD_No", no}, {"RD_Name", name}, {"RD_DesignData", PackDesign(file.readAll())}});
}

}  // namespace

// A transfer and a profit/loss document of the demo venue printed through the report
// engine, kept as samples under docs/tickets/.
TEST(StockDocumentSamples, TransferAndProfitLossOfTheDemoVenue) {
    TestStation st;
    ASSERT_NO_THROW(admin::LoadDemoVenue(st.db(), st.clock().now(), ScramblerKeys{}));
    st.sys().CurClerkName = u"周敏"_s;
    addDesign(st, kTransferReportNo, u"调拨单"_s);
    addDesign(st, kProfitLossReportNo, u"报盈报损单"_s);
    const QString dir = QStringLiteral(SERVORA_SOURCE_DIR) + u"/docs/tickets"_s;
    // The output folder is created if it does not exist.
    QDir().mkpath(dir);
    struct Case {
        QString design;
        int document;
        QString file;
    };
    for (const Case& c : {Case{kTransferReportNo, 7, u"transfer-document"_s},
                          Case{kProfitLossReportNo, 3, u"profitloss-document"_s}}) {
        SqlReportDataSource data(st.db());
        ReportEngine engine(&data, st.clock());
        ASSERT_TRUE(PrepareStockDocumentReport(st.sys(), engine, c.design, u"星光KTV"_s, c.document));
        const QList<QImage> pages = engine.renderImages(100);
        // Each sample must fit on a single page.
        ASSERT_EQ(pages.size(), 1) << c.file.toStdString();
        EXPECT_TRUE(pages[0].save(dir + u'/' + c.file + u".png"_s));
        engine.exportPdf(dir + u'/' + c.file + u".pdf"_s);
        EXPECT_TRUE(QFile::exists(dir + u'/' + c.file + u".pdf"_s));
    }
    // A design that is missing prints nothing.
    SqlReportDataSource data(st.db());
    ReportEngine engine(&data, st.clock());
    // This design number was never inserted, so preparation must return false.
    EXPECT_FALSE(PrepareStockDocumentReport(st.sys(), engine, u"99999"_s, QString(), 7));
}
