/*
 * Tests the window that lists and prints the stored designs assigned to a module. The fixture
 * stores four designs and assigns them to modules "03" and "07", and NPrintReport reads them
 * through a ReportEngine whose printer only records jobs. ShowReportList must run before
 * PrepareReport, PrintReport, refusal or parametersToAsk, because those take a row index into its
 * list. The engine receives six standard variables, then any chosen parameters. Failures reach the
 * user through the station's prompter.
 */
#include <gtest/gtest.h>


#include "menu/reportprinting.h"
#include "menu/sqlreportdatasource.h"
#include "platform/report/designenvelope.h"
#include "platform/report/recordingreportprinter.h"
#include "platform/report/reportengine.h"
#include "support/teststation.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// A design that reads the business date the way a shift report would.
const QByteArray kShiftSummary = R"({"format":"servora-report","version":1,
  "datasets":[{"name":"Day","sql":"Select SP_Value From OK_SysPara Where SP_Name='系统日期'"}],
  "bands":[{"type":"summary","height":6,"items":[
    {"type":"text","x":0,"y":0,"width":60,"height":6,"text":"[rmReportName] [Day.SP_Value]"}]}]})";

class ReportPrintingTest : public ::testing::Test {
protected:
    ReportPrintingTest() {
        st.sys().CurClerkNo = u"0007"_s;
        st.sys().CurClerkName = u"张敏"_s;
        st.sys().PrintPointNo = u"03"_s;
        // This value becomes rmSysDate in every print below.
        st.setSysPara(u"系统日期"_s, u"2026-03-14"_s);
        addDesign(u"11003"_s, u"调拨单"_s, PackDesign(kShiftSummary));
        addDesign(u"11004"_s, u"报盈报损单"_s, PackDesign(kShiftSummary));
        // A NULL design column: the layout exists but has no design bytes.
        addDesign(u"20001"_s, u"营业日报"_s, QVariant(QMetaType(QMetaType::QByteArray)));
        addDesign(u"20002"_s, u"旧版酒水单"_s, QByteArray("\x05\x00ReportMachine\x01\x00\x00", 18));
        assign(u"11003"_s, u"03"_s);
        assign(u"11004"_s, u"07"_s);
        assign(u"20001"_s, u"03"_s);
        assign(u"20002"_s, u"03"_s);
        assign(u"20002"_s, u"03"_s);  // assigned twice: listed twice
        engine.setPrinter(&printer);
    }
    void addDesign(const QString& no, const QString& name, const QVariant& data) {
        st.insert(u"Sys_ReportDesign"_s, {{"RD_No", no}, {"RD_Name", name}, {"RD_DesignData", data}});
    }
    void assign(const QString& no, const QString& module) {
        st.insert(u"Sys_ModuleReports"_s, {{"RD_No", no}, {"SM_No", module}});
    }
    int rowOf(const QString& no) const {
        for (int i = 0; i < list.rows().size(); ++i)
            if (list.rows()[i].RD_No == no) return i;
        return -1;
    }

    TestStation st;
    RecordingReportPrinter printer;
    SqlReportDataSource source{st.db()};
    ReportEngine engine{&source, st.clock()};
    // The last argument is the venue name, which is passed to reports as rmUserName.
    NPrintReport list{st.sys(), engine, u"星光KTV"_s};
};

}  // namespace

// Only the module's own assignments are listed, and duplicate assignments give duplicate rows.
// Order is not part of the rule, so both lists are sorted.
TEST_F(ReportPrintingTest, ListShowsOnlyTheModulesAssignmentsOneRowEach) {
    list.ShowReportList(u"03"_s);
    QStringList names;
    for (const StoredDesignRow& r : list.rows()) names << r.RD_Name;
    QStringList expected{u"营业日报"_s, u"旧版酒水单"_s, u"旧版酒水单"_s, u"调拨单"_s};
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    list.ShowReportList(u"07"_s);
    ASSERT_EQ(list.rows().size(), 1);
    EXPECT_EQ(list.rows()[0].RD_Name, u"报盈报损单"_s);
    // The module number is bound as a value; this text matches no module.
    list.ShowReportList(u"03' Or '1'='1"_s);
    EXPECT_TRUE(list.rows().isEmpty());
}

