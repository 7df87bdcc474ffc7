#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "platform/core/lookuprows.h"

namespace servora {

class DbConnection;

// A lookup edit's rows read by a statement on the shared connection, with bound values.
// Every row is read at once, so the connection is free again when fetch() returns; a
// failure throws DbError.
class StatementLookupSource final : public LookupRowSource {
public:
    StatementLookupSource(DbConnection& db, QString sql, QList<QVariant> values = {});
    LookupRows fetch() override;

private:
    DbConnection& db_;
    QString sql_;
    QList<QVariant> values_;
};

}  // namespace servora
