/*
 * Holds the rules for how a stock document line signs its quantity for its bar and its warehouse,
 * and the guarded delete of a whole document. LockUnapprovedDocument must run inside the caller's
 * Transaction before any write. That way the approval check and the later deletes see the same
 * locked header.
 */
#include "inventory/stockdocument.h"

#include "inventory/stocklines.h"

#include "link/db/connection.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

Money BarStockChange(int direction, Money quantity) { return direction < 0 ? -quantity : quantity; }

Money WarehouseStockChange(int kind, int direction, Money quantity) {
    // A transfer flips the sign for the warehouse. A transfer "拨出" with direction 1 and quantity 5
    // gives -5 to the warehouse, while a profit/loss line with direction 1 gives +5.
    const int sign = kind == static_cast<int>(StockDocumentKind::Transfer) ? -direction : direction;
    return sign < 0 ? -quantity : quantity;
}

bool AddsToWarehouse(int kind, int direction) {
    // For a transfer, only a "退拨" (-1) adds stock back. For every other kind, direction 1 adds
    // stock.
    return kind == static_cast<int>(StockDocumentKind::Transfer) ? direction == kDirectionBack
                                                                 : direction == kDirectionOut;
}

void LockUnapprovedDocument(DbConnection& db, int documentId, const QString& refusal) {
    // An update that changes nothing holds the header's row until the commit on the venue
    // server; the embedded database's transactions hold the whole file already.
    SqlQuery lock(db, u"Update CK_DanJu Set DJ_ShenHeBiaoZhi=DJ_ShenHeBiaoZhi Where DJ_ID=?"_s);
    lock.bind(documentId).exec();
    SqlQuery flag(db, u"Select DJ_ShenHeBiaoZhi From CK_DanJu Where DJ_ID=?"_s);
    flag.bind(documentId).exec();
    // When the header row is gone, next() finds no row and nothing is thrown.
    if (flag.next() && flag.toInt(u"DJ_ShenHeBiaoZhi"_s) != 0) throw ApprovedDocumentError(refusal);
}

void DeleteStockDocument(TSysset& sys, int documentId) {
    DbConnection& db = sys.venueDb;
    Transaction tx(db);
    LockUnapprovedDocument(db, documentId, kApprovedNoDeleteText);
    // The draws are found through CK_DanJuMingXi, so they must go before the lines. Once the lines
    // are deleted, the subquery matches nothing.
    DeleteDocumentDraws(db, documentId);
    SqlQuery lines(db, u"Delete from CK_DanJuMingXi  Where DJ_ID=?"_s);
    lines.bind(documentId).exec();
    SqlQuery header(db, u"Delete from CK_DanJu Where DJ_ID=?"_s);
    header.bind(documentId).exec();
    tx.commit();
}

}  // namespace servora
