#pragma once

#include <QDateTime>
#include <QString>

namespace servora {

class TSysset;

// A time as the dispatch columns store it: "yyyy-MM-dd hh:mm", or the date alone at
// exactly midnight.
QString DispatchTimeText(const QDateTime& time);

// The server's time now, as DispatchTimeText writes it. Throws DbError.
QString ServerNowText(TSysset& sys);

}  // namespace servora
