#include <gtest/gtest.h>

#include "dispatch/dispatchstatements.h"
#include "link/db/query.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

// How SQLite runs a statement, one step per line.
QStringList planOf(TestStation& st, const SqlPart& statement) {
    SqlQuery q(st.db(), u"EXPLAIN QUERY PLAN "_s + statement.text);
    statement.bindTo(q);
    q.exec();
    QStringList steps;
    while (q.next()) steps << q.text(u"detail"_s);
    return steps;
}

}  // namespace

// A mix-print point's tick looks for its oldest row not yet mix-printed: with a million
// dispatched rows behind it, that must be an index lookup per printer, never a walk
// through Folio.
TEST(PendingIndex, MixPrintSelectionFindsItsRowsThroughAnIndex) {
    TestStation st;
    for (const QString& suffix : {u""_s, u"1"_s, u"3"_s}) {
        DispatchMode mode;
        mode.mixPrint = true;
        mode.mixPrintTimes = suffix;
        const DispatchStatements statements(mode, {u"01"_s, u"02"_s}, {}, st.db().dialect());
        const QStringList steps = planOf(st, statements.selection());
        const QString plan = steps.join(u" | "_s);
        EXPECT_TRUE(plan.contains(u"idx_Folio_MixPending"_s + suffix + u' ')) << plan.toStdString();
        for (const QString& step : steps)
            EXPECT_FALSE(step.startsWith(u"SCAN F"_s)) << plan.toStdString();
    }
}
