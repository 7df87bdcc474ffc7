/*
 * Chooses the connection icon from the state of the venue database, and fills the status bar's
 * text panels from the settings and the client information texts.
 */
#include "shell/statusbartexts.h"

#include "link/db/dbhelpers.h"
#include "link/db/sysset.h"
#include "link/net/clientinfo.h"
#include "shell/statusbarpanels.h"

using namespace Qt::StringLiterals;

namespace servora {

ConnectionIcon ConnectionState(const TSysset& sys) {
    // A closed database outranks the training flag.
    if (!sys.venueDb.isOpen()) return ConnectionIcon::Disconnected;
    return sys.UsingTrainingDb ? ConnectionIcon::Training : ConnectionIcon::Live;
}

void FillStatusBarTexts(StatusBarPanels& panels, TSysset& sys,
                        const std::function<QString(const QString&)>& decodeVenueName) {
    using P = StatusBarPanels;
    panels.setText(P::Operator, u"操作员:"_s + sys.CurClerkName);
    panels.setText(P::Date, u"系统日期:"_s + BusinessDate(sys));
    // Two texts joined by a space: if both are empty, the panel holds a single space.
    panels.setText(P::Info, ClientInfoText(sys.ClientInfo, kInfoText3) + u' ' +
                                ClientInfoText(sys.ClientInfo, kInfoText4));
    panels.setText(P::Title, ClientInfoText(sys.ClientInfo, kTitleText));
    const QString venueCipher = ClientInfoText(sys.ClientInfo, kVenueNameCipher).trimmed();
    // The trimmed text is decoded. With no decoder, the panel is set to an empty string.
    panels.setText(P::Venue, decodeVenueName ? decodeVenueName(venueCipher) : QString());
}

void ShowConnectionIcon(StatusBarPanels& panels, ConnectionIcon icon) {
    static const char16_t* const kTips[] = {u"已连接数据库", u"数据库连接已断开", u"正在使用培训库"};
    // The tips are indexed by the enum's numeric value, so their order must follow
    // ConnectionIcon's declaration.
    panels.setConnectionIcon(connectionPixmap(icon, 16), QString::fromUtf16(kTips[static_cast<int>(icon)]));
}

}  // namespace servora
