/*
 * Reads open stock-document headers into list rows, checks lines before a save, and writes
 * documents: either a new one with its lines, or an edited header whose line amounts are then
 * recomputed. Both list loaders share readDocuments, and both writers bind the header fields
 * through bindHeader in one column order. When a transfer's warehouse changes, each line goes
 * through RedrawLine before the amounts are updated. Approval and its withdrawal only set or clear
 * the flag and the approver fields.
 */
#include "inventory/documentstore.h"

#include <map>

#include "inventory/billnumber.h"
#include "inventory/fifoallocation.h"
#include "inventory/stockarithmetic.h"
#include "inventory/stockdocument.h"
#include "inventory/stockquantity.h"
#include "link/db/connection.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Minute format of the maker and approval times; its output is 16 characters long, which is why
// readDocuments cuts those columns back to 16.
const QString kStamp = u"yyyy-MM-dd hh:mm"_s;

// Empty text becomes a typed null QString variant, so an empty warehouse or bar is written as NULL
// instead of an empty string.
QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// Runs a query that is already bound and maps each row. Dates keep their first 10 characters and
// times their first 16; the text fields are trimmed.
QList<StockDocumentRow> readDocuments(SqlQuery& q) {
    q.exec();
    QList<StockDocumentRow> rows;
    while (q.next()) {
        StockDocumentRow r;
        r.DJ_ID = q.toInt(u"DJ_ID"_s);
        r.DJ_No = q.text(u"DJ_No"_s).trimmed();
        r.DJ_DanJuLeiBie = q.toInt(u"DJ_DanJuLeiBie"_s);
        r.DJ_FangXiang = q.toInt(u"DJ_FangXiang"_s);
        r.DJ_DanJuRiQi = q.text(u"DJ_DanJuRiQi"_s).left(10);
        r.DJ_DanJuHao = q.text(u"DJ_DanJuHao"_s).trimmed();
        r.DJ_CangKuNo = q.text(u"DJ_CangKuNo"_s).trimmed();
        r.DJ_ChuPinDianNo = q.text(u"DJ_ChuPinDianNo"_s).trimmed();
        r.CK_Name = q.text(u"CK_Name"_s).trimmed();
        // Only the transfer query selects PFS_Name, because the profit/loss union puts the bar's
        // name under CK_Name. Checking first leaves PFS_Name empty there.
        if (q.record().indexOf(u"PFS_Name"_s) >= 0) r.PFS_Name = q.text(u"PFS_Name"_s).trimmed();
        r.FangXiang = q.text(u"FangXiang"_s).trimmed();
        r.DJ_JingShouRen = q.text(u"DJ_JingShouRen"_s).trimmed();
        r.DJ_BeiZhu = q.text(u"DJ_BeiZhu"_s).trimmed();
        r.DJ_ZhiDanRenNo = q.text(u"DJ_ZhiDanRenNo"_s).trimmed();
        r.DJ_ZhiDanRen = q.text(u"DJ_ZhiDanRen"_s).trimmed();
        r.DJ_ZhiDanShiJian = q.text(u"DJ_ZhiDanShiJian"_s).left(16);
        // Any nonzero approval flag counts as approved.
        r.approved = q.toInt(u"DJ_ShenHeBiaoZhi"_s) != 0;
        r.DJ_ShenHeRenNo = q.text(u"DJ_ShenHeRenNo"_s).trimmed();
        r.DJ_ShenHeRen = q.text(u"DJ_ShenHeRen"_s).trimmed();
        r.DJ_ShenHeShiJian = q.text(u"DJ_ShenHeShiJian"_s).left(16);
        rows.append(r);
    }
    return rows;
}

// Binds the seven fields that the insert and the update both list first, DJ_DanJuHao through
// DJ_BeiZhu. Callers bind their remaining parameters after these.
void bindHeader(SqlQuery& q, const StockDocumentHeader& h) {
    q.bind(h.paperNo.trimmed()).bind(h.date).bind(h.direction).bind(textOrNull(h.warehouse))
        .bind(textOrNull(h.bar)).bind(h.handler).bind(h.remark);
}

}  // namespace

