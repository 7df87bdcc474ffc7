/*
 * Builds the speed printout as a ReportDesign and fills a ReportEngine with its data. The design
 * has a title band that reads rmTitle, rmPeriod and rmTarget, two tables from addTable, and a page
 * footer. Each row cell names "[dataset.field]", so the fields in kHourColumns and kSlowColumns
 * must match the column names PrepareSpeedReport gives each ReportDataset, and the order of values
 * in its rows.
 */
#include "speed/speedreport.h"

#include "platform/report/reportengine.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// One column: its heading, the dataset field its cell reads, and its width, which addTable adds up
// to place the next column.
struct Column {
    QString title;
    QString field;
    double width;
};

// These widths add up to 178 and the slowest table's to 180, both inside the 190 the title spans.
const QList<Column> kHourColumns = {
    {u"出品点"_s, u"Point"_s, 16},   {u"时段"_s, u"Hour"_s, 26},      {u"单数"_s, u"Groups"_s, 12},
    {u"项目"_s, u"Items"_s, 12},     {u"等待中位"_s, u"Median"_s, 18}, {u"90%"_s, u"P90"_s, 16},
    {u"最长"_s, u"Longest"_s, 16},   {u"传菜中位"_s, u"Runner"_s, 18}, {u"无点单时间"_s, u"Untimed"_s, 20},
    {u"重打"_s, u"Reprints"_s, 12},  {u"精度"_s, u"Resolution"_s, 12},
};

const QList<Column> kSlowColumns = {
    {u"出品点"_s, u"Point"_s, 14}, {u"序号"_s, u"PrintGroup"_s, 12}, {u"房台"_s, u"Room"_s, 16},
    {u"项目"_s, u"Items"_s, 62},   {u"点单"_s, u"Ordered"_s, 30},    {u"出单"_s, u"Ticket"_s, 30},
    {u"等待"_s, u"Wait"_s, 16},
};

// Every item made here is 9-point text. Callers set y, alignment or a larger size afterwards.
ReportItem text(double x, double width, double height, const QString& content, bool bold = false) {
    ReportItem item;
    item.x = x;
    item.width = width;
    item.height = height;
    item.text = content;
    item.font.bold = bold;
    item.font.size = 9;
    return item;
}

// A horizontal line from x 0 to `width` at height y.
ReportItem rule(double width, double y) {
    ReportItem line;
    line.kind = ReportItem::Kind::Line;
    line.x = 0;
    line.y = y;
    line.x2 = width;
    line.y2 = y;
    return line;
}

// Adds two bands. The first is a 14-high heading with the bold caption, the column titles at y 7
// and a rule at 13.5 spanning the summed widths. The second is a 5.5-high row band bound to the
// dataset, with one cell per column.
void addTable(ReportDesign& design, const QString& dataset, const QString& caption, const QList<Column>& columns) {
    ReportBand heading;
    heading.height = 14;
    heading.items << text(0, 150, 6, caption, true);
    double x = 0;
    for (const Column& c : columns) {
        ReportItem title = text(x, c.width, 6, c.title, true);
        title.y = 7;
        heading.items << title;
        x += c.width;
    }
    heading.items << rule(x, 13.5);
    design.bands << heading;

    ReportBand rows;
    rows.dataset = dataset;
    rows.height = 5.5;
    x = 0;
    for (const Column& c : columns) {
        ReportItem cell = text(x, c.width, 5, u"["_s + dataset + u'.' + c.field + u']');
        // Only the Items column wraps, since it holds a joined list of dishes of any length.
        cell.wrap = c.field == u"Items"_s;
        rows.items << cell;
        x += c.width;
    }
    design.bands << rows;
}

// With no timed waits the cell shows a dash, not a zero duration.
QString waitText(const WaitFigures& f, double value) { return f.count ? SpeedDurationText(value) : u"-"_s; }

}  // namespace

