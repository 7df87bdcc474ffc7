#pragma once

#include <QString>

namespace servora {

// Statement pieces shared by the stock quantity, the allocation and the batch-add lists,
// written once in the T-SQL the venue server speaks (they run unchanged on the embedded
// database).

// Signed quantity of a line for its warehouse: a transfer moves stock out of the warehouse
// on "拨出", every other kind moves it in on direction 1.
QString WarehouseSignedQuantity();
// Signed quantity of a line for its bar.
QString BarSignedQuantity();

// Lines that add stock to their warehouse and so are inbound batches when they carry a
// batch id.
QString InboundBatchCondition();

// Quantity and amount already drawn on the batch named by `batchColumn` (0 when none):
// correlated sums that the batch index of CK_ChuKuMingXi answers row by row.
QString DrawnQuantity(const QString& batchColumn);
QString DrawnAmount(const QString& batchColumn);

}  // namespace servora
