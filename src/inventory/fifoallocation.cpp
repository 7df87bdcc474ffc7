/*
 * Works out the batches a warehouse can still draw on, carry-forward snapshot batches first and
 * then open inbound lines, and draws on them first in, first out or from one chosen batch. Each
 * draw is written as an allocation row in CK_ChuKuMingXi, under one group id per call, and the
 * lines built from the draws go into a StockLineSet. Every drawing call opens a transaction, takes
 * the stock-draw lock and only then reads what is left. changeWithDraws decides whether the lines
 * change before or after commit.
 */
#include "inventory/fifoallocation.h"

#include <functional>
#include <map>

#include "inventory/stockarithmetic.h"
#include "inventory/stocklines.h"
#include "inventory/stockstatements.h"
#include "link/db/connection.h"
#include "link/db/dberror.h"
#include "link/db/dbfault.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The name of the application lock every station's stock draws take on SQL Server.
const QString kStockDrawLock = u"servora.stock-draws"_s;

// Only batches with a positive remaining quantity are kept, so exhausted batches never reach the
// draw loop. The flag records which of the two sources a batch came from.
QList<StockBatch> readBatches(SqlQuery& q, bool carriedForward) {
    q.exec();
    QList<StockBatch> batches;
    while (q.next()) {
        StockBatch batch;
        batch.PiHaoID = q.toInt(u"PiHaoID"_s);
        batch.DanJia = q.money(u"DanJia"_s);
        batch.ShengYuShuLiang = q.money(u"ShengYuShuLiang"_s);
        batch.ShengYuJinE = q.money(u"ShengYuJinE"_s);
        batch.carriedForward = carriedForward;
        if (batch.ShengYuShuLiang > Money()) batches.append(batch);
    }
    return batches;
}

// One draw on one batch, before it is written.
struct Draw {
    // The DJMX_ID of the line the draw belongs to.
    int lineId = 0;
    int batchId = 0;
    Money price;
    Money quantity;
    // For a draw of a batch's whole rest this is the batch's remaining amount, not price x
    // quantity.
    Money amount;
};

void insertDraw(DbConnection& db, int groupId, const Draw& draw) {
    SqlQuery q(db, u"Insert Into CK_ChuKuMingXi (DJMX_ID,CKMX_GroupID,CKMX_PiHaoID,CKMX_DanJia,"
                   u"CKMX_ShuLiang,CKMX_JinE) Values (?,?,?,?,?,?)"_s);
    // Price, quantity and amount each pass through StockParam before binding.
    q.bind(draw.lineId).bind(groupId).bind(draw.batchId).bind(StockParam(draw.price))
        .bind(StockParam(draw.quantity)).bind(StockParam(draw.amount)).exec();
}

// Lines and draws become visible together: a saved document's lines are written inside
// the transaction, an in-memory list gets its lines only once the draws are committed.
void changeWithDraws(Transaction& tx, StockLineSet& target, const std::function<void()>& change) {
    // When change throws for a saved document, nothing is committed. For an in-memory set the
    // draws are already committed by the time the list changes.
    if (target.storedInDatabase()) {
        change();
        tx.commit();
    } else {
        tx.commit();
        change();
    }
}

}  // namespace

