/*
 * Rebuilds the start-of-business stock that the real-time stock list reads from
 * CKY_ZuiXinBaTaiKuCun. ReadStockDay takes the business date and the carry-forward date from two
 * parameter tables. RecomputeRealtimeStock then, inside one transaction, lists the bars and the
 * drinks that carry a goods number, runs the single-bar ledger statement once per bar, and writes
 * each drink's figure by update, inserting only where no row exists. The StockDay's dates are
 * bound into every ledger statement.
 */
#include "inventory/realtimerecompute.h"

#include <QHash>

#include "inventory/ledgercolumns.h"
#include "inventory/ledgerstatement.h"
#include "link/db/connection.h"
#include "link/db/query.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

QString firstText(DbConnection& db, const QString& sql, const QString& name) {
    SqlQuery q(db, sql);
    q.bind(name).exec();
    // Takes the first matching row's Value only. When no row matches, the result is an empty
    // string, which the caller treats as "not set".
    const QString text = q.next() ? q.text(u"Value"_s).trimmed() : QString();
    q.finish();
    return text;
}

// Per goods item of one bar: the ledger's closing plus the day's outflow.
QHash<int, Money> stockBeforeSales(DbConnection& db, const StockDay& day, const QString& barNo) {
    // history stays false, so the statement uses the business-day form from live order tables.
    // allPoints=false with pointNo narrows it to this bar alone.
    LedgerStatementInput input;
    input.businessDate = day.businessDate;
    input.carryForwardDate = day.carryForwardDate;
    input.allPoints = false;
    input.pointNo = barNo;
    const LedgerStatement statement = BuildLedgerStatement(db.dialect(), input);
    SqlQuery q(db, statement.sql);
    // Values are bound in the order the statement lists them, which is the order of its "?" marks.
    for (const QVariant& value : statement.values) q.bind(value);
    q.exec();
    QHash<int, Money> stock;
    const QString closing = LedgerQtyField(LedgerQty::QM);
    const QString out = LedgerQtyField(LedgerQty::CK);
    while (q.next()) stock.insert(q.toInt(u"HP_No"_s), q.money(closing) + q.money(out));
    return stock;
}

}  // namespace

StockDay ReadStockDay(DbConnection& db, const QDate& today) {
    StockDay day;
    day.businessDate = firstText(db, u"Select SP_Value Value From OK_SysPara Where SP_Name=?"_s, u"系统日期"_s);
    if (day.businessDate.isEmpty()) day.businessDate = today.toString(u"yyyy-MM-dd"_s);
    day.carryForwardDate =
        firstText(db, u"Select CKCS_Value Value From CK_CanShu Where CKCS_Name=?"_s, u"结转日期"_s);
    return day;
}

void RecomputeRealtimeStock(DbConnection& db, const StockDay& day) {
    Transaction tx(db);
    // The ledger is queried by PFS_No, but the stock rows are filed under PFS_CangKuID, so both
    // values are kept.
    QList<std::pair<QString, QString>> bars;  // PFS_No, PFS_CangKuID
    {
        SqlQuery q(db, u"Select PFS_No, PFS_CangKuID From PrintFoodSet Where PFS_CangKuID>0"_s);
        q.exec();
        while (q.next()) bars.append({q.text(u"PFS_No"_s).trimmed(), q.text(u"PFS_CangKuID"_s).trimmed()});
    }
    QList<std::pair<QString, QString>> drinks;  // FD_No, goods number
    {
        SqlQuery q(db, u"Select FD_No, FD_WaveInterFaceCode From Food Where "
                       u"Not (FD_WaveInterFaceCode Is Null Or FD_WaveInterFaceCode='')"_s);
        q.exec();
        while (q.next())
            drinks.append({q.text(u"FD_No"_s).trimmed(), q.text(u"FD_WaveInterFaceCode"_s).trimmed()});
    }
    for (const auto& [barNo, stockId] : bars) {
        const QHash<int, Money> stock = stockBeforeSales(db, day, barNo);
        for (const auto& [fdNo, goods] : drinks) {
            bool numeric = false;
            // A goods code that is not an integer gets a default Money. So does a goods number the
            // ledger returned no row for.
            const int goodsNo = goods.toInt(&numeric);
            const Money quantity = numeric ? stock.value(goodsNo) : Money();
            // Only the stock column is set, so the borrowable count and the zero-stock flag on an
            // existing row stay as they were.
            SqlQuery update(db, u"Update CKY_ZuiXinBaTaiKuCun Set CKZXBTKC_KuCunShu=?"
                                u" Where PFS_No=? And FD_No=?"_s);
            update.bind(quantity.toText()).bind(stockId).bind(fdNo).exec();
            // Insert only when no row was updated and there is stock to record. A drink with zero
            // stock never gets a new row.
            if (update.numRowsAffected() > 0 || quantity.isZero()) continue;
            SqlQuery insert(db, u"Insert Into CKY_ZuiXinBaTaiKuCun (PFS_No, FD_No,"
                                u" CKZXBTKC_KuCunShu, CKZXBTKC_KeJieCunJiu, CKZXBTKC_LingKuCunKeChuKu)"
                                u" Values (?, ?, ?, 0, 0)"_s);
            insert.bind(stockId).bind(fdNo).bind(quantity.toText()).exec();
        }
    }
    // Updates and inserts for all bars become visible together here.
    tx.commit();
}

}  // namespace servora
