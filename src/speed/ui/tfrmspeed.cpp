/*
 * Builds the speed dialog: filters, an hourly table beside a chart, the slowest-groups table with
 * an item list, and export and print buttons. btnQueryClick is the hub: it fixes period_, loads
 * groups through LoadSpeedData, summarises them into summary_, then refreshes the hourly table,
 * the chart and the slowest list. Export and print read only summary_ and period_, and refuse
 * until a query has filled period_.fromDay. The seams supply the file chooser and the preview, so
 * the window opens no dialog of its own for them. OpenSpeedWindow gathers the log files, runs one
 * query and then shows the window modally.
 */
#include "speed/ui/tfrmspeed.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"
#include "platform/report/reportengine.h"
#include "platform/report/ui/reportpreviewdialog.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/recordgrid.h"
#include "platform/ui/touchsizing.h"
#include "speed/speedlog.h"
#include "speed/speedreport.h"
#include "speed/speedsource.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Passed as slowestCount to SummariseSpeed; the heading above tblSlow spells out 20 in its own
// text, so the two must change together.
constexpr int kSlowestShown = 20;

// A read-only table with one whole row selectable at a time; its column count comes from titles,
// and the last column takes the spare width.
QTableWidget* table(const QStringList& titles, QWidget* parent) {
    auto* t = new QTableWidget(0, static_cast<int>(titles.size()), parent);
    t->setHorizontalHeaderLabels(titles);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    MakeRowsFingerSized(t);
    return t;
}

// Each call makes a new item that the table then owns; number cells are right-aligned so their
// digits line up.
void setCell(QTableWidget* t, int row, int column, const QString& text, bool number = false) {
    auto* item = new QTableWidgetItem(text);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setItem(row, column, item);
}

// With no timed waits every figure keeps its default zero, so "-" is shown instead of a zero
// duration.
QString waitText(const WaitFigures& f, double seconds) { return f.count ? SpeedDurationText(seconds) : u"-"_s; }

QDateEdit* dateEdit(QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setDisplayFormat(u"yyyy-MM-dd"_s);
    edit->setCalendarPopup(true);
    MakeDateEditFingerSized(edit);
    return edit;
}

}  // namespace

// Widgets are made first and laid out afterwards; the window starts in single-day mode, with the
// range defaulting to the seven days ending on the business date.
TfrmSpeed::TfrmSpeed(TSysset& sys, QStringList logFiles, int targetSeconds, ReportEngine* engine,
                     SpeedWindowSeams seams, QWidget* parent)
    : QDialog(parent), sys_(sys), logFiles_(std::move(logFiles)), targetSeconds_(targetSeconds), engine_(engine),
      seams_(std::move(seams)) {
    setWindowTitle(u"出品时效"_s);
    rbDay = new QRadioButton(u"营业日"_s, this);
    rbRange = new QRadioButton(u"时段"_s, this);
    auto* period = new QButtonGroup(this);
    period->addButton(rbDay);
    period->addButton(rbRange);
    edtDay = dateEdit(this);
    edtFrom = dateEdit(this);
    edtTo = dateEdit(this);
    cbPoint = new QComboBox(this);
    cbPoint->setMinimumWidth(150);
    MakeComboFingerSized(cbPoint);
    btnQuery = new QPushButton(u"&Q.查询"_s, this);
    btnExport = new QPushButton(u"导出Excel"_s, this);
    btnPrint = new QPushButton(u"&P.打印"_s, this);
    btnClose = new QPushButton(u"&C.返回"_s, this);
    for (QPushButton* b : {btnQuery, btnExport, btnPrint, btnClose}) b->setMinimumSize(110, 44);
    for (QRadioButton* r : {rbDay, rbRange}) r->setMinimumSize(90, 44);

    tblHours = table({u"出品点"_s, u"时段"_s, u"单数"_s, u"项目"_s, u"等待中位"_s, u"90%"_s, u"最长"_s,
                      u"传菜中位"_s, u"精度"_s},
                     this);
    tblSlow = table({u"房台"_s, u"出品点"_s, u"序号"_s, u"项目"_s, u"点单"_s, u"出单"_s, u"等待"_s}, this);
    lstItems = new QListWidget(this);
    lstItems->setFixedWidth(240);
    MakeRowsFingerSized(lstItems);
    chartView = new QChartView(this);
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setMinimumWidth(440);
    lblNote = new QLabel(this);
    lblNote->setWordWrap(true);

    auto* filters = new QHBoxLayout;
    filters->addWidget(rbDay);
    filters->addWidget(edtDay);
    filters->addWidget(rbRange);
    filters->addWidget(edtFrom);
    filters->addWidget(new QLabel(u"至"_s, this));
    filters->addWidget(edtTo);
    filters->addStretch(1);

    auto* upper = new QHBoxLayout;
    upper->addWidget(tblHours, 5);
    upper->addWidget(chartView, 4);
    auto* lower = new QHBoxLayout;
    auto* slowColumn = new QVBoxLayout;
    slowColumn->addWidget(new QLabel(u"最慢的 20 单 (点一单看项目)"_s, this));
    slowColumn->addWidget(tblSlow);
    lower->addLayout(slowColumn, 1);
    lower->addWidget(lstItems);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(u"出品点:"_s, this));
    buttons->addWidget(cbPoint);
    buttons->addWidget(btnQuery);
    buttons->addWidget(lblNote, 1);
    buttons->addWidget(btnExport);
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnClose);

    auto* column = new QVBoxLayout(this);
    column->addLayout(filters);
    column->addLayout(upper, 3);
    column->addLayout(lower, 2);
    column->addLayout(buttons);
    resize(1000, 720);  // with its frame inside the counter's 1024 x 768

    connect(btnQuery, &QPushButton::clicked, this, &TfrmSpeed::btnQueryClick);
    connect(btnExport, &QPushButton::clicked, this, &TfrmSpeed::btnExportClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmSpeed::btnPrintClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(tblSlow, &QTableWidget::cellClicked, this, [this](int row, int) { showSlowGroup(row); });
    // The two radio buttons share an exclusive group, so rbRange toggles on either choice and this
    // single handler enables one set of date edits and disables the other.
    connect(rbRange, &QRadioButton::toggled, this, [this](bool range) {
        edtFrom->setEnabled(range);
        edtTo->setEnabled(range);
        edtDay->setEnabled(!range);
    });
    // Without a report engine printing is off; btnPrintClick checks engine_ again as well.
    btnPrint->setEnabled(engine_ != nullptr);

    const QDate today = QDate::fromString(BusinessDate(sys_), u"yyyy-MM-dd"_s);
    edtDay->setDate(today);
    edtFrom->setDate(today.addDays(-6));
    edtTo->setDate(today);
    // rbRange is already unchecked, so checking rbDay does not fire the toggled handler, and the
    // range edits have to be disabled by hand.
    rbDay->setChecked(true);
    edtFrom->setEnabled(false);
    edtTo->setEnabled(false);
    loadPoints();
}