QList<StockDocumentRow> LoadTransferDocuments(TSysset& sys) {
    // The inner joins leave out any document whose bar or warehouse has no matching row. The print
    // point is the only bound value.
    SqlQuery q(sys.venueDb,
               u"Select DJ.*,CK.CK_Name,PFS.PFS_Name, Case When DJ.DJ_FangXiang=-1 then '退拨' "
               u"else '拨出' end FangXiang from CK_DanJu DJ INNER JOIN PrintFoodSet PFS ON "
               u"(DJ_ChuPinDianNo=PFS.PFS_No) INNER JOIN CK_CangKu CK ON (CK.CK_No=DJ.DJ_CangKuNo) "
               u"Where (DJ_DanJuLeiBie=3) And (DJ_JieZhuanBiaoZhi=0) And (DJ_ChuPinDianNo=?) "
               u"Order By DJ_ID Desc"_s);
    q.bind(sys.PrintPointNo);
    QList<StockDocumentRow> rows = readDocuments(q);
    return rows;
}

QList<StockDocumentRow> LoadProfitLossDocuments(TSysset& sys) {
    // The first half names warehouse documents after their warehouse. The second half puts the
    // bar's name under CK_Name. Order By applies to the whole union, so rows from both halves
    // interleave by DJ_ID, newest first.
    SqlQuery q(sys.venueDb,
               u"Select DJ.*,CK.CK_Name, Case When DJ.DJ_FangXiang=-1 then '报损' else '报盈' end "
               u"FangXiang from CK_DanJu DJ,CK_CangKu CK Where DJ.DJ_CangKuNo=CK.CK_No And "
               u"DJ_DanJuLeiBie=5 And DJ_JieZhuanBiaoZhi=0 Union all Select DJ.*,PFS.PFS_Name CK_Name,"
               u" Case When DJ.DJ_FangXiang=-1 then '报损' else '报盈' end FangXiang from CK_DanJu DJ,"
               u"PrintFoodSet PFS Where DJ.DJ_ChuPinDianNo=PFS.PFS_No And DJ_DanJuLeiBie=5 And "
               u"DJ_JieZhuanBiaoZhi=0 Order By DJ_ID DESC"_s);
    return readDocuments(q);
}

// An unknown goods number answers a default GoodsInfo: empty texts and a default Money price.
GoodsInfo LookUpGoods(TSysset& sys, int goodsNo) {
    SqlQuery q(sys.venueDb, u"Select HP_Name,HP_GuiGe,HP_DanWei,HP_LastOutPrice from CK_HuoPin "
                            u"Where HP_No=?"_s);
    q.bind(goodsNo).exec();
    GoodsInfo info;
    if (q.next()) {
        info.HP_Name = q.text(u"HP_Name"_s).trimmed();
        info.HP_GuiGe = q.text(u"HP_GuiGe"_s).trimmed();
        info.HP_DanWei = q.text(u"HP_DanWei"_s).trimmed();
        info.HP_LastOutPrice = q.money(u"HP_LastOutPrice"_s);
    }
    return info;
}

QStringList TransferSaveWarnings(TSysset& sys, const StockDocumentHeader& header,
                                 const QList<StockLine>& lines, int documentId) {
    QStringList warnings;
    // Each line is checked alone: one goods lookup, and for the outbound direction one stock
    // query. Two lines of the same goods, 6 each, against 10 on hand raise no stock warning,
    // unlike LossSaveWarnings, which sums them.
    for (const StockLine& line : lines) {
        const QString name = LookUpGoods(sys, line.HP_No).HP_Name;
        // The default Money is the threshold, so a price equal to it warns as well.
        if (line.DJMX_DanJia <= Money()) warnings << u"项目:"_s + name + u"的单价应该>0!"_s;
        if (line.DJMX_JinE <= Money()) warnings << u"项目:"_s + name + u"的金额应该>0!"_s;
        if (header.direction == kDirectionOut) {
            const Money onHand = GetWarehouseStockQty(sys, documentId, header.warehouse, line.HP_No);
            if (line.DJMX_ShuLiang > onHand)
                warnings << name + u"的出库数量大于现有库存:"_s + onHand.toText(2) + u"!"_s;
        }
    }
    return warnings;
}

