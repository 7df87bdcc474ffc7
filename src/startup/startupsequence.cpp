#include "startup/startupsequence.h"

#include <QTcpSocket>

#include "link/net/clientinfo.h"
#include "link/net/datagramserver.h"
#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/net/streamclient.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"
#include "platform/core/waitms.h"
#include "link/net/codecs.h"
#include "startup/stationconfig.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

const QString kUdpPortInUse = u"Udp端口已被占用，请重新选择!"_s;
const QString kUdpFailed = u"初始化UDP通讯协议失败!"_s;
const QString kNoMainServer = u"连接主服务器失败,请检查主服务器程序是否开启。"_s;
const QString kTcpPortInUse = u"TCP端口已被占用，请重新选择!"_s;
const QString kTcpRefused = u"连接主服务器失败,请检查主服务器程序是否开启."_s;
const QString kTcpFailed = u"初始化TCP通讯协议失败!"_s;
const QString kBadCredentials = u"SQL Server登录密码不对!"_s;
const QString kCannotConnect = u"连接网络数据库失败，有部分功能暂时不能使用!"_s;

constexpr int kDiscoveryWaitMs = 500;
constexpr int kDiscoveryRetries = 19;  // after the first request: 20 in all

bool fail(TSysset& sys, const QString& text) {
    sys.prompter().ShowPrompt(text);
    return false;
}

// Points the closed connection at the venue database and opens it; a failure is shown and
// start-up goes on with the connection closed.
void openVenueDatabase(TSysset& sys, const StartupOptions& options, const QString& host) {
    sys.venueDb.close();
    if (options.pointConnection)
        options.pointConnection(sys, host, sys.FirstCatalog);
    else
        sys.pointConnectionAt(host, sys.FirstCatalog);
    sys.DbHost = host;
    if (!sys.venueDb.open()) sys.prompter().ShowPrompt(kCannotConnect);
}

// Asks by datagram where the main server is: one request, and up to 19 more while no
// answer has named it. An address from the configuration file still gets the first one.
bool discoverMainServer(TSysset& sys, DatagramServer& udpMain) {
    udpMain.SendDatagram("901");
    WaitMs(kDiscoveryWaitMs);
    for (int retry = 0; sys.MainServerIp.isEmpty() && retry < kDiscoveryRetries; ++retry) {
        udpMain.SendDatagram("901");
        WaitMs(kDiscoveryWaitMs);
    }
    return !sys.MainServerIp.isEmpty();
}

// The client-information record, the credentials, the database and the pictures. Stream
// failures before a transfer starts throw StreamError.
bool fetchFromMainServer(TSysset& sys, const StartupOptions& options) {
    QTcpSocket tcpMyClient;
    const int timeoutMs = sys.StreamTimeoutSeconds > 0 ? sys.StreamTimeoutSeconds * 1000 : 0;
    switch (ConnectStreamLink(tcpMyClient, sys.MainServerIp, sys.TcpPort, timeoutMs)) {
        case StreamConnect::Connected:
        case StreamConnect::OtherSocketError: break;  // the first request reports it
        case StreamConnect::LocalPortInUse: return fail(sys, kTcpPortInUse);
        case StreamConnect::Refused: return fail(sys, kTcpRefused);
        case StreamConnect::NotInitialised: return fail(sys, kTcpFailed);
        case StreamConnect::TimedOut: return fail(sys, kTcpRefused + u"("_s + StreamStalledText(timeoutMs) + u')');
    }

    auto fetch = [&](const char* name, QByteArray& into) {
        FetchStream(tcpMyClient, sys.prompter(), QString::fromLatin1(name), into, timeoutMs);
    };
    PrefillClientFlags(sys.ClientInfo);
    QByteArray clientInfo;
    fetch(kStreamClientInfo, clientInfo);
    OverlayClientInfo(sys.ClientInfo, clientInfo);
    sys.DbPasswordCipher = ClientInfoText(sys.ClientInfo, kDbPasswordField);

    sys.venueDb.close();
    if (!DecodeDbCredentials(sys.DbPasswordCipher, sys.SecretKeyText, &sys.DbPassword))
        return fail(sys, kBadCredentials);
    openVenueDatabase(sys, options, sys.MainServerIp);

    fetch(kStreamBigLogo, sys.BigLogo);
    fetch(kStreamSmallLogo, sys.SmallLogo);
    fetch(kStreamLoginImage, sys.LoginImage);
    fetch(kStreamUserLogo, sys.UserLogo);
    if (tcpMyClient.state() != QAbstractSocket::UnconnectedState) tcpMyClient.disconnectFromHost();
    return true;
}

