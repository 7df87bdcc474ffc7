#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "link/db/secretkeys.h"

namespace servora {
class DbConnection;
}

namespace servora::admin {

// The demo venue's data scripts (db/demo/demo-venue.sql, then the topic files such as
// demo-returns.sql), built into the tool, as one script.
QString DemoVenueScript();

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

}  // namespace servora::admin
