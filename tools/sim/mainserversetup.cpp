/*
 * Turns the mainserver simulator's command line, and an optional configuration file's [MainServer]
 * section, into a MainServerSetup. ParseMainServerArguments reads the file named by --config
 * first, then applies the options in order so they override it; the first problem stops parsing
 * and is returned in setup.error. The file can also supply the client-information fields, which
 * BuildClientInfoRecord encodes with the suite keys from the same file, and picture files read
 * into the streams table. When parsing succeeds, a client-information record is present, built
 * from defaults if the file gave none.
 */
#include "sim/mainserversetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "link/net/streamclient.h"
#include "startup/profilefile.h"
#include "startup/suitekeys.h"

using namespace Qt::StringLiterals;

namespace servora::sim {

namespace {

bool parsePort(const QString& text, quint16* port) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // Ports run from 1 to 65535; zero, larger numbers and text such as 80x are refused.
    if (!ok || value <= 0 || value > 0xffff) return false;
    *port = static_cast<quint16>(value);
    return true;
}

bool parseEndpoint(const QString& text, Endpoint* endpoint) {
    // The last colon splits host from port, so an IPv6 host keeps its colons: ::1:9000 gives ::1
    // and 9000. Text with no colon, or one that starts with a colon, fails.
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0) return false;
    const QHostAddress address(text.left(colon).trimmed());
    if (address.isNull()) return false;
    endpoint->address = address;
    return parsePort(text.mid(colon + 1).trimmed(), &endpoint->port);
}

// Reads the [MainServer] section; false with the reason in setup.error.
bool readConfigFile(const QString& path, MainServerSetup& setup) {
    if (!QFileInfo(path).isFile()) {
        setup.error = u"no configuration file "_s + path;
        return false;
    }
    const ProfileFile ini = ProfileFile::load(path);
    const QString section = u"MainServer"_s;
    MainServerConfig& config = setup.config;
    // Keys are applied only when present, so absent ones keep MainServerConfig's defaults.
    if (ini.contains(section, u"Listen"_s)) {
        config.listen = QHostAddress(ini.readString(section, u"Listen"_s, {}));
        if (config.listen.isNull()) {
            setup.error = u"Listen is not an address"_s;
            return false;
        }
    }
    if (ini.contains(section, u"UdpPort"_s) &&
        !parsePort(ini.readString(section, u"UdpPort"_s, {}), &config.udpPort)) {
        setup.error = u"UdpPort is not a port"_s;
        return false;
    }
    if (ini.contains(section, u"TcpPort"_s) &&
        !parsePort(ini.readString(section, u"TcpPort"_s, {}), &config.tcpPort)) {
        setup.error = u"TcpPort is not a port"_s;
        return false;
    }
    // Stations is a comma-separated HOST:PORT list; empty entries are skipped and one bad entry
    // fails the whole file.
    for (const QString& text : ini.readString(section, u"Stations"_s, {}).split(u',', Qt::SkipEmptyParts)) {
        Endpoint endpoint;
        if (!parseEndpoint(text, &endpoint)) {
            setup.error = u"Stations: not HOST:PORT: "_s + text;
            return false;
        }
        config.stations << endpoint;
    }
    // Answering discovery stays on unless AnswerDiscovery is 0.
    config.answerDiscovery = ini.readInteger(section, u"AnswerDiscovery"_s, 1) != 0;

    ClientInfoConfig info;
    info.venueName = ini.readString(section, u"VenueName"_s, {});
    info.title = ini.readString(section, u"Title"_s, {});
    info.infoText3 = ini.readString(section, u"InfoText3"_s, {});
    info.infoText4 = ini.readString(section, u"InfoText4"_s, {});
    // Flags replaces the ClientInfoConfig default only when the key exists.
    if (ini.contains(section, u"Flags"_s)) info.flags = ini.readString(section, u"Flags"_s, {}).toLatin1();
    info.dbPassword = ini.readString(section, u"DbPassword"_s, {});
    info.dbUser = ini.readString(section, u"DbUser"_s, {});
    const SuiteKeys keys = ReadSuiteKeys(ini);
    // The record is built whenever a file is read, even with every field empty, so the defaults at
    // the end are not used then.
    config.streams[kStreamClientInfo] = BuildClientInfoRecord(info, keys.scrambler, keys.secretKeyText);

    // Relative picture paths resolve against the configuration file's folder, not the working
    // directory.
    const QDir base = QFileInfo(path).absoluteDir();
    const std::pair<const char*, const char*> pictures[] = {
        {"BigLogo", kStreamBigLogo},
        {"SmallLogo", kStreamSmallLogo},
        {"LoginImage", kStreamLoginImage},
        {"UserLogo", kStreamUserLogo}};
    for (const auto& [key, stream] : pictures) {
        const QString file = ini.readString(section, QString::fromLatin1(key), {});
        if (file.isEmpty()) continue;
        QFile picture(base.filePath(file));
        // A named picture that cannot be opened fails the setup, and the error gives the key, the
        // resolved path and Qt's reason.
        if (!picture.open(QIODevice::ReadOnly)) {
            setup.error = u"cannot read %1 (%2): %3"_s.arg(QString::fromLatin1(key), picture.fileName(),
                                                            picture.errorString());
            return false;
        }
        config.streams[stream] = picture.readAll();
    }
    return true;
}

}  // namespace

