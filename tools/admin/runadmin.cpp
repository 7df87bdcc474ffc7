#include <QDir>
#include <QFileInfo>

#include "admin/admincommand.h"
#include "startup/profilefile.h"

using namespace Qt::StringLiterals;

namespace servora::admin {

namespace {

void printUsage(QTextStream& stream) {
    stream << "usage: servora-admin [--config FILE] GROUP COMMAND [ARGUMENTS]\n"
              "The keys shared with the venue suite come from FILE, or from the Sysconf.ini\n"
              "beside the program (section [Station]).\n\n";
    for (const AdminCommandGroup* group : AdminCommandGroups())
        stream << QString::fromUtf8(group->usage);
}

}  // namespace

int RunAdmin(const QStringList& arguments, const QString& besideProgram, QTextStream& out,
             QTextStream& err) {
    QStringList args = arguments;
    QString configPath;
    bool configGiven = false;
    if (!args.isEmpty() && (args.first() == u"--help"_s || args.first() == u"-h"_s)) {
        printUsage(out);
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
        configPath = QDir(besideProgram).filePath(u"Sysconf.ini"_s);
    }
    if (configGiven && !QFileInfo(configPath).isFile()) {
        err << "servora-admin: no configuration file " << configPath << "\n";
        return ExitFailed;
    }
    if (args.size() < 2) {
        printUsage(err);
        return ExitUsage;
    }
    const QString groupName = args.at(0);
    for (const AdminCommandGroup* group : AdminCommandGroups()) {
        if (groupName != QString::fromUtf8(group->name)) continue;
        const bool found = QFileInfo(configPath).isFile();
        AdminContext context{out, err, ReadSuiteKeys(ProfileFile::load(configPath)),
                             found ? configPath : QString()};
        return group->run(args.at(1), args.mid(2), context);
    }
    err << "servora-admin: unknown command group \"" << groupName << "\"\n";
    printUsage(err);
    return ExitUsage;
}

}  // namespace servora::admin