int SaveNewStockDocument(TSysset& sys, int kind, const StockDocumentHeader& header,
                         const QList<StockLine>& lines, const QDateTime& started, QString* number) {
    DbConnection& db = sys.venueDb;
    // Any kind other than Transfer takes the profit/loss prefix and gets no batch id.
    const bool transfer = kind == static_cast<int>(StockDocumentKind::Transfer);
    // The number is drawn first, in its own transaction: a numbering failure leaves it
    // empty and the save goes on; a failed save leaves only a gap in the day's numbers.
    const QString no = GetStockBillNo(sys, transfer ? kTransferPrefix : kProfitLossPrefix, header.date);
    // From here until commit, the id counters, the header and every line belong to one
    // transaction. A throw on the way leaves none of them written.
    Transaction tx(db);
    const int id = NextSerialNo(sys, u"DJ_ID"_s);
    // Only a transfer draws a DJ_PiHaoID; other kinds bind a typed null int.
    const QVariant batch = transfer ? QVariant(NextSerialNo(sys, u"DJ_PiHaoID"_s))
                                    : QVariant(QMetaType(QMetaType::Int));
    SqlQuery q(db, u"Insert Into CK_DanJu (DJ_DanJuHao,DJ_DanJuRiQi,DJ_FangXiang,DJ_CangKuNo,"
                   u"DJ_ChuPinDianNo,DJ_JingShouRen,DJ_BeiZhu,DJ_ID,DJ_No,DJ_DanJuLeiBie,DJ_PiHaoID,"
                   u"DJ_ShenHeBiaoZhi,DJ_JieZhuanBiaoZhi,DJ_ZhiDanRenNo,DJ_ZhiDanRen,DJ_ZhiDanShiJian) "
                   u"Values (?,?,?,?,?,?,?,?,?,?,?,0,0,?,?,?)"_s);
    bindHeader(q, header);
    // Continues after bindHeader's seven values with DJ_ID, DJ_No, the kind, the batch id, the
    // maker's number and name, and the start time. Both flags are literal zeros in the SQL.
    q.bind(id).bind(no).bind(kind).bind(batch).bind(sys.CurClerkNo).bind(sys.CurClerkName)
        .bind(started.toString(kStamp));
    q.exec();
    // Each line is a copy, so the caller's list is left untouched. Every line takes the new DJ_ID.
    // A line whose DJMX_ID is not positive gets one from the counter; allocated lines keep the id
    // their draw rows already carry.
    for (StockLine line : lines) {
        line.DJ_ID = id;
        if (line.DJMX_ID <= 0) line.DJMX_ID = NextSerialNo(sys, u"DJMX_ID"_s);
        InsertStockLine(sys, line);
    }
    tx.commit();
    // Set only after commit, so a failed save leaves *number as it was. A null pointer skips it.
    if (number) *number = no;
    return id;
}

QStringList SaveStockDocumentHeader(TSysset& sys, int documentId, const StockDocumentHeader& header) {
    DbConnection& db = sys.venueDb;
    Transaction tx(db);
    // Raises for an approved document before anything is read or written.
    LockUnapprovedDocument(db, documentId);
    SqlQuery before(db, u"Select DJ_DanJuLeiBie,DJ_CangKuNo From CK_DanJu Where DJ_ID=?"_s);
    before.bind(documentId).exec();
    // For an unknown id, known stays false, so there is neither a kind check nor a warehouse
    // comparison, and no redraw follows.
    const bool known = before.next();
    const bool transfer = known && before.toInt(u"DJ_DanJuLeiBie"_s) ==
                                       static_cast<int>(StockDocumentKind::Transfer);
    // The stored warehouse number is trimmed before comparing, so column padding alone does not
    // count as a change.
    const bool warehouseChanged = known && before.text(u"DJ_CangKuNo"_s).trimmed() != header.warehouse;
    SqlQuery q(db, u"Update CK_DanJu Set DJ_DanJuHao=?,DJ_DanJuRiQi=?,DJ_FangXiang=?,DJ_CangKuNo=?,"
                   u"DJ_ChuPinDianNo=?,DJ_JingShouRen=?,DJ_BeiZhu=? Where DJ_ID=?"_s);
    bindHeader(q, header);
    q.bind(documentId).exec();
    SavedDocumentLines lines(sys, documentId);
    QStringList notes;
    if (transfer && warehouseChanged) {
        // The lines were drawn on the old warehouse's batches: draw them from the new one.
        const QList<StockLine> drawnLines = lines.lines();
        // The loop walks a copy, because RedrawLine updates the set itself while the loop runs.
        for (const StockLine& line : drawnLines) {
            const Money drawn = RedrawLine(sys, header.warehouse, lines, line);
            // What was drawn is all the new warehouse could give, so it fills both the on-hand and
            // the taken figures. The default edited flag gives the 修改 wording.
            if (drawn < line.DJMX_ShuLiang)
                notes << ShortfallText(LookUpGoods(sys, line.HP_No).HP_Name, drawn, drawn);
        }
    }
    // Amounts follow edited quantities: a line drawn on batches costs what its draws cost,
    // any other line unit price x quantity, kept exact to four decimals.
    const QList<StockLine> current = lines.lines();
    // The lines are read again after any redraw, so redrawn lines come back with the sum of their
    // draws as the amount and match below.
    for (StockLine line : current) {
        // A line with a group id but no draw rows left falls back to price x quantity; for
        // example, 2.5 x 4 gives 10.
        const Money amount = line.DJMX_ChuKuGroupID > 0 && HasDraws(sys, line.DJMX_ID)
                                 ? DrawnAmountOfLine(sys, line.DJMX_ID)
                                 : StockAmount(line.DJMX_DanJia, line.DJMX_ShuLiang);
        // Only lines whose amount moved are written back.
        if (amount == line.DJMX_JinE) continue;
        line.DJMX_JinE = amount;
        lines.update(line);
    }
    tx.commit();
    return notes;
}

