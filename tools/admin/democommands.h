#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "link/secretkeys.h"

namespace servora {
class DbConnection;
}

namespace servora::admin {

// The demo venue's data script (db/demo/demo-venue.sql, built into the tool).
QString DemoVenueScript();
// Its bar inventory, loaded right after it (db/demo/demo-inventory.sql).
QString DemoInventoryScript();

// Loads the demo venue into an open embedded database that has the schema and no rooms
// yet: the data script with every date and time relative to `now` (the business date is
// now's date), the database version, and the demo passwords scrambled with `keys`. One
// transaction; throws DbError.
void LoadDemoVenue(DbConnection& db, const QDateTime& now, const ScramblerKeys& keys);

// The passwords the demo venue is given, for the README and the tests.
struct DemoPassword {
    const char16_t* table;  // "PrintFoodSet" or "PrintFoodOperater"
    const char16_t* key;    // PFS_No or PFO_ClerkNo
    const char16_t* plain;
};
QList<DemoPassword> DemoPasswords();

// How far the dispatching has come, per print point and over all rows (read only).
struct DemoPointStatus {
    QString pointNo;
    QString pointName;
    int pending = 0;  // items of the point's printer numbers not printed yet
    int printed = 0;  // items the point has printed
};
struct DemoStatus {
    QList<DemoPointStatus> points;
    int pending = 0;      // items (not payments) not printed yet, any printer
    int printed = 0;      // items printed
    int printGroups = 0;  // tickets' print groups written back
    int returns = 0;      // return records
    int openRooms = 0;    // open bills of the business date
};
DemoStatus ReadDemoStatus(DbConnection& db);  // throws DbError

}  // namespace servora::admin