// The first entry carries empty data, meaning no point filter; each print point after it carries
// its PFS_No as data and shows number and name.
void TfrmSpeed::loadPoints() {
    cbPoint->addItem(u"全部出品点"_s, QString());
    RunHandler(sys_.prompter(), [this] {
        SqlQuery q(sys_.venueDb, u"Select PFS_No, PFS_Name From PrintFoodSet Order By PFS_No"_s);
        q.exec();
        while (q.next()) cbPoint->addItem(q.text(u"PFS_No"_s) + u' ' + q.text(u"PFS_Name"_s), q.text(u"PFS_No"_s));
    });
    // findData gives -1 when the station's point is missing and 0 only for the all-points entry;
    // both fall back to index 0.
    const int own = cbPoint->findData(sys_.PrintPointNo);
    cbPoint->setCurrentIndex(own > 0 ? own : 0);
}

// Validates the range, fixes period_, loads and summarises, then redraws every panel and the note
// line; read only becomes true when LoadSpeedData returned inside the handler, otherwise the
// previous panels stay as they were.
void TfrmSpeed::btnQueryClick() {
    if (rbRange->isChecked() && edtFrom->date() > edtTo->date()) {
        sys_.prompter().ShowPrompt(u"开始日期不能晚于结束日期!"_s);
        return;
    }
    // In day mode both ends of the period are the same day.
    period_.fromDay = (rbDay->isChecked() ? edtDay : edtFrom)->date().toString(u"yyyy-MM-dd"_s);
    period_.toDay = (rbDay->isChecked() ? edtDay : edtTo)->date().toString(u"yyyy-MM-dd"_s);
    period_.point = cbPoint->currentData().toString();
    period_.targetSeconds = targetSeconds_;
    SpeedData loaded;
    bool read = false;
    SetBusyCursor(true);
    RunHandler(sys_.prompter(), [&] {
        loaded = LoadSpeedData(sys_, logFiles_, period_.fromDay, period_.toDay, period_.point);
        read = true;
    });
    SetBusyCursor(false);
    if (!read) return;
    // Kept in summary_ because export and print use it later without querying again.
    summary_ = SummariseSpeed(loaded.groups, kSlowestShown);
    showHours();
    // The chart takes the raw groups because it summarises them again across points.
    showChart(loaded.groups);
    showSlowest();
    QStringList notes;
    if (loaded.groups.isEmpty()) notes << u"这段时间没有出品记录"_s;
    if (summary_.total.minuteResolution) notes << u"标\"分钟\"的行来自数据库的分钟时间(出品时效记录之前), 精确到分钟"_s;
    if (summary_.total.untimed > 0)
        notes << QString::number(summary_.total.untimed) + u" 单没有点单时间, 不计入等待"_s;
    if (summary_.total.returns > 0) notes << u"退单 "_s + QString::number(summary_.total.returns) + u" 张不计入"_s;
    if (!loaded.logProblem.isEmpty()) notes << loaded.logProblem;
    // Each applicable note is added in turn and they are joined with "; ", so an empty period with
    // no other problem shows just one sentence.
    lblNote->setText(notes.join(u"; "_s));
}

