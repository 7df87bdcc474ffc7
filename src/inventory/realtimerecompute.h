#pragma once

#include <QDate>
#include <QString>

namespace servora {

class DbConnection;

// The day the bars' real-time stock is figured for: the venue's business date (OK_SysPara
// "系统日期", else `today`) and the carry-forward snapshot in force (CK_CanShu "结转日期",
// empty for none). Throws DbError.
struct StockDay {
    QString businessDate;
    QString carryForwardDate;
};
StockDay ReadStockDay(DbConnection& db, const QDate& today);

// What the venue's wine service files in CKY_ZuiXinBaTaiKuCun for every bar in real-time
// stock (PFS_CangKuID > 0, rows under that id) and every drink with a goods item
// (FD_WaveInterFaceCode): as stock at the start of business, the bar stock ledger's closing
// quantity of the goods item on the business day plus the day's outflow, i.e. opening +
// in + surplus - loss. The real-time list then takes the day's sales off it, so that
// "营业前库存" - "今日已销售" is the ledger's "期末|数量". Borrowable counts stay; a drink
// without a row gets one when it has stock. One transaction. Throws DbError.
void RecomputeRealtimeStock(DbConnection& db, const StockDay& day);

}  // namespace servora
