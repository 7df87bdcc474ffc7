/*
 * Keeps one print point's cards in an SQLite file of its own. The constructor creates the card and
 * card_item tables on a named connection, and every other method reaches that connection by name.
 * show writes a card and its items in one transaction, reusing an unwritten card that already
 * holds one of the items. The single-statement changes each alter one state and answer whether a
 * row changed. The loaders rebuild ScreenCard values from a card query and a matching item query.
 */
#include "screen/screenrecord.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "link/db/ownsqlitefile.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The format is fixed width with the most significant field first, so the text comparisons and
// ORDER BY in the SQL follow time order. No zone is written, so values read back in local time.
const QString kTimeFormat = u"yyyy-MM-ddTHH:mm:ss.zzz"_s;

// An invalid time is stored as a typed null string, which becomes SQL NULL. timeFrom turns NULL
// back into an invalid QDateTime.
QVariant timeValue(const QDateTime& t) {
    return t.isValid() ? QVariant(t.toString(kTimeFormat)) : QVariant(QMetaType(QMetaType::QString));
}
QDateTime timeFrom(const QVariant& v) { return v.isNull() ? QDateTime() : QDateTime::fromString(v.toString(), kTimeFormat); }
// A null QString is passed as an empty one, so the NOT NULL text columns always get text.
QVariant textValue(const QString& s) { return s.isNull() ? u""_s : s; }

QString failureText(const QString& why) { return u"出品屏记录写入失败: "_s + why; }

}  // namespace

QString ScreenRecord::pathFor(const QString& stateDir, const QString& printPoint) {
    return OwnFilePath(stateDir, u"servora-screen-"_s, printPoint);
}

QStringList ScreenRecord::filesIn(const QString& dir) { return OwnFilesIn(dir, u"servora-screen-"_s); }

// Removes every occurrence of the prefix and of ".db" from the file name, so "servora-screen-3.db"
// gives "3".
QString ScreenRecord::printPointOf(const QString& path) {
    QString name = QFileInfo(path).fileName();
    return name.remove(u"servora-screen-"_s).remove(u".db"_s);
}

ScreenRecord::ScreenRecord(const QString& path)
    : path_(path), connectionName_(NewOwnConnectionName(u"servora-screen-record-"_s)) {
    // The folder is made first so that the file can be created in it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A card is a ticket the printer took: every commit reaches the disk before the group is
    // marked in the venue.
    const QString failure = OpenOwnSqliteFile(
        connectionName_, path, 1000,
        {
            u"PRAGMA journal_mode=WAL"_s,
            u"PRAGMA synchronous=FULL"_s,
            u"CREATE TABLE IF NOT EXISTS card (id INTEGER PRIMARY KEY, point TEXT NOT NULL, "
            u"print_group TEXT NOT NULL, input_group TEXT NOT NULL, bill TEXT NOT NULL, room TEXT NOT NULL, "
            u"order_time TEXT, shown_at TEXT NOT NULL, state INTEGER NOT NULL DEFAULT 0, bumped_at TEXT, "
            u"bumped_by TEXT NOT NULL DEFAULT '', runner_no TEXT NOT NULL DEFAULT '', "
            u"written INTEGER NOT NULL DEFAULT 0, ticket BLOB)"_s,
            u"CREATE TABLE IF NOT EXISTS card_item (card_id INTEGER NOT NULL REFERENCES card(id) "
            u"ON DELETE CASCADE, position INTEGER NOT NULL, item_id INTEGER NOT NULL, name TEXT NOT NULL, "
            u"quantity TEXT NOT NULL, unit TEXT NOT NULL, flavour TEXT NOT NULL, note TEXT NOT NULL, "
            u"struck INTEGER NOT NULL DEFAULT 0, returned INTEGER NOT NULL DEFAULT 0, "
            u"PRIMARY KEY (card_id, position))"_s,
            u"CREATE INDEX IF NOT EXISTS idx_card_state ON card (state)"_s,
            u"CREATE INDEX IF NOT EXISTS idx_card_item ON card_item (item_id)"_s,
            u"PRAGMA foreign_keys=ON"_s,
        });
    // Any failure in opening or in the setup statements throws here, so an object exists only
    // after all of them reported success.
    if (!failure.isEmpty()) throw ScreenRecordError(u"出品屏记录文件 "_s + path + u" 无法使用: "_s + failure);
}

// Every method looks the connection up with open=false, so nothing reopens it after this close.
ScreenRecord::~ScreenRecord() { CloseOwnSqliteFile(connectionName_); }

