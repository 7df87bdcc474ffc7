/*
 * Keeps a failed statement's message, general-failure flag and statement text; what() returns the
 * message.
 */
#include "link/dberror.h"

namespace servora {

DbError::DbError(const QString& text, bool generalFailure, const QString& statement)
    : std::runtime_error(text.toStdString()),
      text_(text),
      general_(generalFailure),
      statement_(statement) {}

}  // namespace servora
