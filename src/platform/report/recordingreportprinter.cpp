/*
 * Records each printed report as a Job, after opening its datasets, and can be set to throw once a
 * given number of jobs exist.
 */
#include "platform/report/recordingreportprinter.h"

#include "platform/report/reportengine.h"
#include "platform/report/reporterror.h"

using namespace Qt::StringLiterals;

namespace servora {

QVariant RecordingReportPrinter::Job::variable(const QString& name) const {
    for (const ReportVariable& v : variables)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) return v.value;
    return {};
}

bool RecordingReportPrinter::Job::defines(const QString& name) const {
    for (const ReportVariable& v : variables)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void RecordingReportPrinter::printReport(ReportEngine& report) {
    // With failFrom 2, the first two reports are recorded and the third throws before its datasets
    // open, so a failed job is never recorded.
    if (failFrom >= 0 && jobs.size() >= failFrom) throw ReportError(u"打印机未就绪"_s);
    report.openDatasets();
    jobs.append({report.designName(), report.design().title, report.variables().list(), report.datasets()});
}

}  // namespace servora
