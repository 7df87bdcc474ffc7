#pragma once

#include <QString>
#include <QStringList>

#include "sim/mainserversim.h"

namespace servora::sim {

// The simulated main server as its command line and configuration file describe it.
struct MainServerSetup {
    MainServerConfig config;
    int quitAfterSeconds = 0;  // 0: until "quit" or end of input
    QString error;             // empty when the setup is good
};

// Options: --config FILE, --listen ADDR, --udp-port N, --tcp-port N, --station HOST:PORT
// (repeatable), --no-answer, --quit-after N. The configuration file (GBK, like Sysconf.ini)
// has [MainServer] Listen, UdpPort, TcpPort, Stations (HOST:PORT, comma separated),
// AnswerDiscovery, VenueName, Title, InfoText3, InfoText4, Flags, DbPassword, DbUser and
// the picture files BigLogo, SmallLogo, LoginImage, UserLogo (relative to the file), and
// takes the suite's keys from [Station] as a station does. Options win over the file.
MainServerSetup ParseMainServerArguments(const QStringList& args);

}  // namespace servora::sim
