/*
 * Tests the report engine's layout and rendering of built-in designs: the receipt design 03101 at
 * 203 dpi and the A4 document design 11003 at 150 dpi. ReceiptTest loads the receipt design and
 * its variables once. Each layout() call replaces the Items dataset and prepares a new layout on
 * the same engine, so variables defined later in a test carry into later layouts. findText finds a
 * text draw op by its exact text, which lets tests check whether a line appears and where.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "menu/sqlreportdatasource.h"
#include "platform/report/reportengine.h"
#include "platform/report/reportprinter.h"
#include "support/reportdesigns.h"
#include "support/teststation.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

struct Item {
    QString name;
    double quantity;
    double money;
    QString flavour;
};

// Builds the Items dataset with F_ID counting from 101. The price is money over quantity, so 30
// for 2 gives 15, and the unit is always 瓶 with an empty note.
ReportDataset items(const QList<Item>& list) {
    ReportDataset ds;
    ds.columns = {u"F_ID"_s, u"FoodName"_s, u"F_Price"_s, u"F_Quantity"_s, u"F_Money"_s,
                  u"F_Monad"_s, u"F_AddsName1"_s, u"F_Note"_s};
    int id = 100;
    for (const Item& i : list)
        ds.rows << QVariantList{++id, i.name, i.money / i.quantity, i.quantity, i.money, u"瓶"_s, i.flavour, QString()};
    return ds;
}

// Returns the first text op whose text matches exactly, or nullptr; the pointer points into
// page.ops and lives as long as the page.
const ReportDrawOp* findText(const ReportLaidOutPage& page, const QString& text) {
    for (const ReportDrawOp& op : page.ops)
        if (op.kind == ReportDrawOp::Kind::Text && op.text == text) return &op;
    return nullptr;
}

class ReceiptTest : public ::testing::Test {
protected:
    ReceiptTest() {
        engine.loadDesignStream(DefaultDesign(u"03101"_s), u"03101"_s);
        engine.defineVariable(u"rmUserName"_s, u"星光KTV"_s);
        engine.defineVariable(u"rmRoomNo"_s, u"V08"_s);
        engine.defineVariable(u"rmTotalMoney"_s, u"120"_s);
        // With the collection flag false the collection lines stay out, as checked at the end of
        // the first test.
        engine.defineVariable(u"rmShouKuanHuiZongFlag"_s, false);
    }
    ReportLayout layout(const QList<Item>& list) {
        engine.setDataset(u"Items"_s, items(list));
        // The 203 passed to prepare is the dots per inch, which makes a 72 mm receipt 576 dots
        // wide.
        return engine.prepare(203);
    }
    TestStation st;
    // st is declared before data and engine, so it is constructed first, as their initializers
    // need its database and clock.
    SqlReportDataSource data{st.db()};
    ReportEngine engine{&data, st.clock()};
};

}  // namespace

TEST_F(ReceiptTest, ReceiptIsOnePagePrinterWideAndGrowsWithItsItems) {
    const ReportLayout one = layout({{u"青岛啤酒"_s, 2, 30, {}}});
    const ReportLayout three = layout({{u"青岛啤酒"_s, 2, 30, {}}, {u"果盘"_s, 1, 68, {}}, {u"可乐"_s, 1, 22, {}}});
    ASSERT_EQ(one.pages.size(), 1);
    ASSERT_EQ(three.pages.size(), 1);
    EXPECT_EQ(three.pages[0].size.width(), 576);  // 72 mm at 203 dpi
    // Each plain item takes its 17 mm band less the hidden flavour and note rows (10 mm):
    // 7 mm, within a dot per band.
    EXPECT_NEAR(three.pages[0].size.height() - one.pages[0].size.height(), 2 * 7 * 203 / 25.4, 2);

    const ReportLaidOutPage& page = three.pages[0];
    ASSERT_NE(findText(page, u"房台: V08"_s), nullptr);
    ASSERT_NE(findText(page, u"合计: 120"_s), nullptr);
    // Quantity 2 and unit 瓶 are joined into one text, "2瓶".
    ASSERT_NE(findText(page, u"2瓶"_s), nullptr);
    const ReportDrawOp* beer = findText(page, u"青岛啤酒"_s);
    const ReportDrawOp* fruit = findText(page, u"果盘"_s);
    ASSERT_TRUE(beer && fruit);
    // Items are drawn top to bottom in dataset order.
    EXPECT_LT(beer->rect.top(), fruit->rect.top());
    EXPECT_EQ(findText(page, u"房台费:"_s), nullptr);  // the collection lines need the flag
}

TEST_F(ReceiptTest, OptionalLinesAppearOnlyWithAValue) {
    const ReportLayout plain = layout({{u"青岛啤酒"_s, 1, 15, {}}, {u"可乐"_s, 1, 10, {}}});
    const ReportLayout flavoured = layout({{u"青岛啤酒"_s, 1, 15, u"加冰"_s}, {u"可乐"_s, 1, 10, {}}});
    ASSERT_NE(findText(flavoured.pages[0], u"口味:加冰"_s), nullptr);
    EXPECT_EQ(findText(plain.pages[0], u"口味:"_s), nullptr);
    const double shift = findText(flavoured.pages[0], u"可乐"_s)->rect.top() -
                         findText(plain.pages[0], u"可乐"_s)->rect.top();
    // The flavour row adds 5 mm, 5 × 203 / 25.4 ≈ 40 dots, and pushes the next item down by that
    // much.
    EXPECT_NEAR(shift, 5 * 203 / 25.4, 1);

    EXPECT_EQ(findText(plain.pages[0], u"退单--重打"_s), nullptr);
    // The variable is defined on the shared engine, so only layouts prepared after this line show
    // the reprint line.
    engine.defineVariable(u"rmRepeatName"_s, u"退单--重打"_s);
    EXPECT_NE(findText(layout({{u"可乐"_s, 1, 10, {}}}).pages[0], u"退单--重打"_s), nullptr);
}

TEST_F(ReceiptTest, LongNamesWrapAndPushTheNextItemDown) {
    const QString longName = u"特级进口黑标威士忌(整瓶)配冰桶柠檬片及苏打水六支"_s;
    const ReportLayout l = layout({{longName, 1, 888, {}}, {u"可乐"_s, 1, 10, {}}});
    const ReportDrawOp* name = findText(l.pages[0], longName);
    ASSERT_NE(name, nullptr);
    // One line is about 6 × 203 / 25.4 ≈ 48 dots; a height above that plus 10 means the name
    // wrapped.
    EXPECT_GT(name->rect.height(), 6 * 203 / 25.4 + 10);  // more than one line
    EXPECT_GE(findText(l.pages[0], u"可乐"_s)->rect.top(), name->rect.bottom());
}

TEST_F(ReceiptTest, ImagesAndPdfCarryTheTicket) {
    // The lambda sets a one-item dataset and renders one image per page at 203 dpi.
    const QList<QImage> pages = [&] {
        engine.setDataset(u"Items"_s, items({{u"青岛啤酒"_s, 2, 30, {}}}));
        return engine.renderImages(203);
    }();
    ASSERT_EQ(pages.size(), 1);
    const QImage& image = pages[0];
    EXPECT_EQ(image.width(), 576);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 2000);  // text and rules were drawn
    // The top-right pixel stays white, so nothing is drawn at the right edge near the top.
    EXPECT_EQ(qGray(image.pixel(575, 2)), 255);

    QTemporaryDir dir;
    // The printer writes into the temporary directory, which is removed when dir goes out of
    // scope; lastFile names the file just written.
    PdfFolderReportPrinter pdf(dir.path());
    engine.setPrinter(&pdf);
    engine.print();
    QFile file(pdf.lastFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.lastFile().toStdString();
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));

    PngFolderReportPrinter png(dir.path());
    engine.setPrinter(&png);
    engine.print();
    EXPECT_EQ(QImage(png.lastFile()).width(), 576);
}

TEST(DocumentReport, A4DocumentPagesCarryHeadersFootersAndPageNumbers) {
    TestStation st;
    st.insert(u"CK_CangKu"_s, {{"CK_No", u"01"_s}, {"CK_Name", u"总仓"_s}});
    st.insert(u"PrintFoodSet"_s, {{"PFS_No", u"03"_s}, {"PFS_Name", u"一楼吧台"_s}});
    st.insert(u"CK_DanJu"_s, {{"DJ_ID", 5}, {"DJ_No", u"DB20260314001"_s}, {"DJ_DanJuLeiBie", 3},
                              {"DJ_FangXiang", -1}, {"DJ_DanJuRiQi", u"2026-03-14"_s},
                              {"DJ_CangKuNo", u"01"_s}, {"DJ_ChuPinDianNo", u"03"_s}});
    // 70 detail rows of 1.5 each are enough to spill onto a second A4 page at 150 dpi.
    for (int i = 1; i <= 70; ++i) {
        st.insert(u"CK_HuoPin"_s, {{"HP_No", i}, {"HP_Name", QString(u"酒水"_s + QString::number(i))}});
        st.insert(u"CK_DanJuMingXi"_s, {{"DJMX_ID", i}, {"DJ_ID", 5}, {"HP_No", i}, {"DJMX_ShuLiang", 1.5}});
    }
    SqlReportDataSource data(st.db());
    ReportEngine engine(&data, st.clock());
    engine.loadDesignStream(DefaultDesign(u"11003"_s), u"调拨单"_s);
    engine.defineVariable(u"rmReportName"_s, u"调拨单"_s);
    engine.defineVariable(u"rmDanJuID"_s, u"5"_s);
    const ReportLayout l = engine.prepare(150);
    ASSERT_GE(l.pages.size(), 2);
    const QString pages = QString::number(l.pages.size());
    for (int p = 0; p < l.pages.size(); ++p) {
        const ReportLaidOutPage& page = l.pages[p];
        // Every page is A4 high: 297 × 150 / 25.4 ≈ 1753.9, rounded up to 1754 dots.
        EXPECT_EQ(page.size.height(), std::ceil(297 * 150 / 25.4));
        const ReportDrawOp* footer = findText(page, u"第 "_s + QString::number(p + 1) + u" 页 / 共 "_s + pages + u" 页"_s);
        ASSERT_NE(footer, nullptr) << "page " << p + 1;
        for (const ReportDrawOp& op : page.ops)
            if (&op != footer && op.kind == ReportDrawOp::Kind::Text) {
                // Every other text on the page ends above the footer, allowing 1 dot.
                EXPECT_LE(op.rect.bottom(), footer->rect.top() + 1);
            }
        EXPECT_NE(findText(page, u"品名"_s), nullptr) << "page header on page " << p + 1;
        EXPECT_EQ(findText(page, u"调拨单"_s) != nullptr, p == 0) << "title only on page 1";
    }
    // Direction -1 in the document row is printed as 退拨.
    EXPECT_NE(findText(l.pages[0], u"方向:退拨"_s), nullptr);
    EXPECT_NE(findText(l.pages[0], u"调出仓库:总仓   调入吧台:一楼吧台"_s), nullptr);
    EXPECT_NE(findText(l.pages.last(), u"105.00"_s), nullptr);  // 70 x 1.5
    EXPECT_NE(findText(l.pages.last(), u"合计 70 行"_s), nullptr);
}
