#include "link/db/embeddedvenue.h"

#include <QFile>

#include "link/db/connection.h"
#include "link/db/dberror.h"

using namespace Qt::StringLiterals;

// The schema is a resource of a static library: it must be registered before first use.
static void initSchemaResource() { Q_INIT_RESOURCE(schema); }

namespace servora {

QString EmbeddedVenueSchema() {
    initSchemaResource();
    QFile file(u":/servora/db/schema-sqlite.sql"_s);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

void CreateEmbeddedVenue(DbConnection& db) {
    const QString schema = EmbeddedVenueSchema();
    if (schema.isEmpty()) throw DbError(u"程序中缺少内置数据库结构"_s, false);
    Transaction tx(db);
    db.execScript(schema);
    tx.commit();
}

}  // namespace servora
