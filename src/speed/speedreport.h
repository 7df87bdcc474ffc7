#pragma once

#include "platform/report/reportdesign.h"
#include "speed/speedexport.h"

namespace servora {

class ReportEngine;

// The A4 printout of the service-speed figures, a design of the report engine: the
// heading, a table of print points and hours, and the slowest groups.
ReportDesign SpeedReportDesign();

// Loads the design into the engine and hands it the figures as the datasets "Hours" and
// "Slowest" and the variables rmTitle, rmPeriod and rmTarget.
void PrepareSpeedReport(ReportEngine& engine, const SpeedSummary& summary, const SpeedPeriod& period);

}  // namespace servora
