#pragma once

#include <QString>
#include <QStringList>
#include <optional>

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
    // The text expression as a whole number (bigint) when it holds one: 1 to 18 ASCII digits,
    // blanks around allowed; NULL otherwise. Never raises a conversion error, whatever the
    // column's collation: full-width digits are not digits here.
    QString wholeNumberOrNull(const QString& expression) const;
    // Any other fragment the two databases write differently: the SQL Server text or the
    // embedded database's text.
    QString pick(const QString& sqlServer, const QString& sqlite) const;
    // A statement of a branch that only the embedded database runs (SQL Server takes a
    // statement of its own there), e.g. a look into sqlite_master.
    static QString sqliteOnly(const QString& statement);

    // The text as a whole number the way wholeNumberOrNull reads it; nothing otherwise.
    static std::optional<qint64> wholeNumber(const QString& text);

    // Identifiers built from data (a column suffix, a pay-way number) must pass this check
    // before they become part of a statement (a column suffix may be empty).
    static bool isSafeIdentifier(const QString& text, bool allowEmpty = false);

    // Statement recording (tests only; see StatementRecorder). While marking is on, every
    // fragment the embedded database gets is wrapped in comments that carry the fragment
    // SQL Server would get, so that a statement run on the embedded database can be shown
    // as SQL Server would receive it. Off, the fragments are plain text.
    static void setMarkingFragments(bool on);
    static bool markingFragments();
    // The statement without the marks: the text the embedded database runs.
    static QString unmarked(const QString& statement);
    // The statement as SQL Server would get it; nothing for a statement that only the
    // embedded database runs.
    static std::optional<QString> sqlServerForm(const QString& statement);

private:
    QString fragment(const QString& sqlServer, const QString& sqlite) const;

    DbBackend backend_;
};

}  // namespace servora