// All steps share one transaction. Any failed statement rolls back and throws, which leaves
// neither the card nor its items half written.
qint64 ScreenRecord::show(const ScreenCard& card, const QByteArray& ticket) {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (!db.transaction()) throw ScreenRecordError(failureText(db.lastError().text()));
    // Rolls back before throwing so that the connection is not left inside an open transaction.
    const auto fail = [&](const QSqlQuery& q) {
        const QString why = q.lastError().text();
        db.rollback();
        throw ScreenRecordError(failureText(why));
    };
    QSqlQuery q(db);
    // The same group shown again: an unwritten card that holds one of its items.
    qint64 id = 0;
    QDateTime shownAt = card.shownAt;
    // Items are tried in order, and the first unwritten card holding any of them wins. Its stored
    // shown_at replaces the new one, so the card's age and place do not reset.
    for (const ScreenItem& item : card.items) {
        q.prepare(u"SELECT c.id, c.shown_at FROM card c JOIN card_item i ON i.card_id=c.id "
                  u"WHERE c.written=0 AND i.item_id=? LIMIT 1"_s);
        q.addBindValue(item.itemId);
        if (!q.exec()) fail(q);
        if (q.next()) {
            id = q.value(0).toLongLong();
            shownAt = timeFrom(q.value(1));
            break;
        }
    }
    // The binding order matches the column lists of both the UPDATE and the INSERT below, with
    // ticket last in each.
    const QList<QVariant> values = {textValue(card.printPoint), textValue(card.printGroup), textValue(card.inputGroup),
                                    textValue(card.bill),       textValue(card.room),       timeValue(card.orderTime),
                                    timeValue(shownAt),         ticket};
    // Reuse clears the bump fields and puts the card up again. It then drops the old items so that
    // the new list, with its own struck and returned flags, replaces them.
    if (id != 0) {
        q.prepare(u"UPDATE card SET point=?, print_group=?, input_group=?, bill=?, room=?, order_time=?, shown_at=?, "
                  u"ticket=?, state=0, bumped_at=NULL, bumped_by='', runner_no='' WHERE id=?"_s);
        for (const QVariant& v : values) q.addBindValue(v);
        q.addBindValue(id);
        if (!q.exec()) fail(q);
        q.prepare(u"DELETE FROM card_item WHERE card_id=?"_s);
        q.addBindValue(id);
        if (!q.exec()) fail(q);
    } else {
        q.prepare(u"INSERT INTO card (point, print_group, input_group, bill, room, order_time, shown_at, ticket) "
                  u"VALUES (?,?,?,?,?,?,?,?)"_s);
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec()) fail(q);
        // lastInsertId is the new INTEGER PRIMARY KEY.
        id = q.lastInsertId().toLongLong();
    }
    // position keeps the card's item order; load sorts items on it.
    int position = 0;
    for (const ScreenItem& item : card.items) {
        q.prepare(u"INSERT INTO card_item (card_id, position, item_id, name, quantity, unit, flavour, note, struck, "
                  u"returned) VALUES (?,?,?,?,?,?,?,?,?,?)"_s);
        for (const QVariant& v : {QVariant(id), QVariant(position++), QVariant(item.itemId), textValue(item.name),
                                  textValue(item.quantity), textValue(item.unit), textValue(item.flavour),
                                  textValue(item.note), QVariant(item.struck ? 1 : 0), QVariant(item.returned ? 1 : 0)})
            q.addBindValue(v);
        if (!q.exec()) fail(q);
    }
    // A failed commit is rolled back too, and the caller gets no id.
    if (!db.commit()) {
        const QString why = db.lastError().text();
        db.rollback();
        throw ScreenRecordError(failureText(why));
    }
    return id;
}

// Shared by the single-statement changes. Each runs without an explicit transaction, and this
// answers the rows affected, which callers compare with 0.
int ScreenRecord::update(const QString& sql, const QList<QVariant>& values) {
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) throw ScreenRecordError(failureText(q.lastError().text()));
    return q.numRowsAffected();
}

// Only the newest unwritten card with that point and group number is marked, so an older unwritten
// card with the same number stays unwritten. When none matches, the subquery gives NULL, no row
// changes and the answer is false.
bool ScreenRecord::markWritten(const QString& printPoint, const QString& printGroup) {
    return update(u"UPDATE card SET written=1 WHERE id=(SELECT max(id) FROM card WHERE written=0 AND point=? "
                  u"AND print_group=?)"_s,
                  {textValue(printPoint), textValue(printGroup)}) > 0;
}

// struck<>? makes a repeat answer false. The card must be up. The same value is bound twice, once
// for SET and once for the comparison.
bool ScreenRecord::strike(qint64 cardId, qint64 itemId, bool struck) {
    return update(u"UPDATE card_item SET struck=? WHERE card_id=? AND item_id=? AND struck<>? "
                  u"AND card_id IN (SELECT id FROM card WHERE state=0)"_s,
                  {struck ? 1 : 0, cardId, itemId, struck ? 1 : 0}) > 0;
}

// state=0 keeps a second bump from overwriting the first bump's time and runner.
bool ScreenRecord::bump(qint64 cardId, const QDateTime& at, const QString& by, const QString& runnerNo) {
    return update(u"UPDATE card SET state=1, bumped_at=?, bumped_by=?, runner_no=? WHERE id=? AND state=0"_s,
                  {timeValue(at), textValue(by), textValue(runnerNo), cardId}) > 0;
}