ReportDesign SpeedReportDesign() {
    ReportDesign design;
    design.title = u"出品时效"_s;
    ReportBand title;
    title.kind = BandKind::Title;
    title.height = 18;
    ReportItem heading = text(0, 190, 8, u"[rmTitle]"_s, true);
    heading.font.size = 14;
    heading.align = ReportAlign::Center;
    title.items << heading;
    ReportItem period = text(0, 190, 6, u"[rmPeriod]    目标 [rmTarget]"_s);
    period.y = 10;
    period.align = ReportAlign::Center;
    title.items << period;
    design.bands << title;
    addTable(design, u"Hours"_s, u"各出品点分时段"_s, kHourColumns);
    addTable(design, u"Slowest"_s, u"最慢的单"_s, kSlowColumns);
    ReportBand footer;
    footer.kind = BandKind::PageFooter;
    footer.height = 8;
    ReportItem page = text(0, 190, 6, u"第 [Page] 页 / 共 [Pages] 页    [Now|yyyy-MM-dd hh:mm]"_s);
    page.align = ReportAlign::Right;
    footer.items << page;
    design.bands << footer;
    return design;
}

void PrepareSpeedReport(ReportEngine& engine, const SpeedSummary& summary, const SpeedPeriod& period) {
    engine.clear();
    engine.setDesign(SpeedReportDesign(), u"出品时效"_s);
    engine.defineVariable(u"rmTitle"_s, u"出品时效"_s);
    // A single business day shows as that day; otherwise it shows as "from 至 to".
    const QString periodText = period.fromDay == period.toDay ? QString(u"营业日 "_s + period.fromDay)
                                                              : QString(period.fromDay + u" 至 "_s + period.toDay);
    engine.defineVariable(u"rmPeriod"_s, periodText);
    engine.defineVariable(u"rmTarget"_s, SpeedDurationText(period.targetSeconds));

    ReportDataset hours;
    for (const Column& c : kHourColumns) hours.columns << c.field;
    // Values follow kHourColumns' order. An empty point stands for all points. The three ticket
    // figures share one count, so they turn to dashes together.
    const auto addRow = [&](const SpeedRow& r, const QString& hour) {
        hours.rows << QVariantList{r.point.isEmpty() ? u"全部"_s : r.point,
                                   hour,
                                   r.groups,
                                   r.items,
                                   waitText(r.ticket, r.ticket.median),
                                   waitText(r.ticket, r.ticket.p90),
                                   waitText(r.ticket, static_cast<double>(r.ticket.longest)),
                                   waitText(r.runner, r.runner.median),
                                   r.untimed,
                                   r.reprints,
                                   r.minuteResolution ? u"分钟"_s : u"秒"_s};
    };
    // Each point's hour rows come first, then its total row. Hour rows whose point is not in
    // summary.points are not printed, and neither is summary.total.
    for (const SpeedRow& p : summary.points) {
        for (const SpeedRow& h : summary.hours)
            if (h.point == p.point) addRow(h, SpeedHourLabel(h.hour));
        addRow(p, u"合计"_s);
    }
    engine.setDataset(u"Hours"_s, hours);

    ReportDataset slow;
    for (const Column& c : kSlowColumns) slow.columns << c.field;
    for (const SpeedGroup& g : summary.slowest) {
        QStringList items;
        // Each item reads as name, a times sign, quantity and unit; the items are joined with
        // commas into one cell.
        for (const SpeedItem& i : g.items) items << i.name + u" ×"_s + i.quantity + i.unit;
        slow.rows << QVariantList{g.point,
                                  g.printGroup,
                                  g.room,
                                  items.join(u", "_s),
                                  SpeedTimeText(g.orderTime),
                                  SpeedTimeText(g.ticketTime()),
                                  SpeedDurationText(static_cast<double>(g.ticketWait().value_or(0)))};
    }
    engine.setDataset(u"Slowest"_s, slow);
}

}  // namespace servora
