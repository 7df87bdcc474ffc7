#pragma once

#include <QString>

namespace servora {

class TSysset;

// Recomputes a bill's payment figures (paid total, per pay way, member gift payments,
// commissions, not-summed payments) and its food totals from its Folio rows. Pay ways
// numbered above 9 get their column MT_PayMoney<n> added to Master and His_Master when
// missing. Throws DbError; the caller's transaction decides what stays.
void RecalcMasterPayments(TSysset& sys, const QString& masterId);

// Recomputes only a bill's food totals (settled and unsettled, before and after discount)
// from its charged Folio rows. Throws DbError.
void RecalcMasterFoodTotals(TSysset& sys, const QString& masterId);

// Takes a return row's value off the bill's running figures: the food total
// (MT_FoodMoney) and, with a minimum spend, the spend counted towards it for a charged
// item; the free total (MT_FreeMoney) for a free item. `value` is price x quantity of the
// returned quantity (positive), `valueAfterDiscount` the same at the row's discount rate.
// Throws DbError.
void TakeReturnOffMaster(TSysset& sys, const QString& masterId, const QString& flag, bool packChild,
                         const QString& value, const QString& valueAfterDiscount);

// Adds MT_PayMoney<payWay> (integer, not null, default 0) to `table` when missing.
// `payWay` must be digits (std::invalid_argument otherwise).
void EnsurePayMoneyColumn(TSysset& sys, const QString& table, const QString& payWay);

}  // namespace servora
