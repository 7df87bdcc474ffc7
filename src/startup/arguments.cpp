/*
 * Turns the station's command line into a StationArguments. ParseStationArguments walks the words
 * after the program and splits each into an option name and a value. It maps the name through
 * optionNamed and lets apply check and store the value. The first problem of any kind stops the
 * walk and is left in the result's error, so a caller sees one complaint and the fields set before
 * it. TicketFolderOf stands apart: it takes the ticket folder out of a printer setting.
 */
#include "startup/arguments.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

enum class Option { Database, PrintPoint, TicketDir, QuitAfter, ScreenshotEvery, Config, PasswordFile };

// Answers false for any name not listed here and then leaves *option untouched.
bool optionNamed(const QString& name, Option* option) {
    if (name == u"--database"_s) *option = Option::Database;
    else if (name == u"--print-point"_s) *option = Option::PrintPoint;
    else if (name == u"--ticket-dir"_s) *option = Option::TicketDir;
    else if (name == u"--quit-after"_s) *option = Option::QuitAfter;
    else if (name == u"--screenshot-every"_s) *option = Option::ScreenshotEvery;
    else if (name == u"--config"_s) *option = Option::Config;
    else if (name == u"--password-file"_s) *option = Option::PasswordFile;
    else return false;
    return true;
}

// Stores one option's value; answers the complaint, or empty when it is good.
QString apply(StationArguments& args, Option option, const QString& name, const QString& value) {
    // Covers "--ticket-dir=" as well as an empty next word.
    if (value.isEmpty()) return u"启动参数 %1 的值为空"_s.arg(name);
    switch (option) {
        case Option::Database:
            // Size 7 is the prefix alone, so "sqlite:" names no file and is refused, while
            // "sqlite:/tmp/v.db" stores "/tmp/v.db".
            if (!value.startsWith(u"sqlite:"_s) || value.size() == 7)
                return u"启动参数 --database 只接受 sqlite:数据库文件路径，收到: %1"_s.arg(value);
            args.database = value.mid(7);
            return {};
        case Option::PrintPoint: args.printPoint = value; return {};
        case Option::TicketDir: args.ticketDir = value; return {};
        case Option::Config: args.configFile = value; return {};
        case Option::PasswordFile: args.passwordFile = value; return {};
        case Option::QuitAfter:
        case Option::ScreenshotEvery: {
            bool isNumber = false;
            const int seconds = value.toInt(&isNumber);
            // toInt fails on "10s" or on a number beyond int; "0" and "-5" parse but are refused.
            if (!isNumber || seconds <= 0)
                return u"启动参数 %1 需要一个正整数秒数，收到: %2"_s.arg(name, value);
            (option == Option::QuitAfter ? args.quitAfterSeconds : args.screenshotEverySeconds) =
                seconds;
            return {};
        }
    }
    return {};
}

}  // namespace

StationArguments ParseStationArguments(const QStringList& arguments) {
    StationArguments args;
    QStringList seen;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const qsizetype eq = argument.indexOf(u'=');
        // Only a word that starts with "--" and has an "=" after its first character is split:
        // "--quit-after=30" gives the name "--quit-after", while "x=1" stays whole and fails as
        // unknown.
        const QString name = argument.startsWith(u"--"_s) && eq > 0 ? argument.left(eq) : argument;
        Option option{};
        if (!optionNamed(name, &option)) {
            args.error = u"未知的启动参数: %1"_s.arg(argument);
            return args;
        }
        // Names are compared after splitting, so "--ticket-dir a --ticket-dir=b" counts as a
        // repeat.
        if (seen.contains(name)) {
            args.error = u"启动参数 %1 重复出现"_s.arg(name);
            return args;
        }
        seen << name;
        QString value;
        if (eq > 0 && name != argument) {
            value = argument.mid(eq + 1);
        } else {
            // A next word that starts with "--" is taken for the next option, so a value beginning
            // with "--" can only be given after "=".
            if (i + 1 >= arguments.size() || arguments.at(i + 1).startsWith(u"--"_s)) {
                args.error = u"启动参数 %1 缺少值"_s.arg(name);
                return args;
            }
            value = arguments.at(++i);
        }
        args.error = apply(args, option, name, value);
        if (!args.ok()) return args;
    }
    return args;
}

// "FOLDER:/var/t:pdf" gives "/var/t" and "folder:/var/t" gives it unchanged; in "folder:C:/t" the
// text after the last colon is no format, so the whole "C:/t" is kept.
QString TicketFolderOf(const QString& printerTarget) {
    const QString target = printerTarget.trimmed();
    if (!target.startsWith(u"folder:"_s, Qt::CaseInsensitive)) return {};
    QString dir = target.mid(7);
    const qsizetype colon = dir.lastIndexOf(u':');
    if (colon >= 0) {
        const QString format = dir.mid(colon + 1).toLower();
        if (format == u"png"_s || format == u"pdf"_s || format == u"both"_s) dir = dir.left(colon);
    }
    return dir;
}

}  // namespace servora
