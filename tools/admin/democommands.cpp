/*
 * Loads a demo venue into an embedded venue database from SQL scripts built into the tool as Qt
 * resources. demoScript reads one script, and DemoVenueScript joins the venue and returns scripts.
 * LoadDemoVenue runs that script and then the topic scripts, all in one transaction, after it
 * fills a temporary demo_clock table that gives the scripts the load time. It then stores the demo
 * passwords in scrambled form. The "demo seed" command creates the database file when it is
 * missing and deletes it again if loading fails, while "demo status" hands over to the status
 * command.
 */
#include "admin/democommands.h"

#include <QFile>
#include <QFileInfo>

#include "admin/admincommand.h"
#include "admin/statuscommand.h"
#include "admin/venuedatabase.h"
#include "link/db/connection.h"
#include "link/db/dberror.h"
#include "link/db/embeddedvenue.h"
#include "link/db/query.h"
#include "platform/core/clock.h"
#include "link/net/codecs.h"
#include "startup/startupsequence.h"
#include "startup/stationconfig.h"

using namespace Qt::StringLiterals;

// The data script is a resource of a static library: register it before first use.
static void initDemoResource() { Q_INIT_RESOURCE(demo); }

namespace servora::admin {

namespace {
// Answers the resource's text decoded as UTF-8, or an empty string when the resource cannot be
// opened; callers treat empty as missing.
QString demoScript(const QString& name) {
    initDemoResource();
    QFile file(u":/servora/demo/"_s + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Demo data of single topics, run after the venue script in this order.
const char16_t* const kDemoTopicScripts[] = {u"demo-inventory.sql", u"demo-stock.sql"};

}  // namespace

// The venue, and the returns and room changes of its day that build on it.
QString DemoVenueScript() {
    const QString venue = demoScript(u"demo-venue.sql"_s);
    const QString returns = demoScript(u"demo-returns.sql"_s);
    // Both parts are needed: if either resource is missing the joined script is empty, which
    // LoadDemoVenue reports as missing demo data.
    if (venue.isEmpty() || returns.isEmpty()) return {};
    return venue + u"\n"_s + returns;
}

// Each entry gives the table, the key of an existing row and the plain password; LoadDemoVenue
// scrambles each one before storing it.
QList<DemoPassword> DemoPasswords() {
    return {
        {u"PrintFoodSet", u"02", u"8888"},        // the kitchen; the bar has none
        {u"PrintFoodOperater", u"B01", u"1234"},  // 周敏, every right
        {u"PrintFoodOperater", u"B03", u"5678"},  // 郑丽, has left
        {u"PrintFoodOperater", u"K01", u"2468"},  // 黄师傅
        // 吴强 (B02) has no password
    };
}

namespace {

// Deleting before inserting leaves exactly one row for the name, whether or not the parameter
// existed before.
void setParameter(DbConnection& db, const QString& name, const QString& value) {
    SqlQuery remove(db, u"Delete From OK_SysPara Where SP_Name=?"_s);
    remove.bind(name).exec();
    SqlQuery insert(db, u"Insert Into OK_SysPara (SP_Name, SP_Value) Values (?, ?)"_s);
    insert.bind(name).bind(value).exec();
}

// Any table name other than PrintFoodSet goes to the PrintFoodOperater statement. Exactly one row
// must change, so a key that the demo scripts did not create throws DbError.
void setPassword(DbConnection& db, const DemoPassword& password, const QString& code) {
    const QString table = QString::fromUtf16(password.table);
    const QString sql = table == u"PrintFoodSet"_s
                            ? u"Update PrintFoodSet Set PFS_PassWord=? Where PFS_No=?"_s
                            : u"Update PrintFoodOperater Set PFO_PassWord=? Where PFO_ClerkNo=?"_s;
    SqlQuery update(db, sql);
    update.bind(code).bind(QString::fromUtf16(password.key)).exec();
    if (update.numRowsAffected() != 1)
        throw DbError(u"演示数据中没有 %1 %2"_s.arg(table, QString::fromUtf16(password.key)), false);
}

}  // namespace

void LoadDemoVenue(DbConnection& db, const QDateTime& now, const ScramblerKeys& keys) {
    const QString script = DemoVenueScript();
    if (script.isEmpty()) throw DbError(u"程序中缺少演示数据"_s, false);
    // Whole minutes, as the station writes its times.
    const QDateTime at(now.date(), QTime(now.time().hour(), now.time().minute()));
    const QString today = at.date().toString(u"yyyy-MM-dd"_s);

    Transaction tx(db);
    // Refuses any database that already has a room, so demo rows never mix with a real venue's
    // data.
    if (CountOf(db, u"Select Count(*) n From OK_Room"_s) > 0)
        throw DbError(u"数据库中已有房台,演示数据只装入新建的场所数据库"_s, false);
    // The scripts read the load time and the business date from this temporary table, so it must
    // be filled before they run; it is dropped before commit.
    db.execScript(u"CREATE TEMP TABLE demo_clock (now TEXT, today TEXT)"_s);
    SqlQuery clock(db, u"Insert Into demo_clock (now, today) Values (?, ?)"_s);
    clock.bind(at.toString(u"yyyy-MM-dd hh:mm:ss"_s)).bind(today).exec();

    setParameter(db, u"收银系统版本号"_s, QString::number(kRequiredDbVersion));
    setParameter(db, u"系统日期"_s, today);
    db.execScript(script);
    // Topic scripts run in array order after the venue script; a missing one throws and the commit
    // is never reached.
    for (const char16_t* topic : kDemoTopicScripts) {
        const QString topicScript = demoScript(QString::fromUtf16(topic));
        if (topicScript.isEmpty()) throw DbError(u"程序中缺少演示数据 "_s + QString::fromUtf16(topic), false);
        db.execScript(topicScript);
    }
    // Runs after the scripts because setPassword updates rows that they inserted; the scramble
    // uses the same minute-rounded time.
    for (const DemoPassword& password : DemoPasswords())
        setPassword(db, password, EncodePassword(QString::fromUtf16(password.plain), keys, at));
    db.execScript(u"DROP TABLE demo_clock"_s);
    tx.commit();
}

namespace {

// Creates the embedded venue when the file is missing, then loads the demo data. A file
// that already holds rooms is left alone.
int seed(const QString& path, AdminContext& context) {
    SystemClock clock;
    // Decides both whether the schema is created and whether the file is deleted on failure.
    const bool existed = QFileInfo::exists(path);
    {
        DbConnection db(clock);
        db.useSqlite(path, !existed);
        QString error;
        if (!db.open(&error)) {
            context.err << "servora-admin: cannot open " << path << ": " << error << "\n";
            return ExitFailed;
        }
        try {
            if (!existed) CreateEmbeddedVenue(db);
            LoadDemoVenue(db, clock.now(), context.keys.scrambler);
        } catch (const DbError& e) {
            context.err << "servora-admin: cannot load the demo venue into " << path << ": "
                        << e.text() << "\n";
            db.close();
            // Only a file this call created is removed; an existing file, for example one that
            // already has rooms, is kept.
            if (!existed) QFile::remove(path);
            return ExitFailed;
        }
    }
    context.out << "demo venue ready in " << path << "\n";
    return ExitOk;
}

int runDemo(const QString& command, const QStringList& args, AdminContext& context) {
    // Any other command or argument count falls through to the usage line and ExitUsage.
    if (command == u"seed"_s && args.size() == 1) return seed(EmbeddedVenueFile(args.at(0)), context);
    // The status command's older name.
    if (command == u"status"_s && args.size() == 1) return RunStatus({u"--db"_s, args.at(0)}, context);
    context.err << "usage: servora-admin demo seed PATH | demo status PATH\n";
    return ExitUsage;
}

}  // namespace

extern const AdminCommandGroup kDemoCommands{
    "demo",
    "  demo seed PATH            create an embedded venue (when missing) and load the demo venue\n"
    "  demo status PATH          the same as status --db PATH\n",
    runDemo};

}  // namespace servora::admin
