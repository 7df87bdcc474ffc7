#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace servora {

class TSysset;

// The venue's registration with the suite's central member service, read from
// Sys_SysInfo once per run (LoadVipCenterSettings).
struct VipCenterSettings {
    bool Loaded = false;
    bool VipWithCenter = false;  // member data is held by the central service
    int CenterSiteId = 0;        // the venue's id there ("CSID")
    QString CenterSiteName;
};

// Reads the settings on the first call; later calls do nothing. A failed read leaves the
// venue in local mode and still counts as loaded.
void LoadVipCenterSettings(TSysset& sys, VipCenterSettings& settings);

// Sends a body to an address and answers the reply body; an empty answer when the service
// cannot be reached or does not answer in time. The program uses HttpGetUrl; tests may
// plug in their own.
using GetUrlFunction = std::function<QByteArray(const QUrl& url, const QByteArray& body)>;

// POSTs the body with Qt Network and waits at most `timeoutMs` in a local event loop, so
// the station's timers and windows keep running meanwhile. Any failure, an HTTP error
// status or the timeout answers an empty body.
QByteArray HttpGetUrl(const QUrl& url, const QByteArray& body, int timeoutMs);

// Everything the member refund needs for one run of the station: the settings (loaded
// once) and how the central service is reached.
struct MemberGifts {
    VipCenterSettings settings;
    QString serviceAddress;  // e.g. "http://127.0.0.1:8088" (TSysset::MemberCenterUrl)
    int timeoutMs = 10000;
    GetUrlFunction getUrl;   // empty: HttpGetUrl with timeoutMs

    // The request address: the service address with the path "/" and "cmd=61107".
    QUrl requestUrl() const;
    QByteArray send(const QByteArray& body) const;

    static MemberGifts fromSettings(const TSysset& sys);
};

}  // namespace servora
