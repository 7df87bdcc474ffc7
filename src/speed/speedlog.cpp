/*
 * Keeps a SQLite file of SpeedGroup rows, one file per print point under a state directory. A
 * writer opens with WAL and creates the table and indexes. It appends groups, either singly or as
 * a batch in one transaction, and later bumps the reprint count or sets the bump time on the
 * newest row for a print group. Readers load a day range from one or several files. Times are
 * stored as local wall-clock text and turned back into QDateTime through a per-hour offset cache.
 * Every failure throws SpeedLogError.
 */
#include "speed/speedlog.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "link/db/ownsqlitefile.h"
#include "speed/speedlocaloffsets.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The order here is the bind order in append and the value index order in load, so all three must
// change together.
const QString kColumns =
    u"point, print_group, input_group, room, business_day, item_count, items, order_time, shown_time, "
    u"accepted_time, runner_no, runner_name, runner_time, bump_time, reprints, is_return"_s;

// The items are read as the UTF-8 bytes the JSON reader takes, not converted to text and back.
const QString kSelectColumns = QString(kColumns).replace(u" items,"_s, u" CAST(items AS BLOB),"_s);

// Items are stored as a compact JSON array of [name, quantity, unit] triples.
QString itemsJson(const QList<SpeedItem>& items) {
    QJsonArray array;
    for (const SpeedItem& item : items) array.append(QJsonArray{item.name, item.quantity, item.unit});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Unparsable JSON yields no items. A triple that is too short leaves the missing fields empty.
QList<SpeedItem> itemsFromJson(const QByteArray& json) {
    QList<SpeedItem> items;
    for (const QJsonValue& v : QJsonDocument::fromJson(json).array()) {
        const QJsonArray a = v.toArray();
        items.append({a.at(0).toString(), a.at(1).toString(), a.at(2).toString()});
    }
    return items;
}

// Texts are stored as texts: an empty one is '' in the row, never NULL.
QVariant textValue(const QString& s) { return s.isNull() ? u""_s : s; }
// An invalid time binds as a null string, which stores SQL NULL in the nullable time columns.
QVariant timeValue(const QDateTime& t) {
    return t.isValid() ? QVariant(SpeedTimeText(t)) : QVariant(QMetaType(QMetaType::QString));
}

// The log's moments, each as a fixed offset from UTC: the offset the local clock had then,
// looked up once per hour. A local QDateTime asks the C library about the zone each time one
// is made (a zone file check each), which made reading a month take most of a second. The
// same instant and the same wall-clock time as local time would give; a moment at a clock
// change, or text of another shape, is read as local time.
class LoggedTimeReader {
public:
    // When the text parses by position and its hour has one steady offset, the time is built with
    // a fixed offset. Otherwise it falls back to SpeedTimeFromText.
    QDateTime read(const QString& text) {
        QDate date;
        QTime time;
        if (SpeedTimeParts(text, date, time))
            if (const auto offset = offsets_.ofHour(date, time.hour()))
                return QDateTime(date, time, Qt::OffsetFromUTC, *offset);
        return SpeedTimeFromText(text);
    }

private:
    // A reader is made per load call, so the cache lasts for one query.
    LocalOffsets offsets_;
};

}  // namespace

QString SpeedLog::pathFor(const QString& stateDir, const QString& printPoint) {
    return OwnFilePath(stateDir, u"servora-speed-"_s, printPoint);
}

QStringList SpeedLog::filesIn(const QString& dir) { return OwnFilesIn(dir, u"servora-speed-"_s); }

