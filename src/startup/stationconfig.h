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

// The file of an embedded venue database named as "PATH" or "sqlite:PATH" (the form of the
// station's --database): [Station] Database= and every admin command take both.
QString EmbeddedVenueFile(const QString& named);

// [出品] 读卡器串口号=0: the station has no card reader at all (neither a serial nor a
// contactless one): none is opened and none is missed.
bool HasNoCardReader(const QString& cardReaderPort);

// Dots across the ticket paper for the [Station] PaperWidth setting: "80" (or "80mm", the
// default) 576, "58" 384; a number from 200 to 1000 is taken as dots (whole bytes);
// anything else gives 576.
int PaperWidthDots(const QString& setting);

// Fills the system parameter group from OK_SysPara and CK_CanShu on the open connection.
// An integer parameter that is not a number throws DbError.
void LoadSystemParams(TSysset& sys);

}  // namespace servora
