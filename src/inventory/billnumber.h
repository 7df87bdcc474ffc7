#pragma once

#include <QString>

namespace servora {

class TSysset;

// Counter key of the daily document numbers: the prefix followed by the document date
// without its separators ("DB" and 2009-05-09 give DB20090509).
QString StockBillCounterKey(const QString& prefix, const QString& date);

// The next document number of a prefix and document date (yyyy-MM-dd): the counter key
// followed by the day's count in at least three digits (DB20090509001, ...027, ...1000).
// Counters live in MasterAndBillNo and restart every day and for every prefix. The count is
// raised in one transaction holding the counter row, so two stations numbering documents
// of one prefix and day never get the same number. Empty for an empty date, and after a
// failure (a database error is reported as a failed save; the caller saves on without a
// number).
QString GetStockBillNo(TSysset& sys, const QString& prefix, const QString& date);

}  // namespace servora