QList<StockBatch> OpenBatches(TSysset& sys, int goodsNo, const QString& warehouse) {
    QList<StockBatch> batches;
    // The snapshot query runs only when a carry-forward date is set. Its batches are appended
    // first, so first in, first out drains them before any inbound batch.
    if (!sys.CarryForwardDate.isEmpty()) {
        // Remaining quantity and amount are the snapshot's figures less what DrawnQuantity and
        // DrawnAmount give for the batch id.
        SqlQuery q(sys.venueDb,
                   u"Select KCJZ_PiHaoID PiHaoID,KCJZ_DanJia DanJia, KCJZ_KuCunShuLiang - "_s +
                       DrawnQuantity(u"KCJZ.KCJZ_PiHaoID"_s) + u" ShengYuShuLiang, KCJZ_JinE - "_s +
                       DrawnAmount(u"KCJZ.KCJZ_PiHaoID"_s) +
                       u" ShengYuJinE From CK_KuCunJieZhuan KCJZ Where (KCJZ.CK_No=?) "
                       u"And (KCJZ.HP_No=?) And (KCJZ_JieZhuanRiQi=?) And (KCJZ_ChangKuLeiBie=0) "
                       u"And (Not KCJZ.KCJZ_PiHaoID Is Null) Order By KCJZ_PiHaoID"_s);
        q.bind(warehouse).bind(goodsNo).bind(sys.CarryForwardDate);
        batches += readBatches(q, true);
    }
    // Covers the lines of open documents in this warehouse that pass InboundBatchCondition and
    // carry a batch id; their remainders are worked out the same way.
    SqlQuery q(sys.venueDb,
               u"Select DJMX.DJMX_PiHaoID PiHaoID,DJMX_DanJia DanJia, DJMX_ShuLiang - "_s +
                   DrawnQuantity(u"DJMX.DJMX_PiHaoID"_s) + u" ShengYuShuLiang, DJMX_JinE - "_s +
                   DrawnAmount(u"DJMX.DJMX_PiHaoID"_s) +
                   u" ShengYuJinE From CK_DanJu DJ INNER JOIN CK_DanJuMingXi DJMX On "
                   u"(DJ.DJ_ID=DJMX.DJ_ID) Where (DJ_JieZhuanBiaoZhi=0) And (DJ.DJ_CangKuNo=?) "
                   u"And (DJMX.HP_No=?) And"_s +
                   InboundBatchCondition() +
                   u" And (Not DJMX.DJMX_PiHaoID Is Null) Order By DJMX.DJMX_PiHaoID"_s);
    q.bind(warehouse).bind(goodsNo);
    batches += readBatches(q, false);
    return batches;
}

namespace {

// Draws up to `quantity` first in, first out; every draw at one unit price shares a line
// id (`lineOfPrice` keeps them; a new price takes `newLineId`).
QList<Draw> drawFifo(TSysset& sys, int goodsNo, const QString& warehouse, Money quantity,
                     const std::function<int(Money)>& lineIdOfPrice) {
    QList<Draw> draws;
    Money rest = quantity;
    // A quantity of zero or less draws nothing, and OpenBatches is not even read.
    if (rest <= Money()) return draws;
    for (const StockBatch& batch : OpenBatches(sys, goodsNo, warehouse)) {
        if (rest <= Money()) break;
        Draw draw;
        draw.batchId = batch.PiHaoID;
        // Partial draw: the batch's unit price applies. For example, 4 wanted from a batch with 10
        // left at 3.00 gives quantity 4 and amount StockAmount(3.00, 4).
        if (batch.ShengYuShuLiang > rest) {
            draw.price = batch.DanJia;
            draw.quantity = rest;
            draw.amount = StockAmount(batch.DanJia, rest);
        } else {
            // Whole-rest draw: a batch with 5 left worth 16.00 gives quantity 5 and amount exactly
            // 16.00, with the price that StockUnitPrice derives from the two. No amount is left
            // stranded on the batch.
            draw.price = StockUnitPrice(batch.ShengYuJinE, batch.ShengYuShuLiang);
            draw.quantity = batch.ShengYuShuLiang;
            draw.amount = batch.ShengYuJinE;
        }
        rest -= draw.quantity;
        // The callback runs once the price is fixed, so draws at an equal price get the same line
        // id.
        draw.lineId = lineIdOfPrice(draw.price);
        draws.append(draw);
    }
    return draws;
}

Money drawnQuantity(const QList<Draw>& draws) {
    Money total;
    for (const Draw& draw : draws) total += draw.quantity;
    return total;
}

// What is left of one batch: an open inbound document line or a carry-forward batch of the
// snapshot in force, less every draw on it.
Money batchRemaining(TSysset& sys, int batchId) {
    // Adds the batch's quantity on open inbound lines to its quantity in the current snapshot,
    // then subtracts what has been drawn. Both sums fall back to 0 when there are no rows.
    SqlQuery q(sys.venueDb,
               u"Select Coalesce((Select Sum(DJMX.DJMX_ShuLiang) From CK_DanJu DJ INNER JOIN "
               u"CK_DanJuMingXi DJMX On (DJ.DJ_ID=DJMX.DJ_ID) Where (DJ_JieZhuanBiaoZhi=0) And "
               u"(DJMX.DJMX_PiHaoID=?) And"_s +
                   InboundBatchCondition() +
                   u"),0) + Coalesce((Select Sum(KCJZ_KuCunShuLiang) From CK_KuCunJieZhuan "
                   u"Where (KCJZ_PiHaoID=?) And (KCJZ_JieZhuanRiQi=?) And (KCJZ_ChangKuLeiBie=0)),0)"
                   u" - "_s +
                   DrawnQuantity(u"?"_s) + u" Remaining"_s);
    // Binds in text order: the inbound batch id, the snapshot batch id, the trimmed carry-forward
    // date, then the batch id for DrawnQuantity's placeholder.
    q.bind(batchId).bind(batchId).bind(sys.CarryForwardDate.trimmed()).bind(batchId).exec();
    return q.next() ? q.money(u"Remaining"_s) : Money();
}

}  // namespace

