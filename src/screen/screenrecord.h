#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "screen/screencard.h"

namespace servora {

class ScreenRecordError : public std::runtime_error {
public:
    explicit ScreenRecordError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The screen's own record of its cards: what is up, what was struck, bumped and recalled,
// when and by whom. An SQLite file of the station's own in its state folder, synced at
// every commit, one transaction per action, so that a restart or a power cut shows the
// same cards. Each object owns its connection and is used on one thread. Throws
// ScreenRecordError when the file cannot be opened, read or written.
class ScreenRecord {
public:
    // "servora-screen-<print point>.db" in the state folder.
    static QString pathFor(const QString& stateDir, const QString& printPoint);
    // The record files of a folder (every print point's) and the print point a name is of.
    static QStringList filesIn(const QString& dir);
    static QString printPointOf(const QString& path);

    explicit ScreenRecord(const QString& path);
    ~ScreenRecord();
    ScreenRecord(const ScreenRecord&) = delete;
    ScreenRecord& operator=(const ScreenRecord&) = delete;

    const QString& path() const { return path_; }

    // Puts the card up with its ticket (for printing at the bump) and answers its id. A card
    // not yet written back that holds one of its items is the same group come again (the
    // station stopped between the showing and the write-back): it is replaced in its place
    // and keeps its id and the time it first came up.
    qint64 show(const ScreenCard& card, const QByteArray& ticket = {});
    // The venue has the point's group marked: the newest unwritten card of that number.
    bool markWritten(const QString& printPoint, const QString& printGroup);
    // Each of these answers false when there is no such card in the state it needs (a card
    // bumped meanwhile, one recalled twice) and changes nothing then.
    bool strike(qint64 cardId, qint64 itemId, bool struck);
    bool bump(qint64 cardId, const QDateTime& at, const QString& by, const QString& runnerNo = {});
    bool recall(qint64 cardId);
    // An item of a card that is up was taken back.
    bool markReturned(qint64 cardId, qint64 itemId);
    // The card's bill moved to another room.
    bool setRoom(qint64 cardId, const QString& room);

    // The cards up, oldest first.
    QList<ScreenCard> upCards() const;
    // Cards bumped at or after `since`, the latest bump first.
    QList<ScreenCard> bumpedSince(const QDateTime& since) const;
    // One card, whatever its state; id 0 when there is none.
    ScreenCard card(qint64 cardId) const;
    QByteArray ticket(qint64 cardId) const;
    // Removes cards bumped before `before`; answers how many went.
    int prune(const QDateTime& before);

private:
    QList<ScreenCard> load(const QString& where, const QList<QVariant>& values, const QString& order) const;
    int update(const QString& sql, const QList<QVariant>& values);

    QString path_;
    QString connectionName_;
};

}  // namespace servora
