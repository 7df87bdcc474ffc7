#pragma once

#include <sqlite3.h>

#include <QSqlDriver>
#include <QVariant>

#include "link/db/connection.h"

namespace servora::testing {

// Gives the (open) embedded connection a function FailIo(): a statement that calls it fails
// as a broken disk or a lost link would, with an I/O error. Tests using it link SQLite.
inline void AddFailingFunction(DbConnection& db) {
    static const auto failIo = [](sqlite3_context* ctx, int, sqlite3_value**) {
        sqlite3_result_error(ctx, "disk I/O error", -1);
        sqlite3_result_error_code(ctx, SQLITE_IOERR);
    };
    const QVariant handle = db.database().driver()->handle();
    sqlite3* h = *static_cast<sqlite3* const*>(handle.constData());
    sqlite3_create_function_v2(h, "FailIo", 0, SQLITE_UTF8, nullptr, +failIo, nullptr, nullptr, nullptr);
}

}  // namespace servora::testing
