/*
 * Runs the "wineservice" simulator command. It parses the arguments into a WineServiceConfig and a
 * quit-after time in seconds, starts WineServiceSim, and prints each logged line to standard
 * output. The Qt event loop then runs until quit. A bad argument exits with 2, a failed start with
 * 1, and otherwise the event loop's result is returned.
 */
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include "sim/simcommand.h"
#include "sim/wineservicesim.h"

using namespace Qt::StringLiterals;

namespace servora::sim {

namespace {

// Reads the options; answers the error text, empty when they are good.
QString parseWineServiceArguments(const QStringList& args, WineServiceConfig& config, int& quitAfter) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& option = args.at(i);
        // Computed before any value is consumed; each option that takes a value advances i past it
        // itself.
        const bool hasValue = i + 1 < args.size();
        // Consumes the next argument when there is one. A missing, non-numeric or negative value
        // fails, e.g. "--delay -5" or a trailing "--port".
        auto number = [&](int& target) {
            bool ok = false;
            target = hasValue ? args.at(++i).toInt(&ok) : 0;
            return ok && target >= 0;
        };
        int value = 0;
        // Without a following argument --listen and --database fall through to "unknown option".
        if (option == u"--listen"_s && hasValue) {
            if (!config.listen.setAddress(args.at(++i))) return u"not an address: "_s + args.at(i);
        } else if (option == u"--port"_s) {
            if (!number(value) || value > 65535) return u"--port needs a port number"_s;
            config.port = static_cast<quint16>(value);
        } else if (option == u"--database"_s && hasValue) {
            const QString target = args.at(++i);
            // Only the sqlite: form is taken; the path is what follows its 7 characters.
            if (!target.startsWith(u"sqlite:"_s)) return u"--database takes sqlite:PATH"_s;
            config.databasePath = target.mid(7);
        } else if (option == u"--fail"_s) {
            config.fail = true;
            // The reason is optional: a next argument starting with "--" is left as the next
            // option.
            if (hasValue && !args.at(i + 1).startsWith(u"--"_s)) config.failureReason = args.at(++i);
        } else if (option == u"--split"_s) {
            config.split = true;
        } else if (option == u"--twice"_s) {
            config.twice = true;
        } else if (option == u"--bad-check"_s) {
            config.badCheck = true;
        } else if (option == u"--close"_s) {
            config.closeInstead = true;
        } else if (option == u"--delay"_s) {
            if (!number(config.delayMs)) return u"--delay needs milliseconds"_s;
        } else if (option == u"--quit-after"_s) {
            if (!number(quitAfter)) return u"--quit-after needs seconds"_s;
        } else {
            return u"unknown option "_s + option;
        }
    }
    return {};
}

int runWineService(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    WineServiceConfig config;
    int quitAfter = 0;
    const QString error = parseWineServiceArguments(args, config, quitAfter);
    if (!error.isEmpty()) {
        err << "servora-sim wineservice: " << error << "\n";
        return 2;
    }
    WineServiceSim service(config);
    // Flushed per line so the log appears at once even when output is piped.
    QObject::connect(&service, &WineServiceSim::logged, &service, [&out](const QString& line) {
        out << line << "\n";
        out.flush();
    });
    QString startError;
    if (!service.start(&startError)) {
        err << "servora-sim wineservice: " << startError << "\n";
        return 1;
    }
    // 0, the default, leaves the service running until the process is stopped; otherwise seconds
    // are turned into milliseconds.
    if (quitAfter > 0) QTimer::singleShot(quitAfter * 1000, &service, [] { QCoreApplication::quit(); });
    return QCoreApplication::exec();
}

}  // namespace

// Registers the command name, its usage text and runWineService as its runner.
extern const SimCommand kWineServiceCommand{
    "wineservice",
    "  wineservice [--listen ADDR] [--port N] [--database sqlite:DB] [--fail [REASON]]\n"
    "              [--split] [--twice] [--bad-check] [--delay MS] [--close] [--quit-after N]\n"
    "      the venue's wine service on 127.0.0.1:8765 by default: answers the stock\n"
    "      recalculation (998) with success, or a failure with its reason; --split sends the\n"
    "      answer in two writes, --twice sends it twice at once, --bad-check spoils its check\n"
    "      byte, --delay waits first, --close hangs up instead; with --database it recomputes\n"
    "      the bars' stock at the start of business in that embedded venue first\n",
    runWineService};

}  // namespace servora::sim
