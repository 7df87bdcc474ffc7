#pragma once

#include <QDate>
#include <QList>
#include <QSqlRecord>

namespace servora {

class TSysset;

// The room moves and merges of one business day, newest first. A failed read is handled
// by SafeOpen and gives an empty list.
QList<QSqlRecord> LoadRoomChanges(TSysset& sys, const QDate& businessDate);

}  // namespace servora
