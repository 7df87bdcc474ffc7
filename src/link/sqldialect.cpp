/*
 * Emits the SQL fragments that differ between SQL Server and SQLite, choosing by the backend fixed
 * at construction; isSafeIdentifier is a static character check.
 */
#include "link/sqldialect.h"

using namespace Qt::StringLiterals;

namespace servora {

QString SqlDialect::nolock() const { return isSqlServer() ? u" WITH(NOLOCK)"_s : QString(); }

QString SqlDialect::rowlock() const { return isSqlServer() ? u" WITH(ROWLOCK)"_s : QString(); }

QString SqlDialect::top(int rows) const {
    // TOP ends with a space and LIMIT starts with one, so "select " + top(5) + "a from t" +
    // limit(5) reads correctly on either database.
    return isSqlServer() ? u"TOP "_s + QString::number(rows) + u' ' : QString();
}

QString SqlDialect::limit(int rows) const {
    return isSqlServer() ? QString() : u" LIMIT "_s + QString::number(rows);
}

QString SqlDialect::concat(const QStringList& expressions) const {
    return expressions.join(isSqlServer() ? u" + "_s : u" || "_s);
}

QString SqlDialect::wholeNumberOrNull(const QString& expression) const {
    // CASE evaluates the cast only for rows that passed the test, on both databases.
    if (isSqlServer()) {
        const QString t = u"LTRIM(RTRIM("_s + expression + u"))"_s;
        // The pattern rejects any non-digit, and 18 digits always fit a bigint. A blank value
        // fails the length test, and a CASE with no ELSE yields NULL.
        return u"(CASE WHEN "_s + t + u" NOT LIKE '%[^0-9]%' AND LEN("_s + t +
               u") BETWEEN 1 AND 18 THEN CAST("_s + t + u" AS bigint) END)"_s;
    }
    const QString t = u"trim("_s + expression + u")"_s;
    return u"(CASE WHEN "_s + t + u" NOT GLOB '*[^0-9]*' AND length("_s + t +
           u") BETWEEN 1 AND 18 THEN CAST("_s + t + u" AS INTEGER) END)"_s;
}

bool SqlDialect::isSafeIdentifier(const QString& text, bool allowEmpty) {
    if (text.isEmpty()) return allowEmpty;
    // Only ASCII letters, digits and underscore pass: "pay_3" does, "a b" and "x;" do not.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
                        (u >= u'0' && u <= u'9') || u == u'_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace servora