bool HasDraws(TSysset& sys, int lineId) {
    SqlQuery q(sys.venueDb, u"Select Count(*) N From CK_ChuKuMingXi Where DJMX_ID=?"_s);
    q.bind(lineId).exec();
    return q.next() && q.toInt(u"N"_s) > 0;
}

Money DrawnAmountOfLine(TSysset& sys, int lineId) {
    // Coalesce turns a line without draws into 0, and a missing result row answers the default
    // Money.
    SqlQuery q(sys.venueDb, u"Select Coalesce(Sum(CKMX_JinE),0) JinE From CK_ChuKuMingXi Where DJMX_ID=?"_s);
    q.bind(lineId).exec();
    return q.next() ? q.money(u"JinE"_s) : Money();
}

// onHand and taken are both shown with two decimals, and the edited flag picks the closing word.
QString ShortfallText(const QString& goodsName, Money onHand, Money taken, bool edited) {
    return goodsName + u"的出库数量大于现有库存: 现有 "_s + onHand.toText(2) + u", 已按 "_s +
           taken.toText(2) + (edited ? u" 修改"_s : u" 添加"_s);
}

QStringList LossSaveWarnings(TSysset& sys, const StockDocumentHeader& header,
                             const QList<StockLine>& lines, int documentId) {
    QStringList warnings;
    // Only the loss direction is checked; any other direction answers an empty list.
    if (header.direction != kDirectionBack) return warnings;
    // A non-empty bar makes the bar the holder, even when a warehouse is set too.
    const bool bar = !header.bar.isEmpty();
    const QString holder = bar ? header.bar : header.warehouse;
    // Quantities of one goods item on several lines count together.
    std::map<int, Money> lost;
    // For example, two lines of goods 7 with 3 and 4 make 7 lost, checked once against the stock.
    // The map also puts the warnings in goods-number order rather than line order.
    for (const StockLine& line : lines) lost[line.HP_No] += line.DJMX_ShuLiang;
    for (const auto& [goods, quantity] : lost) {
        const Money onHand = GetHolderStockQty(sys, documentId, holder,
                                               bar ? HolderKind::Bar : HolderKind::Warehouse, goods);
        if (quantity > onHand)
            warnings << LookUpGoods(sys, goods).HP_Name + u"的报损数量大于现有库存:"_s +
                            onHand.toText(2) + u"!"_s;
    }
    return warnings;
}

void ApproveStockDocument(TSysset& sys, int documentId, const QDateTime& when) {
    SqlQuery q(sys.venueDb, u"Update CK_DanJu Set DJ_ShenHeBiaoZhi=1  ,DJ_ShenHeRenNo=? "
                            u",DJ_ShenHeRen=? ,DJ_ShenHeShiJian=? Where DJ_ID=?"_s);
    // The approval time uses the same minute format as the maker time. No check of the current
    // flag is made first.
    q.bind(sys.CurClerkNo).bind(sys.CurClerkName).bind(when.toString(kStamp)).bind(documentId).exec();
}

void WithdrawStockApproval(TSysset& sys, int documentId) {
    // Clears the approver's number, name and time to NULL along with the flag.
    SqlQuery q(sys.venueDb, u"Update CK_DanJu Set DJ_ShenHeBiaoZhi=0  ,DJ_ShenHeRenNo=Null "
                            u",DJ_ShenHeRen=Null ,DJ_ShenHeShiJian=Null Where DJ_ID=?"_s);
    q.bind(documentId).exec();
}

}  // namespace servora
