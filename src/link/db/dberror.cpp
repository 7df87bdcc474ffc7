/*
 * Builds DbError values; the bool constructor maps a general failure to LinkLost and any other
 * failure to Statement, then delegates.
 */
#include "link/db/dberror.h"

namespace servora {

DbError::DbError(const QString& text, bool generalFailure, const QString& statement)
    : DbError(text, generalFailure ? DbFault::LinkLost : DbFault::Statement, statement) {}

DbError::DbError(const QString& text, DbFault fault, const QString& statement)
    : std::runtime_error(text.toStdString()), text_(text), fault_(fault), statement_(statement) {}

}  // namespace servora
