/*
 * Builds the dispatch engine in one of two ways. On the window thread it runs over the station's
 * own context; otherwise it gets a dedicated thread and a Context holding a prompter, a TSysset
 * built from the station's clock and a copy of its settings, and the engine. That Context is made
 * and destroyed on the engine thread through blocking calls on an anchor object, so construction
 * returns only once the engine exists and destruction only once it is gone.
 */
#include "dispatch/dispatchrunner.h"

#include <QMetaObject>
#include <atomic>

#include "dispatch/dispatchengine.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The engine's prompter: it cannot wait for an answer, so it hands the text to the windows
// and answers as a person who closed the box would.
class EnginePrompter final : public Prompter {
public:
    std::function<void(const QString&)> show;
    // Answers at once: OK when OK is the only button, Cancel otherwise. A caller asking for a
    // choice is therefore treated as if the person closed the box, and the engine thread does not
    // wait.
    int ShowPrompt(const QString& text, int buttons) override {
        if (show) show(text);
        return buttons == PromptOkButton ? PromptOk : PromptCancel;
    }
};

QString engineConnectionName() {
    // A process-wide atomic counter gives each engine's connection a distinct name ending in 1, 2,
    // 3 and so on.
    static std::atomic<int> next{0};
    return u"servora-dispatch-engine-"_s + QString::number(++next);
}

}  // namespace

struct DispatchRunner::Context {
    Context(Clock& clock, const StationSettings& settings)
        : sys(clock, prompter, engineConnectionName()), engine(sys) {
        sys.settings() = settings;
        // The engine's prompts reach the windows as errorReported, queued to receivers on other
        // threads.
        prompter.show = [this](const QString& text) { emit engine.errorReported(text); };
    }
    EnginePrompter prompter;
    TSysset sys;
    DispatchEngine engine;
};

DispatchRunner::Mode DispatchRunner::modeFor(const TSysset& sys) {
    const DbConnection::Target target = sys.venueDb.target();
    // For example, SQLite with an empty path or ":memory:" keeps the window thread, while a SQLite
    // file or SQL Server gets a thread of its own.
    const bool memory = target.backend == DbBackend::Sqlite &&
                        (target.sqlitePath.isEmpty() || target.sqlitePath == u":memory:"_s);
    return memory ? Mode::WindowThread : Mode::OwnThread;
}

DispatchRunner::DispatchRunner(TSysset& sys, Mode mode, QObject* parent) : QObject(parent), sys_(sys) {
    if (mode == Mode::WindowThread) {
        inlineEngine_ = std::make_unique<DispatchEngine>(sys);
        engine_ = inlineEngine_.get();
        return;
    }
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(u"dispatch"_s);
    anchor_ = new QObject;
    anchor_->moveToThread(thread_.get());
    thread_->start();
    const StationSettings settings = sys.settings();
    const DbConnection::Target target = sys.venueDb.target();
    Clock& clock = sys.clock();
    // The lambda holds the constructor's locals by reference. BlockingQueuedConnection keeps the
    // constructor waiting until the lambda has run on the engine thread, so those references stay
    // valid and context_ is set before engine_ reads it.
    QMetaObject::invokeMethod(
        anchor_,
        [this, &clock, &settings, &target] {
            context_ = std::make_unique<Context>(clock, settings);
            context_->sys.venueDb.useTarget(target);
            context_->sys.venueDb.open();
        },
        Qt::BlockingQueuedConnection);
    engine_ = &context_->engine;
}

DispatchRunner::~DispatchRunner() {
    if (!thread_) return;
    // The Context is destroyed on its own thread, while that thread still runs its event loop, and
    // only then is the thread stopped.
    QMetaObject::invokeMethod(anchor_, [this] { context_.reset(); }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    delete anchor_;
}

void DispatchRunner::post(std::function<void(DispatchEngine&)> request) {
    DispatchEngine* engine = engine_;
    // The default connection runs the request directly when the caller is on the engine's thread
    // and queues it otherwise; engine is copied so the lambda does not read engine_ later.
    QMetaObject::invokeMethod(engine_, [engine, request = std::move(request)] { request(*engine); });
}

void DispatchRunner::sync() {
    // An empty blocking call returns only after every earlier queued request has run; inline there
    // is nothing queued to wait for.
    if (thread_) QMetaObject::invokeMethod(engine_, [] {}, Qt::BlockingQueuedConnection);
}

void DispatchRunner::applySettings() {
    if (!thread_) return;  // the engine works on the station's own context
    const StationSettings settings = sys_.settings();
    const DbConnection::Target target = sys_.venueDb.target();
    // Settings and target are captured by value because the request runs later on the other
    // thread.
    post([settings, target](DispatchEngine& engine) {
        engine.sys().settings() = settings;
        engine.useConnection(target);
    });
}

}  // namespace servora
