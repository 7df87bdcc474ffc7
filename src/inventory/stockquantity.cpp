/*
 * Computes one goods item's quantity for one holder, a warehouse or a bar, in a single statement.
 * The statement starts from the CK_HuoPin row and left-joins an optional carry-forward snapshot
 * sum and the signed sum of open document lines. Both public functions forward to the same
 * builder, and the holder kind picks the sign expression and the holder column.
 */
#include "inventory/stockquantity.h"

#include "inventory/stockdocument.h"
#include "inventory/stockstatements.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

Money holderStockQty(TSysset& sys, int excludeDocumentId, const QString& holder, HolderKind kind,
                     int goodsNo) {
    // Every goods row stays and a missing side counts 0. Both sides are narrowed to the one
    // item inside their groups, so the goods index answers them whatever the holder holds.
    const bool bar = kind == HolderKind::Bar;
    // The snapshot join and its four parameters exist only when a carry-forward date is set. The
    // bind sequence below has to mirror this choice.
    const bool withSnapshot = !sys.CarryForwardDate.isEmpty();
    QString sql = u"Select HP.HP_No,HP_Name, "_s +
                  (withSnapshot ? u"Coalesce(QC.QianKuCun,0) + "_s : QString()) +
                  u"Coalesce(FS.ShuLiang,0) HP_KuCunShu from CK_HuoPin HP"_s;
    if (withSnapshot)
        sql += u" LEFT JOIN (Select KCJZ.HP_No,Sum(KCJZ_KuCunShuLiang) QianKuCun "
               u"From CK_KuCunJieZhuan KCJZ Where (KCJZ_JieZhuanRiQi=?) And (CK_No=?) "
               u"And (KCJZ_ChangKuLeiBie=?) And (KCJZ.HP_No=?) Group By KCJZ.HP_No) QC "
               u"ON (HP.HP_No=QC.HP_No)"_s;
    // Counts only lines of documents not yet carried forward (DJ_JieZhuanBiaoZhi=0) and skips the
    // excluded document.
    sql += u" LEFT JOIN (Select DJMX.HP_No,"_s + (bar ? BarSignedQuantity() : WarehouseSignedQuantity()) +
           u" ShuLiang From CK_DanJu DJ INNER JOIN CK_DanJuMingXi DJMX ON (DJ.DJ_ID=DJMX.DJ_ID) "
           u"Where (DJMX.HP_No=?) And (DJ.DJ_ID<>?) And (DJ_JieZhuanBiaoZhi=0) And "_s +
           (bar ? u"(DJ.DJ_ChuPinDianNo=?)"_s : u"(DJ.DJ_CangKuNo=?)"_s) +
           u" Group By DJMX.HP_No) FS ON (HP.HP_No=FS.HP_No) Where HP.HP_No=?"_s;
    SqlQuery q(sys.venueDb, sql);
    // Placeholders are bound in text order: date, holder, kind and goods for the snapshot, then
    // goods, excluded id and holder for the lines, and goods for the outer filter. That makes 8
    // values with a snapshot and 4 without.
    if (withSnapshot)
        q.bind(sys.CarryForwardDate).bind(holder).bind(static_cast<int>(kind)).bind(goodsNo);
    q.bind(goodsNo).bind(excludeDocumentId).bind(holder).bind(goodsNo);
    q.exec();
    // An unknown goods number returns no row, which gives 0.
    if (!q.next()) return {};
    const Money quantity = q.money(u"HP_KuCunShu"_s);
    // Releases the statement before the value is returned.
    q.finish();
    return quantity;
}

}  // namespace

Money GetWarehouseStockQty(TSysset& sys, int excludeDocumentId, const QString& warehouse,
                           int goodsNo) {
    return holderStockQty(sys, excludeDocumentId, warehouse, HolderKind::Warehouse, goodsNo);
}

Money GetHolderStockQty(TSysset& sys, int excludeDocumentId, const QString& holder,
                        HolderKind kind, int goodsNo) {
    return holderStockQty(sys, excludeDocumentId, holder, kind, goodsNo);
}

}  // namespace servora
