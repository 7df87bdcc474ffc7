/*
 * Command-line front end of the member-center simulator: builds a MemberCenterConfig from the
 * options, starts a MemberCenterSim, prints each of its log lines to standard output, and runs the
 * event loop until the application quits. It exits with 2 for bad options, 1 when it cannot
 * listen, and otherwise with the event loop's result.
 */
#include <QCoreApplication>
#include <QTextStream>

#include "sim/membercentersim.h"
#include "sim/simcommand.h"

using namespace Qt::StringLiterals;

namespace servora::sim {

namespace {

// Printed after "usage: servora-sim", both for --help and after an unknown option.
const char kUsage[] =
    "  membercenter [--listen ADDR] [--port N] [--refuse TEXT | --garbage | --silent]\n"
    "                            central member service: answers gift refunds (command 61107)\n"
    "                            on 127.0.0.1:8088 unless told otherwise; logs each request\n";

int runMemberCenter(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    MemberCenterConfig config;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // An option that needs a value but comes last falls through to the unknown-option branch.
        const bool hasValue = i + 1 < args.size();
        if (a == u"--listen"_s && hasValue) {
            if (!config.listen.setAddress(args.at(++i))) {
                err << "servora-sim membercenter: not an address: " << args.at(i) << "\n";
                return 2;
            }
        } else if (a == u"--port"_s && hasValue) {
            bool ok = false;
            const int port = args.at(++i).toInt(&ok);
            // Port 0 is accepted and means any free port; the listening line shows the real one
            // through sim.port().
            if (!ok || port < 0 || port > 65535) {
                err << "servora-sim membercenter: not a port: " << args.at(i) << "\n";
                return 2;
            }
            config.port = quint16(port);
        } else if (a == u"--refuse"_s && hasValue) {
            // --refuse, --garbage and --silent each overwrite the mode, so the last one given
            // wins.
            config.mode = MemberCenterMode::Refuse;
            config.refusal = args.at(++i);
        } else if (a == u"--garbage"_s) {
            config.mode = MemberCenterMode::Garbage;
        } else if (a == u"--silent"_s) {
            config.mode = MemberCenterMode::Silent;
        } else if (a == u"--help"_s) {
            out << "usage: servora-sim" << kUsage;
            return 0;
        } else {
            err << "servora-sim membercenter: unknown option " << a << "\nusage: servora-sim" << kUsage;
            return 2;
        }
    }
    MemberCenterSim sim(config);
    QString error;
    if (!sim.start(&error)) {
        err << "servora-sim membercenter: cannot listen: " << error << "\n";
        return 1;
    }
    // Connecting after start() loses nothing, because requests are only read once the event loop
    // runs.
    QObject::connect(&sim, &MemberCenterSim::logLine, &sim, [&out](const QString& line) {
        out << line << "\n";
        out.flush();
    });
    out << "member center listening on " << config.listen.toString() << ":" << sim.port() << "\n";
    out.flush();
    return QCoreApplication::exec();
}

}  // namespace

// Made visible by name so that the list in SimCommands() can pick it up.
extern const SimCommand kMemberCenterCommand{"membercenter", kUsage, runMemberCenter};

}  // namespace servora::sim