SpeedLog::SpeedLog(const QString& path, Mode mode)
    : path_(path), connectionName_(NewOwnConnectionName(u"servora-speed-log-"_s)) {
    // A reader never creates a file: a missing one throws. A writer creates the directory first.
    if (mode == Mode::ReadOnly && !QFileInfo::exists(path))
        throw SpeedLogError(u"出品时效记录文件不存在: "_s + path);
    if (mode == Mode::ReadWrite) QDir().mkpath(QFileInfo(path).absolutePath());
    QStringList setup;
    if (mode == Mode::ReadWrite)
        setup = {
            u"PRAGMA journal_mode=WAL"_s,
            u"PRAGMA synchronous=NORMAL"_s,
            u"CREATE TABLE IF NOT EXISTS speed_group (id INTEGER PRIMARY KEY, point TEXT NOT NULL, "
            u"print_group TEXT NOT NULL, input_group TEXT NOT NULL, room TEXT NOT NULL, "
            u"business_day TEXT NOT NULL, item_count INTEGER NOT NULL, items TEXT NOT NULL, order_time TEXT, "
            u"shown_time TEXT, accepted_time TEXT, runner_no TEXT NOT NULL, runner_name TEXT NOT NULL, "
            u"runner_time TEXT, bump_time TEXT, reprints INTEGER NOT NULL DEFAULT 0, "
            u"is_return INTEGER NOT NULL DEFAULT 0)"_s,
            u"CREATE INDEX IF NOT EXISTS idx_speed_day ON speed_group (business_day, point)"_s,
            u"CREATE INDEX IF NOT EXISTS idx_speed_print_group ON speed_group (point, print_group)"_s,
        };
    // A lock held elsewhere is waited for briefly; the log is never worth more. A reader opens
    // the file as a writer would (without making anything): SQLite's read-only mode cannot
    // read a WAL file whose shared-memory file is missing.
    const QString failure = OpenOwnSqliteFile(connectionName_, path, 500, setup);
    // Any open failure throws with the path, so a constructed SpeedLog always has a usable
    // connection.
    if (!failure.isEmpty()) throw SpeedLogError(u"出品时效记录文件 "_s + path + u" 无法使用: "_s + failure);
}

// The connection is removed by the name given in the constructor.
SpeedLog::~SpeedLog() { CloseOwnSqliteFile(connectionName_); }

