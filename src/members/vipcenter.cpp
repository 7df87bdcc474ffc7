/*
 * Reads the venue's registration with the central member service from Sys_SysInfo, and sends
 * request bodies to that service. MemberGifts::send builds the address with cmd=61107. It then
 * calls the plugged-in getUrl or falls back to HttpGetUrl, which posts the body and waits in a
 * local event loop until the reply finishes or a timer fires.
 */
#include "members/vipcenter.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

#include "link/db/dberror.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

void LoadVipCenterSettings(TSysset& sys, VipCenterSettings& settings) {
    // Loaded is set before reading, so a failed or empty read is not retried.
    if (settings.Loaded) return;
    settings.Loaded = true;
    try {
        SqlQuery q(sys.venueDb, u"Select * from Sys_SysInfo "_s);
        q.exec();
        if (!q.next()) return;
        // Without a center site id the defaults stay: local mode and site id 0.
        if (q.isNull(u"SI_CS_ID"_s) || q.text(u"SI_CS_ID"_s).trimmed().isEmpty()) return;
        settings.VipWithCenter = q.toInt(u"SI_VIPWithCenter"_s) != 0;
        settings.CenterSiteId = q.toInt(u"SI_CS_ID"_s);
        settings.CenterSiteName = q.text(u"SI_CS_Name"_s);
    } catch (const DbError&) {
        // Read once per run, also when the read failed: the venue stays in local mode.
    }
}

QByteArray HttpGetUrl(const QUrl& url, const QByteArray& body, int timeoutMs) {
    if (!url.isValid() || url.host().isEmpty()) return {};
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    // The transfer timeout and the single-shot timer share timeoutMs, and the timer bounds the
    // whole wait.
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.post(request, body);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // The loop runs only while the reply is pending, and it quits on finished or on the timer.
    if (!reply->isFinished()) loop.exec();
    QByteArray answer;
    // After a timeout the reply is still open and gets aborted; in every case it is deleted here,
    // before the manager goes out of scope.
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError) answer = reply->readAll();
    else reply->abort();
    delete reply;
    return answer;
}

QUrl MemberGifts::requestUrl() const {
    QUrl url(serviceAddress.trimmed());
    // Any path in the configured address is replaced by "/".
    url.setPath(u"/"_s);
    QUrlQuery query;
    query.addQueryItem(u"cmd"_s, u"61107"_s);
    url.setQuery(query);
    return url;
}

QByteArray MemberGifts::send(const QByteArray& body) const {
    if (getUrl) return getUrl(requestUrl(), body);
    return HttpGetUrl(requestUrl(), body, timeoutMs);
}

MemberGifts MemberGifts::fromSettings(const TSysset& sys) {
    MemberGifts gifts;
    gifts.serviceAddress = sys.MemberCenterUrl;
    gifts.timeoutMs = sys.MemberCenterTimeoutMs;
    return gifts;
}

}  // namespace servora
