/*
 * Turns the station's configuration file into the settings record, and later the database's
 * parameter tables. ReadStationConfig fixes AppDir and picks the file; ApplyStationConfig reads
 * the [Server] and [出品] keys first, then readLinkSettings, then the [Station] keys. Each [Station]
 * key falls back to the value already in the record. LoadSystemParams runs later on the open
 * connection and fills the parameter fields from OK_SYSPARA and CK_CanShu.
 */
#include "startup/stationconfig.h"

#include <QDir>

#include "link/db/query.h"
#include "link/db/sysset.h"
#include "startup/profilefile.h"
#include "startup/suitekeys.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Default x positions of the quantity, amount and remark columns of a dispatch ticket.
struct ColumnDefaults {
    int qty, amount, remark;
};

// Layout 1 gives 240/265/320 and layout 2 gives 200/280/320. Any other number, 0 or 3 for example,
// gives 280/420/320.
ColumnDefaults columnDefaultsFor(int ticketLayout) {
    switch (ticketLayout) {
        case 1: return {240, 265, 320};
        case 2: return {200, 280, 320};
        default: return {280, 420, 320};
    }
}

// Where discovery requests go and the keys shared with the rest of the venue suite.
void readLinkSettings(TSysset& sys, const ProfileFile& ini) {
    const QString station = u"Station"_s;
    // Runs after MainServerIp has been read from 主控IP, so the configured address (possibly empty)
    // is kept apart from the one discovery will later write.
    sys.ConfiguredMainServerIp = sys.MainServerIp;
    sys.BroadcastAddress = ini.readString(station, u"BroadcastAddress"_s, sys.BroadcastAddress);
    sys.DatagramTargetPort = ini.readInteger(station, u"DatagramPort"_s, sys.DatagramTargetPort);
    sys.StreamTimeoutSeconds = ini.readInteger(station, u"StreamTimeout"_s, sys.StreamTimeoutSeconds);
    sys.MemberCenterUrl = ini.readString(station, u"MemberCenterUrl"_s, sys.MemberCenterUrl);
    // The file gives seconds and the record keeps milliseconds. With the key missing, a default of
    // 2500 ms reads back as 2 and is stored as 2000.
    sys.MemberCenterTimeoutMs =
        1000 * ini.readInteger(station, u"MemberCenterTimeout"_s, sys.MemberCenterTimeoutMs / 1000);
    const SuiteKeys keys = ReadSuiteKeys(ini);
    sys.SecretKeyText = keys.secretKeyText;
    sys.Scrambler = keys.scrambler;
}

}  // namespace

// Strips a leading "sqlite:" in any letter case, so "SQLite:/srv/a.db" gives "/srv/a.db". Any
// other text, empty included, comes back unchanged.
QString EmbeddedVenueFile(const QString& named) {
    const QString prefix = u"sqlite:"_s;
    return named.startsWith(prefix, Qt::CaseInsensitive) ? named.mid(prefix.size()) : named;
}

// Surrounding spaces are ignored, so " 0 " means no reader, but "00" does not.
bool HasNoCardReader(const QString& cardReaderPort) { return cardReaderPort.trimmed() == u"0"_s; }

// Example: " 300 MM" lowers to "300 mm", loses "mm", trims to 300 and gives 300 / 8 * 8 = 296.
// "150" and "abc" both give 576.
int PaperWidthDots(const QString& setting) {
    QString text = setting.trimmed().toLower();
    if (text.endsWith(u"mm"_s)) text.chop(2);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) return 576;
    if (value == 58) return 384;  // 48 mm printable at 8 dots a millimetre
    if (value == 80) return 576;  // 72 mm printable
    // Any other printer: its printable width in dots, whole bytes of the raster.
    if (value >= 200 && value <= 1000) return value / 8 * 8;
    return 576;
}

// An appDir of "." becomes the absolute working folder plus '/'. cleanPath leaves only the root
// ending in '/', so the check adds no second separator.
void ReadStationConfig(TSysset& sys, const QString& appDir, const QString& configFile) {
    QString dir = QDir::cleanPath(QDir(appDir).absolutePath());
    if (!dir.endsWith(u'/')) dir += u'/';
    sys.AppDir = dir;
    const QString file = configFile.isEmpty() ? dir + QString::fromUtf16(kStationConfigFile) : configFile;
    ApplyStationConfig(sys, ProfileFile::load(file));
}

