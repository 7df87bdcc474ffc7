#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "speed/speedgroup.h"

namespace servora {

class SpeedLogError : public std::runtime_error {
public:
    explicit SpeedLogError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The station's dispatch log: one row per group sent out, in an SQLite file of the
// station's own in its state folder (never the venue database, so that writing it cannot
// hold up a ticket or a window on the venue's locks, and a lost or damaged file loses no
// order). Each object owns its own connection and is used on one thread. Throws
// SpeedLogError when the file cannot be opened, read or written.
class SpeedLog {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // "servora-speed-<print point>.db" in the state folder (two print points may share one).
    static QString pathFor(const QString& stateDir, const QString& printPoint);
    // The log files of a folder (every print point's).
    static QStringList filesIn(const QString& dir);

    // Opens the file, made with its table when missing (ReadWrite); ReadOnly wants it there.
    explicit SpeedLog(const QString& path, Mode mode = Mode::ReadWrite);
    ~SpeedLog();
    SpeedLog(const SpeedLog&) = delete;
    SpeedLog& operator=(const SpeedLog&) = delete;

    const QString& path() const { return path_; }

    void append(const SpeedGroup& group);
    // Many groups in one transaction: all or none.
    void append(const QList<SpeedGroup>& groups);
    // One more reprint of the print point's newest group with that number; false when the
    // log has no such group.
    bool addReprint(const QString& printPoint, const QString& printGroup);
    // A screen's bump of the group; false when the log has no such group.
    bool setBumpTime(const QString& printPoint, const QString& printGroup, const QDateTime& time);
    // Removes the groups of business days more than `keepDays` before `today`; answers how
    // many went. keepDays <= 0 keeps everything.
    int prune(const QDate& today, int keepDays);

    // The groups of business days from..to (yyyy-MM-dd, both included), of one print point
    // or (empty) all, in dispatch order.
    QList<SpeedGroup> load(const QString& fromDay, const QString& toDay, const QString& printPoint = {}) const;

    // load() over several files; files that are missing are passed over.
    static QList<SpeedGroup> loadFiles(const QStringList& paths, const QString& fromDay, const QString& toDay,
                                       const QString& printPoint = {});

private:
    QString path_;
    QString connectionName_;
};

}  // namespace servora