// Only the state goes back. bumped_at, bumped_by and runner_no keep their values until the card is
// bumped or shown again.
bool ScreenRecord::recall(qint64 cardId) {
    return update(u"UPDATE card SET state=0 WHERE id=? AND state=1"_s, {cardId}) > 0;
}

// returned=0 makes a repeat answer false. This never clears the flag.
bool ScreenRecord::markReturned(qint64 cardId, qint64 itemId) {
    return update(u"UPDATE card_item SET returned=1 WHERE card_id=? AND item_id=? AND returned=0"_s,
                  {cardId, itemId}) > 0;
}

// room<>? answers false when the room is already the same, so only a real move reports true.
bool ScreenRecord::setRoom(qint64 cardId, const QString& room) {
    return update(u"UPDATE card SET room=? WHERE id=? AND room<>?"_s, {textValue(room), cardId, textValue(room)}) > 0;
}

// Sorts by order time, falling back to shown_at and then to id, the same start that
// ScreenCard::startedAt uses, so the oldest card comes first.
QList<ScreenCard> ScreenRecord::upCards() const {
    return load(u"c.state=0"_s, {}, u"coalesce(c.order_time, c.shown_at), c.id"_s);
}

// An invalid since binds NULL, and the comparison then matches no card.
QList<ScreenCard> ScreenRecord::bumpedSince(const QDateTime& since) const {
    return load(u"c.state=1 AND c.bumped_at>=?"_s, {timeValue(since)}, u"c.bumped_at DESC, c.id DESC"_s);
}

// A missing id gives a default ScreenCard, whose id is 0.
ScreenCard ScreenRecord::card(qint64 cardId) const {
    const QList<ScreenCard> cards = load(u"c.id=?"_s, {cardId}, u"c.id"_s);
    return cards.isEmpty() ? ScreenCard{} : cards.first();
}

// An unknown id or a NULL ticket gives an empty array.
QByteArray ScreenRecord::ticket(qint64 cardId) const {
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    q.prepare(u"SELECT ticket FROM card WHERE id=?"_s);
    q.addBindValue(cardId);
    if (!q.exec()) throw ScreenRecordError(u"出品屏记录读取失败: "_s + q.lastError().text());
    return q.next() ? q.value(0).toByteArray() : QByteArray();
}

// Only bumped cards go. With foreign_keys on, their card_item rows go with them through ON DELETE
// CASCADE. The count returned is of card rows.
int ScreenRecord::prune(const QDateTime& before) {
    return update(u"DELETE FROM card WHERE state=1 AND bumped_at<?"_s, {timeValue(before)});
}

// where and order are pasted into both queries and values are bound to each. where must therefore
// use the c alias, and its ? placeholders must line up with values.
QList<ScreenCard> ScreenRecord::load(const QString& where, const QList<QVariant>& values, const QString& order) const {
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    q.setForwardOnly(true);
    const auto fail = [&] { throw ScreenRecordError(u"出品屏记录读取失败: "_s + q.lastError().text()); };
    q.prepare(u"SELECT c.id, c.point, c.print_group, c.input_group, c.bill, c.room, c.order_time, c.shown_at, "
              u"c.state, c.bumped_at, c.bumped_by, c.runner_no, c.written FROM card c WHERE "_s +
              where + u" ORDER BY "_s + order);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) fail();
    QList<ScreenCard> cards;
    // Maps a card id to its place in cards, so each item row finds its card with one lookup.
    QHash<qint64, qsizetype> index;
    while (q.next()) {
        ScreenCard c;
        c.id = q.value(0).toLongLong();
        c.printPoint = q.value(1).toString();
        c.printGroup = q.value(2).toString();
        c.inputGroup = q.value(3).toString();
        c.bill = q.value(4).toString();
        c.room = q.value(5).toString();
        c.orderTime = timeFrom(q.value(6));
        c.shownAt = timeFrom(q.value(7));
        c.state = q.value(8).toInt() == 0 ? ScreenCard::State::Up : ScreenCard::State::Bumped;
        c.bumpedAt = timeFrom(q.value(9));
        c.bumpedBy = q.value(10).toString();
        c.runnerNo = q.value(11).toString();
        c.written = q.value(12).toInt() != 0;
        index.insert(c.id, cards.size());
        cards.append(c);
    }
    // With no cards there is no need for the item query.
    if (cards.isEmpty()) return cards;
    q.prepare(u"SELECT i.card_id, i.item_id, i.name, i.quantity, i.unit, i.flavour, i.note, i.struck, i.returned "
              u"FROM card_item i JOIN card c ON c.id=i.card_id WHERE "_s +
              where + u" ORDER BY i.card_id, i.position"_s);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) fail();
    while (q.next()) {
        const auto at = index.constFind(q.value(0).toLongLong());
        // An item row whose card did not come back in the first query is skipped.
        if (at == index.constEnd()) continue;
        // The brace list fills ScreenItem in declaration order: itemId, name, quantity, unit,
        // flavour, note, struck, returned.
        cards[*at].items.append({q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString(),
                                 q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                                 q.value(7).toInt() != 0, q.value(8).toInt() != 0});
    }
    return cards;
}

}  // namespace servora
