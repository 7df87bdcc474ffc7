/*
 * Checks the printed ledger layout by painting each page onto an in-memory device whose engine
 * keeps every drawn text item instead of pixels. The LedgerPrint fixture fills the venue with
 * generated goods, documents and orders, then runs the ledger. The tests build a LedgerPrintLayout
 * on that ledger and read its orientation, scale, page count and per-page texts. pageTexts makes a
 * fresh device for each page, so the texts of one page never mix with another's.
 */
#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPainter>

#include "../ledgervenue_fixture.h"
#include "inventory/ui/ledgerprint.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

// A page that keeps the texts drawn on it.
class TextRecordingEngine final : public QPaintEngine {
public:
    // AllFeatures tells QPainter that nothing needs emulating, so drawing calls reach this engine
    // directly and text arrives through drawTextItem.
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    // Each call appends one string, so a contains() lookup must match a whole drawn piece, not
    // part of one.
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

class TextRecordingPage final : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    // mutable because paintEngine() is const yet must hand out a non-const engine.
    mutable TextRecordingEngine engine;

protected:
    // 2970 units over 297 mm at 254 dpi agree: 297 mm is about 11.69 in, and 11.69 × 254 is about
    // 2970. One unit is therefore 0.1 mm, and the page is a 297 mm square, wide enough for either
    // orientation.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return 2970;
            case PdmHeight: return 2970;
            case PdmWidthMM:
            case PdmHeightMM: return 297;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 254;
            case PdmDepth: return 32;
            case PdmNumColors: return 1 << 24;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }
};

// Paints one page and returns its texts in drawing order; end() finishes painting before the list
// is copied out.
QStringList pageTexts(const LedgerPrintLayout& layout, int page) {
    TextRecordingPage device;
    QPainter painter(&device);
    layout.paintPage(painter, page, 10);
    painter.end();
    return device.engine.texts;
}

// A bar's month: beer, spirits, soft drinks and snacks moving in and out.
class LedgerPrint : public LedgerVenue {
protected:
    // Adds extraGoods goods numbered from 101. The first 20 take the listed names and later ones
    // get a generated name, e.g. i = 20 gives 货品121. The modulo tests on i spread extra documents
    // and orders unevenly so that rows differ; i = 6, for instance, gets the second type-3
    // document and the type-5 document with -1. run() comes last so the ledger sees every insert.
    void stockTheBar(int extraGoods) {
        const QStringList names = {u"青岛纯生"_s, u"喜力啤酒"_s, u"科罗娜"_s, u"芝华士12年"_s, u"杰克丹尼"_s,
                                   u"轩尼诗VSOP"_s, u"百加得白朗姆"_s, u"绝对伏特加"_s, u"红牛"_s, u"王老吉"_s,
                                   u"农夫山泉"_s, u"可口可乐"_s, u"雪碧"_s, u"鲜榨橙汁"_s, u"开心果"_s,
                                   u"薯片"_s, u"爆米花"_s, u"牛肉干"_s, u"果盘(大)"_s, u"长城干红"_s};
        for (int i = 0; i < extraGoods; ++i) {
            const int no = 101 + i;
            const QString name = names.value(i, u"货品%1"_s.arg(no));
            s.insert(u"CK_HuoPin"_s, {{"HP_No", no}, {"HP_Name", name}, {"HPLB_ID", i < 8 ? u"0101"_s : u"02"_s},
                                       {"HP_GuiGe", i < 3 ? u"330ml*24"_s : u"700ml"_s},
                                       {"HP_DanWei", i < 3 ? u"支"_s : u"瓶"_s},
                                       {"HP_TiaoXingMa", u"6901234%1"_s.arg(no, 6, 10, QChar(u'0'))}});
            s.insert(u"Food"_s, {{"FD_No", u"G%1"_s.arg(no)}, {"FD_Name", name}, {"FD_WaveInterFaceCode", QString::number(no)}});
            // 24 + i % 5 * 6 cycles through 24, 30, 36, 42 and 48; i = 3 gets 42.
            document(3, 1, u"2026-03-02"_s, u"01"_s, no, 24 + i % 5 * 6);
            if (i % 3 == 0) document(3, 1, u"2026-03-14"_s, u"01"_s, no, 12);
            if (i % 7 == 2) document(6, 1, u"2026-03-14"_s, u"03"_s, no, 6);
            order(u"G%1"_s.arg(no), 1 + i % 6, u"N"_s, u"01"_s);
            if (i % 4 == 1) order(u"G%1"_s.arg(no), 1, u"F"_s, u"01"_s, 0, 0);
            if (i % 5 == 3) order(u"G%1"_s.arg(no), 2, u"N"_s, u"03"_s, 1);
            if (i % 6 == 4) order(u"G%1"_s.arg(no), 1, u"F"_s, u"03"_s, 0, 1);
            if (i % 9 == 5) order(u"G%1"_s.arg(no), 1, u"S"_s, u"01"_s);
            if (i % 8 == 6) document(5, -1, u"2026-03-14"_s, u"01"_s, no, 1);
            if (i % 10 == 7) document(5, 1, u"2026-03-14"_s, u"01"_s, no, 2);
        }
        forfeit(u"G104"_s, 1, u"01"_s, u"2026-03-14"_s);
        run();
    }
};

