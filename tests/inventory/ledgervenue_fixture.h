#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "inventory/ledger.h"
#include "support/teststation.h"

namespace servora::testing {

using namespace Qt::StringLiterals;

// The split of a sales issue line (kind 4) per reason.
struct LedgerSplit {
    double xs = 0, dh = 0, tcp = 0, ls = 0, zs = 0;
};

// A venue for the stock ledger. Business day 2026-03-14. Bars 01 "吧台" and 03 "二楼吧台"
// keep stock; 02 "厨房" does not. Goods 1 百威啤酒 and 2 芝华士 (category 0101 under 01),
// 3 可乐 (category 02), 4 红酒 that never moves. Menu items: F001 -> goods 1, F002 -> goods
// 2, F003 果盘 with no goods link, F004 with an empty link, F005 -> goods 3.
class LedgerVenue : public ::testing::Test {
protected:
    static constexpr const char16_t* kToday = u"2026-03-14";

    explicit LedgerVenue(TestStation::Storage storage = TestStation::Storage::Memory) : s(storage) {}

    void SetUp() override {
        s.setSysPara(u"系统日期"_s, QString::fromUtf16(kToday));
        point(u"01"_s, u"吧台"_s, 1);
        point(u"02"_s, u"厨房"_s, 0);
        point(u"03"_s, u"二楼吧台"_s, 1);
        goods(1, u"百威啤酒"_s, u"0101"_s);
        goods(2, u"芝华士"_s, u"0101"_s);
        goods(3, u"可乐"_s, u"02"_s);
        goods(4, u"红酒"_s, u"03"_s);
        food(u"F001"_s, QVariant(u"1"_s));
        food(u"F002"_s, QVariant(u"2"_s));
        food(u"F003"_s, QVariant());
        food(u"F004"_s, QVariant(u""_s));
        food(u"F005"_s, QVariant(u"3"_s));
        s.insert(u"Master"_s, {{"MT_ID", u"M-TODAY"_s}, {"R_No", u"V01"_s}, {"MT_Date", QString::fromUtf16(kToday)}});
        s.insert(u"Master"_s, {{"MT_ID", u"M-PAST"_s}, {"R_No", u"V01"_s}, {"MT_Date", u"2026-03-12"_s}});
    }

    void point(const QString& no, const QString& name, int withStore) {
        s.insert(u"PrintFoodSet"_s, {{"PFS_No", no}, {"PFS_Name", name}, {"PFS_WithStore", withStore}});
    }
    void goods(int no, const QString& name, const QString& category) {
        s.insert(u"CK_HuoPin"_s, {{"HP_No", no}, {"HP_Name", name}, {"HPLB_ID", category},
                                   {"HP_GuiGe", u"330ml"_s}, {"HP_DanWei", u"瓶"_s},
                                   {"HP_TiaoXingMa", u"69%1"_s.arg(no, 5, 10, QChar(u'0'))}});
    }
    void food(const QString& no, const QVariant& goodsLink) {
        s.insert(u"Food"_s, {{"FD_No", no}, {"FD_Name", no}, {"FD_WaveInterFaceCode", goodsLink}});
    }

    // One stock document with one line; kind-4 lines may carry the split per reason.
    void document(int kind, int direction, const QString& date, const QString& bar, int goodsNo,
                  double quantity, LedgerSplit split = {}, int carried = 0) {
        const int id = ++lastDoc_;
        s.insert(QStringLiteral("CK_DanJu"), {{"DJ_ID", id}, {"DJ_DanJuLeiBie", kind}, {"DJ_FangXiang", direction},
                                               {"DJ_DanJuRiQi", date}, {"DJ_ChuPinDianNo", bar},
                                               {"DJ_JieZhuanBiaoZhi", carried}});
        s.insert(QStringLiteral("CK_DanJuMingXi"),
                 {{"DJMX_ID", id}, {"DJ_ID", id}, {"HP_No", goodsNo}, {"DJMX_ShuLiang", quantity},
                  {"DJMX_XS", split.xs}, {"DJMX_DH", split.dh}, {"DJMX_TCP", split.tcp},
                  {"DJMX_LS", split.ls}, {"DJMX_ZS", split.zs}});
    }
    // One ordered item of a bill of the business day (or of the past bill).
    void order(const QString& foodNo, double quantity, const QString& flag, const QString& point,
               int packChild = 0, int autoFreed = 0, const QString& master = QStringLiteral("M-TODAY")) {
        s.insert(QStringLiteral("Folio"), {{"MT_ID", master}, {"FD_No", foodNo}, {"F_Quantity", quantity},
                                            {"F_Flag", flag}, {"F_OutPrintSetNo", point},
                                            {"F_IfPackChild", packChild}, {"F_AutoFreed", autoFreed},
                                            {"F_IfPrinted", 1}});
    }
    void forfeit(const QString& foodNo, double quantity, const QString& bar, const QString& date) {
        s.insert(QStringLiteral("StoredWineChongGong"), {{"SWC_FoodNo", foodNo}, {"SWC_Quantity", quantity},
                                                          {"SWC_PrintSetNo", bar}, {"SWC_TheDate", date}});
    }

    // Runs the ledger for all points (index 0) or one, business day unless from/to are given.
    StockLedger& run(int pointIndex = 0, const QString& from = {}, const QString& to = {}) {
        ledger.LoadPoints();
        LedgerFilter f;
        f.pointIndex = pointIndex;
        f.history = !from.isEmpty() || !to.isEmpty();
        f.from = from;
        f.to = to;
        EXPECT_TRUE(ledger.Query(f)) << s.prompter().texts.join(u" | ").toStdString();
        return ledger;
    }
    // The row of a goods item, nullptr when the ledger has none.
    const LedgerRow* row(int goodsNo) const {
        for (const LedgerRow& r : ledger.rows())
            if (r.HP_No == goodsNo) return &r;
        return nullptr;
    }
    Money qty(int goodsNo, LedgerQty q) const {
        const LedgerRow* r = row(goodsNo);
        return r ? (*r)[q] : Money();
    }

    TestStation s;
    StockLedger ledger{s.sys()};

private:
    int lastDoc_ = 0;
};

inline Money Q(double v) { return Money::fromDouble(v); }

}  // namespace servora::testing
