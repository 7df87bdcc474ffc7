/*
 * Renders a SpeedSummary with its SpeedPeriod in two forms. One is a JSON object built by small
 * per-row and per-group helpers. The other is an .xlsx workbook written through libxlsxwriter,
 * with a sheet of per-hour and per-point rows and a sheet of the slowest groups. Both forms read
 * the same fields. JSON carries waits as seconds, while the workbook stores them as fractions of a
 * day, shown through an elapsed-time format.
 */
#include "speed/speedexport.h"

#include "platform/core/xlsxworkbook.h"

#include <xlsxwriter.h>

#include <QJsonArray>
#include <cmath>

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The longest wait goes in as a double, beside count, median and p90.
QJsonObject figuresJson(const WaitFigures& f) {
    return QJsonObject{{u"count"_s, f.count},
                       {u"median"_s, f.median},
                       {u"p90"_s, f.p90},
                       {u"longest"_s, static_cast<double>(f.longest)}};
}

QJsonObject rowJson(const SpeedRow& r) {
    QJsonObject o{{u"point"_s, r.point},
                  {u"groups"_s, r.groups},
                  {u"items"_s, r.items},
                  {u"untimed"_s, r.untimed},
                  {u"returns"_s, r.returns},
                  {u"reprints"_s, r.reprints},
                  {u"ticket"_s, figuresJson(r.ticket)},
                  {u"runner"_s, figuresJson(r.runner)},
                  {u"minuteResolution"_s, r.minuteResolution}};
    // A negative hour means the row has no hour, and the key is then left out.
    if (r.hour >= 0) o.insert(u"hour"_s, r.hour);
    return o;
}

// An unknown time becomes JSON null, not an empty string.
QJsonValue timeJson(const QDateTime& t) { return t.isValid() ? QJsonValue(SpeedTimeText(t)) : QJsonValue(); }

QJsonObject groupJson(const SpeedGroup& g) {
    QJsonArray items;
    for (const SpeedItem& i : g.items)
        items.append(QJsonObject{{u"name"_s, i.name}, {u"quantity"_s, i.quantity}, {u"unit"_s, i.unit}});
    // A missing wait, such as no order time or no runner, becomes null in the object below.
    const auto wait = g.ticketWait();
    const auto runner = g.runnerWait();
    return QJsonObject{{u"point"_s, g.point},
                       {u"printGroup"_s, g.printGroup},
                       {u"inputGroup"_s, g.inputGroup},
                       {u"room"_s, g.room},
                       {u"businessDay"_s, g.businessDay},
                       {u"itemCount"_s, g.itemCount},
                       {u"items"_s, items},
                       {u"orderTime"_s, timeJson(g.orderTime)},
                       {u"ticketTime"_s, timeJson(g.ticketTime())},
                       {u"runnerTime"_s, timeJson(g.runnerTime)},
                       {u"runner"_s, g.runnerName},
                       {u"wait"_s, wait ? QJsonValue(static_cast<double>(*wait)) : QJsonValue()},
                       {u"runnerWait"_s, runner ? QJsonValue(static_cast<double>(*runner)) : QJsonValue()},
                       {u"reprints"_s, g.reprints},
                       {u"minuteResolution"_s, g.minuteResolution}};
}

}  // namespace

// The value is rounded to whole seconds, then split into minutes and zero-padded seconds, and
// minutes never wrap into hours. For example, 65.4 gives 65 and "1:05", 119.6 gives 120 and
// "2:00", and 3725 gives "62:05". Any negative value prints "-".
QString SpeedDurationText(double seconds) {
    if (seconds < 0) return u"-"_s;
    const auto whole = static_cast<qint64>(std::llround(seconds));
    return QString(u"%1:%2"_s).arg(whole / 60).arg(whole % 60, 2, 10, QChar(u'0'));
}

// The period is nested under "period", while its target sits at the top level beside the rows.
QJsonObject SpeedSummaryJson(const SpeedSummary& summary, const SpeedPeriod& period) {
    QJsonArray points;
    for (const SpeedRow& r : summary.points) points.append(rowJson(r));
    QJsonArray hours;
    for (const SpeedRow& r : summary.hours) hours.append(rowJson(r));
    QJsonArray slowest;
    for (const SpeedGroup& g : summary.slowest) slowest.append(groupJson(g));
    return QJsonObject{{u"period"_s, QJsonObject{{u"from"_s, period.fromDay}, {u"to"_s, period.toDay},
                                                  {u"point"_s, period.point}}},
                       {u"target"_s, period.targetSeconds},
                       {u"points"_s, points},
                       {u"hours"_s, hours},
                       {u"total"_s, rowJson(summary.total)},
                       {u"slowest"_s, slowest}};
}

namespace {

// libxlsxwriter takes UTF-8. The temporary byte array lives until the call returns.
void writeText(lxw_worksheet* sheet, int row, int column, const QString& text, lxw_format* format = nullptr) {
    worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                           text.toUtf8().constData(), format);
}

void writeNumber(lxw_worksheet* sheet, int row, int column, double value, lxw_format* format = nullptr) {
    worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), value, format);
}

// Waits go in as seconds; the sheet shows them as m:ss through a time format on days.
void writeWait(lxw_worksheet* sheet, int row, int column, const WaitFigures& f, lxw_format* time) {
    // With no timed groups, all three cells show "-" rather than 0:00.
    if (f.count == 0) {
        for (int i = 0; i < 3; ++i) writeText(sheet, row, column + i, u"-"_s);
        return;
    }
    // Spreadsheet times are days, so 90 s becomes 90 / 86400 ≈ 0.00104, which "[m]:ss" shows as
    // 1:30.
    writeNumber(sheet, row, column, f.median / 86400.0, time);
    writeNumber(sheet, row, column + 1, f.p90 / 86400.0, time);
    writeNumber(sheet, row, column + 2, static_cast<double>(f.longest) / 86400.0, time);
}

}  // namespace

