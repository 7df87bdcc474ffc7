#pragma once

#include <QString>

namespace servora {

class TSysset;

// Recomputes a bill's payment figures (paid total, per pay way, member gift payments,
// commissions, not-summed payments) and its food totals from its Folio rows. Pay ways
// numbered above 9 get their column MT_PayMoney<n> added to Master and His_Master when
// missing. Throws DbError; the caller's transaction decides what stays.
void RecalcMasterPayments(TSysset& sys, const QString& masterId);

// Adds MT_PayMoney<payWay> (integer, not null, default 0) to `table` when missing.
// `payWay` must be digits (std::invalid_argument otherwise).
void EnsurePayMoneyColumn(TSysset& sys, const QString& table, const QString& payWay);

}  // namespace servora
