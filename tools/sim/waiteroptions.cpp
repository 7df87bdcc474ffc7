/*
 * Turns the simulator's argument list into WaiterOptions and stops at the first problem: it sets
 * the error text and returns the options at once, so later arguments are never read. Names are
 * checked against the four known options, and each may appear only once. Values are checked per
 * option. The database is required unless help was asked for.
 */
#include "sim/waiteroptions.h"

using namespace Qt::StringLiterals;

namespace servora::sim {

namespace {

// A number of seconds; `allowZero` for the duration, where 0 means no limit.
bool parseSeconds(const QString& text, bool allowZero, double* seconds) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !(value >= 0) || (!allowZero && value == 0) || value > 7 * 24 * 3600) return false;
    *seconds = value;
    return true;
}

}  // namespace

WaiterOptions ParseWaiterOptions(const QStringList& args) {
    WaiterOptions options;
    QStringList seen;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& argument = args.at(i);
        // Help returns before the required-database check, so "--help" alone is a good command
        // line.
        if (argument == u"--help"_s || argument == u"-h"_s) {
            options.help = true;
            return options;
        }
        const qsizetype eq = argument.indexOf(u'=');
        // Only a "--" argument with "=" after its first character is split, so "--rate=2" gives
        // the name "--rate". "-r=2" stays whole and is refused as unknown.
        const QString name = argument.startsWith(u"--"_s) && eq > 0 ? argument.left(eq) : argument;
        static const QStringList known = {u"--database"_s, u"--rate"_s, u"--duration"_s, u"--seed"_s};
        if (!known.contains(name)) {
            options.error = u"unknown option "_s + argument;
            return options;
        }
        if (seen.contains(name)) {
            options.error = name + u" given twice"_s;
            return options;
        }
        seen << name;
        QString value;
        if (name != argument) {
            value = argument.mid(eq + 1);
        } else if (i + 1 < args.size() && !args.at(i + 1).startsWith(u"--"_s)) {
            value = args.at(++i);
        }
        if (value.isEmpty()) {
            options.error = name + u" needs a value"_s;
            return options;
        }
        if (name == u"--database"_s) {
            // The 7-character "sqlite:" prefix is dropped, so "sqlite:venue.db" and "venue.db"
            // name the same file, and "sqlite:" alone leaves no file.
            options.database = value.startsWith(u"sqlite:"_s) ? value.mid(7) : value;
            if (options.database.isEmpty()) options.error = u"--database needs a file"_s;
        } else if (name == u"--rate"_s) {
            if (!parseSeconds(value, false, &options.rateSeconds))
                options.error = u"--rate needs a number of seconds above 0, not "_s + value;
        } else if (name == u"--duration"_s) {
            if (!parseSeconds(value, true, &options.durationSeconds))
                options.error = u"--duration needs a number of seconds (0: no limit), not "_s + value;
        } else {
            bool ok = false;
            options.seed = value.toUInt(&ok);
            // seedGiven is kept apart from seed because 0 is itself an accepted seed.
            options.seedGiven = ok;
            if (!ok) options.error = u"--seed needs a whole number from 0 to 4294967295, not "_s + value;
        }
        if (!options.ok()) return options;
    }
    if (options.database.isEmpty()) options.error = u"--database is required"_s;
    return options;
}

}  // namespace servora::sim
