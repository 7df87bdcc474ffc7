#pragma once

#include <QString>
#include <optional>

namespace servora {

class TSysset;

// The identifier a new row of `table` gets in `column`: nothing when the column is an
// identity (autoincrement) column, since the database assigns it; otherwise the next
// number of the counter column + "_" + table in AutoSerialNo, which starts at the column's
// current maximum plus 1. Atomic across stations. Table and column must be plain
// identifiers (std::invalid_argument otherwise); a database error throws DbError.
std::optional<qint64> AssignNewId(TSysset& sys, const QString& table, const QString& column);

}  // namespace servora