// For each point in summary_.points, its hours in summary_.hours order come first, then its bold
// total row; the overall total is not shown.
void TfrmSpeed::showHours() {
    tblHours->setRowCount(0);
    const auto addRow = [this](const SpeedRow& r, const QString& hour) {
        const int row = tblHours->rowCount();
        tblHours->insertRow(row);
        setCell(tblHours, row, 0, r.point);
        setCell(tblHours, row, 1, hour);
        setCell(tblHours, row, 2, QString::number(r.groups), true);
        setCell(tblHours, row, 3, QString::number(r.items), true);
        setCell(tblHours, row, 4, waitText(r.ticket, r.ticket.median), true);
        setCell(tblHours, row, 5, waitText(r.ticket, r.ticket.p90), true);
        setCell(tblHours, row, 6, waitText(r.ticket, static_cast<double>(r.ticket.longest)), true);
        setCell(tblHours, row, 7, waitText(r.runner, r.runner.median), true);
        setCell(tblHours, row, 8, r.minuteResolution ? u"分钟"_s : u"秒"_s);
        // count guards rows with no timed waits; a point over target, say a median of 620 s
        // against 600 s, turns its median, 90% and longest cells red.
        if (r.ticket.count && r.ticket.median > period_.targetSeconds)
            for (int c = 4; c <= 6; ++c) tblHours->item(row, c)->setForeground(Qt::red);
    };
    for (const SpeedRow& p : summary_.points) {
        for (const SpeedRow& h : summary_.hours)
            if (h.point == p.point) addRow(h, SpeedHourLabel(h.hour));
        addRow(p, u"合计"_s);
        QFont bold = tblHours->font();
        bold.setBold(true);
        // The point's total row was just added, so it is the last row.
        for (int c = 0; c < tblHours->columnCount(); ++c) tblHours->item(tblHours->rowCount() - 1, c)->setFont(bold);
    }
}

// Clearing point on a copy makes SummariseSpeed pool every loaded group into point "", so each
// hour is summarised once; slowestCount 0 skips the slowest list.
void TfrmSpeed::showChart(const QList<SpeedGroup>& groups) {
    // One point's hours, or every point's together.
    QList<SpeedGroup> charted = groups;
    for (SpeedGroup& g : charted) g.point.clear();
    const SpeedSummary byHour = SummariseSpeed(charted, 0);

    auto* chart = new QChart;
    chart->setTitle(u"每小时等待 (分钟): 中位与90%, 红线为目标 "_s + SpeedDurationText(period_.targetSeconds));
    auto* median = new QBarSet(u"中位"_s);
    auto* p90 = new QBarSet(u"90%"_s);
    QStringList hours;
    // Starting at the target keeps the target line inside the y range even when every bar is
    // lower; e.g. a 600 s target and a highest 90% of 12 min give a top of 12 × 1.15 = 13.8.
    double highest = period_.targetSeconds / 60.0;
    for (const SpeedRow& h : byHour.hours) {
        // Zero-padded two digits, so hour 7 is labelled "07".
        hours << QString(u"%1"_s).arg(h.hour, 2, 10, QChar(u'0'));
        *median << h.ticket.median / 60.0;
        *p90 << h.ticket.p90 / 60.0;
        highest = std::max(highest, h.ticket.p90 / 60.0);
    }
    auto* bars = new QBarSeries;
    bars->append(median);
    bars->append(p90);
    chart->addSeries(bars);
    auto* target = new QLineSeries;
    target->setName(u"目标"_s);
    target->setPen(QPen(Qt::red, 2, Qt::DashLine));
    // The line runs from -0.5 to n - 0.5 so it reaches across every bar category edge to edge; n
    // is at least 1, so with no hours it still spans the "-" placeholder.
    const double n = static_cast<double>(std::max<qsizetype>(1, hours.size()));
    target->append(-0.5, period_.targetSeconds / 60.0);
    target->append(n - 0.5, period_.targetSeconds / 60.0);
    chart->addSeries(target);

    auto* x = new QBarCategoryAxis;
    x->append(hours.isEmpty() ? QStringList{u"-"_s} : hours);
    x->setTitleText(u"时"_s);
    auto* y = new QValueAxis;
    y->setRange(0, highest * 1.15);
    y->setLabelFormat(u"%.0f"_s);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(bars), static_cast<QAbstractSeries*>(target)}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The view does not delete the chart it gives up, so the old one is deleted here after the
    // swap, once the view no longer points at it.
    QChart* old = chartView->chart();
    chartView->setChart(chart);
    delete old;
}

