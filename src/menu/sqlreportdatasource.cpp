/*
 * Runs one report statement on the connection, binding positional values before named ones, and
 * copies the result into a dataset of column names and value rows.
 */
#include "menu/sqlreportdatasource.h"

#include "link/db/query.h"

namespace servora {

ReportDataset SqlReportDataSource::run(const ReportStatement& statement) {
    SqlQuery query(db_, statement.sql);
    for (const QVariant& v : statement.positional) query.bind(v);
    for (const auto& [name, v] : statement.named) query.bind(name, v);
    query.exec();
    ReportDataset ds;
    const QSqlRecord header = query.record();
    for (int i = 0; i < header.count(); ++i) ds.columns << header.fieldName(i);
    for (const QSqlRecord& r : query.fetchAll()) {
        QVariantList row;
        // Values are taken by index in header order, so each row lines up with ds.columns.
        for (int i = 0; i < ds.columns.size(); ++i) row << r.value(i);
        ds.rows << row;
    }
    return ds;
}

}  // namespace servora
