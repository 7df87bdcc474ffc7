/*
 * Builds a test station on a fresh embedded venue and gives tests small SQL helpers that turn any
 * DbError into a non-fatal test failure instead of an exception. The constructor hands the fake
 * clock and recording prompter to the system settings, points the venue at SQLite memory or at a
 * file in the temporary folder, opens it and creates the schema. Every helper goes through db(),
 * and values are bound positionally in the order given.
 */
#include "support/teststation.h"

#include <gtest/gtest.h>

#include "link/db/dberror.h"
#include "link/db/embeddedvenue.h"
#include "link/db/query.h"

using namespace Qt::StringLiterals;

namespace servora::testing {

// Members are built in declaration order, so clock_ and prompter_ already exist when TSysset is
// made from them, even though prompter_ is not in this list.
TestStation::TestStation(Storage storage)
    : clock_(QDateTime(QDate(2026, 3, 14), QTime(20, 30, 0))),
      sys_(std::make_unique<TSysset>(clock_, prompter_)) {
    // ":memory:" is SQLite's name for an in-memory database; the File storage puts venue.db inside
    // dir_, which QTemporaryDir removes on destruction.
    path_ = storage == Storage::Memory ? u":memory:"_s : dir_.filePath(u"venue.db"_s);
    sys_->LogDir = dir_.path();
    sys_->EmbeddedDbPath = path_;
    sys_->DbHost = u"."_s;
    sys_->venueDb.useSqlite(path_, true);
    QString error;
    // ADD_FAILURE records a failure without returning, since a constructor cannot use ASSERT_*, so
    // schema creation is still attempted afterwards.
    if (!sys_->venueDb.open(&error)) ADD_FAILURE() << "cannot open venue: " << error.toStdString();
    try {
        CreateEmbeddedVenue(sys_->venueDb);
    } catch (const DbError& e) {
        ADD_FAILURE() << "schema: " << e.text().toStdString();
    }
}

TestStation::~TestStation() = default;

void TestStation::exec(const QString& sql, std::initializer_list<QVariant> values) {
    try {
        SqlQuery q(db(), sql);
        for (const QVariant& v : values) q.bind(v);
        q.exec();
    } catch (const DbError& e) {
        ADD_FAILURE() << "statement failed: " << sql.toStdString() << ": " << e.text().toStdString();
    }
}

// Yields an invalid QVariant when there is no row or the query fails, so callers converting with
// toInt get 0.
QVariant TestStation::scalar(const QString& sql, std::initializer_list<QVariant> values) {
    try {
        SqlQuery q(db(), sql);
        for (const QVariant& v : values) q.bind(v);
        q.exec();
        if (q.next()) return q.value(0);
    } catch (const DbError& e) {
        ADD_FAILURE() << "query failed: " << sql.toStdString() << ": " << e.text().toStdString();
    }
    return {};
}

// Builds "insert into T (a,b) values (?,?)" with one placeholder per column and binds the values
// in the same order; table and column names go into the text as given, values only as bound
// parameters.
void TestStation::insert(const QString& table,
                         std::initializer_list<std::pair<const char*, QVariant>> columns) {
    QStringList names;
    QStringList marks;
    for (const auto& column : columns) {
        names << QString::fromUtf8(column.first);
        marks << u"?"_s;
    }
    try {
        SqlQuery q(db(), u"insert into "_s + table + u" ("_s + names.join(u',') + u") values ("_s +
                             marks.join(u',') + u')');
        for (const auto& column : columns) q.bind(column.second);
        q.exec();
    } catch (const DbError& e) {
        ADD_FAILURE() << "insert into " << table.toStdString() << ": " << e.text().toStdString();
    }
}

// Deleting first keeps one row per name, so a repeated call replaces the value rather than adding
// a duplicate.
void TestStation::setSysPara(const QString& name, const QVariant& value) {
    exec(u"delete from OK_SysPara where SP_Name=?"_s, {name});
    insert(u"OK_SysPara"_s, {{"SP_Name", name}, {"SP_Value", value}});
}

}  // namespace servora::testing