MainServerSetup ParseMainServerArguments(const QStringList& args) {
    MainServerSetup setup;
    // The configuration file first, so that options given beside it win.
    const qsizetype configAt = args.indexOf(u"--config"_s);
    // Only the first --config is read here; every --config the loop meets is skipped as already
    // handled.
    if (configAt >= 0) {
        if (configAt + 1 >= args.size()) {
            setup.error = u"--config needs a file"_s;
            return setup;
        }
        if (!readConfigFile(args.at(configAt + 1), setup)) return setup;
    }
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& name = args.at(i);
        if (name == u"--no-answer"_s) {
            setup.config.answerDiscovery = false;
            continue;
        }
        // Every option except --no-answer takes the next word as its value.
        if (i + 1 >= args.size()) {
            setup.error = name + u" needs a value"_s;
            return setup;
        }
        const QString& value = args.at(++i);
        bool good = true;
        if (name == u"--config"_s) {
            // read above
        } else if (name == u"--listen"_s) {
            setup.config.listen = QHostAddress(value);
            good = !setup.config.listen.isNull();
        } else if (name == u"--udp-port"_s) {
            good = parsePort(value, &setup.config.udpPort);
        } else if (name == u"--tcp-port"_s) {
            good = parsePort(value, &setup.config.tcpPort);
        } else if (name == u"--station"_s) {
            Endpoint endpoint;
            good = parseEndpoint(value, &endpoint);
            if (good) setup.config.stations << endpoint;
        } else if (name == u"--quit-after"_s) {
            // toInt's ok flag feeds `good` directly, and zero or negative seconds are refused as
            // well.
            setup.quitAfterSeconds = value.toInt(&good);
            good = good && setup.quitAfterSeconds > 0;
        } else {
            setup.error = u"unknown option "_s + name;
            return setup;
        }
        if (!good) {
            setup.error = u"bad value for %1: %2"_s.arg(name, value);
            return setup;
        }
    }
    // Without a configuration file no record exists yet, so default suite keys and an empty
    // ClientInfoConfig supply one.
    if (!setup.config.streams.contains(kStreamClientInfo)) {
        const SuiteKeys keys;
        setup.config.streams[kStreamClientInfo] =
            BuildClientInfoRecord(ClientInfoConfig{}, keys.scrambler, keys.secretKeyText);
    }
    return setup;
}

}  // namespace servora::sim
