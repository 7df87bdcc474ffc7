/*
 * Reads the bars that take part in real-time stock, and the real-time stock list itself.
 * LoadStockBars lists every print point with a positive PFS_CangKuID. LoadRealTimeStock runs one
 * statement that sums CKY_ZuiXinBaTaiKuCun per drink, left-joins unresumed stored wine and non-'P'
 * Folio quantities, and derives the quantity left to sell. A bar narrows the three subqueries,
 * each by its own key.
 */
#include "inventory/realtimestock.h"

#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

QList<TChuPinDianRec> LoadStockBars(TSysset& sys) {
    QList<TChuPinDianRec> bars;
    SqlQuery q(sys.venueDb,
               u"Select PFS_No,PFS_Name,PFS_CangKuID from PrintFoodSet Where PFS_CangKuID>0 Order By PFS_No"_s);
    q.exec();
    while (q.next())
        bars.append({q.text(u"PFS_No"_s).trimmed(), q.text(u"PFS_Name"_s).trimmed(),
                     q.text(u"PFS_CangKuID"_s).trimmed()});
    return bars;
}

QList<RealTimeStockRow> LoadRealTimeStock(TSysset& sys, const TChuPinDianRec* bar) {
    // One bar narrows the stock rows (by its real-time stock id), the stored wine and the
    // day's orders (by its print point number); no bar counts them all.
    const QString bb = bar ? u" And BTKC.PFS_No=?"_s : QString();
    const QString bs = bar ? u" And SW_StorePrintSetNo=?"_s : QString();
    const QString bf = bar ? u" And F_OutPrintSetNo=?"_s : QString();
    // The left-to-sell figure is start stock minus sold plus borrowable: 20 - 5 + 2 gives 17. Only
    // drinks with a stock row and a matching Food and FoodType appear, because those are inner
    // joins.
    SqlQuery q(sys.venueDb,
               u" Select row_number() over(order by ZXBTKC.FD_No) ID, ZXBTKC.*,"
               u"Coalesce(CJKC.CunJiuKuCun,0)CunJiuKuCun,Coalesce(XS.YiXiaoShou,0)YiXiaoShou,"
               u" CKZXBTKC_KuCunShu-Coalesce(XS.YiXiaoShou,0)+CKZXBTKC_KeJieCunJiu KeXiaoShou From"
               u" ( select FD.FD_No,FD.FD_Name,FD.FD_Monad,FT.FT_Name,"
               u" SUM(CKZXBTKC_LingKuCunKeChuKu)CKZXBTKC_LingKuCunKeChuKu,"
               u" SUM(CKZXBTKC_KuCunShu)CKZXBTKC_KuCunShu,"
               u" SUM(CKZXBTKC_KeJieCunJiu)CKZXBTKC_KeJieCunJiu"
               u" from CKY_ZuiXinBaTaiKuCun BTKC,Food FD,FoodType FT"
               u" Where BTKC.FD_No=FD.FD_No And FD.FT_No=FT.FT_No"_s +
                   bb +
                   u" GROUP BY FD.FD_No,FD.FD_Name,FD.FD_Monad,FT.FT_Name )ZXBTKC"
                   u" Left join ( SELECT SW.FD_No,SUM(SW_Quantity) CunJiuKuCun FROM StoredWine SW"
                   u" Where SW_Resumed=0 And SW_OpenedFlag=0 And SW_TurnedStore=0 And SW_CanceledFlag=0"_s +
                   bs +
                   u" Group by SW.FD_No )CJKC ON ZXBTKC.FD_No=CJKC.FD_No"
                   u" Left join ( Select F.FD_No,SUM(F_Quantity)YiXiaoShou from Folio F"
                   u" Where F.F_Flag<>'P'"_s +
                   bf + u" group by F.FD_No )XS ON ZXBTKC.FD_No=XS.FD_No order by ZXBTKC.FD_No"_s);
    // With no bar there are no "?" marks and nothing is bound.
    if (bar) q.bind(bar->PFS_CangKuID).bind(bar->PFS_No).bind(bar->PFS_No);
    q.exec();
    QList<RealTimeStockRow> rows;
    while (q.next()) {
        RealTimeStockRow row;
        // ID is the row_number over FD_No, so it restarts at 1 for each load.
        row.ID = q.toInt(u"ID"_s);
        row.FD_No = q.text(u"FD_No"_s).trimmed();
        row.FD_Name = q.text(u"FD_Name"_s).trimmed();
        row.FT_Name = q.text(u"FT_Name"_s).trimmed();
        row.FD_Monad = q.text(u"FD_Monad"_s).trimmed();
        row.CunJiuKuCun = q.money(u"CunJiuKuCun"_s);
        row.CKZXBTKC_KuCunShu = q.money(u"CKZXBTKC_KuCunShu"_s);
        row.YiXiaoShou = q.money(u"YiXiaoShou"_s);
        row.CKZXBTKC_KeJieCunJiu = q.money(u"CKZXBTKC_KeJieCunJiu"_s);
        row.KeXiaoShou = q.money(u"KeXiaoShou"_s);
        row.CKZXBTKC_LingKuCunKeChuKu = q.money(u"CKZXBTKC_LingKuCunKeChuKu"_s);
        rows.append(row);
    }
    return rows;
}

}  // namespace servora
