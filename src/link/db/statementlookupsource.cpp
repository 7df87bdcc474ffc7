/*
 * Answers a lookup's rows by running one statement with positional values on the shared connection
 * and copying every row into plain lists.
 */
#include "link/db/statementlookupsource.h"

#include <QSqlField>

#include "link/db/query.h"

namespace servora {

StatementLookupSource::StatementLookupSource(DbConnection& db, QString sql, QList<QVariant> values)
    : db_(db), sql_(std::move(sql)), values_(std::move(values)) {}

LookupRows StatementLookupSource::fetch() {
    // Values bind positionally in list order; the column names come from the result header, so
    // they are filled even when no row returns.
    SqlQuery query(db_, sql_);
    for (const QVariant& value : values_) query.bind(value);
    query.exec();
    LookupRows result;
    const QSqlRecord header = query.record();
    for (int i = 0; i < header.count(); ++i) result.columns.append(header.fieldName(i));
    // fetchAll() reads to the end and finishes the query, freeing the connection.
    for (const QSqlRecord& row : query.fetchAll()) {
        QVariantList values;
        values.reserve(row.count());
        for (int i = 0; i < row.count(); ++i) values.append(row.value(i));
        result.rows.append(values);
    }
    return result;
}

}  // namespace servora
