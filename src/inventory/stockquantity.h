#pragma once

#include <QString>

#include "inventory/stockdocument.h"
#include "platform/core/money.h"

namespace servora {

class TSysset;

// The document id to pass while a document is not saved yet: nothing is left out.
inline constexpr int kUnsavedDocumentId = -1;

// Quantity on hand of one goods item in one warehouse: the carry-forward snapshot in force
// (CarryForwardDate; none when it is empty) plus the signed sum of the warehouse's open
// document lines, leaving out the document `excludeDocumentId`. 0 for an item without
// snapshot or lines, and for an unknown item. Throws DbError.
Money GetWarehouseStockQty(TSysset& sys, int excludeDocumentId, const QString& warehouse,
                           int goodsNo);

// The same for either kind of holder: a bar's quantity is its snapshot (kind 1) plus the
// signed sum of the open documents naming it (what the batch-add window shows). Throws
// DbError.
Money GetHolderStockQty(TSysset& sys, int excludeDocumentId, const QString& holder,
                        HolderKind kind, int goodsNo);

}  // namespace servora
