#pragma once

#include <QString>
#include <functional>

#include "shell/stationicons.h"

namespace servora {

class StatusBarPanels;
class TSysset;

// Which icon the status bar shows for the shared connection.
ConnectionIcon ConnectionState(const TSysset& sys);

// The status bar's texts after the login: the operator, the business date (read from the
// database, once), the venue's information texts and its name, stored scrambled
// (`decodeVenueName` turns it into plain text; none leaves the panel empty).
void FillStatusBarTexts(StatusBarPanels& panels, TSysset& sys,
                        const std::function<QString(const QString&)>& decodeVenueName);

// The connection icon with its tip.
void ShowConnectionIcon(StatusBarPanels& panels, ConnectionIcon icon);

}  // namespace servora
