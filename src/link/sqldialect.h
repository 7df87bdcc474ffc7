#pragma once

#include <QString>
#include <QStringList>

namespace servora {

enum class DbBackend { SqlServer, Sqlite };

// The few places where the venue's T-SQL and the embedded SQLite differ. Statements are
// written once in T-SQL and take these fragments where needed; GetDate(), Len(), Left(),
// Right() and CharIndex() are registered as functions on SQLite so most statements run
// unchanged. Use Coalesce() rather than IsNull(): SQLite reads ISNULL as an operator.
class SqlDialect {
public:
    explicit SqlDialect(DbBackend backend) : backend_(backend) {}
    DbBackend backend() const { return backend_; }
    bool isSqlServer() const { return backend_ == DbBackend::SqlServer; }

    // Table hints, placed right after a table name.
    QString nolock() const;   // " WITH(NOLOCK)"
    QString rowlock() const;  // " WITH(ROWLOCK)"
    // Row limits: "select " + top(n) + "... " + limit(n).
    QString top(int rows) const;
    QString limit(int rows) const;
    // String concatenation of SQL expressions.
    QString concat(const QStringList& expressions) const;
    // The text expression as a whole number (bigint) when it holds one: 1 to 18 digits,
    // blanks around allowed; NULL otherwise. Never raises a conversion error.
    QString wholeNumberOrNull(const QString& expression) const;

    // Identifiers built from data (a column suffix, a pay-way number) must pass this check
    // before they become part of a statement (a column suffix may be empty).
    static bool isSafeIdentifier(const QString& text, bool allowEmpty = false);

private:
    DbBackend backend_;
};

}  // namespace servora
