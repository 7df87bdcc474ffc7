/*
 * Describes the ledger's quantities and grid columns. LedgerQtyField maps each LedgerQty to its
 * result column. makeColumns builds the column list once, behind LedgerColumns. LedgerCellText and
 * LedgerNumberText turn a row's values into the text that the grid, sorting and footers use. The
 * grid order differs from the enum order and leaves QCG out.
 */
#include "inventory/ledgercolumns.h"

using namespace Qt::StringLiterals;

namespace servora {

QString LedgerQtyField(LedgerQty qty) {
    // The array order must follow LedgerQty because the enum value is the index; for example, XS
    // (value 6) gives XS_ShuLiang.
    static const char16_t* const kFields[kLedgerQtyCount] = {
        u"QC_ShuLiang", u"QCG_ShuLiang", u"DB_ShuLiang", u"ZB_ShuLiang", u"CG_ShuLiang",
        u"RK_ShuLiang", u"XS_ShuLiang",  u"DH_ShuLiang", u"TCP_ShuLiang", u"LS_ShuLiang",
        u"JLZ_ShuLiang", u"CK_ShuLiang", u"BY_ShuLiang", u"BS_ShuLiang", u"QM_ShuLiang"};
    return QString::fromUtf16(kFields[static_cast<int>(qty)]);
}

bool LedgerRow::anyNonZero() const {
    // RK and CK are sums of the others and take no part in the filter.
    for (int i = 0; i < kLedgerQtyCount; ++i) {
        const auto q = static_cast<LedgerQty>(i);
        if (q == LedgerQty::RK || q == LedgerQty::CK) continue;
        if (!qty[i].isZero()) return true;
    }
    return false;
}

namespace {

// A one-level title: only lower is set, so title() returns it alone; such a column is not numeric
// and has no footer.
LedgerColumn text(const char16_t* field, const char16_t* title, bool sortable, bool centred = false) {
    LedgerColumn c;
    c.field = QString::fromUtf16(field);
    c.lower = QString::fromUtf16(title);
    c.sortable = sortable;
    c.centred = centred;
    return c;
}

// The field comes from LedgerQtyField, but the cell value and the sum are found through qty rather
// than the field text.
LedgerColumn quantity(LedgerQty qty, const char16_t* upper, const char16_t* lower, LedgerFormat format,
                      LedgerFormat footer, bool sortable = false) {
    LedgerColumn c;
    c.field = LedgerQtyField(qty);
    c.upper = QString::fromUtf16(upper);
    c.lower = QString::fromUtf16(lower);
    c.numeric = true;
    c.qty = qty;
    c.format = format;
    c.footer = footer;
    c.sortable = sortable;
    return c;
}

QList<LedgerColumn> makeColumns() {
    using F = LedgerFormat;
    // The five text columns come first, matching kLedgerFrozenColumns; only the goods number gets
    // the GoodsNo format.
    LedgerColumn goodsNo = text(u"HP_No", u"货号", true);
    goodsNo.format = F::GoodsNo;
    return {
        goodsNo,
        text(u"HP_Name", u"品    名", true),
        text(u"HP_TiaoXingMa", u"条形码", false),
        text(u"HP_GuiGe", u"规格", true),
        text(u"HP_DanWei", u"单位", true, true),
        quantity(LedgerQty::QC, u"期初", u"数量", F::Integer, F::TwoDecimals, true),
        quantity(LedgerQty::DB, u"入库", u"调拨", F::Integer, F::TwoDecimals),
        quantity(LedgerQty::ZB, u"入库", u"直拨", F::Integer, F::General),
        quantity(LedgerQty::CG, u"入库", u"充公", F::General, F::None),
        quantity(LedgerQty::RK, u"入库", u"合计", F::General, F::None),
        quantity(LedgerQty::XS, u"本期出库", u"销售", F::Integer, F::TwoDecimals),
        quantity(LedgerQty::TCP, u"本期出库", u"套餐配", F::Integer, F::General),
        quantity(LedgerQty::LS, u"本期出库", u"例送", F::Integer, F::General),
        quantity(LedgerQty::JLZ, u"本期出库", u"经理赠", F::Integer, F::General),
        quantity(LedgerQty::DH, u"本期出库", u"兑存酒", F::General, F::General),
        quantity(LedgerQty::CK, u"本期出库", u"合计", F::General, F::General),
        quantity(LedgerQty::BY, u"本期损益", u"报盈", F::Integer, F::TwoDecimals),
        quantity(LedgerQty::BS, u"本期损益", u"报损", F::Integer, F::General),
        quantity(LedgerQty::QM, u"期末", u"数量", F::Integer, F::TwoDecimals),
    };
}

}  // namespace

const QList<LedgerColumn>& LedgerColumns() {
    // Built on the first call and kept; C++ runs a local static's initialisation only once, even
    // when first calls are concurrent.
    static const QList<LedgerColumn> columns = makeColumns();
    return columns;
}

QString LedgerNumberText(Money value, LedgerFormat format) {
    switch (format) {
        case LedgerFormat::Integer: return value.toText(0);
        case LedgerFormat::TwoDecimals: return value.toText(2);
        // Only the whole part is kept, padded with zeros to five digits: goods 13 gives "00013",
        // and longer numbers are written in full.
        case LedgerFormat::GoodsNo: return u"%1"_s.arg(value.units() / Money::kScale, 5, 10, QChar(u'0'));
        case LedgerFormat::General: return value.toText();
        // None, like any value outside the listed cases, yields an empty string.
        case LedgerFormat::None: break;
    }
    return {};
}

QString LedgerCellText(const LedgerRow& row, const LedgerColumn& column) {
    if (column.numeric) return LedgerNumberText(row[column.qty], column.format);
    // HP_No is an int, so it is wrapped in Money to share the GoodsNo padding.
    if (column.field == u"HP_No"_s) return LedgerNumberText(Money::fromWhole(row.HP_No), LedgerFormat::GoodsNo);
    if (column.field == u"HP_Name"_s) return row.HP_Name;
    if (column.field == u"HP_TiaoXingMa"_s) return row.HP_TiaoXingMa;
    if (column.field == u"HP_GuiGe"_s) return row.HP_GuiGe;
    if (column.field == u"HP_DanWei"_s) return row.HP_DanWei;
    // A field not listed here gives an empty cell.
    return {};
}

}  // namespace servora
