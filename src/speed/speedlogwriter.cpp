/*
 * Keeps the dispatch log written on a background thread. SpeedLogWriter opens the SpeedLog lazily,
 * prunes it on its first use each day, and turns each SpeedLogError into at most one error-file
 * line. SpeedLogService moves a parentless writer onto its own QThread and forwards reprints to it
 * as queued calls, so log work runs there in the order it was posted.
 */
#include "speed/speedlogwriter.h"

#include <QDir>
#include <QPointer>

#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"
#include "speed/speedlog.h"

using namespace Qt::StringLiterals;

namespace servora {

// An empty StateDir falls back to LogDir.
QString SpeedLogPath(const TSysset& sys) {
    return SpeedLog::pathFor(sys.StateDir.isEmpty() ? sys.LogDir : sys.StateDir, sys.PrintPointNo);
}

SpeedLogWriter::SpeedLogWriter(SpeedLogSettings settings, const Clock& clock, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), clock_(clock) {}

SpeedLogWriter::~SpeedLogWriter() = default;

// Every operation comes through here. After noteProblem drops log_, the next call reopens the
// file. prunedOn_ starts null, so the first open prunes. A prune that throws leaves prunedOn_
// unchanged, so it is tried again.
SpeedLog* SpeedLogWriter::log() {
    if (!log_) log_ = std::make_unique<SpeedLog>(settings_.path);
    const QDate today = clock_.now().date();
    if (prunedOn_ != today) {
        log_->prune(today, settings_.keepDays);
        prunedOn_ = today;
    }
    return log_.get();
}

void SpeedLogWriter::record(const DispatchedGroupInfo& info) {
    try {
        log()->append(SpeedGroupFromDispatch(info));
        clearProblem();
    } catch (const SpeedLogError& e) {
        noteProblem(e.text());
    }
}

void SpeedLogWriter::countReprint(const QString& printPoint, const QString& printGroup) {
    try {
        log()->addReprint(printPoint, printGroup);
        clearProblem();
    } catch (const SpeedLogError& e) {
        noteProblem(e.text());
    }
}

void SpeedLogWriter::recordBump(const QString& printPoint, const QString& printGroup, const QDateTime& at) {
    try {
        log()->setBumpTime(printPoint, printGroup, at);
        clearProblem();
    } catch (const SpeedLogError& e) {
        noteProblem(e.text());
    }
}

void SpeedLogWriter::noteProblem(const QString& text) {
    // Opened again at the next group: a folder that comes back heals the log.
    log_.reset();
    // The same text as last time writes nothing, so a lasting failure adds one line rather than
    // one per group.
    if (text == problem_) return;
    problem_ = text;
    AppendErrorLine(settings_.errorDir, clock_.now(), u"SpeedLog:"_s, text + u" (出品不受影响)"_s);
}

// Only a writer that had a problem writes the recovery line.
void SpeedLogWriter::clearProblem() {
    if (problem_.isEmpty()) return;
    problem_.clear();
    AppendErrorLine(settings_.errorDir, clock_.now(), u"SpeedLog:"_s, u"出品时效记录已恢复写入"_s);
}

// writer_ has no parent so that moveToThread can take it; the finished connection deletes it
// through deleteLater.
SpeedLogService::SpeedLogService(SpeedLogSettings settings, const Clock& clock, QObject* parent)
    : QObject(parent), writer_(new SpeedLogWriter(settings, clock)), path_(settings.path) {
    thread_.setObjectName(u"speed-log"_s);
    writer_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, writer_, &QObject::deleteLater);
    thread_.start(QThread::LowPriority);
}

SpeedLogService::~SpeedLogService() {
    // Queued behind the groups already sent, so that they are written first.
    QMetaObject::invokeMethod(writer_, [this] { thread_.quit(); }, Qt::QueuedConnection);
    thread_.wait();
}

// A null service gives an empty callback. The QPointer makes a call after the service is destroyed
// do nothing.
ReprintNoted SpeedReprintNoted(SpeedLogService* service, const QString& printPoint) {
    if (!service) return {};
    const QPointer<SpeedLogService> alive(service);
    return [alive, printPoint](const QString& printGroup) {
        if (alive) alive->countReprint(printPoint, printGroup);
    };
}

// Captures writer_ by value so the queued lambda never touches the service; it runs after anything
// already queued on the writer's thread.
void SpeedLogService::countReprint(const QString& printPoint, const QString& printGroup) {
    QMetaObject::invokeMethod(writer_, [w = writer_, printPoint, printGroup] { w->countReprint(printPoint, printGroup); },
                              Qt::QueuedConnection);
}

}  // namespace servora
