/*
 * Tests the report printing window. It lists the reports linked to a module in Sys_ModuleReports,
 * prints the chosen one through the engine's printer, here a RecordingReportPrinter, and confirms
 * in doneLabel. Module 03 has a designed report, 05 has a report with empty design data and 07 has
 * none, covering the three cases the buttons handle.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "menu/ui/tfrmnprintreport.h"
#include "menu/sqlreportdatasource.h"
#include "platform/report/designenvelope.h"
#include "platform/report/recordingreportprinter.h"
#include "platform/report/reportengine.h"
#include "support/teststation.h"
#include "support/touchcheck.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

TEST(TfrmNPrintReport, OneReadOnlyColumnAndTheThreeButtons) {
    TestStation st;
    // The summary band prints the rmReportName variable, which is how the recorded job shows the
    // window set the report's name.
    const QByteArray design = R"({"format":"servora-report","version":1,"bands":[{"type":"summary",
        "height":6,"items":[{"type":"text","x":0,"y":0,"width":60,"height":6,"text":"[rmReportName]"}]}]})";
    st.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"11004"_s}, {"RD_Name", u"报盈报损单"_s}, {"RD_DesignData", PackDesign(design)}});
    st.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"11003"_s}, {"RD_Name", u"调拨单"_s}, {"RD_DesignData", QByteArray()}});
    st.insert(u"Sys_ModuleReports"_s, {{"RD_No", u"11004"_s}, {"SM_No", u"03"_s}});
    st.insert(u"Sys_ModuleReports"_s, {{"RD_No", u"11003"_s}, {"SM_No", u"05"_s}});
    RecordingReportPrinter printer;
    SqlReportDataSource data(st.db());
    ReportEngine engine(&data, st.clock(), &printer);
    TfrmNPrintReport form(st.sys(), engine, u"星光KTV"_s);
    form.ShowReportList(u"03"_s);

    EXPECT_EQ(form.windowTitle(), u"报表打印"_s);
    EXPECT_EQ(form.btnPreview()->text(), u"&V.预览"_s);
    EXPECT_EQ(form.btnPrint()->text(), u"&P.打印"_s);
    EXPECT_EQ(form.btnClose()->text(), u"&C.返回"_s);
    QAbstractItemModel* model = form.grdReports()->model();
    ASSERT_EQ(model->columnCount(), 1);
    // Only the report linked to module 03 is listed.
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), u"报表名称"_s);
    EXPECT_EQ(model->index(0, 0).data().toString(), u"报盈报损单"_s);
    EXPECT_EQ(form.grdReports()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(form.grdReports()->isSortingEnabled());
    EXPECT_FALSE(form.grdReports()->verticalHeader()->isHidden());

    form.btnPrint()->click();
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(printer.jobs[0].variable(u"rmReportName"_s).toString(), u"报盈报损单"_s);
    EXPECT_EQ(form.doneLabel()->text(), u"已打印: 报盈报损单"_s);
    form.btnPrint()->click();  // the second half of a double tap
    // The clock has not moved since the first click, and no second job is recorded.
    EXPECT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(SmallTouchTargets(form), QStringList());
    SaveScreenshot(form, u"report-printing"_s);

    // A module without reports: both buttons say so instead of doing nothing.
    form.ShowReportList(u"07"_s);
    ASSERT_EQ(model->rowCount(), 0);
    for (QPushButton* button : {form.btnPreview(), form.btnPrint()}) {
        // Advancing the clock a second before each click keeps it from counting as the second half
        // of a double tap.
        st.clock().advanceMs(1000);
        st.prompter().texts.clear();
        button->click();
        EXPECT_EQ(st.prompter().texts, QStringList{u"请选择报表"_s}) << button->text().toStdString();
    }
    // Neither refusal added a print job.
    EXPECT_EQ(printer.jobs.size(), 1);

    // A report registered without a design is named.
    form.ShowReportList(u"05"_s);
    st.prompter().texts.clear();
    form.btnPrint()->click();
    // Printing a report with empty design data names the report in the prompt instead of printing.
    EXPECT_EQ(st.prompter().texts, QStringList{u"报表\"调拨单\"还没有设计内容"_s});
}