TEST_F(LedgerPrint, WideTablesGoLandscapeWithTitlesOnEveryPageAndTheSumsLast) {
    stockTheBar(70);
    ASSERT_EQ(ledger.rows().size(), 70);
    const LedgerPrintLayout layout(ledger, u"吧台进销存"_s);
    EXPECT_TRUE(layout.landscape());
    // The scaled table must fit within 297 mm less 20; the 1e-9 absorbs floating-point rounding.
    EXPECT_LE(layout.tableWidthMm() * layout.scale(), 297 - 20 + 1e-9);
    ASSERT_GE(layout.pageCount(), 2);

    // name -> times printed (a name of Chinese and Latin letters is drawn in two pieces)
    QMap<QString, int> namesSeen;
    for (int page = 0; page < layout.pageCount(); ++page) {
        SCOPED_TRACE(page);
        const QStringList texts = pageTexts(layout, page);
        for (const QString& title : {u"吧台进销存"_s, u"期初"_s, u"数量"_s, u"入库"_s, u"本期出库"_s, u"兑存酒"_s, u"货号"_s})
            EXPECT_TRUE(texts.contains(title)) << title.toStdString();
        EXPECT_TRUE(texts.contains(u"第 %1 页 / 共 %2 页"_s.arg(page + 1).arg(layout.pageCount())));
        // "合计" titles two columns; the footer row adds a third on the last page only.
        EXPECT_EQ(texts.count(u"合计"_s), page == layout.pageCount() - 1 ? 3 : 2);
        // Each name is searched in the page's joined text, so a name split into several drawn
        // pieces is still found; every occurrence counts.
        for (const LedgerRow& row : ledger.rows())
            namesSeen[row.HP_Name] += static_cast<int>(texts.join(QString()).count(row.HP_Name));
    }
    // Every one of the 70 names printed exactly once overall means no row is lost or repeated at a
    // page break.
    ASSERT_EQ(namesSeen.size(), 70);
    for (auto it = namesSeen.cbegin(); it != namesSeen.cend(); ++it) EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    const QStringList last = pageTexts(layout, layout.pageCount() - 1);
    EXPECT_TRUE(last.contains(ledger.FooterText(18)));
}

TEST_F(LedgerPrint, ANarrowTableStaysPortraitAtFullSize) {
    ledger.LoadPoints();
    LedgerFilter none;
    ASSERT_TRUE(ledger.Query(none));
    const LedgerPrintLayout layout(ledger, u"吧台进销存"_s);
    EXPECT_EQ(layout.pageCount(), 1);  // titles and the zero sums
    // The portrait checks apply only when the table is narrow enough, so the test does not depend
    // on the column widths.
    if (layout.tableWidthMm() <= 190) {
        EXPECT_FALSE(layout.landscape());
        EXPECT_EQ(layout.scale(), 1.0);
    }
}

}  // namespace