// The item list is cleared because a group it showed belongs to the previous summary.
void TfrmSpeed::showSlowest() {
    tblSlow->setRowCount(static_cast<int>(summary_.slowest.size()));
    for (int row = 0; row < summary_.slowest.size(); ++row) {
        const SpeedGroup& g = summary_.slowest.at(row);
        setCell(tblSlow, row, 0, g.room);
        setCell(tblSlow, row, 1, g.point);
        setCell(tblSlow, row, 2, g.printGroup, true);
        setCell(tblSlow, row, 3, QString::number(g.itemCount), true);
        setCell(tblSlow, row, 4, g.orderTime.toString(u"MM-dd hh:mm:ss"_s));
        setCell(tblSlow, row, 5, g.ticketTime().toString(u"MM-dd hh:mm:ss"_s));
        // A group without a measurable wait shows a zero duration here.
        setCell(tblSlow, row, 6, SpeedDurationText(static_cast<double>(g.ticketWait().value_or(0))), true);
    }
    lstItems->clear();
}

// A row outside the slowest list leaves the item list empty; a group without loaded items shows
// only its item count.
void TfrmSpeed::showSlowGroup(int row) {
    lstItems->clear();
    if (row < 0 || row >= summary_.slowest.size()) return;
    const SpeedGroup& g = summary_.slowest.at(row);
    lstItems->addItem(g.room + u"  序号 "_s + g.printGroup);
    for (const SpeedItem& item : g.items) lstItems->addItem(item.name + u"  ×"_s + item.quantity + item.unit);
    if (g.items.isEmpty()) lstItems->addItem(QString::number(g.itemCount) + u" 项"_s);
    if (!g.runnerName.isEmpty()) lstItems->addItem(u"传菜员: "_s + g.runnerName);
    if (g.reprints > 0) lstItems->addItem(u"重打 "_s + QString::number(g.reprints) + u" 次"_s);
}

// An empty fromDay means no query has run yet; a missing seam or a cancelled dialog does nothing,
// and a name without .xlsx gets it appended, so "speed" becomes "speed.xlsx".
void TfrmSpeed::btnExportClick() {
    if (period_.fromDay.isEmpty()) {
        sys_.prompter().ShowPrompt(u"请先查询!"_s);
        return;
    }
    if (!seams_.chooseExportFile) return;
    QString path = seams_.chooseExportFile(this);
    if (path.isEmpty()) return;
    if (!path.endsWith(u".xlsx"_s)) path += u".xlsx"_s;
    QString error;
    SetBusyCursor(true);
    const bool written = WriteSpeedXlsx(path, summary_, period_, &error);
    SetBusyCursor(false);
    // One prompt tells either where the file went or why writing failed.
    sys_.prompter().ShowPrompt(written ? u"已导出到 "_s + path : error);
}

// PrepareSpeedReport fills the engine with the design and figures; the preview seam then shows
// them, and without that seam nothing is shown.
void TfrmSpeed::btnPrintClick() {
    if (!engine_) return;
    if (period_.fromDay.isEmpty()) {
        sys_.prompter().ShowPrompt(u"请先查询!"_s);
        return;
    }
    PrepareSpeedReport(*engine_, summary_, period_);
    if (seams_.printPreview) seams_.printPreview(*engine_, this);
}

// The preview lambda captures sys by reference, so the seams must not outlive sys.
SpeedWindowSeams StationSpeedSeams(TSysset& sys) {
    SpeedWindowSeams seams;
    seams.chooseExportFile = [](QWidget* parent) {
        return QFileDialog::getSaveFileName(parent, u"导出为Excel文档"_s, u"出品时效.xlsx"_s, u"Excel文件(*.xlsx)"_s);
    };
    seams.printPreview = [&sys](ReportEngine& engine, QWidget* parent) {
        ShowReportPreview(engine, sys.prompter(), parent);
    };
    return seams;
}

// The station's own log is added by absolute path when filesIn did not list it; the query runs
// before exec so the window opens already filled, and the window lives on the stack until it
// closes.
void OpenSpeedWindow(TSysset& sys, const QString& logFile, int targetSeconds, ReportEngine* engine, QWidget* parent) {
    QStringList files = SpeedLog::filesIn(QFileInfo(logFile).absolutePath());
    const QString own = QFileInfo(logFile).absoluteFilePath();
    if (!files.contains(own)) files << own;
    TfrmSpeed window(sys, files, targetSeconds, engine, StationSpeedSeams(sys), parent);
    window.btnQueryClick();
    window.exec();
}

}  // namespace servora
