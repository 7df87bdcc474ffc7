#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace servora::testing {

// A CUPS scheduler of the test's own: its own folders and a local socket, no network, no
// other queues. Jobs' documents are kept in its spool so a test can read what arrived. The
// process's CUPS clients (Qt's printer list, the station's spooler) are pointed at it
// through CUPS_SERVER, so it must be made before anything in the process asks CUPS.
class CupsDaemon {
public:
    CupsDaemon();
    ~CupsDaemon();
    CupsDaemon(const CupsDaemon&) = delete;
    CupsDaemon& operator=(const CupsDaemon&) = delete;

    // Why the scheduler cannot run here (not installed, not root); empty when it runs.
    QString skipReason() const { return skipReason_; }

    // A raw queue (documents arrive as sent) writing to a file; true when made.
    bool addRawQueue(const QString& name, bool makeDefault = false);
    // Runs a CUPS command line tool (cupsdisable, cupsreject, ...) on this scheduler.
    bool run(const QString& tool, const QStringList& args, QString* output = nullptr);
    // Ids of the jobs of a queue the scheduler has finished.
    QList<int> completedJobs(const QString& queue);
    // The document of a job as it arrived in the spool.
    QByteArray document(int job) const;

private:
    QTemporaryDir dir_;
    QString skipReason_;
    QProcess process_;
};

}  // namespace servora::testing
