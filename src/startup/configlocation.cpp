/*
 * Builds the list of places where a station's configuration may live, from the command line, the
 * program folder and the environment, and picks the first one that is a file. A file named on the
 * command line ends the search at once.
 */
#include "startup/configlocation.h"

#include <QDir>
#include <QFileInfo>

#include "startup/stationconfig.h"

using namespace Qt::StringLiterals;

namespace servora {

ConfigSearch ConfigSearch::forProgram(const QString& commandLineFile, const QString& programDir,
                                      const QProcessEnvironment& env) {
    ConfigSearch search;
    search.commandLineFile = commandLineFile;
    search.programDir = programDir;
    // An empty or relative XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
    const QString xdg = env.value(u"XDG_CONFIG_HOME"_s);
    // An XDG_CONFIG_HOME of "/x/cfg" is used as it is; an unset value or "cfg" falls back to
    // HOME/.config, and with no HOME the user's place is left out.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        search.userConfigHome = xdg;
    else if (const QString home = env.value(u"HOME"_s); !home.isEmpty())
        search.userConfigHome = QDir(home).filePath(u".config"_s);
    return search;
}

QStringList ConfigSearch::candidates() const {
    const QString name = QString::fromUtf16(kStationConfigFile);
    QStringList files;
    if (!commandLineFile.isEmpty()) files << commandLineFile;
    // Empty fields are skipped, so a search built by hand can drop any of the four places.
    if (!programDir.isEmpty()) files << QDir(programDir).filePath(name);
    if (!userConfigHome.isEmpty()) files << QDir(userConfigHome).filePath(u"servora/"_s + name);
    if (!systemDir.isEmpty()) files << QDir(systemDir).filePath(name);
    return files;
}

QString FindStationConfig(const ConfigSearch& search) {
    if (!search.commandLineFile.isEmpty()) return search.commandLineFile;
    for (const QString& file : search.candidates())
        if (QFileInfo(file).isFile()) return file;
    return {};
}

}  // namespace servora
