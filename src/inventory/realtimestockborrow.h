#pragma once

#include <QString>
#include <optional>

#include "inventory/realtimestock.h"

namespace servora {

class TSysset;

// What "修改可借存酒数" shows for one drink at one bar.
struct BorrowableStock {
    QString barName;            // empty when the bar is not found
    QString drinkName;          // empty when the drink is not found
    int stored = 0;             // bottles of stored wine in store at the bar
    std::optional<qint64> rowId;  // the real-time stock row; none: nothing to change
    int borrowable = 0;
};

// The window's four reads. Throws DbError.
BorrowableStock LoadBorrowableStock(TSysset& sys, const TChuPinDianRec& bar, const QString& fdNo);

// Why a new borrowable count is refused: the operator's message, or empty when it may be
// saved.
QString CheckBorrowable(int borrowable, int stored);

// Saves the count on the row (one statement). Throws DbError.
void SaveBorrowable(TSysset& sys, qint64 rowId, int borrowable);

}  // namespace servora
