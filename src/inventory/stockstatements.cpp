/*
 * Builds SQL fragments as plain strings that expect the aliases DJ, DJMX and CKMX, matching the
 * C++ sign rules in stockdocument.
 */
#include "inventory/stockstatements.h"

using namespace Qt::StringLiterals;

namespace servora {

QString WarehouseSignedQuantity() {
    // This is the same rule as WarehouseStockChange. A transfer with direction 1 and quantity 5
    // adds -5, and a loss line with direction -1 adds -5.
    return u"Sum(case When DJ.DJ_DanJuLeiBie=3 then -DJ.DJ_FangXiang * DJMX.DJMX_ShuLiang else "
           u"DJ.DJ_FangXiang * DJMX.DJMX_ShuLiang end)"_s;
}

QString BarSignedQuantity() { return u"Sum(DJ.DJ_FangXiang * DJMX.DJMX_ShuLiang)"_s; }

QString InboundBatchCondition() {
    // The SQL form of AddsToWarehouse.
    return u" ((DJ.DJ_DanJuLeiBie=3 And DJ.DJ_FangXiang=-1) "
           u"Or (DJ.DJ_DanJuLeiBie<>3 And DJ.DJ_FangXiang=1))"_s;
}

QString DrawnQuantity(const QString& batchColumn) {
    // batchColumn is pasted into the text as it is, so it must be a column expression and not a
    // value. Coalesce turns a batch with no draws into 0.
    return u"Coalesce((Select Sum(CKMX.CKMX_ShuLiang) From CK_ChuKuMingXi CKMX "
           u"Where CKMX.CKMX_PiHaoID="_s + batchColumn + u"),0)"_s;
}

QString DrawnAmount(const QString& batchColumn) {
    return u"Coalesce((Select Sum(CKMX.CKMX_JinE) From CK_ChuKuMingXi CKMX "
           u"Where CKMX.CKMX_PiHaoID="_s + batchColumn + u"),0)"_s;
}

}  // namespace servora
