/*
 * Implements the admin tool's `schema init PATH` command, which creates a fresh embedded venue
 * database. runSchema checks the command line and maps PATH through EmbeddedVenueFile. initSchema
 * then refuses an existing file, creates the SQLite database, builds its tables with
 * CreateEmbeddedVenue and writes two OK_SysPara rows in one transaction. A DbError after the file
 * was created removes that file, and kSchemaCommands registers the group with its help line.
 */
#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "admin/admincommand.h"
#include "link/db/connection.h"
#include "link/db/dberror.h"
#include "link/db/embeddedvenue.h"
#include "link/db/query.h"
#include "platform/core/clock.h"
#include "startup/startupsequence.h"
#include "startup/stationconfig.h"

using namespace Qt::StringLiterals;

namespace servora::admin {

namespace {

// A new embedded venue database: every table, and the two rows a station needs before it
// starts (the database version and the business date, today).
int initSchema(const QString& path, AdminContext& context) {
    // The check comes before anything is opened, so an existing file is refused while `created` is
    // still false and the cleanup path can never delete it.
    if (QFileInfo::exists(path)) {
        context.err << "servora-admin: " << path
                    << " already exists; a venue database is never overwritten\n";
        return ExitFailed;
    }
    SystemClock clock;
    // This is set only once open succeeds, so the catch removes the file only when this run made
    // it.
    bool created = false;
    try {
        DbConnection db(clock);
        db.useSqlite(path, true);
        QString error;
        if (!db.open(&error)) {
            context.err << "servora-admin: cannot create " << path << ": " << error << "\n";
            return ExitFailed;
        }
        created = true;
        CreateEmbeddedVenue(db);
        // Both parameter rows are committed together, and only after both inserts have run.
        Transaction tx(db);
        SqlQuery insert(db, u"insert into OK_SysPara (SP_Name, SP_Value) values (?, ?)"_s);
        insert.bind(u"收银系统版本号"_s).bind(QString::number(kRequiredDbVersion)).exec();
        // The one statement is reused for the second row, so the first row's bindings are cleared
        // first; chained bind calls fill the placeholders in order.
        insert.clearBindings();
        // The business date is the local clock's today, stored as yyyy-MM-dd text.
        insert.bind(u"系统日期"_s).bind(clock.now().date().toString(u"yyyy-MM-dd"_s)).exec();
        tx.commit();
    } catch (const DbError& e) {
        context.err << "servora-admin: cannot build the venue database: " << e.text() << "\n";
        if (created) QFile::remove(path);
        return ExitFailed;
    }
    context.out << "created " << path << "\n";
    return ExitOk;
}

int runSchema(const QString& command, const QStringList& args, AdminContext& context) {
    // Only `init` with exactly one argument is accepted; any other command or argument count
    // prints the usage and returns ExitUsage.
    if (command == u"init"_s && args.size() == 1) return initSchema(EmbeddedVenueFile(args.at(0)), context);
    context.err << "usage: servora-admin schema init PATH\n";
    return ExitUsage;
}

}  // namespace

extern const AdminCommandGroup kSchemaCommands{
    "schema", "  schema init PATH          create an embedded venue database\n", runSchema};

}  // namespace servora::admin
