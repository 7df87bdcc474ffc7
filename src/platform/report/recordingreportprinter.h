#pragma once

#include <QList>
#include <QString>

#include "platform/report/reportdata.h"
#include "platform/report/reportprinter.h"

namespace servora {

// A printer for tests: opens the report's datasets, as printing does, and keeps what each
// printed report was given. Needs no fonts. It can be told to fail from a given job on.
class RecordingReportPrinter final : public ReportPrinter {
public:
    struct Job {
        QString designName;
        QString title;
        QList<ReportVariable> variables;
        ReportDatasets datasets;

        QVariant variable(const QString& name) const;
        bool defines(const QString& name) const;
    };

    void printReport(ReportEngine& report) override;

    QList<Job> jobs;
    int failFrom = -1;  // jobs from this index on throw ReportError
};

}  // namespace servora