// The order of reads matters. TicketLayout must be read before the column defaults, MainServerIp
// before readLinkSettings, and ScreenWarnAfterMinutes before ScreenLateAfterMinutes.
void ApplyStationConfig(TSysset& sys, const ProfileFile& ini) {
    const QString server = u"Server"_s;
    const QString dispatch = u"出品"_s;
    sys.UdpPort = ini.readInteger(server, u"UDPPORT"_s, 23456);
    sys.TcpPort = ini.readInteger(server, u"TCPPORT"_s, 34567);
    sys.WineServicePort = ini.readInteger(server, u"酒水服务TCP端口"_s, 8765);
    sys.DbPasswordCipher = ini.readString(server, u"数据库登录密码_SA"_s, QString());
    sys.CardReaderPort = ini.readString(dispatch, u"读卡器串口号"_s, u"1"_s);
    sys.TicketLayout = ini.readInteger(dispatch, u"出品单格式"_s, 1);
    sys.TicketFontSize = ini.readInteger(dispatch, u"出品打印字体"_s, 10);
    sys.TicketLineSpacing = ini.readInteger(dispatch, u"出品行间距"_s, 30);
    sys.PrintRunnerSignLine = ini.readInteger(dispatch, u"打印传菜签字栏"_s, 0);
    sys.PrintTotalAmount = ini.readInteger(dispatch, u"打印合计金额"_s, 0);
    // FirstCatalog and DbName come from the same key. They differ only when the key is missing:
    // "Oksys" against "oksys".
    sys.FirstCatalog = ini.readString(server, u"SQL数据库名称"_s, u"Oksys"_s);
    sys.DbName = ini.readString(server, u"SQL数据库名称"_s, u"oksys"_s);
    sys.MainServerIp = ini.readString(server, u"主控IP"_s, QString());
    const ColumnDefaults columns = columnDefaultsFor(sys.TicketLayout);
    sys.QtyColumnX = ini.readInteger(dispatch, u"出品数量位置"_s, columns.qty);
    sys.AmountColumnX = ini.readInteger(dispatch, u"出品金额位置"_s, columns.amount);
    sys.RemarkColumnX = ini.readInteger(dispatch, u"出品备注位置"_s, columns.remark);
    readLinkSettings(sys, ini);

    // How this Linux station reaches the venue: FreeTDS details, or an embedded database.
    const QString station = u"Station"_s;
    sys.Odbc.driver = ini.readString(station, u"OdbcDriver"_s, sys.Odbc.driver);
    sys.Odbc.port = ini.readInteger(station, u"SqlServerPort"_s, sys.Odbc.port);
    sys.Odbc.tdsVersion = ini.readString(station, u"TdsVersion"_s, sys.Odbc.tdsVersion);
    sys.Odbc.clientCharset = ini.readString(station, u"ClientCharset"_s, sys.Odbc.clientCharset);
    sys.Odbc.loginTimeoutSeconds =
        ini.readInteger(station, u"LoginTimeout"_s, sys.Odbc.loginTimeoutSeconds);
    sys.Odbc.queryTimeoutSeconds =
        ini.readInteger(station, u"QueryTimeout"_s, sys.Odbc.queryTimeoutSeconds);
    // A Database= written as "sqlite:PATH" is stored as PATH alone.
    sys.EmbeddedDbPath = EmbeddedVenueFile(ini.readString(station, u"Database"_s, sys.EmbeddedDbPath));
    sys.LogDir = ini.readString(station, u"LogDir"_s, sys.LogDir);
    sys.StateDir = ini.readString(station, u"StateDir"_s, sys.StateDir);
    sys.PrinterTarget = ini.readString(station, u"Printer"_s, sys.PrinterTarget);
    sys.BackupPrinterTarget = ini.readString(station, u"BackupPrinter"_s, sys.BackupPrinterTarget);
    sys.BackupAfterFailures =
        ini.readInteger(station, u"BackupAfterFailures"_s, sys.BackupAfterFailures);
    sys.PrinterAcceptTimeout =
        ini.readInteger(station, u"PrinterAcceptTimeout"_s, sys.PrinterAcceptTimeout);
    // A missing PaperWidth counts as "80", which gives 576 dots.
    sys.PaperWidthDots = PaperWidthDots(ini.readString(station, u"PaperWidth"_s, u"80"_s));
    sys.SerialPortPrefix = ini.readString(station, u"SerialPortPrefix"_s, sys.SerialPortPrefix);
    sys.M1ReaderBackend = ini.readString(station, u"M1ReaderBackend"_s, sys.M1ReaderBackend);
    sys.M1SimulatorSocket = ini.readString(station, u"M1SimulatorSocket"_s, sys.M1SimulatorSocket);
    sys.UpdaterProgram = ini.readString(station, u"UpdaterProgram"_s, sys.UpdaterProgram);
    sys.UpdaterLibrary = ini.readString(station, u"UpdaterLibrary"_s, sys.UpdaterLibrary);
    sys.UpdateDownloadUrl = ini.readString(station, u"UpdateUrl"_s, sys.UpdateDownloadUrl);
    sys.WineReplyTimeoutSeconds =
        ini.readInteger(station, u"WineReplyTimeout"_s, sys.WineReplyTimeoutSeconds);
    sys.WineServiceHost = ini.readString(station, u"WineServiceHost"_s, sys.WineServiceHost);
    sys.PcscReader = ini.readString(station, u"PcscReader"_s, sys.PcscReader);
    sys.PcscByteOrder = ini.readString(station, u"PcscByteOrder"_s, sys.PcscByteOrder);
    // A zero or negative setting becomes 1 second.
    sys.AlarmAfterSeconds =
        qMax(1, ini.readInteger(station, u"AlarmAfter"_s, sys.AlarmAfterSeconds));
    sys.AlarmRepeatSeconds =
        qMax(1, ini.readInteger(station, u"AlarmRepeat"_s, sys.AlarmRepeatSeconds));
    sys.AlarmCommand = ini.readString(station, u"AlarmCommand"_s, sys.AlarmCommand);
    // Any non-zero integer turns the sound on.
    sys.AlarmSound = ini.readInteger(station, u"AlarmSound"_s, sys.AlarmSound ? 1 : 0) != 0;
    // Stored trimmed and in lower case, so " Screen " and "screen" are the same.
    sys.Output = ini.readString(station, u"Output"_s, sys.Output).trimmed().toLower();
    sys.ScreenWarnAfterMinutes =
        qMax(1, ini.readInteger(station, u"ScreenWarnAfter"_s, sys.ScreenWarnAfterMinutes));
    // The late limit never falls below the warning limit. With warn 10 and late 5, late becomes
    // 10.
    sys.ScreenLateAfterMinutes = qMax(sys.ScreenWarnAfterMinutes,
                                      ini.readInteger(station, u"ScreenLateAfter"_s, sys.ScreenLateAfterMinutes));
    sys.ScreenRecallMinutes = qMax(0, ini.readInteger(station, u"ScreenRecallMinutes"_s, sys.ScreenRecallMinutes));
}

