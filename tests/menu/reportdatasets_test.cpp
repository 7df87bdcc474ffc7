/*
 * Tests the report engine's datasets built from SQL. Named parameters such as :rmDanJuID are bound
 * from variables defined on the engine. A "[rmSQL]" dataset runs a statement handed in with its
 * values, and rows can be handed in directly. Failures surface as ReportError or DbError. Stored
 * designs are loaded in packed, damaged, NULL, foreign and unreadable forms. Each test loads a
 * design first, then defines variables, and only then calls openDatasets.
 */
#include <gtest/gtest.h>

#include "link/db/dberror.h"
#include "menu/sqlreportdatasource.h"
#include "platform/report/designenvelope.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporterror.h"
#include "support/reportdesigns.h"
#include "support/teststation.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

class SqlReportDatasets : public ::testing::Test {
protected:
    SqlReportDatasets() {
        st.insert(u"CK_HuoPin"_s, {{"HP_No", 1}, {"HP_Name", u"百威啤酒"_s}});
        st.insert(u"CK_HuoPin"_s, {{"HP_No", 2}, {"HP_Name", u"芝华士"_s}});
        st.insert(u"CK_DanJuMingXi"_s, {{"DJMX_ID", 10}, {"DJ_ID", 7}, {"HP_No", 1}, {"DJMX_ShuLiang", 24}});
        st.insert(u"CK_DanJuMingXi"_s, {{"DJMX_ID", 11}, {"DJ_ID", 7}, {"HP_No", 2}, {"DJMX_ShuLiang", 2}});
        st.insert(u"CK_DanJuMingXi"_s, {{"DJMX_ID", 12}, {"DJ_ID", 8}, {"HP_No", 2}, {"DJMX_ShuLiang", 5}});
    }
    TestStation st;
    SqlReportDataSource data{st.db()};
    ReportEngine engine{&data, st.clock()};
};

}  // namespace

TEST_F(SqlReportDatasets, SqlDatasetsBindReportVariables) {
    engine.loadDesignStream(
        DesignWithDatasets(uR"([{"name":"Lines","sql":"Select HP.HP_Name, MX.DJMX_ShuLiang From CK_DanJuMingXi MX, CK_HuoPin HP Where MX.HP_No=HP.HP_No And MX.DJ_ID=:rmDanJuID And HP.HP_Name<>':notAParameter' Order By MX.DJMX_ID"}])"_s),
        u"调拨单"_s);
    // The value arrives as text, as the windows set every report variable.
    engine.defineVariable(u"rmDanJuID"_s, u"7"_s);
    engine.openDatasets();
    // The dataset named "Lines" in the design is found under "lines", so dataset names are matched
    // in lower case.
    const ReportDataset& lines = engine.datasets().value(u"lines"_s);
    ASSERT_EQ(lines.rows.size(), 2);
    EXPECT_EQ(lines.rows[0][lines.columnIndex(u"HP_Name"_s)].toString(), u"百威啤酒"_s);
    // Column lookup ignores case: "hp_name" finds HP_Name.
    EXPECT_EQ(lines.rows[1][lines.columnIndex(u"hp_name"_s)].toString(), u"芝华士"_s);
}

TEST_F(SqlReportDatasets, ValuesInVariablesNeverBecomeSql) {
    engine.loadDesignStream(
        DesignWithDatasets(uR"([{"name":"Lines","sql":"Select DJMX_ID From CK_DanJuMingXi Where DJ_ID=:rmDanJuID"}])"_s),
        u"调拨单"_s);
    // The whole text is bound as one value, so it matches no DJ_ID and returns no rows.
    engine.defineVariable(u"rmDanJuID"_s, u"7 Or 1=1"_s);
    engine.openDatasets();
    EXPECT_TRUE(engine.datasets().value(u"lines"_s).rows.isEmpty());
    // An empty result still reports its columns.
    EXPECT_EQ(engine.datasets().value(u"lines"_s).columns, QStringList{u"DJMX_ID"_s});
}

TEST_F(SqlReportDatasets, AParameterWithoutAVariableIsAnError) {
    engine.loadDesignStream(
        DesignWithDatasets(uR"([{"name":"Lines","sql":"Select * From CK_DanJuMingXi Where DJ_ID=:rmDanJuID"}])"_s),
        u"调拨单"_s);
    try {
        engine.openDatasets();
        FAIL() << "no error";
    } catch (const ReportError& e) {
        // With no variable defined, the ReportError names the missing parameter.
        EXPECT_TRUE(e.text().contains(u"rmDanJuID"_s));
    }
}

