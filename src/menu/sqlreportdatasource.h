#pragma once

#include "platform/report/reportdatasource.h"

namespace servora {

class DbConnection;

// The datasets of stored report designs, run on the venue database (the station's shared
// connection). Failed statements throw DbError.
class SqlReportDataSource final : public ReportDataSource {
public:
    explicit SqlReportDataSource(DbConnection& db) : db_(db) {}
    ReportDataset run(const ReportStatement& statement) override;

private:
    DbConnection& db_;
};

}  // namespace servora