void SpeedLog::append(const SpeedGroup& g) {
    // The false argument stops Qt from reopening the connection, which the constructor already
    // opened.
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    q.prepare(u"INSERT INTO speed_group ("_s + kColumns + u") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s);
    for (const QVariant& v :
         {textValue(g.point), textValue(g.printGroup), textValue(g.inputGroup), textValue(g.room),
          textValue(g.businessDay), QVariant(g.itemCount), QVariant(itemsJson(g.items)), timeValue(g.orderTime),
          timeValue(g.shownTime), timeValue(g.acceptedTime), textValue(g.runnerNo), textValue(g.runnerName),
          timeValue(g.runnerTime), timeValue(g.bumpTime), QVariant(g.reprints), QVariant(g.isReturn ? 1 : 0)})
        q.addBindValue(v);
    // Without a transaction around it, each insert commits on its own.
    if (!q.exec()) throw SpeedLogError(u"出品时效记录写入失败: "_s + q.lastError().text());
}

void SpeedLog::append(const QList<SpeedGroup>& groups) {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    // The batch is all or nothing: a failed insert or commit leaves none of the groups stored.
    if (!db.transaction()) throw SpeedLogError(u"出品时效记录写入失败: "_s + db.lastError().text());
    try {
        for (const SpeedGroup& g : groups) append(g);
    } catch (...) {
        // The rollback comes before the rethrow, so the caller sees the original SpeedLogError.
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        // The error text is taken before rollback, which could replace it.
        const QString why = db.lastError().text();
        db.rollback();
        throw SpeedLogError(u"出品时效记录写入失败: "_s + why);
    }
}

bool SpeedLog::addReprint(const QString& printPoint, const QString& printGroup) {
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    // Only the newest row for that point and print group, the one with the highest id, is changed.
    // The method returns false when no row matches.
    q.prepare(u"UPDATE speed_group SET reprints=reprints+1 WHERE id=(SELECT MAX(id) FROM speed_group "
              u"WHERE point=? AND print_group=?)"_s);
    q.addBindValue(textValue(printPoint));
    q.addBindValue(textValue(printGroup));
    if (!q.exec()) throw SpeedLogError(u"出品时效记录写入失败: "_s + q.lastError().text());
    return q.numRowsAffected() > 0;
}

// Like addReprint, this sets the bump time only on the newest matching row. A null time clears it.
bool SpeedLog::setBumpTime(const QString& printPoint, const QString& printGroup, const QDateTime& time) {
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    q.prepare(u"UPDATE speed_group SET bump_time=? WHERE id=(SELECT MAX(id) FROM speed_group "
              u"WHERE point=? AND print_group=?)"_s);
    q.addBindValue(timeValue(time));
    q.addBindValue(textValue(printPoint));
    q.addBindValue(textValue(printGroup));
    if (!q.exec()) throw SpeedLogError(u"出品时效记录写入失败: "_s + q.lastError().text());
    return q.numRowsAffected() > 0;
}

int SpeedLog::prune(const QDate& today, int keepDays) {
    // A zero or negative keepDays deletes nothing.
    if (keepDays <= 0) return 0;
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    q.prepare(u"DELETE FROM speed_group WHERE business_day < ?"_s);
    // business_day is yyyy-MM-dd text, so a string comparison orders by date. With keepDays 30,
    // days before today−30 go, and that day itself stays.
    q.addBindValue(today.addDays(-keepDays).toString(u"yyyy-MM-dd"_s));
    if (!q.exec()) throw SpeedLogError(u"出品时效记录清理失败: "_s + q.lastError().text());
    return q.numRowsAffected();
}

QList<SpeedGroup> SpeedLog::load(const QString& fromDay, const QString& toDay, const QString& printPoint) const {
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    q.setForwardOnly(true);
    // Both day bounds are inclusive. An empty printPoint drops the point filter, and rows come
    // back in insertion order.
    q.prepare(u"SELECT "_s + kSelectColumns + u" FROM speed_group WHERE business_day >= ? AND business_day <= ?"_s +
              (printPoint.isEmpty() ? QString() : u" AND point = ?"_s) + u" ORDER BY id"_s);
    q.addBindValue(fromDay);
    q.addBindValue(toDay);
    if (!printPoint.isEmpty()) q.addBindValue(printPoint);
    if (!q.exec()) throw SpeedLogError(u"出品时效记录读取失败 "_s + path_ + u": "_s + q.lastError().text());
    QList<SpeedGroup> groups;
    LoggedTimeReader times;
    while (q.next()) {
        SpeedGroup g;
        g.point = q.value(0).toString();
        g.printGroup = q.value(1).toString();
        g.inputGroup = q.value(2).toString();
        g.room = q.value(3).toString();
        g.businessDay = q.value(4).toString();
        g.itemCount = q.value(5).toInt();
        // Through the BLOB cast, the raw UTF-8 goes straight to the JSON reader.
        g.items = itemsFromJson(q.value(6).toByteArray());
        g.orderTime = times.read(q.value(7).toString());
        g.shownTime = times.read(q.value(8).toString());
        g.acceptedTime = times.read(q.value(9).toString());
        g.runnerNo = q.value(10).toString();
        g.runnerName = q.value(11).toString();
        g.runnerTime = times.read(q.value(12).toString());
        g.bumpTime = times.read(q.value(13).toString());
        g.reprints = q.value(14).toInt();
        // minuteResolution is not stored, so logged groups load with it false.
        g.isReturn = q.value(15).toInt() != 0;
        groups.append(std::move(g));
    }
    return groups;
}

QList<SpeedGroup> SpeedLog::loadFiles(const QStringList& paths, const QString& fromDay, const QString& toDay,
                                      const QString& printPoint) {
    QList<SpeedGroup> groups;
    for (const QString& path : paths) {
        // A missing file is skipped here, because the read-only constructor would throw for it.
        if (!QFileInfo::exists(path)) continue;
        const SpeedLog log(path, Mode::ReadOnly);
        // Each log is closed at the end of its iteration. Results are concatenated in path order,
        // with no merging of duplicates.
        groups += log.load(fromDay, toDay, printPoint);
    }
    return groups;
}

}  // namespace servora