TEST_F(SqlReportDatasets, AFailingStatementReachesTheCaller) {
    engine.loadDesignStream(DesignWithDatasets(uR"([{"name":"X","sql":"Select Nope From Nowhere"}])"_s), u"x"_s);
    // Database failures are not wrapped; the DbError itself reaches the caller.
    EXPECT_THROW(engine.openDatasets(), DbError);
}

TEST_F(SqlReportDatasets, StatementVariableRunsTheProgramsQueryWithItsValues) {
    engine.loadDesignStream(DesignWithDatasets(uR"([{"name":"Items","sql":"[rmSQL]"}])"_s), u"03101"_s);
    ReportStatement statement{u"Select DJMX_ID From CK_DanJuMingXi Where DJ_ID=? And HP_No=?"_s, {8, 2}, {}};
    engine.defineVariable(u"rmSQL"_s, statement.sql);
    engine.setStatement(u"rmSQL"_s, statement);
    engine.openDatasets();
    const ReportDataset& items = engine.datasets().value(u"items"_s);
    ASSERT_EQ(items.rows.size(), 1);
    EXPECT_EQ(items.rows[0][0].toInt(), 12);
}

TEST_F(SqlReportDatasets, RowsHandedInAreOfferedByName) {
    engine.loadDesignStream(DesignWithDatasets(u"[]"_s), u"03101"_s);
    ReportDataset rows;
    rows.columns = {u"F_ID"_s};
    rows.rows = {{1}, {2}};
    engine.setDataset(u"Items"_s, rows);
    engine.openDatasets();
    EXPECT_EQ(engine.datasets().value(u"items"_s).rows.size(), 2);
    // clear() drops the design, and opening datasets without a design then throws.
    engine.clear();
    EXPECT_EQ(engine.designState(), ReportEngine::DesignState::None);
    EXPECT_THROW(engine.openDatasets(), ReportError);
}

TEST_F(SqlReportDatasets, StoredDesignsLoadInEveryForm) {
    const QByteArray design = DesignWithDatasets(u"[]"_s);
    QByteArray damaged = PackDesign(design);
    // Flipping the low bit of one byte in the packed design must be caught on loading.
    damaged[12] = static_cast<char>(damaged.at(12) ^ 1);
    const struct {
        const char* what;
        QVariant column;
        ReportEngine::DesignState state;
        const char* problemContains;
    } cases[] = {
        {"packed", PackDesign(design), ReportEngine::DesignState::Loaded, ""},
        {"packed, one byte changed", damaged, ReportEngine::DesignState::Empty, "校验"},
        {"NULL", QVariant(QMetaType(QMetaType::QByteArray)), ReportEngine::DesignState::Empty, "为空"},
        {"plain engine stream of the old designer",
         QByteArray("\x03\x00ReportMachine\x05\x00\x00\x00 band data", 30),
         ReportEngine::DesignState::ForeignFormat, "原报表设计器"},
        {"packed, but not a design of ours", PackDesign("<xml/>"), ReportEngine::DesignState::Unreadable,
         "无法读取"},
    };
    for (const auto& c : cases) {
        LoadReportDesign(engine, c.column, u"酒水调拨单"_s);
        EXPECT_EQ(engine.designState(), c.state) << c.what;
        const QString problem = engine.designProblem();
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problemContains))) << c.what;
        // Any design that did not load must name the design in its problem text, and openDatasets
        // must throw with exactly that text.
        if (c.state != ReportEngine::DesignState::Loaded) {
            EXPECT_TRUE(problem.contains(u"酒水调拨单"_s)) << c.what;
            try {
                engine.openDatasets();
                ADD_FAILURE() << c.what << ": printed";
            } catch (const ReportError& e) {
                EXPECT_EQ(e.text(), problem);
            }
        }
    }
}

TEST_F(SqlReportDatasets, VariablesKeepTheOrderTheyWereDefinedIn) {
    engine.defineVariable(u"rmB"_s, u"1"_s);
    engine.defineVariable(u"rmA"_s, 2);
    // Names are matched ignoring case: "RMB" replaces the value of "rmB" but keeps its place and
    // its first spelling, so there are 2 variables, not 3.
    engine.defineVariable(u"RMB"_s, true);
    ASSERT_EQ(engine.variables().size(), 2);
    EXPECT_EQ(engine.variables().list()[0].name, u"rmB"_s);
    EXPECT_EQ(engine.variables().list()[0].value, QVariant(true));
    engine.clear();
    EXPECT_EQ(engine.variables().size(), 2);  // clearing the report keeps the variables
    engine.clearVariables();
    EXPECT_EQ(engine.variables().size(), 0);
}
