#include "link/db/sysset.h"

#include <QDir>

#include "link/db/dbhelpers.h"

using namespace Qt::StringLiterals;

namespace servora {

TSysset::TSysset(Clock& clock, Prompter& prompter, QString connectionName)
    : acOkSys(clock, std::move(connectionName)), clock_(clock), prompter_(prompter) {
    LogDir = QDir::currentPath();
}

void TSysset::pointConnectionAt(const QString& host, const QString& catalog) {
    acOkSys.close();
    if (isStandAlone()) {
        acOkSys.useSqlite(EmbeddedDbPath);
        return;
    }
    acOkSys.useSqlServer(BuildConnectionString(host, catalog, u"SQL"_s, DbPassword), Odbc);
}

}  // namespace servora
