/*
 * Drives the speed window against a station that holds the venue's minute-timed rows, two print
 * points named in PrintFoodSet and a log for point 01 filled with the fixture day. The tests query
 * the business day and a period, and read the hour table, chart, slowest-group list and note. They
 * then export, print preview, refuse a reversed period, and check the window's size, touch targets
 * and screenshot. Seams replace the file dialog and the print preview, so no dialog opens.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "../speedday_fixture.h"
#include "../speedvenue_fixture.h"
#include "platform/report/reportengine.h"
#include "speed/speedlog.h"
#include "speed/ui/tfrmspeed.h"
#include "support/touchcheck.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

class SpeedWindow : public ::testing::Test {
protected:
    // The log is written here, before any test builds a window that reads it. The seams capture
    // this, so exportPath is read only when export runs and a test may set it after construction.
    SpeedWindow() {
        AddVenueMinuteTimes(st);
        st.setSysPara(u"系统日期"_s, u"2026-03-14"_s);
        st.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_Name", u"吧台"_s}});
        st.insert(u"PrintFoodSet"_s, {{"PFS_No", u"02"_s}, {"PFS_Name", u"厨房"_s}});
        SpeedLog log(logPath());
        for (const SpeedGroup& g : FixtureDay()) log.append(g);
        seams.chooseExportFile = [this](QWidget*) { return exportPath; };
        // Records how many pages the report renders at 96 dpi; previewed stays -1 if preview never
        // runs.
        seams.printPreview = [this](ReportEngine& e, QWidget*) { previewed = e.renderImages(96).size(); };
    }
    QString logPath() const { return SpeedLog::pathFor(logDir.path(), u"01"_s); }

    TestStation st;
    QTemporaryDir logDir;
    QString exportPath;
    qsizetype previewed = -1;
    SpeedWindowSeams seams;
};

// A cell without an item gives an empty string, so the list keeps one entry per row.
QStringList column(const QTableWidget* t, int c) {
    QStringList texts;
    for (int r = 0; r < t->rowCount(); ++r) texts << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return texts;
}

TEST_F(SpeedWindow, TheBusinessDayByPointAndHourWithTheChartAndTheSlowestGroups) {
    ReportEngine engine(nullptr, st.clock());
    TfrmSpeed window(st.sys(), {logPath()}, 300, &engine, seams);
    window.resize(1000, 720);
    EXPECT_EQ(window.cbPoint->count(), 3);  // all, 01, 02
    EXPECT_TRUE(window.rbDay->isChecked());
    EXPECT_EQ(window.edtDay->date(), QDate(2026, 3, 14));
    window.btnQueryClick();

    // Each point's hours come in business-day order, followed by its 合计 total row.
    EXPECT_EQ(column(window.tblHours, 0), (QStringList{u"01"_s, u"01"_s, u"01"_s, u"01"_s, u"02"_s, u"02"_s}));
    EXPECT_EQ(column(window.tblHours, 1), (QStringList{u"20:00-21:00"_s, u"23:00-00:00"_s, u"00:00-01:00"_s,
                                                       u"合计"_s, u"21:00-22:00"_s, u"合计"_s}));
    // Waits show as minutes:seconds, so 105 s is 1:45.
    EXPECT_EQ(column(window.tblHours, 4).first(), u"1:45"_s);  // median 105 s
    EXPECT_EQ(column(window.tblHours, 5).first(), u"4:15"_s);  // p90 255 s
    EXPECT_EQ(column(window.tblHours, 7).at(4), u"6:00"_s);    // the kitchen's runners: 360 s
    EXPECT_TRUE(window.lblNote->text().contains(u"没有点单时间"_s));

    // The chart: every point's hours together, median and 90th percentile in minutes.
    QChart* chart = window.chartView->chart();
    // Two series: the bars for the median and 90th percentile, and the target line.
    ASSERT_EQ(chart->series().size(), 2);
    auto* bars = qobject_cast<QBarSeries*>(chart->series().at(0));
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->barSets().size(), 2);
    EXPECT_EQ(bars->barSets().at(0)->count(), 4);           // hours 20, 21, 23, 00
    // Bars are in minutes: 105 / 60 = 1.75.
    EXPECT_DOUBLE_EQ(bars->barSets().at(0)->at(0), 1.75);   // 20:00 median 105 s
    EXPECT_DOUBLE_EQ(bars->barSets().at(1)->at(0), 4.25);   // 20:00 p90 255 s
    auto* target = qobject_cast<QLineSeries*>(chart->series().at(1));
    ASSERT_TRUE(target);
    EXPECT_DOUBLE_EQ(target->at(0).y(), 5.0);  // SpeedTarget 300 s

    // A tap on the slowest group shows its items.
    ASSERT_EQ(window.tblSlow->rowCount(), 10);
    // The first row is the 300 s group, in room V04, with its wait shown as 5:00.
    EXPECT_EQ(window.tblSlow->item(0, 0)->text(), u"V04"_s);
    EXPECT_EQ(window.tblSlow->item(0, 6)->text(), u"5:00"_s);
    // Showing a row fills lstItems with that group's items and a line for its reprints.
    window.showSlowGroup(0);
    QStringList items;
    for (int i = 0; i < window.lstItems->count(); ++i) items << window.lstItems->item(i)->text();
    EXPECT_TRUE(items.contains(u"百威啤酒  ×1瓶"_s)) << items.join(u'|').toStdString();
    EXPECT_TRUE(items.contains(u"重打 2 次"_s)) << items.join(u'|').toStdString();

    // A period takes the venue's minute days too, and says so.
    window.rbRange->setChecked(true);
    window.edtFrom->setDate(QDate(2026, 3, 12));
    window.edtTo->setDate(QDate(2026, 3, 14));
    window.cbPoint->setCurrentIndex(window.cbPoint->findData(u"02"_s));
    window.btnQueryClick();
    // Point 02 over 12 to 14 March gives the log's three groups on the 14th and the venue's
    // history group on the 12th.
    EXPECT_EQ(window.summary().total.groups, 4);
    EXPECT_TRUE(window.lblNote->text().contains(u"分钟"_s));
}

TEST_F(SpeedWindow, ExportsAndPrintsWhatItShows) {
    ReportEngine engine(nullptr, st.clock());
    TfrmSpeed window(st.sys(), {logPath()}, 300, &engine, seams);
    window.btnExportClick();  // nothing asked yet
    // An export with no summary yet only prompts.
    EXPECT_EQ(st.prompter().texts.value(0), u"请先查询!"_s);
    window.btnQueryClick();
    QTemporaryDir out;
    exportPath = out.filePath(u"speed"_s);
    window.btnExportClick();
    // The window appends .xlsx to the chosen path.
    EXPECT_TRUE(QFileInfo(exportPath + u".xlsx"_s).size() > 0);
    window.btnPrintClick();
    EXPECT_GE(previewed, 1);
    // Without a report printer the station cannot print.
    TfrmSpeed noPrinter(st.sys(), {logPath()}, 300, nullptr, seams);
    EXPECT_FALSE(noPrinter.btnPrint->isEnabled());
}

TEST_F(SpeedWindow, AWrongPeriodIsAnsweredInWords) {
    TfrmSpeed window(st.sys(), {logPath()}, 300, nullptr, seams);
    window.rbRange->setChecked(true);
    window.edtFrom->setDate(QDate(2026, 3, 14));
    window.edtTo->setDate(QDate(2026, 3, 12));
    window.btnQueryClick();
    // A from date after the to date is refused with a prompt rather than an empty result.
    EXPECT_EQ(st.prompter().texts.value(0), u"开始日期不能晚于结束日期!"_s);
}

TEST_F(SpeedWindow, FitsTheCounterScreenAndEveryTargetTakesAFinger) {
    TfrmSpeed window(st.sys(), {logPath()}, 300, nullptr, seams);
    window.resize(1000, 720);
    window.show();
    window.btnQueryClick();
    // Processing events after show lets the layout settle before size and touch targets are
    // measured.
    QApplication::processEvents();
    EXPECT_TRUE(FitsCounterScreen(window)) << window.width() << "x" << window.height() << ", at least "
                                           << window.minimumSizeHint().width() << "x"
                                           << window.minimumSizeHint().height();
    EXPECT_EQ(SmallTouchTargets(window), QStringList());
    // The grab is saved under the source tree's docs/screenshots, which is created if missing.
    const QString dir = QStringLiteral(SERVORA_SOURCE_DIR) + u"/docs/screenshots"_s;
    QDir().mkpath(dir);
    EXPECT_TRUE(window.grab().save(dir + u"/speed-window.png"_s));
}

}  // namespace
