/*
 * Sets up the station context and points its venue connection at either the embedded database or
 * SQL Server.
 */
#include "link/db/sysset.h"

#include <QDir>

#include "link/db/dbhelpers.h"

using namespace Qt::StringLiterals;

namespace servora {

TSysset::TSysset(Clock& clock, Prompter& prompter, QString connectionName)
    : venueDb(clock, std::move(connectionName)), clock_(clock), prompter_(prompter) {
    // Logs default to the working directory at construction.
    LogDir = QDir::currentPath();
}

void TSysset::pointConnectionAt(const QString& host, const QString& catalog) {
    // Closes first; a non-empty EmbeddedDbPath picks the embedded file, and no connection string
    // is then built.
    venueDb.close();
    if (isStandAlone()) {
        venueDb.useSqlite(EmbeddedDbPath);
        return;
    }
    venueDb.useSqlServer(BuildConnectionString(host, catalog, u"SQL"_s, DbPassword), Odbc);
}

}  // namespace servora