Money AllocateFifo(TSysset& sys, int goodsNo, const QString& warehouse, StockLineSet& lines,
                   int documentId, Money quantity) {
    DbConnection& db = sys.venueDb;
    Transaction tx(db);
    // The lock is taken before any batch is read, so the remainders are read under it.
    LockStockDraws(sys);
    // Equal prices map to one DJMX_ID, taken from the counter the first time that price appears.
    // Draws of 2 at 3.00, 5 at 4.00 and 1 at 3.00 give two lines: 3 at 3.00 and 5 at 4.00.
    std::map<Money, int> lineOfPrice;  // one line per distinct unit price
    const QList<Draw> draws = drawFifo(sys, goodsNo, warehouse, quantity, [&](Money price) {
        auto known = lineOfPrice.find(price);
        if (known == lineOfPrice.end())
            known = lineOfPrice.emplace(price, NextSerialNo(sys, u"DJMX_ID"_s)).first;
        return known->second;
    });
    // One group id for every draw of this call; it is taken even when there are no draws.
    const int groupId = NextSerialNo(sys, u"CKMX_GROUPID"_s);
    for (const Draw& draw : draws) insertDraw(db, groupId, draw);

    // One line per line id, in line id order, with the summed quantity and amount.
    std::map<int, StockLine> byLine;
    // The map orders lines by id. Quantity and amount add up draw by draw, and the price is the
    // same for every draw that shares an id.
    for (const Draw& draw : draws) {
        StockLine& line = byLine[draw.lineId];
        line.DJMX_ID = draw.lineId;
        line.DJ_ID = documentId;
        line.HP_No = goodsNo;
        line.DJMX_ChuKuGroupID = groupId;
        line.DJMX_DanJia = draw.price;
        line.DJMX_ShuLiang += draw.quantity;
        line.DJMX_JinE += draw.amount;
    }
    QList<StockLine> newLines;
    for (const auto& entry : byLine) newLines.append(entry.second);
    // Any quantity no batch covers simply makes fewer lines. The caller compares the answered
    // total with what it asked for.
    changeWithDraws(tx, lines, [&] { lines.append(newLines); });
    return drawnQuantity(draws);
}

Money AllocateFromBatch(TSysset& sys, int goodsNo, int batchId, StockLineSet& lines,
                        int documentId, Money quantity, Money unitPrice) {
    DbConnection& db = sys.venueDb;
    Transaction tx(db);
    LockStockDraws(sys);
    // A negative remainder counts as 0. For example, asking 8 from a batch with 5 left draws 5,
    // and one with -1 left draws nothing.
    const Money quantityToDraw = qMin(quantity, qMax(Money(), batchRemaining(sys, batchId)));
    // Returns before any counter is used or any row written, leaving the transaction uncommitted.
    if (quantityToDraw <= Money()) return Money();
    Draw draw;
    draw.lineId = NextSerialNo(sys, u"DJMX_ID"_s);
    draw.batchId = batchId;
    draw.price = unitPrice;
    draw.quantity = quantityToDraw;
    // The amount follows the caller's unitPrice, not the batch's stored price or amount.
    draw.amount = StockAmount(unitPrice, quantityToDraw);
    const int groupId = NextSerialNo(sys, u"CKMX_GROUPID"_s);
    insertDraw(db, groupId, draw);

    StockLine line;
    line.DJMX_ID = draw.lineId;
    line.DJ_ID = documentId;
    line.HP_No = goodsNo;
    line.DJMX_ShuLiang = quantityToDraw;
    line.DJMX_ChuKuGroupID = groupId;
    line.DJMX_DanJia = unitPrice;
    line.DJMX_JinE = draw.amount;
    // Exactly one line is added, and it is tied to the single draw by both DJMX_ID and group id.
    changeWithDraws(tx, lines, [&] { lines.append({line}); });
    return quantityToDraw;
}

