#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace servora {

class SqlDialect;

// What the ledger statement is built from. Every value reaches the statement as a bound
// parameter; the text itself holds only fixed fragments and "?" marks.
struct LedgerStatementInput {
    bool history = false;        // false: the business day from the live order tables
    QString businessDate;        // yyyy-MM-dd, the business day
    QString from;                // yyyy-MM-dd, history only
    QString to;                  // yyyy-MM-dd, history only
    QString carryForwardDate;    // "" when no carry-forward snapshot is in force
    bool allPoints = true;       // every print point of PrintFoodSet, else pointNo alone
    QStringList allPointNos;     // every PFS_No (all points)
    QString pointNo;             // the chosen bar (one point)
    std::optional<int> goodsNo;  // HP_No
    QString categoryCode;        // HPLB_ID prefix, "" for none
};

struct LedgerStatement {
    QString sql;
    QVariantList values;  // in the order of the "?" marks
};

// The ledger statement in one of its four forms (carry-forward date or not, business day
// or history): goods left-joined to every derived table of the form, ordered by goods
// number, in the dialect of the database it runs on.
LedgerStatement BuildLedgerStatement(const SqlDialect& dialect, const LedgerStatementInput& input);

// For the every-point form: the goods items whose figures come in part from print points
// that are no bar (`barNos` are the bars), with those points: columns HP_No, PointNo, one
// row per pair. The every-point form equals the sum of the bars' forms plus these parts.
LedgerStatement BuildNoBarStatement(const SqlDialect& dialect, const LedgerStatementInput& input,
                                    const QStringList& barNos);

}  // namespace servora
