#pragma once

#include "platform/report/reportdata.h"

namespace servora {

// Where the datasets of a design get their rows. The engine hands over each statement with
// its values bound (never pasted into the text); the station runs it on the venue
// database. A failed statement throws whatever the source's database layer throws, and the
// engine lets it through to whoever asked for the report.
class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    virtual ReportDataset run(const ReportStatement& statement) = 0;
};

}  // namespace servora
