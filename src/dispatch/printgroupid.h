#pragma once

#include <QString>

namespace servora {

class TSysset;

// Key of the print group counter: "PRINTGROUPID" + print point, followed by the business
// date when the numbers restart every day (IDMode 0).
QString PrintGroupCounterKey(const QString& printPointNo, const QString& businessDate = {});

// Draws the next print group number of a counter (1 for a new key). The read, the increment
// and the insert of a new key happen in one transaction, so two stations of one print
// point never get the same number. 0 for an empty key or after a database error, which is
// written to the day's error file; *metLock (when given) tells whether that error was a
// lock held elsewhere, which a second try at once would only wait for again.
int GetPrintGroupID(TSysset& sys, const QString& key, bool* metLock = nullptr);
// The same draw, with a database error thrown (DbError) instead of logged.
int DrawPrintGroupID(TSysset& sys, const QString& key);

}  // namespace servora