Money RedrawLine(TSysset& sys, const QString& warehouse, StockLineSet& lines, StockLine line) {
    DbConnection& db = sys.venueDb;
    Transaction tx(db);
    LockStockDraws(sys);
    // The line's own draws go first, so that they do not stand in its way.
    DeleteLineDraws(sys, line.DJMX_ID);
    // Every draw takes the line's own DJMX_ID, so the line stays a single line whatever prices its
    // batches have.
    const QList<Draw> draws = drawFifo(sys, line.HP_No, warehouse, line.DJMX_ShuLiang,
                                       [&](Money) { return line.DJMX_ID; });
    const Money drawn = drawnQuantity(draws);
    const int groupId = NextSerialNo(sys, u"CKMX_GROUPID"_s);
    Money amount;
    bool onePrice = true;
    for (const Draw& draw : draws) {
        insertDraw(db, groupId, draw);
        amount += draw.amount;
        // onePrice stays true only while every draw has the first draw's price.
        onePrice = onePrice && draw.price == draws.first().price;
    }
    // Nothing to draw on: the line keeps its quantity at no cost, which the save check
    // reports (price, amount and stock).
    if (drawn > Money()) line.DJMX_ShuLiang = drawn;
    line.DJMX_JinE = amount;
    // For example, draws of 2 at 3.00 and 3 at 4.00 give amount 18.00 and, since the prices
    // differ, the price StockUnitPrice derives from 18.00 and 5. With no draws, the price and
    // amount are the default Money.
    line.DJMX_DanJia = draws.isEmpty() ? Money() : onePrice ? draws.first().price : StockUnitPrice(amount, drawn);
    // The line points at the new group id even when nothing was drawn.
    line.DJMX_ChuKuGroupID = groupId;
    changeWithDraws(tx, lines, [&] { lines.update(line); });
    return drawn;
}

void DeleteLineDraws(TSysset& sys, int lineId) {
    // Takes no transaction or lock of its own; RedrawLine calls it inside its own transaction,
    // after locking.
    SqlQuery q(sys.venueDb, u"Delete from CK_ChuKuMingXi Where DJMX_ID=?"_s);
    q.bind(lineId).exec();
}

void PurgeOrphanAllocations(TSysset& sys, const QList<int>& lineIds) {
    // An empty list returns without opening a transaction.
    if (lineIds.isEmpty()) return;
    Transaction tx(sys.venueDb);
    for (const int lineId : lineIds) {
        // Not Exists spares any draw whose line has since been saved to CK_DanJuMingXi.
        SqlQuery q(sys.venueDb, u"Delete from CK_ChuKuMingXi Where DJMX_ID=? And Not Exists "
                                u"(Select 1 From CK_DanJuMingXi Where DJMX_ID=?)"_s);
        q.bind(lineId).bind(lineId).exec();
    }
    tx.commit();
}

void LockStockDraws(TSysset& sys) {
    DbConnection& db = sys.venueDb;
    // On any other dialect nothing is taken here, and the function returns at once.
    if (!db.dialect().isSqlServer()) return;
    // sp_getapplock answers with a status instead of raising: 0 or 1 granted, -1 timed out,
    // -2 cancelled, -3 chosen as deadlock victim, -999 a call error.
    SqlQuery q(db, u"Declare @granted int; Exec @granted = sp_getapplock @Resource = ?, "
                   u"@LockMode = 'Exclusive', @LockOwner = 'Transaction', @LockTimeout = ?; "
                   u"Select @granted Granted"_s);
    // The lock is owned by the transaction, so it is released when the caller's transaction ends;
    // a caller must have one open first.
    q.bind(kStockDrawLock).bind(kLockWaitMs).exec();
    // A missing result row is treated the same as a call error.
    const int granted = q.next() ? q.toInt(u"Granted"_s) : -999;
    q.finish();
    // A non-negative status means granted. -999 maps to a statement fault; every other negative
    // status maps to busy.
    if (granted >= 0) return;
    throw DbError(u"出库批次正被其他站点占用, 请稍后再试"_s,
                  granted == -999 ? DbFault::Statement : DbFault::Busy, q.sql());
}

}  // namespace servora
