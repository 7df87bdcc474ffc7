/*
 * Backs the window that changes one drink's borrowable stored-wine count at one bar.
 * LoadBorrowableStock fills BorrowableStock from four separate reads. CheckBorrowable vets a new
 * count against the stored bottles. SaveBorrowable writes it by row id, which exists only when the
 * bar already has a stock row for the drink.
 */
#include "inventory/realtimestockborrow.h"

#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Counts are shown as whole numbers, halves rounded away from zero.
int wholeNumber(const Money& value) { return value.toText(0).toInt(); }

}  // namespace

BorrowableStock LoadBorrowableStock(TSysset& sys, const TChuPinDianRec& bar, const QString& fdNo) {
    BorrowableStock stock;
    {
        SqlQuery q(sys.venueDb, u" SELECT PFS_Name FROM PrintFoodSet Where PFS_No=?"_s);
        q.bind(bar.PFS_No).exec();
        // With no match, barName stays empty; the same holds for drinkName below.
        if (q.next()) stock.barName = q.text(u"PFS_Name"_s).trimmed();
    }
    {
        SqlQuery q(sys.venueDb, u" SELECT FD_Name FROM Food Where FD_No=?"_s);
        q.bind(fdNo).exec();
        if (q.next()) stock.drinkName = q.text(u"FD_Name"_s).trimmed();
    }
    {
        SqlQuery q(sys.venueDb,
                   u" SELECT Coalesce(SUM(SW_Quantity),0) CunJiuKuCun FROM StoredWine"
                   u" Where SW_Resumed=0 And SW_OpenedFlag=0 And SW_TurnedStore=0 And SW_CanceledFlag=0"
                   u" And SW_StorePrintSetNo=? And FD_No=?"_s);
        // Keyed by PFS_No, with the same filters as the list's stored-wine column, so both show
        // the same count.
        q.bind(bar.PFS_No).bind(fdNo).exec();
        if (q.next()) stock.stored = wholeNumber(q.money(u"CunJiuKuCun"_s));
    }
    {
        // The same key as the list: the bar's real-time stock id.
        SqlQuery q(sys.venueDb,
                   u" SELECT CKZXBTKC_ID,CKZXBTKC_KeJieCunJiu FROM CKY_ZuiXinBaTaiKuCun"
                   u" Where PFS_No=? And FD_No=?"_s);
        // Keyed by PFS_CangKuID as in LoadRealTimeStock. Without a row, rowId stays empty and
        // borrowable stays 0.
        q.bind(bar.PFS_CangKuID).bind(fdNo).exec();
        if (q.next()) {
            stock.rowId = q.value(u"CKZXBTKC_ID"_s).toLongLong();
            stock.borrowable = wholeNumber(q.money(u"CKZXBTKC_KeJieCunJiu"_s));
        }
        q.finish();
    }
    return stock;
}

QString CheckBorrowable(int borrowable, int stored) {
    // The upper bound is checked first: borrowable 5 with 3 stored gives the first message.
    if (borrowable > stored) return u"可借存酒数不能大于存酒数量!"_s;
    if (borrowable < 0) return u"可借存酒数不能小于0!"_s;
    return {};
}

void SaveBorrowable(TSysset& sys, qint64 rowId, int borrowable) {
    SqlQuery q(sys.venueDb,
               u" UPDATE CKY_ZuiXinBaTaiKuCun Set CKZXBTKC_KeJieCunJiu=? Where CKZXBTKC_ID=?"_s);
    // Updates by primary id only, so the caller needs the rowId from LoadBorrowableStock.
    q.bind(borrowable).bind(rowId).exec();
}

}  // namespace servora