TEST_F(ReportPrintingTest, PrintSetsTheSixVariablesInOrder) {
    list.ShowReportList(u"03"_s);
    // rowOf returns -1 when a design is not listed, which PrintReport rejects.
    ASSERT_TRUE(list.PrintReport(rowOf(u"11003"_s))) << st.prompter().texts.join(u' ').toStdString();
    ASSERT_EQ(printer.jobs.size(), 1);
    // The order checked is report name, clerk name, clerk number, venue name, system date, print
    // point.
    const QList<ReportVariable> expected{{u"rmReportName"_s, u"调拨单"_s},
                                         {u"rmCurClerkName"_s, u"张敏"_s},
                                         {u"rmCurClerkNo"_s, u"0007"_s},
                                         {u"rmUserName"_s, u"星光KTV"_s},
                                         {u"rmSysDate"_s, u"2026-03-14"_s},
                                         {u"rmPrintPointNo"_s, u"03"_s}};
    EXPECT_EQ(printer.jobs[0].variables, expected);
    EXPECT_EQ(printer.jobs[0].designName, u"调拨单"_s);
    // The dataset "Day" appears as "day" with its one row, the system date.
    EXPECT_EQ(printer.jobs[0].datasets.value(u"day"_s).rows.size(), 1);
    EXPECT_TRUE(st.prompter().texts.isEmpty());
}

TEST_F(ReportPrintingTest, ALayoutWithoutDesignBytesDoesNothing) {
    list.ShowReportList(u"03"_s);
    engine.defineVariable(u"rmKeep"_s, 1);
    EXPECT_FALSE(list.PrepareReport(rowOf(u"20001"_s)));
    EXPECT_FALSE(list.PrintReport(rowOf(u"20001"_s)));
    // An index of -1 is rejected as well, with no prompt.
    EXPECT_FALSE(list.PrintReport(-1));
    EXPECT_TRUE(printer.jobs.isEmpty());
    EXPECT_TRUE(st.prompter().texts.isEmpty());
    // A design refused before loading leaves variables defined earlier in place.
    EXPECT_TRUE(engine.variables().contains(u"rmKeep"_s));  // the engine was not reset
}

TEST_F(ReportPrintingTest, ALayoutOfTheOldDesignerIsExplainedByName) {
    list.ShowReportList(u"03"_s);
    EXPECT_FALSE(list.PrintReport(rowOf(u"20002"_s)));
    EXPECT_TRUE(printer.jobs.isEmpty());
    ASSERT_EQ(st.prompter().texts.size(), 1);
    EXPECT_TRUE(st.prompter().texts[0].contains(u"旧版酒水单"_s));
    EXPECT_TRUE(st.prompter().texts[0].contains(u"原报表设计器"_s));
}

TEST_F(ReportPrintingTest, APrinterFailureIsShown) {
    // With failFrom set to 0, the recorder fails the print, and its text becomes the single
    // prompt.
    printer.failFrom = 0;
    list.ShowReportList(u"03"_s);
    EXPECT_FALSE(list.PrintReport(rowOf(u"11003"_s)));
    EXPECT_EQ(st.prompter().texts, QStringList{u"打印机未就绪"_s});
}