namespace {

// A bool parameter is true when the low byte of its integer value is not 0.
bool lowByteSet(int value) { return (value & 0xff) != 0; }

}  // namespace

// These three fields are reset first, so a row missing from the table leaves its reset value.
// Every other parameter field keeps what it had.
void LoadSystemParams(TSysset& sys) {
    sys.CardReaderOn = 1;
    sys.PrintUnitPrice = true;
    sys.StoreInterfaceMode = 0;

    SqlQuery params(sys.venueDb, u"Select * from OK_SYSPARA"_s);
    params.exec();
    while (params.next()) {
        // Names are trimmed before matching, and rows with unknown names are ignored.
        const QString name = params.text(u"SP_Name"_s).trimmed();
        const QVariant value = params.value(u"SP_Value"_s);
        // The value is converted only for the names that want an integer, so text parameters such
        // as the training host never go through the conversion.
        auto asInt = [&] { return VariantToInt(value, name); };
        if (name == u"大厅点单收款方式"_s) sys.HallPayMode = asInt();
        else if (name == u"大厅落单出品方式"_s) sys.HallDispatchMode = asInt();
        else if (name == u"大厅消费不足最低消费收款方式"_s) sys.HallBelowMinPayMode = asInt();
        else if (name == u"M1读卡器型号"_s) sys.M1ReaderModel = static_cast<qint16>(asInt());
        else if (name == u"启用培训库"_s) sys.TrainingDbEnabled = lowByteSet(asInt());
        else if (name == u"培训库主机名"_s) sys.TrainingDbHost = value.toString();
        else if (name == u"培训库数据库名"_s) sys.TrainingDbName = value.toString();
        else if (name == u"当前是否正在使用培训库"_s) sys.UsingTrainingDb = lowByteSet(asInt());
        else if (name == u"出品单上是否打印单价"_s) sys.PrintUnitPrice = lowByteSet(asInt());
        else if (name == u"仓库接口模式"_s) sys.StoreInterfaceMode = asInt();
    }
    // Ends the first query before the second one runs on the same connection.
    params.finish();

    SqlQuery canShu(sys.venueDb, u"Select * from CK_CanShu"_s);
    canShu.exec();
    while (canShu.next()) {
        // Unlike SP_Name, this name is compared untrimmed. When several rows match, the last one
        // wins; with none, CarryForwardDate is left as it was.
        if (canShu.text(u"CKCS_Name"_s) == u"结转日期"_s)
            sys.CarryForwardDate = canShu.text(u"CKCS_Value"_s);
    }
}

}  // namespace servora
