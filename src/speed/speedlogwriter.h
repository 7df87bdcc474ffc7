#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

#include "dispatch/dispatchcycle.h"
#include "dispatch/reprint.h"

namespace servora {

class Clock;
class SpeedLog;
class TSysset;

// The station's own dispatch log file: [Station] StateDir (LogDir when empty).
QString SpeedLogPath(const TSysset& sys);

struct SpeedLogSettings {
    QString path;          // the log file
    int keepDays = 400;    // [Station] SpeedKeepDays
    QString errorDir;      // where the day's error file goes
};

// Writes the dispatch log. It is a record, not the dispatch state: a failure (a full disk,
// a damaged file) is noted once in the day's error file until the log writes again, and
// the group is left out; the file is opened again at the next group. Old business days go
// when the file is first opened and once a day after.
class SpeedLogWriter final : public QObject {
    Q_OBJECT
public:
    SpeedLogWriter(SpeedLogSettings settings, const Clock& clock, QObject* parent = nullptr);
    ~SpeedLogWriter() override;

    // What went wrong last, or empty while the log writes.
    const QString& problem() const { return problem_; }

    void record(const DispatchedGroupInfo& info);
    void countReprint(const QString& printPoint, const QString& printGroup);
    // A screen's bump of a group the log holds (nothing when it holds none).
    void recordBump(const QString& printPoint, const QString& printGroup, const QDateTime& at);

private:
    SpeedLog* log();
    void noteProblem(const QString& text);
    void clearProblem();

    SpeedLogSettings settings_;
    const Clock& clock_;
    std::unique_ptr<SpeedLog> log_;
    QDate prunedOn_;
    QString problem_;
};

// The writer on a thread of its own, so that neither the dispatch cycle nor a window ever
// waits for the log's disk. Connect the cycle's groupDispatched to writer()'s record (the
// connection is queued); reprints come through countReprint from any thread.
class SpeedLogService final : public QObject {
    Q_OBJECT
public:
    SpeedLogService(SpeedLogSettings settings, const Clock& clock, QObject* parent = nullptr);
    ~SpeedLogService() override;  // writes what is queued, then stops the thread

    SpeedLogWriter* writer() const { return writer_; }
    const QString& path() const { return path_; }
    void countReprint(const QString& printPoint, const QString& printGroup);

private:
    QThread thread_;
    SpeedLogWriter* writer_;
    QString path_;
};

// The reprint seam of the dispatch windows, counting into the service's log (nothing
// without a service).
ReprintNoted SpeedReprintNoted(SpeedLogService* service, const QString& printPoint);

}  // namespace servora
