/*
 * Seeds a test station's database with a small venue, and lets each test add rooms and bills
 * through one insert path. The constructor sets the business date and writes the fixed regions and
 * room types. room and master each start from a list of default columns, merge the test's
 * overrides into it by name, and pass the result to insert. insert builds one parameterized
 * statement and turns a database error into a test failure instead of letting it escape. Only a
 * reference to the station is kept.
 */
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <ostream>
#include <utility>

#include <gtest/gtest.h>

#include "link/db/dberror.h"
#include "link/db/query.h"
#include "support/teststation.h"

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace servora::testing {

using Columns = std::initializer_list<std::pair<const char*, QVariant>>;

// A venue with two regions and two room types on the test station's business date
// (2026-03-14); rooms and bills are added by each test.
class BoardVenue {
public:
    explicit BoardVenue(TestStation& station) : station_(station) {
        using namespace Qt::StringLiterals;
        // The business date is set before anything else, and master writes the same date string
        // into MT_Date, so every bill belongs to the board's current day unless a test overrides
        // MT_Date.
        station_.setSysPara(u"系统日期"_s, u"2026-03-14"_s);
        // Region 1 and type 1 are the defaults that room uses; region 2 and type 2 exist for tests
        // that move a room elsewhere.
        station_.insert(u"RoomRegion"_s, {{"RR_ID", 1}, {"RR_Name", u"一楼"_s}});
        station_.insert(u"RoomRegion"_s, {{"RR_ID", 2}, {"RR_Name", u"二楼"_s}});
        station_.insert(u"RoomType"_s, {{"RT_ID", 1}, {"RT_Name", u"小包"_s}});
        station_.insert(u"RoomType"_s, {{"RT_ID", 2}, {"RT_Name", u"大包"_s}});
    }

    // A room in region 1, type 1, at the given board position; `extra` overrides columns.
    void room(const QString& no, int order, Columns extra = {}) {
        using namespace Qt::StringLiterals;
        // The defaults are region 1, type 1, six persons and a minimum price of 300; R_OrderNum is
        // the board position the caller passes.
        QList<std::pair<QString, QVariant>> columns{{u"R_No"_s, no},      {u"RT_ID"_s, 1},
                                                    {u"RR_ID"_s, 1},      {u"R_OrderNum"_s, order},
                                                    {u"R_ManCount"_s, 6}, {u"R_LowRoomPrice"_s, 300}};
        merge(columns, extra);
        insert(u"OK_Room"_s, columns);
    }

    // A bill of the business date for a room; `extra` overrides columns.
    void master(const QString& id, const QString& roomNo, const QString& state, Columns extra = {}) {
        using namespace Qt::StringLiterals;
        QList<std::pair<QString, QVariant>> columns{{u"MT_ID"_s, id},
                                                    {u"R_No"_s, roomNo},
                                                    {u"MT_Date"_s, u"2026-03-14"_s},
                                                    {u"MT_State"_s, state}};
        merge(columns, extra);
        insert(u"Master"_s, columns);
    }

private:
    // Each extra column replaces every default whose name matches ignoring case, and a name with
    // no match is appended. Example: room("101", 1, {{"rr_id", 2}}) still has six columns, with
    // region 2.
    static void merge(QList<std::pair<QString, QVariant>>& columns, Columns extra) {
        for (const auto& [name, value] : extra) {
            const QString key = QString::fromUtf8(name);
            bool replaced = false;
            for (auto& column : columns)
                if (column.first.compare(key, Qt::CaseInsensitive) == 0) {
                    column.second = value;
                    replaced = true;
                }
            if (!replaced) columns.append({key, value});
        }
    }

    // Builds "insert into T (a,b) values (?,?)" with one mark per column, then binds the values in
    // the same order as the names, which keeps each name paired with its value.
    void insert(const QString& table, const QList<std::pair<QString, QVariant>>& columns) {
        using namespace Qt::StringLiterals;
        QStringList names;
        QStringList marks;
        for (const auto& column : columns) {
            names << column.first;
            marks << u"?"_s;
        }
        try {
            SqlQuery q(station_.db(), u"insert into "_s + table + u" ("_s + names.join(u',') +
                                          u") values ("_s + marks.join(u',') + u')');
            for (const auto& column : columns) q.bind(column.second);
            q.exec();
        } catch (const DbError& e) {
            ADD_FAILURE() << "insert into " << table.toStdString() << ": " << e.text().toStdString();
        }
    }

    // The station must outlive the fixture.
    TestStation& station_;
};

}  // namespace servora::testing
