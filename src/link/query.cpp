/*
 * Wraps QSqlQuery for one DbConnection. The statement text and its positional and named values are
 * kept in the object. exec builds a fresh forward-only query on the connection's current database
 * and prepares it when anything is bound. It turns any failure into a DbError with a classified
 * fault. Rows are then read through next and the value helpers until finish or the next exec.
 * VariantToInt converts a column value to int and throws when it is not a whole number.
 */
#include "link/query.h"

#include <QSqlError>

#include "link/connection.h"
#include "link/dberror.h"
#include "link/dbfault.h"

using namespace Qt::StringLiterals;

namespace servora {

bool IsGeneralFailure(const QSqlError& error, DbBackend backend) {
    const DbFault fault = ClassifyDbFault(error, backend);
    // Only an I/O error or a lost link counts; every other classified fault gives false.
    return fault == DbFault::IoError || fault == DbFault::LinkLost;
}

SqlQuery::SqlQuery(DbConnection& db, const QString& sql)
    : db_(db), sql_(sql), query_(db.database()) {
    query_.setForwardOnly(true);
    // Under HighPrecision numbers can arrive as text, which VariantToInt and Money::fromVariant
    // then convert.
    query_.setNumericalPrecisionPolicy(QSql::HighPrecision);
}

SqlQuery::~SqlQuery() { query_.finish(); }

void SqlQuery::setSql(const QString& sql) {
    // Open results are closed but bound values stay; clearBindings drops them.
    finish();
    sql_ = sql;
}

QString SqlQuery::describe() const {
    QString text = sql_;
    QStringList values;
    for (const QVariant& v : positional_) values << v.toString();
    for (const auto& [name, v] : named_) values << name + u'=' + v.toString();
    // For "select x from t where a=? and b=:b" with 5 bound by position and :b bound to 7, the
    // text gains " -- [5, :b=7]".
    if (!values.isEmpty()) text += u" -- ["_s + values.join(u", "_s) + u']';
    return text;
}

SqlQuery& SqlQuery::bind(const QVariant& value) {
    positional_.append(value);
    return *this;
}

SqlQuery& SqlQuery::bind(const QString& name, const QVariant& value) {
    // "id" and ":id" name the same placeholder.
    named_.append({name.startsWith(u':') ? name : u':' + name, value});
    return *this;
}

void SqlQuery::clearBindings() {
    positional_.clear();
    named_.clear();
}

SqlQuery& SqlQuery::exec() {
    finish();
    if (!db_.isOpen()) throw DbError(u"数据库连接已关闭"_s, true, sql_);
    if (db_.transactionLost()) throw DbError(LostTransactionText(), false, sql_);
    // A connection reopened since this object was made has a new driver underneath.
    query_ = QSqlQuery(db_.database());
    query_.setForwardOnly(true);
    query_.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = false;
    // Without bound values the text runs directly; otherwise it is prepared and positional values
    // are added before named ones.
    if (positional_.isEmpty() && named_.isEmpty()) {
        ok = query_.exec(sql_);
    } else {
        ok = query_.prepare(sql_);
        if (ok) {
            for (const QVariant& v : positional_) query_.addBindValue(v);
            for (const auto& [name, v] : named_) query_.bindValue(name, v);
            ok = query_.exec();
        }
    }
    if (!ok) {
        const QSqlError error = query_.lastError();
        throw DbError(error.text(), ClassifyDbFault(error, db_.backend()), sql_);
    }
    active_ = true;
    return *this;
}

bool SqlQuery::isActive() const { return active_ && query_.isActive(); }

// Gives false before exec and after finish or fetchAll.
bool SqlQuery::next() { return active_ && query_.next(); }

int SqlQuery::columnIndex(const QString& column) const {
    const int index = query_.record().indexOf(column);
    // An unknown column name throws here; value(int) passes its index through unchecked.
    if (index < 0) throw DbError(u"结果中没有字段 "_s + column, false, sql_);
    return index;
}

QVariant SqlQuery::value(const QString& column) const { return query_.value(columnIndex(column)); }

QVariant SqlQuery::value(int index) const { return query_.value(index); }

QString SqlQuery::text(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

int SqlQuery::toInt(const QString& column) const { return VariantToInt(value(column), column); }

Money SqlQuery::money(const QString& column) const { return Money::fromVariant(value(column)); }

bool SqlQuery::isNull(const QString& column) const { return value(column).isNull(); }

QSqlRecord SqlQuery::record() const { return query_.record(); }

int SqlQuery::numRowsAffected() const { return query_.numRowsAffected(); }

// Being forward-only, this collects only rows not yet passed by next, then finishes the query.
QList<QSqlRecord> SqlQuery::fetchAll() {
    QList<QSqlRecord> rows;
    while (next()) rows.append(query_.record());
    finish();
    return rows;
}

void SqlQuery::finish() {
    if (query_.isActive()) query_.finish();
    active_ = false;
}

int VariantToInt(const QVariant& value, const QString& what) {
    // Missing and NULL values count as 0.
    if (!value.isValid() || value.isNull()) return 0;
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            // Integer and bool types go through a 64-bit value and are narrowed with a plain cast.
            return static_cast<int>(value.toLongLong());
        default:
            break;
    }
    const QString text = value.toString().trimmed();
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok) return n;
    // Whole numbers that come back as decimal text ("12.0000").
    const Money m = Money::fromText(text, &ok);
    // "12.0000" fails toInt but parses as Money whose units are a whole multiple of kScale, giving
    // 12; "12.5" leaves a remainder and reaches the throw.
    if (ok && m.units() % Money::kScale == 0) return static_cast<int>(m.units() / Money::kScale);
    throw DbError(u"'"_s + value.toString() + u"' 不是有效的整数"_s +
                      (what.isEmpty() ? QString() : u" ("_s + what + u')'),
                  false);
}

}  // namespace servora
