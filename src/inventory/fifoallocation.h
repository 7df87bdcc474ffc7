#pragma once

#include <QList>
#include <QString>

#include "platform/core/money.h"

namespace servora {

class StockLineSet;
struct StockLine;
class TSysset;

// One batch a warehouse can still draw on: a carry-forward batch of the snapshot in force
// or an inbound document line with a batch id.
struct StockBatch {
    int PiHaoID = 0;
    Money DanJia;            // unit price of the batch
    Money ShengYuShuLiang;   // quantity not drawn yet
    Money ShengYuJinE;       // amount not drawn yet
    bool carriedForward = false;
};

// The warehouse's batches of one goods item that still hold stock, oldest first: every
// carry-forward batch of the snapshot in force (batch id order), then the open inbound
// document batches (batch id order). Throws DbError.
QList<StockBatch> OpenBatches(TSysset& sys, int goodsNo, const QString& warehouse);

// Draws `quantity` of a goods item from a warehouse first in, first out and appends one
// line per distinct unit price to `lines` (DJ_ID = `documentId`), each tied to its draws in
// CK_ChuKuMingXi by one new group id. A draw smaller than its batch is priced at the batch's
// unit price; a draw of a batch's whole rest takes exactly the rest of its amount. Quantity
// no batch covers yields no line (the save check reports the shortfall). The draws and the
// lines (for a saved document) are written in one transaction. Answers the quantity drawn,
// below `quantity` when the warehouse holds less. Throws DbError.
Money AllocateFifo(TSysset& sys, int goodsNo, const QString& warehouse, StockLineSet& lines,
                   int documentId, Money quantity);

// Draws `quantity` at `unitPrice` from one chosen batch: one allocation row (with its amount,
// price x quantity, so that the batch's remaining amount stays right) and one line. A batch
// never gives more than is left of it: answers the quantity drawn (0: no line). Throws
// DbError.
Money AllocateFromBatch(TSysset& sys, int goodsNo, int batchId, StockLineSet& lines,
                        int documentId, Money quantity, Money unitPrice);

// Draws one line again after its quantity or goods changed, or its document's warehouse:
// its old allocation rows are removed and new ones written first in, first out from
// `warehouse`, and the line takes the quantity drawn, the sum of the draws as its amount and
// their unit price (their average when they differ), in one transaction. Answers the
// quantity drawn, below the line's when the warehouse holds less; 0 when there is nothing to
// draw on (the line then keeps its quantity, with no draws, price and amount 0). Throws
// DbError (ApprovedDocumentError for a line of an approved document).
Money RedrawLine(TSysset& sys, const QString& warehouse, StockLineSet& lines, StockLine line);

// Deletes the allocation rows of one line (deleted with it, in the caller's transaction).
// Throws DbError.
void DeleteLineDraws(TSysset& sys, int lineId);

// Deletes the allocation rows of this station's lines `lineIds` whose line does not exist
// (the document was closed unsaved), so that they stop counting against their batches. Draws
// of lines this station did not make are never touched: another station's unsaved document
// holds its draws the same way. Throws DbError.
void PurgeOrphanAllocations(TSysset& sys, const QList<int>& lineIds);

// Takes the venue's stock-draw lock for the caller's transaction: two stations drawing on the
// same batches at once would both see its stock as free. SQLite's write lock (taken at the
// transaction's start) already serialises them; on SQL Server it is an application lock held
// until the transaction ends. A lock held elsewhere past the lock wait throws DbError (busy).
void LockStockDraws(TSysset& sys);

}  // namespace servora
