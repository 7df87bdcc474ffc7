#pragma once

#include <QList>
#include <QString>
#include <array>

#include "platform/core/money.h"

namespace servora {

// The quantities of one goods item in the bar stock ledger, in the order of the statement's
// select list. Quantities are exact decimals (two places in the venue database); Money
// carries them without binary rounding.
enum class LedgerQty : int {
    QC,   // opening
    QCG,  // forfeited wine before the period (part of the opening, not shown)
    DB,   // transfers in
    ZB,   // direct transfers
    CG,   // forfeited wine in the period
    RK,   // DB + ZB + CG
    XS,   // sold
    DH,   // served against stored wine
    TCP,  // set-menu components
    LS,   // freed by rule
    JLZ,  // manager's gifts
    CK,   // total out
    BY,   // surpluses booked
    BS,   // losses booked (positive)
    QM,   // closing
};
inline constexpr int kLedgerQtyCount = 15;

// The result column of a quantity, e.g. "QC_ShuLiang".
QString LedgerQtyField(LedgerQty qty);

// One goods item of the ledger.
struct LedgerRow {
    int HP_No = 0;
    QString HP_Name;
    QString HP_TiaoXingMa;
    QString HP_GuiGe;
    QString HP_DanWei;
    Money DanJia;  // last issue price, read but not shown
    std::array<Money, kLedgerQtyCount> qty{};

    Money& operator[](LedgerQty q) { return qty[static_cast<int>(q)]; }
    Money operator[](LedgerQty q) const { return qty[static_cast<int>(q)]; }
    // The row filter of the ledger: a goods item stays when any quantity is not zero.
    bool anyNonZero() const;
};

// How a value is written. General is the shortest exact text ("2", "2.5").
enum class LedgerFormat { None, General, Integer, TwoDecimals, GoodsNo };

// One column of the grid, the printout and the spreadsheet, in grid order. A two-level
// title has an upper text shared with its neighbours; a one-level title has none.
struct LedgerColumn {
    QString field;  // the result column, also the sort key
    QString upper;  // "" for a one-level title
    QString lower;  // the title itself for a one-level title
    bool numeric = false;
    LedgerQty qty = LedgerQty::QC;  // numeric columns only
    LedgerFormat format = LedgerFormat::General;
    LedgerFormat footer = LedgerFormat::None;  // None: no sum under the column
    bool centred = false;
    bool sortable = false;  // its title is a sort button

    // "期初|数量", or the one-level title.
    QString title() const { return upper.isEmpty() ? lower : upper + u'|' + lower; }
};

// The shown columns; the first five are frozen on screen and in the spreadsheet.
const QList<LedgerColumn>& LedgerColumns();
inline constexpr int kLedgerFrozenColumns = 5;

// A cell's text as the grid shows it.
QString LedgerCellText(const LedgerRow& row, const LedgerColumn& column);
// A number written in a format ("0", "0.00", shortest for General).
QString LedgerNumberText(Money value, LedgerFormat format);

}  // namespace servora
