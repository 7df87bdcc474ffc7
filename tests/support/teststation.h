#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "support/recordingprompter.h"

namespace servora::testing {

// A station on a fresh embedded venue: in memory by default, or in a file of its own
// temporary folder when a test must close and reopen the connection. The clock stands at
// 2026-03-14 20:30:00 until a test moves it; logs go to the temporary folder.
class TestStation {
public:
    enum class Storage { Memory, File };
    explicit TestStation(Storage storage = Storage::Memory);
    ~TestStation();

    TSysset& sys() { return *sys_; }
    DbConnection& db() { return sys_->venueDb; }
    FakeClock& clock() { return clock_; }
    RecordingPrompter& prompter() { return prompter_; }
    QString dir() const { return dir_.path(); }
    QString databasePath() const { return path_; }

    // Runs one statement with bound values; fails the test on error.
    void exec(const QString& sql, std::initializer_list<QVariant> values = {});
    // First column of the first row.
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> values = {});
    // Inserts a row: column names and values.
    void insert(const QString& table,
                std::initializer_list<std::pair<const char*, QVariant>> columns);
    void setSysPara(const QString& name, const QVariant& value);

private:
    QTemporaryDir dir_;
    FakeClock clock_;
    RecordingPrompter prompter_;
    std::unique_ptr<TSysset> sys_;
    QString path_;
};

}  // namespace servora::testing