// What a design needs beyond the six variables decides, before any preview, whether the
// window can print it: a parameter someone here can choose is asked for; a dataset or a
// statement only the dispatch hands over, or a parameter nobody can choose, is refused.
TEST_F(ReportPrintingTest, DesignsThatNeedMoreThanTheSixVariables) {
    struct Case {
        const char* datasets;
        const char* bandDataset;
        // Parameters :rmPrintPointNo and :RMSYSDATE match standard variables regardless of case,
        // so case 1 needs nothing. rmDanJuID is offered by the supply below and is asked for.
        // rmMasterID has no supply, so it is refused but still listed. A band dataset missing from
        // "datasets", or a "[rmSQL]" statement, is refused outright.
        QString refusal;  // a part of it; empty: printable
        QStringList asked;
    };
    const QString here = u"，只能从打印它的窗口打印，这里不能预览或打印。"_s;
    const Case cases[] = {
        {R"([{"name":"D","sql":"Select 1 x Where :rmPrintPointNo=:RMSYSDATE"}])", "D", {}, {}},
        {R"([{"name":"D","sql":"Select 1 x Where 1=:rmDanJuID"}])", "D", {}, {u"rmDanJuID"_s}},
        {R"([{"name":"D","sql":"Select 1 x Where 1=:rmMasterID And ':rmNot'=''"}])", "D",
         u"需要参数 rmMasterID，这里无从选择"_s + here, {u"rmMasterID"_s}},
        {R"([])", "Items", u"要用打印时由程序交给它的数据 (Items)"_s + here, {}},
        {R"([{"name":"Item","sql":"[rmSQL]"}])", "Item", u"要用程序交给它的语句 (rmSQL)"_s + here, {}},
    };
    // The supply answers per design and parameter; here only rmDanJuID of design 30001 can be
    // chosen.
    list.setParameterSupply([](const QString& designNo, const QString& parameter) {
        return designNo == u"30001"_s && parameter == u"rmDanJuID"_s;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datasets);
        // Design 30001 is replaced on every pass, so module 09 always lists exactly one row.
        st.exec(u"delete from Sys_ReportDesign where RD_No='30001'"_s);
        st.exec(u"delete from Sys_ModuleReports where RD_No='30001'"_s);
        const QString design = uR"({"format":"servora-report","version":1,"datasets":%1,"bands":[
            {"type":"masterData","dataset":"%2","height":5,"items":[
              {"type":"text","x":0,"y":0,"width":20,"height":5,"text":"[[x] [%2.x|0.00] [Count(%2)]"}]}]})"_s
                                   .arg(QString::fromUtf8(c.datasets), QString::fromUtf8(c.bandDataset));
        addDesign(u"30001"_s, u"试印"_s, PackDesign(design.toUtf8()));
        assign(u"30001"_s, u"09"_s);
        list.ShowReportList(u"09"_s);
        ASSERT_EQ(list.rows().size(), 1);
        // Each refusal starts with the design's name in quotes, followed by the case's reason.
        EXPECT_EQ(list.refusal(0), c.refusal.isEmpty() ? QString() : u"报表\"试印\""_s + c.refusal);
        EXPECT_EQ(list.parametersToAsk(0), c.asked);
    }
}

TEST_F(ReportPrintingTest, ChosenParametersFollowTheSixVariables) {
    addDesign(u"30002"_s, u"调拨单(参数)"_s, PackDesign(R"({"format":"servora-report","version":1,
        "datasets":[{"name":"D","sql":"Select :rmDanJuID id"}],
        "bands":[{"type":"summary","height":5,"items":[]}]})"));
    assign(u"30002"_s, u"09"_s);
    list.ShowReportList(u"09"_s);
    ASSERT_TRUE(list.PrintReport(0, {{u"rmDanJuID"_s, u"7"_s}})) << st.prompter().texts.join(u' ').toStdString();
    ASSERT_EQ(printer.jobs.size(), 1);
    // The chosen parameter is appended as the seventh variable, after the six standard ones.
    ASSERT_EQ(printer.jobs[0].variables.size(), 7);
    EXPECT_EQ(printer.jobs[0].variables[6], (ReportVariable{u"rmDanJuID"_s, u"7"_s}));
    EXPECT_EQ(printer.jobs[0].datasets.value(u"d"_s).rows.value(0).value(0).toString(), u"7"_s);
    // Without the value the engine's own words come through, naming the parameter.
    EXPECT_FALSE(list.PrintReport(0));
    ASSERT_EQ(st.prompter().texts.size(), 1);
    EXPECT_TRUE(st.prompter().texts[0].contains(u"rmDanJuID"_s));
}
