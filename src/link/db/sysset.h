#pragma once

#include <QByteArray>
#include <QString>

#include "link/db/connection.h"
#include "link/db/secretkeys.h"

namespace servora {

class Clock;
class Prompter;

// Size of the client-information record the main server hands out.
inline constexpr int kClientInfoSize = 4211;

// The station's settings, values only: configuration, client information from the main
// server, venue-wide system parameters, the logged-in print point's profile and the current
// operator. A plain record that can be copied: the dispatch engine's thread works from its
// own copy beside its own services.
struct StationSettings {
    // Connection and start-up group.
    int UdpPort = 23456;
    int WineServicePort = 8765;
    QString DbPassword;
    QString DbPasswordCipher;
    QString DbName = QStringLiteral("oksys");
    QByteArray ClientInfo = QByteArray(kClientInfoSize, '\0');
    QByteArray BigLogo;
    QByteArray SmallLogo;
    QByteArray UserLogo;
    QByteArray LoginImage;
    QString DbHost;
    QString MainServerIp;
    QString AppDir;
    QString CardReaderPort = QStringLiteral("1");
    int CardReaderOn = 0;
    int CardReaderType = 0;
    qint16 M1ReaderModel = 0;

    // Read once from the configuration file for the first connection only.
    int TcpPort = 34567;
    QString FirstCatalog = QStringLiteral("Oksys");

    // Ticket layout group.
    int TicketLayout = 1;
    int TicketFontSize = 10;
    int TicketLineSpacing = 30;
    int PrintRunnerSignLine = 0;
    int PrintTotalAmount = 0;
    int QtyColumnX = 240;
    int AmountColumnX = 265;
    int RemarkColumnX = 320;

    // System parameter group.
    int HallPayMode = 0;
    int HallDispatchMode = 0;
    int HallBelowMinPayMode = 0;
    bool TrainingDbEnabled = false;
    QString TrainingDbHost;
    QString TrainingDbName;
    bool UsingTrainingDb = false;
    bool PrintUnitPrice = true;
    int StoreInterfaceMode = 0;
    QString CarryForwardDate;

    // Operator and print point group.
    QString CurClerkNo;
    QString CurClerkName;
    QString PrintPointNo;
    QString PrintPointName;
    QString FirstName;
    QString SecondName;
    QString SetCode;
    bool IfMixPrint = false;
    QString MixPrintTimes;
    QString TransFoodLocate;
    int PrintMode = 0;
    int ManuSelectMode = 0;
    bool TransNeedCard = false;
    qint16 BillFormat = 0;
    bool ShouKuanHuiZongFlag = false;
    int PrintTimes = 1;
    int MergeWay = 0;
    int SecondMode = 0;
    bool CanReturnFolio = false;
    bool CanReplaceFood = false;
    qint16 IDMode = 0;

    // Linux station additions (configuration file, see README).
    OdbcSettings Odbc;             // how FreeTDS reaches SQL Server
    QString EmbeddedDbPath;        // stand-alone station: the embedded venue database
    QString LogDir;                // where SQLError.log and the day's error file go
    // Where the station keeps what must outlive a restart (the tickets printed but not yet
    // marked); empty: LogDir.
    QString StateDir;
    // Where tickets go: "cups", "cups:NAME", "escpos:tcp:HOST[:PORT]", "escpos:dev:PATH",
    // "folder:DIR[:png|pdf|both]" (see README).
    QString PrinterTarget = QStringLiteral("cups");
    QString BackupPrinterTarget;     // empty: no backup printer
    int BackupAfterFailures = 3;     // main printer failures in a row before the backup takes over
    // Seconds a receipt printer has to confirm a ticket, plus time for the ticket's size.
    int PrinterAcceptTimeout = 15;
    // Dots across the ticket paper ([Station] PaperWidth: 80 mm = 576, 58 mm = 384).
    int PaperWidthDots = 576;
    // Staff-card readers (see README): "COM" + n is SerialPortPrefix + (n - 1); the
    // contactless backend ("none" or "simulated") and the simulated reader's card socket.
    QString SerialPortPrefix = QStringLiteral("/dev/ttyS");
    QString M1ReaderBackend = QStringLiteral("none");
    QString M1SimulatorSocket = QStringLiteral("servora-m1-reader");
    // "检测更新": the updater and its library beside the executable, and where update.zip
    // is downloaded from (empty: no browser is opened).
    QString UpdaterProgram = QStringLiteral("Updwatch");
    QString UpdaterLibrary = QStringLiteral("7z.so");
    QString UpdateDownloadUrl;
    // Wine service (see README): seconds to wait for its answer to a recalculation, and a
    // host to reach it on instead of DbHost (a stand-alone station next to a wine service).
    int WineReplyTimeoutSeconds = 30;
    QString WineServiceHost;
    QString PcscReader;                              // empty: the first reader listed
    QString PcscByteOrder = QStringLiteral("lsb");  // how a card's UID makes its number