// A workbook that cannot be created fails at once, before any sheet is added.
bool WriteSpeedXlsx(const QString& path, const SpeedSummary& summary, const SpeedPeriod& period, QString* error) {
    XlsxWorkbook book(path);
    if (!book.get()) {
        if (error) *error = u"无法创建文件 "_s + path;
        return false;
    }
    lxw_format* bold = workbook_add_format(book.get());
    format_set_bold(bold);
    lxw_format* time = workbook_add_format(book.get());
    // The bracketed minutes keep counting past 60, so a 75-minute wait shows as 75:00, not 15:00.
    format_set_num_format(time, "[m]:ss");

    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), "出品时效");
    // Row 0 holds the heading, and the print point appears only when one was chosen.
    writeText(sheet, 0, 0, u"出品时效 "_s + period.fromDay + u" 至 "_s + period.toDay +
                               (period.point.isEmpty() ? QString() : u"  出品点 "_s + period.point) +
                               u"  目标 "_s + SpeedDurationText(period.targetSeconds), bold);
    const QStringList titles = {u"出品点"_s,      u"时段"_s,        u"单数"_s,        u"项目数"_s,
                                u"点单→出单 中位"_s, u"点单→出单 90%"_s, u"点单→出单 最长"_s, u"出单→传菜 中位"_s,
                                u"出单→传菜 90%"_s, u"出单→传菜 最长"_s, u"无点单时间"_s,   u"退单"_s,
                                u"重打"_s,        u"精度"_s};
    // The header is row 1 and has 14 columns: writeRow fills 0–3, the two waits fill 4–6 and 7–9,
    // and the counts and precision fill 10–13.
    for (int c = 0; c < titles.size(); ++c) writeText(sheet, 1, c, titles.at(c), bold);
    int row = 2;
    // The lambda captures row by reference and advances it, so the writes stay in order.
    const auto writeRow = [&](const SpeedRow& r, const QString& hourText) {
        writeText(sheet, row, 0, r.point.isEmpty() ? u"全部"_s : r.point);
        writeText(sheet, row, 1, hourText);
        writeNumber(sheet, row, 2, r.groups);
        writeNumber(sheet, row, 3, r.items);
        writeWait(sheet, row, 4, r.ticket, time);
        writeWait(sheet, row, 7, r.runner, time);
        writeNumber(sheet, row, 10, r.untimed);
        writeNumber(sheet, row, 11, r.returns);
        writeNumber(sheet, row, 12, r.reprints);
        writeText(sheet, row, 13, r.minuteResolution ? u"分钟"_s : u"秒"_s);
        ++row;
    };
    // Each point's hour rows come first, then its subtotal, and then the grand total. An hour row
    // whose point matches no point row is never written.
    for (const SpeedRow& p : summary.points) {
        for (const SpeedRow& h : summary.hours)
            if (h.point == p.point) writeRow(h, SpeedHourLabel(h.hour));
        writeRow(p, u"合计"_s);
    }
    writeRow(summary.total, u"全部合计"_s);
    worksheet_set_column(sheet, 0, 1, 14, nullptr);
    worksheet_set_column(sheet, 2, 13, 13, nullptr);
    // Freezing at row 2 and column 2 keeps the headings and the point and hour columns in view.
    worksheet_freeze_panes(sheet, 2, 2);

    lxw_worksheet* slow = workbook_add_worksheet(book.get(), "最慢的单");
    const QStringList slowTitles = {u"出品点"_s, u"序号"_s,   u"房台"_s,   u"项目"_s,   u"点单时间"_s,
                                    u"出单时间"_s, u"传菜时间"_s, u"传菜员"_s, u"等待"_s, u"重打"_s};
    for (int c = 0; c < slowTitles.size(); ++c) writeText(slow, 0, c, slowTitles.at(c), bold);
    row = 1;
    for (const SpeedGroup& g : summary.slowest) {
        QStringList items;
        // Each item reads as name, " ×", quantity and unit, with no space before the unit: "Tea
        // ×2pot".
        for (const SpeedItem& i : g.items) items << i.name + u" ×"_s + i.quantity + i.unit;
        writeText(slow, row, 0, g.point);
        writeText(slow, row, 1, g.printGroup);
        writeText(slow, row, 2, g.room);
        writeText(slow, row, 3, items.join(u", "_s));
        writeText(slow, row, 4, SpeedTimeText(g.orderTime));
        writeText(slow, row, 5, SpeedTimeText(g.ticketTime()));
        writeText(slow, row, 6, SpeedTimeText(g.runnerTime));
        writeText(slow, row, 7, g.runnerName);
        // A group with no wait is written as 0, shown as 0:00, unlike the "-" on the first sheet.
        writeNumber(slow, row, 8, static_cast<double>(g.ticketWait().value_or(0)) / 86400.0, time);
        writeNumber(slow, row, 9, g.reprints);
        ++row;
    }
    worksheet_set_column(slow, 0, 2, 10, nullptr);
    worksheet_set_column(slow, 3, 3, 40, nullptr);
    worksheet_set_column(slow, 4, 6, 20, nullptr);
    worksheet_freeze_panes(slow, 1, 0);

    // Write errors surface only when the workbook is closed, and the reason text comes from
    // lxw_strerror.
    const lxw_error result = book.close();
    if (result != LXW_NO_ERROR) {
        if (error) *error = u"无法写入文件 "_s + path + u": "_s + QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    return true;
}

}  // namespace servora
