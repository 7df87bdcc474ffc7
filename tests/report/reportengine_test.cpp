/*
 * Tests how ReportEngine turns a design's dataset entries into statements for a ReportDataSource.
 * Named placeholders become bindings and never text, and a statement handed in through
 * setStatement passes on with its values. A missing variable or a missing source makes
 * openDatasets throw a ReportError whose text names what is absent. A recording source keeps every
 * statement it receives for inspection, while rows given through setDataset need no source. Each
 * test loads a design, defines variables or data, then calls openDatasets, in that order.
 */
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/report/reportdatasource.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporterror.h"
#include "support/reportdesigns.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// A data source that keeps the statements it is handed and answers one row each.
class RecordingDataSource final : public ReportDataSource {
public:
    // Answers one row whose only value is the number of statements received so far, so the first
    // call yields a row holding 1.
    ReportDataset run(const ReportStatement& statement) override {
        statements << statement;
        ReportDataset ds;
        ds.columns = {u"n"_s};
        ds.rows = {{statements.size()}};
        return ds;
    }
    QList<ReportStatement> statements;
};

class ReportEngineTest : public ::testing::Test {
protected:
    // A fixed clock keeps any time the engine reads the same on every run.
    FakeClock clock{QDateTime(QDate(2026, 3, 14), QTime(20, 30))};
    RecordingDataSource source;
    // Declared after clock and source: members are built in declaration order, so both exist when
    // the engine takes them.
    ReportEngine engine{&source, clock};
};

}  // namespace

TEST_F(ReportEngineTest, PlaceholdersGoToTheSourceAsBoundValuesNeverAsText) {
    engine.loadDesignStream(
        DesignWithDatasets(uR"([{"name":"Lines","sql":"Select * From CK_DanJuMingXi Where DJ_ID=:rmDanJuID And HP_Name<>':notAParameter' And DJ_ID<>:rmDanJuID"}])"_s),
        u"调拨单"_s);
    // The value looks like extra SQL; the checks below show it travels only as a bound value.
    engine.defineVariable(u"rmDanJuID"_s, u"7 Or 1=1"_s);
    engine.openDatasets();
    ASSERT_EQ(source.statements.size(), 1);
    const ReportStatement& st = source.statements[0];
    // The variable's text must not be spliced into the statement.
    EXPECT_FALSE(st.sql.contains(u"1=1"_s));
    ASSERT_EQ(st.named.size(), 1);  // one binding per name, however often it is used
    EXPECT_EQ(st.named[0].first, u"rmDanJuID"_s);
    EXPECT_EQ(st.named[0].second.toString(), u"7 Or 1=1"_s);
    // The design names the dataset "Lines" but it is read back as "lines", so datasets are keyed
    // in lower case.
    EXPECT_EQ(engine.datasets().value(u"lines"_s).rows.size(), 1);
}

TEST_F(ReportEngineTest, AStatementHandedInIsPassedOnWithItsValues) {
    // The dataset's whole SQL is a variable reference, so the statement comes from that variable.
    engine.loadDesignStream(DesignWithDatasets(uR"([{"name":"Items","sql":"[rmSQL]"}])"_s), u"03101"_s);
    const ReportStatement statement{u"Select F_ID From Folio Where F_ID In (?,?)"_s, {8, 9}, {}};
    engine.defineVariable(u"rmSQL"_s, statement.sql);
    // Both the text and the positional values 8 and 9 are checked to reach the source unchanged.
    engine.setStatement(u"rmSQL"_s, statement);
    engine.openDatasets();
    ASSERT_EQ(source.statements.size(), 1);
    EXPECT_EQ(source.statements[0].sql, statement.sql);
    EXPECT_EQ(source.statements[0].positional, statement.positional);
}

TEST_F(ReportEngineTest, DesignsThatNeedDataExplainWhatIsMissing) {
    const struct {
        const char* name;
        QString datasets;
        bool withSource;
        QString words;
    } cases[] = {
        {"parameter without a variable", uR"([{"name":"L","sql":"Select 1 Where 1=:rmNone"}])"_s, true, u"rmNone"_s},
        {"statement variable undefined", uR"([{"name":"L","sql":"[rmSQL]"}])"_s, true, u"rmSQL"_s},
        {"no data source", uR"([{"name":"L","sql":"Select 1"}])"_s, false, u"数据库"_s},
    };
    for (const auto& c : cases) {
        // A null source is accepted here; the error only comes when openDatasets needs data.
        ReportEngine e(c.withSource ? &source : nullptr, clock);
        e.loadDesignStream(DesignWithDatasets(c.datasets), u"x"_s);
        try {
            e.openDatasets();
            // Reached only when openDatasets returned without throwing.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ReportError& error) {
            EXPECT_TRUE(error.text().contains(c.words)) << c.name << ": " << error.text().toStdString();
        }
    }
    // Rows handed in need no source at all.
    ReportEngine bare(nullptr, clock);
    bare.loadDesignStream(DesignWithDatasets(u"[]"_s), u"03101"_s);
    // Rows given directly under "Items" are read back under "items", with no statement run.
    bare.setDataset(u"Items"_s, ReportDataset{{u"F_ID"_s}, {{1}, {2}}});
    bare.openDatasets();
    EXPECT_EQ(bare.datasets().value(u"items"_s).rows.size(), 2);
}
