#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

#include "dispatch/dispatchgroup.h"

namespace servora {

class TSysset;

// "点单项目 12 (百威啤酒) F_Quantity=inf 超出范围"
QString BadRowText(const BadRow& row);

// The first column of an item row that cannot be read, or nothing when the row is sound.
std::optional<BadRow> FindBadValue(const QSqlRecord& record);

// Item rows read for a ticket: the sound ones in order, the bad ones apart.
struct ReadItemRows {
    QList<GroupItem> items;
    QList<BadRow> bad;
};
ReadItemRows SortItemRows(const QList<QSqlRecord>& records);

// The rows of the bill (Master) whose figures cannot be summed, read one by one: what
// spoils the bill's totals. Throws DbError.
QList<BadRow> FindBadRowsOfMaster(TSysset& sys, const QString& masterId);

}  // namespace servora
