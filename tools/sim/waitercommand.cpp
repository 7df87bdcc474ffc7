/*
 * Runs the waiter simulator: parses the options, opens the venue database through a TSysset on
 * SQLite, and drives a WaiterTerminal built with a seed. A timer calls one step per rate interval,
 * counts orders, payments, returns and failures, and prints each event. The run ends after
 * --duration or on SIGINT/SIGTERM, which reach the event loop through a socket pair. It then
 * prints the totals and exits with 1 if any entry was refused.
 */
#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "link/db/dberror.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/prompter.h"
#include "sim/simcommand.h"
#include "sim/waiteroptions.h"
#include "sim/waiterterminal.h"

using namespace Qt::StringLiterals;

namespace servora::sim {

namespace {

// Nobody sits at the simulator: messages of the database helpers go to standard error.
class ConsoleMessages final : public Prompter {
public:
    explicit ConsoleMessages(QTextStream& err) : err_(err) {}
    // Answers yes/no prompts with No and all others with Ok, so no helper ever waits for input.
    int ShowPrompt(const QString& text, int buttons) override {
        err_ << "servora-sim waiter: " << text << "\n";
        err_.flush();
        return buttons == PromptYesNoButtons ? PromptNo : PromptOk;
    }

private:
    QTextStream& err_;
};

// SIGINT and SIGTERM end the run between two entries: the handler only writes a byte
// that the event loop reads.
int gSignalPipe[2] = {-1, -1};

// Does nothing in the handler itself but write one byte; the result of the write is ignored.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
}

// Declared here because kUsage is defined after runWaiter.
void printUsage(QTextStream& stream);

int runWaiter(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    const WaiterOptions options = ParseWaiterOptions(args);
    if (options.help) {
        printUsage(out);
        return 0;
    }
    if (!options.ok()) {
        err << "servora-sim waiter: " << options.error << "\n";
        printUsage(err);
        return 2;
    }
    // A missing file is reported here, before any open is attempted.
    if (!QFileInfo(options.database).isFile()) {
        err << "servora-sim waiter: no venue database " << options.database << "\n";
        return 1;
    }

    SystemClock clock;
    ConsoleMessages messages(err);
    TSysset sys(clock, messages);
    sys.EmbeddedDbPath = options.database;
    sys.DbHost = u"."_s;
    sys.venueDb.useSqlite(options.database, false);
    QString error;
    if (!sys.venueDb.open(&error)) {
        err << "servora-sim waiter: cannot open " << options.database << ": " << error << "\n";
        return 1;
    }

    // Without --seed, the seed is the low 32 bits of the current time in milliseconds. It is
    // printed so that a run can be repeated with --seed.
    const quint32 seed = options.seedGiven ? options.seed
                                           : quint32(QDateTime::currentMSecsSinceEpoch() & 0xffffffff);
    WaiterTerminal terminal(sys, seed);
    out << "servora-sim waiter: " << options.database << ", one entry every "
        << options.rateSeconds << " s"
        << (options.durationSeconds > 0 ? u" for %1 s"_s.arg(options.durationSeconds) : QString())
        << ", seed " << seed << "\n";
    out.flush();

    int orders = 0, payments = 0, returns = 0, failures = 0, refusedEntries = 0;
    QString lastIdle;
    // Runs one entry, and every failure is caught here so that the timer keeps going.
    auto step = [&] {
        try {
            // Reopens a connection that has closed; a failed reopen is counted below as a failed
            // entry, like any other database error.
            if (!sys.venueDb.isOpen() && !sys.venueDb.open(&error))
                throw DbError(error, true);
            const WaiterEvent event = terminal.step();
            for (const QString& refusal : terminal.takeRefusals())
                err << "servora-sim waiter: left out " << refusal << "\n";
            err.flush();
            switch (event.kind) {
                case WaiterEvent::Kind::Order: ++orders; break;
                case WaiterEvent::Kind::Payment: ++payments; break;
                case WaiterEvent::Kind::Return: ++returns; break;
                case WaiterEvent::Kind::Idle:
                    // The same idle detail twice in a row is printed once; any other event clears
                    // lastIdle, so it prints again later.
                    if (event.detail == lastIdle) return;  // say it once until things change
                    break;
            }
            lastIdle = event.kind == WaiterEvent::Kind::Idle ? event.detail : QString();
            out << event.describe() << "\n";
            out.flush();
        } catch (const DbError& e) {
            // The next entry tries again (a busy database, a station holding a lock).
            ++failures;
            err << "servora-sim waiter: entry failed: " << e.text() << "\n";
            err.flush();
        } catch (const std::exception& e) {
            // A figure beyond range in the entry itself: this entry is dropped, the terminal
            // goes on, and the run ends failed.
            ++failures;
            ++refusedEntries;
            err << "servora-sim waiter: entry failed: " << QString::fromUtf8(e.what()) << "\n";
            err.flush();
        }
    };

    QTimer timer;
    // --rate 5 gives an interval of 5000 ms.
    timer.setInterval(int(options.rateSeconds * 1000));
    QObject::connect(&timer, &QTimer::timeout, &timer, step);
    // The first entry comes at once instead of after a full interval.
    QTimer::singleShot(0, &timer, step);
    timer.start();
    if (options.durationSeconds > 0)
        QTimer::singleShot(int(options.durationSeconds * 1000), &timer,
                           [] { QCoreApplication::quit(); });

    std::unique_ptr<QSocketNotifier> stopper;
    // If no socket pair can be made, no handlers are installed and the signals keep their default
    // behavior.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) == 0) {
        stopper = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
        QObject::connect(stopper.get(), &QSocketNotifier::activated, &timer,
                         [] { QCoreApplication::quit(); });
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }
    QCoreApplication::exec();
    timer.stop();
    // Handlers are restored and the notifier is removed before the descriptors close, so a late
    // signal never writes to a closed descriptor.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    stopper.reset();
    for (int& fd : gSignalPipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    out << "servora-sim waiter: stopped after " << orders << " orders, " << payments
        << " payments, " << returns << " returns"
        << (failures ? u", %1 failed entries"_s.arg(failures) : QString()) << "\n";
    out.flush();
    // Values beyond range were named as they were met; the run reports them by its status.
    return terminal.refusedAny() || refusedEntries > 0 ? 1 : 0;
}

constexpr char kUsage[] =
    "  waiter --database DB [--rate SECONDS] [--duration SECONDS] [--seed N]\n"
    "      a waiters' terminal entering orders into the venue database DB (PATH or\n"
    "      sqlite:PATH) every SECONDS (default 5): rows of one order share an input group\n"
    "      from the counter INPUTGROUPID, printer numbers come from the menu; now and then\n"
    "      a payment or a return. Runs for --duration seconds (default: until Ctrl-C)\n";

void printUsage(QTextStream& stream) { stream << "usage: servora-sim\n" << kUsage; }

}  // namespace

// Made visible by name so that the list in SimCommands() can pick it up.
extern const SimCommand kWaiterCommand{"waiter", kUsage, runWaiter};

}  // namespace servora::sim
