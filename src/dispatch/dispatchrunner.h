#pragma once

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

namespace servora {

class DispatchEngine;
class TSysset;

// Where the dispatch engine runs. On a thread of its own with a context of its own: a copy
// of the station's settings, its own connection to the same database (SQLite file or SQL
// Server alike) and a prompter that hands its texts to the windows. An in-memory database,
// which a second connection cannot reach, keeps the engine on the window thread over the
// station's own context (tests of the windows). Either way the windows reach the engine
// only through post() and its signals.
class DispatchRunner final : public QObject {
    Q_OBJECT
public:
    enum class Mode { OwnThread, WindowThread };
    // A thread of its own unless the station's database is in memory.
    static Mode modeFor(const TSysset& sys);

    DispatchRunner(TSysset& sys, Mode mode, QObject* parent = nullptr);
    ~DispatchRunner() override;

    bool ownThread() const { return thread_ != nullptr; }
    // The engine, for connecting to its signals (queued to receivers on other threads);
    // call it only through post().
    DispatchEngine& engine() const { return *engine_; }
    // Runs `request` on the engine's thread (on the window thread: at once).
    void post(std::function<void(DispatchEngine&)> request);
    // Waits until the engine has run every request posted before (shutdown, tests).
    void sync();
    // Hands the station's settings and where its connection points to the engine (after
    // the print point's login, or when the main server moved the database).
    void applySettings();

private:
    struct Context;
    TSysset& sys_;
    std::unique_ptr<QThread> thread_;
    QObject* anchor_ = nullptr;        // lives on the engine's thread
    std::unique_ptr<Context> context_;  // made and destroyed on the engine's thread
    std::unique_ptr<DispatchEngine> inlineEngine_;
    DispatchEngine* engine_ = nullptr;
};

}  // namespace servora
