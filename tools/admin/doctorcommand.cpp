/*
 * Wires the doctor command into the admin tool. It parses the two options, runs every check once,
 * prints one formatted line per result and turns any failure into a failing exit code. The
 * configuration defaults to the one the tool found; --config replaces it.
 */
#include <QFileInfo>

#include "admin/admincommand.h"
#include "admin/doctorchecks.h"

using namespace Qt::StringLiterals;

namespace servora::admin {

namespace {

// servora-admin doctor [--config FILE] [--print-point NO]: one line per check, exit code 1
// when any check failed.
int runDoctor(const QString& firstWord, const QStringList& rest, AdminContext& context) {
    // RunAdmin hands over the word after the group separately. Putting it back in front lets the
    // loop see every word: `doctor --config a.ini` arrives as firstWord --config with rest
    // [a.ini].
    const QStringList args = firstWord.isEmpty() ? rest : QStringList{firstWord} + rest;
    DoctorOptions options;
    options.configFile = context.configPath;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& option = args.at(i);
        // An option that comes last with no value falls through to the usage error, the same as an
        // unknown word.
        if ((option == u"--config"_s || option == u"--print-point"_s) && i + 1 < args.size()) {
            (option == u"--config"_s ? options.configFile : options.printPoint) = args.at(++i);
            continue;
        }
        context.err << "servora-admin: doctor [--config FILE] [--print-point NO], not \"" << option << "\"\n";
        return ExitUsage;
    }
    bool allOk = true;
    for (const DoctorLine& line : RunDoctorChecks(options)) {
        context.out << FormatDoctorLine(line) << "\n";
        // Printing goes on after a failure so every check's line appears; allOk only decides the
        // exit code.
        allOk &= line.ok;
    }
    context.out.flush();
    return allOk ? ExitOk : ExitFailed;
}

}  // namespace

extern const AdminCommandGroup kDoctorCommands{
    "doctor",
    "  doctor [--config FILE] [--print-point NO]\n"
    "                            check the station's set-up: configuration, database, print\n"
    "                            point, printer, card reader, fonts, clock, wine service\n",
    runDoctor, true};

}  // namespace servora::admin
