#pragma once

#include <QString>

namespace servora {

class TSysset;
class ProfileFile;

// The configuration file of a station, beside the executable.
inline constexpr char16_t kStationConfigFile[] = u"Sysconf.ini";

// Reads "Sysconf.ini" from `appDir` into the connection and ticket layout groups of the
// settings record, and the first-connection values TcpPort and FirstCatalog. Sets AppDir
// (ending in a separator). A missing file leaves every default. `configFile`, when given,
// is read instead of the file beside the executable (demos, several stations on one host).
void ReadStationConfig(TSysset& sys, const QString& appDir, const QString& configFile = {});
void ApplyStationConfig(TSysset& sys, const ProfileFile& profile);

// Fills the system parameter group from OK_SysPara and CK_CanShu on the open connection.
// An integer parameter that is not a number throws DbError.
void LoadSystemParams(TSysset& sys);

}  // namespace servora
