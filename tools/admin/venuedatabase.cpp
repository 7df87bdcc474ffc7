/*
 * Helpers shared by the admin commands that work on a venue database. ErrorStreamPrompter turns
 * every question into a message on standard error. OpenVenueDatabase picks the connection kind
 * from the command-line text, opens it and loads the system parameters. CountOf runs a one-row
 * count statement.
 */
#include "admin/venuedatabase.h"

#include "link/db/dberror.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "startup/stationconfig.h"

using namespace Qt::StringLiterals;

namespace servora::admin {

int ErrorStreamPrompter::ShowPrompt(const QString& text, int buttons) {
    err_ << "servora-admin " << command_ << ": " << text << "\n";
    // A yes/no question is answered No and any other prompt OK, so no command ever waits for a
    // reply.
    return buttons == PromptYesNoButtons ? PromptNo : PromptOk;
}

bool OpenVenueDatabase(TSysset& sys, const QString& venue, const QString& command, QTextStream& err,
                       bool readOnly) {
    // Text starting with DRIVER=, in any case, is an ODBC string. Anything else goes through
    // EmbeddedVenueFile to an SQLite file, opened read-only when asked.
    if (venue.startsWith(u"DRIVER="_s, Qt::CaseInsensitive))
        sys.venueDb.useOdbcString(venue);
    else if (readOnly)
        sys.venueDb.useSqliteReadOnly(EmbeddedVenueFile(venue));
    else
        sys.venueDb.useSqlite(EmbeddedVenueFile(venue), false);
    QString error;
    if (!sys.venueDb.open(&error)) {
        err << "servora-admin " << command << ": cannot open the venue database: " << error << "\n";
        return false;
    }
    try {
        LoadSystemParams(sys);
    } catch (const DbError& e) {
        err << "servora-admin " << command << ": cannot read the system parameters: " << e.text() << "\n";
        return false;
    }
    return true;
}

int CountOf(DbConnection& db, const QString& sql, const QVariantList& values) {
    SqlQuery q(db, sql);
    for (const QVariant& v : values) q.bind(v);
    q.exec();
    // No row gives 0; finish() ends the statement before the query goes out of scope.
    const int n = q.next() ? q.toInt(u"n"_s) : 0;
    q.finish();
    return n;
}

}  // namespace servora::admin
