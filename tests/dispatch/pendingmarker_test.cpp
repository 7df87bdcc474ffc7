/*
 * Checks the pending marker: a statement built from a print point's mode, printer numbers and SQL
 * dialect that reads the highest pending Folio ID and the count of pending rows. Two helpers
 * support this. planOf asks the embedded database how it would run the statement, so the tests can
 * require an index search rather than a walk through Folio. markerOf reads the marker the way the
 * dispatch cycle would, from the venue's settings. The tests then pin which plan each mode gets,
 * how the SQL Server text looks, which changes move the marker, and what an empty or closed link
 * returns.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>

#include "dispatch/pendingmarker.h"
#include "dispatchvenue_fixture.h"
#include "link/db/query.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

// Prefixes the statement with EXPLAIN QUERY PLAN and binds the same values, so the plan is for the
// exact text the marker runs; each returned row's detail text becomes one step.
QStringList planOf(TestStation& st, const SqlPart& statement) {
    SqlQuery q(st.db(), u"EXPLAIN QUERY PLAN "_s + statement.text);
    statement.bindTo(q);
    q.exec();
    QStringList steps;
    while (q.next()) steps << q.text(u"detail"_s);
    return steps;
}

// Lets a case set only the mode fields it needs, leaving every other field at its default.
DispatchMode modeOf(std::function<void(DispatchMode&)> set) {
    DispatchMode mode;
    set(mode);
    return mode;
}

// Builds the statements from the venue's settings and its cycle's printer numbers. A failed read
// records a test failure and returns {-1, -1}, which matches no expected marker, so the
// comparisons fail instead of crashing.
PendingMarker markerOf(DispatchVenue& v) {
    const DispatchStatements statements(DispatchMode::fromSettings(v.st.sys()), v.cycle.PrinterNos,
                                        v.st.sys().TransFoodLocate, v.st.db().dialect());
    const std::optional<PendingMarker> marker = ReadPendingMarker(v.st.sys(), statements);
    EXPECT_TRUE(marker.has_value());
    return marker.value_or(PendingMarker{-1, -1});
}

}  // namespace

// The marker is read every 150 ms on a venue whose Folio holds the whole day and more:
// whatever the print point's mode, it must be an index search on Folio, never a walk.
TEST(PendingMarker, EveryModeReadsFolioThroughAnIndex) {
    struct Case {
        const char* name;
        DispatchMode mode;
        QStringList printers;
        QString index;
    };
    // An empty printer list expects the index without the printer column. The trailing space in
    // the mix-print index names keeps idx_Folio_MixPending from also matching
    // idx_Folio_MixPending3.
    const QList<Case> cases = {
        {"printed, two printers", {}, {u"11"_s, u"12"_s}, u"idx_Folio_Pending_Printer"_s},
        {"printed, one printer", {}, {u"11"_s}, u"idx_Folio_Pending_Printer"_s},
        {"printed, every printer", {}, {}, u"idx_Folio_Pending"_s},
        {"hall dispatch", modeOf([](DispatchMode& m) { m.hallDispatchMode = 1; }), {u"11"_s},
         u"idx_Folio_Pending_Printer"_s},
        {"transfer", modeOf([](DispatchMode& m) { m.hallPayMode = 1; m.shouKuanHuiZong = true; }),
         {u"11"_s}, u"idx_Folio_Pending_Trans"_s},
        {"mix-print", modeOf([](DispatchMode& m) { m.mixPrint = true; }), {u"11"_s, u"21"_s},
         u"idx_Folio_MixPending "_s},
        {"mix-print set 3",
         modeOf([](DispatchMode& m) { m.mixPrint = true; m.mixPrintTimes = u"3"_s; }), {u"11"_s},
         u"idx_Folio_MixPending3 "_s},
    };
    // One station serves every case, because only plans are read and no rows are needed.
    TestStation st;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DispatchStatements statements(c.mode, c.printers, u"1"_s, st.db().dialect());
        const QStringList steps = planOf(st, PendingMarkerStatement(statements));
        const QString plan = steps.join(u" | "_s);
        EXPECT_TRUE(plan.contains(u"INDEX "_s + c.index)) << plan.toStdString();
        // A SCAN on any table fails the case, not only a SCAN on Folio.
        for (const QString& step : steps) EXPECT_FALSE(step.startsWith(u"SCAN"_s)) << plan.toStdString();
    }
}

// On the venue's SQL Server the statement reads Folio alone, without locks, with the
// printer numbers bound; apart from its lock hint it is a statement the embedded venue
// plans through the pending index and that counts exactly the print point's pending rows.
TEST(PendingMarker, SqlServerStatementReadsFolioAloneThroughThePendingIndex) {
    // The second printer number holds a quote and comment dashes, so it can reach the statement
    // only as a bound value and never pasted into the text.
    const QStringList printers = {u"11"_s, u"12'--"_s};
    const DispatchStatements server({}, printers, {}, SqlDialect(DbBackend::SqlServer));
    const SqlPart marker = PendingMarkerStatement(server);
    EXPECT_EQ(marker.values, (QVariantList{u"11"_s, u"12'--"_s}));
    EXPECT_FALSE(marker.text.contains(u"12'"_s)) << marker.text.toStdString();
    const QRegularExpression hint(uR"(\s+WITH\s*\(\s*NOLOCK\s*\))"_s, QRegularExpression::CaseInsensitiveOption);
    // Folio must be followed directly by the hint and then Where, which leaves room for no second
    // table in the From clause.
    const QRegularExpression oneTable(uR"(\bFrom\s+Folio\s+WITH\s*\(\s*NOLOCK\s*\)\s+Where\b)"_s,
                                      QRegularExpression::CaseInsensitiveOption);
    EXPECT_TRUE(oneTable.match(marker.text).hasMatch()) << marker.text.toStdString();
    EXPECT_FALSE(marker.text.contains(u"Join"_s, Qt::CaseInsensitive)) << marker.text.toStdString();
    EXPECT_EQ(marker.text.count(hint), 1) << marker.text.toStdString();

    DispatchVenue v;
    SqlPart plain = marker;
    // Removing the hint leaves text the embedded database accepts, so the same SQL Server
    // statement can be planned and run here.
    plain.text.remove(hint);
    const QStringList steps = planOf(v.st, plain);
    const QString plan = steps.join(u" | "_s);
    EXPECT_TRUE(plan.contains(u"INDEX idx_Folio_Pending_Printer"_s)) << plan.toStdString();
    for (const QString& step : steps) EXPECT_FALSE(step.startsWith(u"SCAN"_s)) << plan.toStdString();

    // The filter: pending rows of its printers only.
    v.order({.group = 1, .printer = u"11"_s});
    const qint64 highest = v.order({.group = 2, .printer = u"12'--"_s});
    v.order({.group = 3, .printer = u"13"_s});
    const qint64 printed = v.order({.group = 4, .printer = u"11"_s});
    v.st.exec(u"update Folio set F_IfPrinted=1 where F_ID=?"_s, {printed});
    SqlQuery q(v.st.db(), plain.text);
    plain.bindTo(q);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(u"HighestID"_s).toLongLong(), highest);
    EXPECT_EQ(q.value(u"PendingRows"_s).toLongLong(), 2);
}

// What moves the marker of print point 01 (printer 01) and what does not.
TEST(PendingMarker, MovesWithThePrintPointsOwnPendingWorkOnly) {
    struct Case {
        const char* name;
        std::function<void(DispatchVenue&, qint64 existing)> change;
        bool moves;
    };
    // Its own new item and its pending item being printed elsewhere must move the marker. Another
    // printer's item, a payment with no printer, and settling its pending item must leave it
    // unchanged.
    const QList<Case> cases = {
        {"a new item for its printer",
         [](DispatchVenue& v, qint64) { v.order({.group = 7, .groupCount = 1}); }, true},
        {"a new item for another printer",
         [](DispatchVenue& v, qint64) { v.order({.group = 7, .printer = u"02"_s}); }, false},
        {"a payment", [](DispatchVenue& v, qint64) {
             v.order({.group = 7, .printer = QString(), .flag = u"P"_s});
         }, false},
        {"its pending item dispatched elsewhere", [](DispatchVenue& v, qint64 existing) {
             v.st.exec(u"update Folio set F_IfPrinted=1 where F_ID=?"_s, {existing});
         }, true},
        {"its pending item settled", [](DispatchVenue& v, qint64 existing) {
             v.st.exec(u"update Folio set F_SettleFlag=1 where F_ID=?"_s, {existing});
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DispatchVenue v;
        // The row on printer 02 belongs to another point, so the marker before each change is
        // {existing, 1}.
        v.order({.group = 3, .groupCount = 1, .printer = u"02"_s});
        const qint64 existing = v.order({.group = 5, .groupCount = 1});
        const PendingMarker before = markerOf(v);
        EXPECT_EQ(before, (PendingMarker{existing, 1}));
        c.change(v, existing);
        // Only whether the marker changed is checked, not what it changed to.
        EXPECT_EQ(markerOf(v) != before, c.moves);
    }
}

// Nothing pending reads as zero; a closed link reads nothing and asks nothing.
TEST(PendingMarker, EmptyAndClosedLink) {
    DispatchVenue v;
    // With no rows at all, both fields read 0.
    EXPECT_EQ(markerOf(v), (PendingMarker{0, 0}));
    v.st.db().close();
    // The statements are built after the close, from the closed link's dialect; the read must then
    // give no value at all.
    const DispatchStatements statements({}, {u"01"_s}, {}, v.st.db().dialect());
    EXPECT_FALSE(ReadPendingMarker(v.st.sys(), statements).has_value());
}
