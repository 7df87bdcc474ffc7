#include "inventory/fifoallocation.h"

#include <map>

#include "inventory/stockarithmetic.h"
#include "inventory/stocklines.h"
#include "inventory/stockstatements.h"
#include "link/connection.h"
#include "link/dbhelpers.h"
#include "link/query.h"
#include "link/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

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
    int lineId = 0;
    int batchId = 0;
    Money price;
    Money quantity;
    Money amount;
};

void insertDraw(DbConnection& db, int groupId, const Draw& draw) {
    SqlQuery q(db, u"Insert Into CK_ChuKuMingXi (DJMX_ID,CKMX_GroupID,CKMX_PiHaoID,CKMX_DanJia,"
                   u"CKMX_ShuLiang,CKMX_JinE) Values (?,?,?,?,?,?)"_s);
    q.bind(draw.lineId).bind(groupId).bind(draw.batchId).bind(StockParam(draw.price))
        .bind(StockParam(draw.quantity)).bind(StockParam(draw.amount)).exec();
}

// Lines and draws become visible together: a saved document's lines are written inside
// the transaction, an in-memory list gets its lines only once the draws are committed.
void appendWithDraws(Transaction& tx, StockLineSet& target, const QList<StockLine>& lines) {
    if (target.storedInDatabase()) {
        target.append(lines);
        tx.commit();
    } else {
        tx.commit();
        target.append(lines);
    }
}

}  // namespace

QList<StockBatch> OpenBatches(TSysset& sys, int goodsNo, const QString& warehouse) {
    QList<StockBatch> batches;
    if (!sys.CarryForwardDate.isEmpty()) {
        SqlQuery q(sys.acOkSys,
                   u"Select KCJZ_PiHaoID PiHaoID,KCJZ_DanJia DanJia, KCJZ_KuCunShuLiang - "_s +
                       DrawnQuantity(u"KCJZ.KCJZ_PiHaoID"_s) + u" ShengYuShuLiang, KCJZ_JinE - "_s +
                       DrawnAmount(u"KCJZ.KCJZ_PiHaoID"_s) +
                       u" ShengYuJinE From CK_KuCunJieZhuan KCJZ Where (KCJZ.CK_No=?) "
                       u"And (KCJZ.HP_No=?) And (KCJZ_JieZhuanRiQi=?) And (KCJZ_ChangKuLeiBie=0) "
                       u"And (Not KCJZ.KCJZ_PiHaoID Is Null) Order By KCJZ_PiHaoID"_s);
        q.bind(warehouse).bind(goodsNo).bind(sys.CarryForwardDate);
        batches += readBatches(q, true);
    }
    SqlQuery q(sys.acOkSys,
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

void AllocateFifo(TSysset& sys, int goodsNo, const QString& warehouse, StockLineSet& lines,
                  int documentId, Money quantity) {
    DbConnection& db = sys.acOkSys;
    Transaction tx(db);
    QList<Draw> draws;
    std::map<Money, int> lineOfPrice;  // one line per distinct unit price
    Money rest = quantity;
    if (rest > Money()) {
        for (const StockBatch& batch : OpenBatches(sys, goodsNo, warehouse)) {
            if (rest <= Money()) break;
            Draw draw;
            draw.batchId = batch.PiHaoID;
            if (batch.ShengYuShuLiang > rest) {
                draw.price = batch.DanJia;
                draw.quantity = rest;
                draw.amount = StockAmount(batch.DanJia, rest);
            } else {
                draw.price = StockUnitPrice(batch.ShengYuJinE, batch.ShengYuShuLiang);
                draw.quantity = batch.ShengYuShuLiang;
                draw.amount = batch.ShengYuJinE;
            }
            rest -= draw.quantity;
            auto known = lineOfPrice.find(draw.price);
            if (known == lineOfPrice.end())
                known = lineOfPrice.emplace(draw.price, NextSerialNo(sys, u"DJMX_ID"_s)).first;
            draw.lineId = known->second;
            draws.append(draw);
        }
    }
    const int groupId = NextSerialNo(sys, u"CKMX_GROUPID"_s);
    for (const Draw& draw : draws) insertDraw(db, groupId, draw);

    // One line per line id, in line id order, with the summed quantity and amount.
    std::map<int, StockLine> byLine;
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
    appendWithDraws(tx, lines, newLines);
}

void AllocateFromBatch(TSysset& sys, int goodsNo, int batchId, StockLineSet& lines,
                       int documentId, Money quantity, Money unitPrice) {
    DbConnection& db = sys.acOkSys;
    Transaction tx(db);
    Draw draw;
    draw.lineId = NextSerialNo(sys, u"DJMX_ID"_s);
    draw.batchId = batchId;
    draw.price = unitPrice;
    draw.quantity = quantity;
    draw.amount = StockAmount(unitPrice, quantity);
    const int groupId = NextSerialNo(sys, u"CKMX_GROUPID"_s);
    insertDraw(db, groupId, draw);

    StockLine line;
    line.DJMX_ID = draw.lineId;
    line.DJ_ID = documentId;
    line.HP_No = goodsNo;
    line.DJMX_ShuLiang = quantity;
    line.DJMX_ChuKuGroupID = groupId;
    line.DJMX_DanJia = unitPrice;
    line.DJMX_JinE = draw.amount;
    appendWithDraws(tx, lines, {line});
}

void PurgeOrphanAllocations(TSysset& sys) {
    SqlQuery q(sys.acOkSys, u"Delete from CK_ChuKuMingXi Where DJMX_ID Not In "
                            u"(Select DJMX_ID from CK_DanJuMingXi)"_s);
    q.exec();
}

}  // namespace servora
