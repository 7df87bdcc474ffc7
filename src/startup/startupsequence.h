#pragma once

#include <QString>
#include <functional>

namespace servora {

class TSysset;
class DatagramServer;

struct StartupOptions {
    // Folder of "Sysconf.ini": the executable's folder.
    QString appDir;
    // The embedded venue database named on the command line (--database sqlite:PATH); it
    // wins over the file's [Station] Database=. Either one makes the station stand-alone.
    QString embeddedDatabase;
    // Points the closed shared connection at the venue database found at start-up. Empty:
    // the station's own rule (SQL Server at the host, or the embedded file). Tests put an
    // embedded database behind the networked path with it.
    std::function<void(TSysset&, const QString& host, const QString& catalog)> pointConnection;
    // A configuration file to read instead of the "Sysconf.ini" beside the executable.
    QString configFile;
    // The log folder the program entry chose (see logplaces.h); it wins over the file's
    // [Station] LogDir. Empty: the file's setting, else the working folder.
    QString logDir = {};
};

// The start-up sequence, from reading the configuration to the clock synchronisation:
// configuration, datagram server, discovery of the main server, the client-information
// record and the pictures by stream, the database credentials, the shared connection, the
// version check, the system parameters, the training database and the clock. Every failure
// is shown through the station's prompter. Answers whether the program goes on to the main
// window; false means it ends.
//
// A stand-alone station (an embedded database) has no main server: no datagrams, no
// streams, no credentials; DbHost is "." and the rest runs as on a networked station.
//
// `udpMain` must outlive the program's run: it keeps serving the main server's
// announcements after start-up.
bool RunStartup(TSysset& sys, DatagramServer& udpMain, const StartupOptions& options);

// The message of a database older than the program needs.
QString VersionMessage(int version);

// The lowest database version this program runs on.
inline constexpr int kRequiredDbVersion = 800;

}  // namespace servora