    // The alarm when the station stops printing (section [Station], see README): after how
    // many seconds of a stop or a wait, how often it sounds again, the venue's own sound
    // command (empty: the station's tone), and whether it sounds at all.
    int AlarmAfterSeconds = 30;
    int AlarmRepeatSeconds = 20;
    QString AlarmCommand;
    bool AlarmSound = true;

    // The screen print point (section [Station], see README): where groups go ("printer",
    // "screen", "screen+printer") and the card ages, in minutes, that turn a card amber
    // and red, and how long a bumped card may be called back.
    QString Output = QStringLiteral("printer");
    int ScreenWarnAfterMinutes = 5;
    int ScreenLateAfterMinutes = 10;
    int ScreenRecallMinutes = 15;

    // Main-server link and the suite's shared keys (section [Station], see README).
    QString ConfiguredMainServerIp;  // "主控IP" as the file gives it: announcements come only from it
    QString BroadcastAddress = QStringLiteral("255.255.255.255");  // where "901" requests go
    int DatagramTargetPort = 0;      // port the requests go to; 0 means UdpPort
    QString SecretKeyText = QString::fromUtf16(kDefaultSecretKeyText);
    ScramblerKeys Scrambler;
    // The suite's central member service (section [Station], see README): where gift
    // credit refunds go when the venue keeps its members there, and how long to wait.
    QString MemberCenterUrl;
    int MemberCenterTimeoutMs = 10000;
    int datagramTargetPort() const { return DatagramTargetPort > 0 ? DatagramTargetPort : UdpPort; }
    // The address discovery found the main server at (first answer at start-up); with the
    // configured one, the only senders whose announcements are taken afterwards.
    QString DiscoveredMainServerIp;
    // A stream transfer (or its connect) that gets no byte for this long is given up.
    int StreamTimeoutSeconds = 30;

    // Stand-alone stations have no main server: their DbHost is ".".
    bool isStandAlone() const { return !EmbeddedDbPath.isEmpty(); }
};

// The station context of one thread: the settings record together with the services that
// thread owns (the connection `venueDb`, the clock, the prompter). One instance is made by
// the program entry and passed to everything that needs it; the dispatch engine makes its
// own on its thread; tests make their own.
class TSysset : public StationSettings {
public:
    TSysset(Clock& clock, Prompter& prompter, QString connectionName = {});
    TSysset(const TSysset&) = delete;
    TSysset& operator=(const TSysset&) = delete;

    Clock& clock() const { return clock_; }
    Prompter& prompter() const { return prompter_; }
    DbConnection venueDb;

    StationSettings& settings() { return *this; }
    const StationSettings& settings() const { return *this; }

    // Points the (closed) shared connection at a host and catalog: SQL Server with the
    // decoded credentials, or the embedded file on a stand-alone station.
    void pointConnectionAt(const QString& host, const QString& catalog);

private:
    Clock& clock_;
    Prompter& prompter_;
};

}  // namespace servora
