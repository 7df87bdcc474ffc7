/*
 * Dispatches the admin tool's command line. It handles --help and --version, settles which
 * configuration file holds the shared keys, then finds the command group named by the first
 * remaining word and runs it with an AdminContext. The groups come from AdminCommandGroups(),
 * whose usage texts make both the short usage and the manual's command list. An exception thrown
 * out of a group becomes a message and ExitFailed.
 */
#include <QDir>
#include <QFileInfo>
#include <exception>

#include "admin/admincommand.h"
#include "startup/configlocation.h"
#include "startup/profilefile.h"
#include "startup/programhelp.h"

using namespace Qt::StringLiterals;

namespace servora::admin {

namespace {

void printUsage(QTextStream& stream) {
    stream << "usage: servora-admin [--config FILE] GROUP COMMAND [ARGUMENTS]\n"
              "The keys shared with the venue suite come from FILE, or from the first Sysconf.ini\n"
              "beside the program, in ~/.config/servora or in /etc/servora (section [Station]).\n\n";
    for (const AdminCommandGroup* group : AdminCommandGroups())
        stream << QString::fromUtf8(group->usage);
}

// `servora-admin --help`: the manual page.
void printManual(QTextStream& stream) {
    stream << "NAME\n    servora-admin - the venue IT person's tool for Servora stations\n\n"
              "SYNOPSIS\n    servora-admin [--config FILE] GROUP COMMAND [ARGUMENTS]\n"
              "    servora-admin doctor [--config FILE] [--print-point NO]\n"
              "    servora-admin --version | --help\n\n"
              "DESCRIPTION\n"
              "    Makes embedded venue databases and the demo venue, encodes passwords and\n"
              "    secrets with the venue suite's keys, stores report designs, and checks a\n"
              "    station's set-up (doctor: one line per check, OK or FAIL with the fix).\n\n"
              "COMMANDS\n";
    for (const AdminCommandGroup* group : AdminCommandGroups())
        stream << QString::fromUtf8(group->usage);
    stream << "\nFILES\n"
              "    The configuration is the first of: the --config FILE, Sysconf.ini beside the\n"
              "    program, $XDG_CONFIG_HOME/servora/Sysconf.ini (~/.config), /etc/servora/Sysconf.ini.\n\n"
              "EXIT STATUS\n"
              "    0 done (doctor: every check passed), 1 failed (doctor: a check failed),\n"
              "    2 bad command line\n\n"
              "SEE ALSO\n    servora(1)\n";
}

}  // namespace

int RunAdmin(const QStringList& arguments, const QString& besideProgram, QTextStream& out,
             QTextStream& err) {
    QStringList args = arguments;
    QString configPath;
    bool configGiven = false;
    // --help, --version and --config are recognised only as the first word. A --help after
    // --config FILE is taken as a group name and rejected as unknown.
    if (!args.isEmpty() && (args.first() == u"--help"_s || args.first() == u"-h"_s)) {
        printManual(out);
        return ExitOk;
    }
    if (!args.isEmpty() && args.first() == u"--version"_s) {
        out << "servora-admin " << ServoraVersion() << "\n";
        return ExitOk;
    }
    if (!args.isEmpty() && args.first() == u"--config"_s) {
        if (args.size() < 2) {
            err << "servora-admin: --config needs a file\n";
            return ExitUsage;
        }
        configPath = args.at(1);
        configGiven = true;
        args = args.mid(2);
    } else {
        // A searched path is not checked here. If no file is found, the context below just gets an
        // empty configPath.
        configPath = FindStationConfig(ConfigSearch::forProgram({}, besideProgram));
    }
    // An explicit file that is missing is an error, while a search that finds nothing is not.
    if (configGiven && !QFileInfo(configPath).isFile()) {
        err << "servora-admin: no configuration file " << configPath << "\n";
        return ExitFailed;
    }
    if (args.isEmpty()) {
        printUsage(err);
        return ExitUsage;
    }
    const QString groupName = args.at(0);
    for (const AdminCommandGroup* group : AdminCommandGroups()) {
        if (groupName != QString::fromUtf8(group->name)) continue;
        // A group that stands alone, such as doctor, runs with its name only. Others need a
        // command word, so `password` alone prints the usage.
        if (args.size() < 2 && !group->standsAlone) {
            printUsage(err);
            return ExitUsage;
        }
        // The keys are read from the path even when no file is there. The context's configPath is
        // empty in that case.
        const bool found = QFileInfo(configPath).isFile();
        AdminContext context{out, err, ReadSuiteKeys(ProfileFile::load(configPath)),
                             found ? configPath : QString()};
        // Last resort: a command that meets a value it cannot take says so and fails; no
        // command ends the program on an exception.
        try {
            // args.value(1) is empty when there is no second word; each group parses the rest
            // itself.
            return group->run(args.value(1), args.mid(2), context);
        } catch (const std::exception& e) {
            err << "servora-admin " << groupName << ": " << QString::fromUtf8(e.what()) << "\n";
            return ExitFailed;
        }
    }
    // Reached only when no group's name matched.
    err << "servora-admin: unknown command group \"" << groupName << "\"\n";
    printUsage(err);
    return ExitUsage;
}

}  // namespace servora::admin