bool connectNetworked(TSysset& sys, DatagramServer& udpMain, const StartupOptions& options) {
    switch (udpMain.activate()) {
        case DatagramServer::Activation::Active: break;
        case DatagramServer::Activation::PortInUse: return fail(sys, kUdpPortInUse);
        case DatagramServer::Activation::Failed: return fail(sys, kUdpFailed);
    }
    if (!discoverMainServer(sys, udpMain)) return fail(sys, kNoMainServer);
    // From now on announcements are taken only from this server (and a configured one).
    sys.DiscoveredMainServerIp = sys.MainServerIp;
    return fetchFromMainServer(sys, options);
}

// A stand-alone station: the embedded database and nothing from a main server. Without
// its database it has nothing to run on, so a failure ends start-up with the reason.
bool connectStandAlone(TSysset& sys, const StartupOptions& options) {
    PrefillClientFlags(sys.ClientInfo);
    sys.venueDb.close();
    if (options.pointConnection)
        options.pointConnection(sys, u"."_s, sys.FirstCatalog);
    else
        sys.pointConnectionAt(u"."_s, sys.FirstCatalog);
    sys.DbHost = u"."_s;
    QString reason;
    if (sys.venueDb.open(&reason)) return true;
    return fail(sys, u"无法打开内置数据库 %1: %2"_s.arg(sys.EmbeddedDbPath, reason));
}

bool checkAndLoad(TSysset& sys) {
    const int version = DbVersion(sys);
    if (version < kRequiredDbVersion) return fail(sys, VersionMessage(version));
    LoadSystemParams(sys);
    sys.CardReaderType = CardReaderTypeFromFlags(sys.ClientInfo);
    if (sys.UsingTrainingDb) UseTrainingDb(sys);
    // A stand-alone station's database runs on this computer's own clock.
    if (!sys.isStandAlone()) SyncClockToServer(sys);
    return true;
}

}  // namespace

QString VersionMessage(int version) {
    QString text = QString::number(version);
    text.insert(1, u'.');
    return u"该Exe文件需(8.00)版本的数据库,\r当前数据库的版本为("_s + text + u"),"_s + u"\r"_s +
           u"请与供应商联系!"_s;
}

bool RunStartup(TSysset& sys, DatagramServer& udpMain, const StartupOptions& options) {
    try {
        ReadStationConfig(sys, options.appDir, options.configFile);
        if (!options.logDir.isEmpty()) sys.LogDir = options.logDir;
        if (!options.embeddedDatabase.isEmpty()) sys.EmbeddedDbPath = options.embeddedDatabase;
        sys.BigLogo.clear();
        sys.SmallLogo.clear();
        sys.LoginImage.clear();
        sys.UserLogo.clear();

        const bool connected = sys.isStandAlone() ? connectStandAlone(sys, options)
                                                  : connectNetworked(sys, udpMain, options);
        if (!connected) return false;
        return checkAndLoad(sys);
    } catch (const DbError& e) {
        return fail(sys, e.text());
    } catch (const StreamError& e) {
        return fail(sys, e.text());
    } catch (const std::exception& e) {
        return fail(sys, QString::fromUtf8(e.what()));
    }
}

}  // namespace servora
