#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace servora {

class TSysset;
struct GroupItem;

// A time as the dispatch columns store it: "yyyy-MM-dd hh:mm", or the date alone at
// exactly midnight.
QString DispatchTimeText(const QDateTime& time);

// The server's time now, as DispatchTimeText writes it. Throws DbError.
QString ServerNowText(TSysset& sys);

// When the group was ordered: the earliest entry time (F_InputTime) among its items, so a
// dish that waited shows how long it waited. Items without a readable entry time are
// passed over; with none at all the answer is `printTime`.
QDateTime GroupOrderTime(const QList<GroupItem>& items, const QDateTime& printTime);

}  // namespace servora
