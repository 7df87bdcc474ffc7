/*
 * Runs the bar stock ledger query and keeps its result for the grid. LoadPoints fills the print
 * point choice. Query validates a LedgerFilter, builds the statement through BuildLedgerStatement,
 * binds its values in order and keeps rows with any counted quantity; for all points it then asks
 * BuildNoBarStatement which goods draw on points that are no bar. The result, its filter and its
 * business day stay until the next successful Query. SortByColumn reorders those rows in place,
 * and ColumnTotal and FooterText sum them.
 */
#include "inventory/ledger.h"

#include <QCollator>
#include <QDate>
#include <QMap>
#include <algorithm>

#include "inventory/ledgerstatement.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

const QString kAllPoints = u"(全部出品点)"_s;

// QDate rejects impossible days and empty text alike, so either fails the check.
bool validDate(const QString& text) { return QDate::fromString(text, u"yyyy-MM-dd"_s).isValid(); }

// Reads one goods row; a figure beyond what the ledger holds refuses the row with the goods
// item, the column and the value in the `refused` text.
std::optional<LedgerRow> readRow(const SqlQuery& q, QString& refused) {
    LedgerRow row;
    row.HP_No = q.toInt(u"HP_No"_s);
    row.HP_Name = q.text(u"HP_Name"_s).trimmed();
    row.HP_TiaoXingMa = q.text(u"HP_TiaoXingMa"_s).trimmed();
    row.HP_GuiGe = q.text(u"HP_GuiGe"_s).trimmed();
    row.HP_DanWei = q.text(u"HP_DanWei"_s).trimmed();
    // field always names the column being read when money() throws, so the refusal can say which
    // one; it starts at DanJia because that column is read first.
    QString field = u"DanJia"_s;
    try {
        row.DanJia = q.money(field);
        for (int i = 0; i < kLedgerQtyCount; ++i) {
            field = LedgerQtyField(static_cast<LedgerQty>(i));
            row.qty[i] = q.money(field);
        }
    } catch (const MoneyRangeError& e) {
        refused = u"货品 %1 %2, %3: %4"_s.arg(row.HP_No).arg(row.HP_Name, field, e.text());
        return std::nullopt;
    }
    return row;
}

}  // namespace

// Item 0 exists from construction, so index 0 and ResultHeading's clamp both work before
// LoadPoints has run.
StockLedger::StockLedger(TSysset& sys) : sys_(sys) { points_ = {{QString(), kAllPoints}}; }

void StockLedger::LoadPoints() {
    // Resetting first means a failed open leaves only item 0, and a repeated call does not
    // duplicate entries.
    points_ = {{QString(), kAllPoints}};
    SqlQuery q(sys_.venueDb, u"Select PFS_No,PFS_Name from PrintFoodSet Where (PFS_WithStore=1) Order By PFS_No"_s);
    if (!SafeOpen(sys_, q)) return;
    while (q.next()) points_.append({q.text(u"PFS_No"_s).trimmed(), q.text(u"PFS_Name"_s).trimmed()});
}

int StockLedger::pointIndexOf(const QString& no) const {
    // The loop starts at 1 because item 0 has an empty number and stands for all points, so it is
    // never returned; an unknown number gives -1.
    for (qsizetype i = 1; i < points_.size(); ++i)
        if (points_.at(i).no == no) return static_cast<int>(i);
    return -1;
}

bool StockLedger::Query(const LedgerFilter& filter) {
    Prompter& prompter = sys_.prompter();
    if (filter.pointIndex < 0 || filter.pointIndex >= points_.size()) {
        prompter.ShowPrompt(u"请选择仓库或出品点!"_s);
        return false;
    }
    if (filter.history) {
        if (!validDate(filter.from)) {
            prompter.ShowPrompt(u"请输入起始日期!"_s);
            return false;
        }
        if (!validDate(filter.to)) {
            prompter.ShowPrompt(u"请输入截止日期!"_s);
            return false;
        }
        // Both strings are valid yyyy-MM-dd here, and that form sorts as text in date order, so
        // the plain string comparison orders the days.
        if (filter.from > filter.to) {
            prompter.ShowPrompt(u"起始日期不能晚于截止日期!"_s);
            return false;
        }
    }

    LedgerStatementInput input;
    input.history = filter.history;
    input.from = filter.from;
    input.to = filter.to;
    input.carryForwardDate = sys_.CarryForwardDate.trimmed();
    input.goodsNo = filter.goodsNo;
    input.categoryCode = filter.categoryCode;
    // Index 0 means all points; its number is empty, and in that case the statement builder does
    // not use pointNo.
    input.allPoints = filter.pointIndex == 0;
    input.pointNo = points_.at(filter.pointIndex).no;
    // Every print point counts for "all", also those that keep no stock.
    {
        SqlQuery q(sys_.venueDb, u"Select PFS_No from PrintFoodSet "_s);
        // A failed read returns before anything is replaced, so the previous result stays.
        if (!SafeOpen(sys_, q)) return false;
        while (q.next()) input.allPointNos << q.text(u"PFS_No"_s).trimmed();
    }
    input.businessDate = BusinessDate(sys_);

    const LedgerStatement statement = BuildLedgerStatement(sys_.venueDb.dialect(), input);
    SqlQuery q(sys_.venueDb, statement.sql);
    for (const QVariant& value : statement.values) q.bind(value);
    if (!SafeOpen(sys_, q)) {
        prompter.ShowPrompt(u"吧台进销存查询失败,请检查网络连接是否正常"_s);
        return false;
    }
    QList<LedgerRow> rows;
    QStringList refused;
    while (q.next()) {
        QString why;
        std::optional<LedgerRow> row = readRow(q, why);
        // A refused row is left out but reading goes on; rows whose counted quantities are all
        // zero are dropped without a message.
        if (!row) refused << why;
        else if (row->anyNonZero()) rows.append(std::move(*row));
    }
    // The other goods stand; the refused ones are named, so nobody takes the sums for whole.
    if (!refused.isEmpty())
        prompter.ShowPrompt(u"以下货品的数量超出范围, 未列入进销存:\n"_s + refused.join(u'\n'));
    // The result is replaced only here, after every check and read has passed, so each earlier
    // return keeps the previous result.
    rows_ = std::move(rows);
    refused_ = std::move(refused);
    // Clearing first keeps a single-bar result from showing notes left over from an earlier
    // all-points result.
    noBar_.clear();
    if (input.allPoints) readNoBarRows(input);
    hasResult_ = true;
    resultFilter_ = filter;
    resultDate_ = input.businessDate;
    // The sort state resets because the new rows arrive in statement order, by goods number.
    sortColumn_ = -1;
    sort_ = LedgerSort::None;
    return true;
}

void StockLedger::readNoBarRows(const LedgerStatementInput& input) {
    QStringList bars;
    // The bars are the points that keep stock, with item 0 excluded; every other number in
    // input.allPointNos counts as no bar.
    for (qsizetype i = 1; i < points_.size(); ++i) bars << points_.at(i).no;
    const LedgerStatement statement = BuildNoBarStatement(sys_.venueDb.dialect(), input, bars);
    SqlQuery q(sys_.venueDb, statement.sql);
    for (const QVariant& value : statement.values) q.bind(value);
    if (!SafeOpen(sys_, q)) return;
    QMap<int, QStringList> pointsOf;
    while (q.next()) pointsOf[q.toInt(u"HP_No"_s)] << q.text(u"PointNo"_s).trimmed();
    // Only goods that passed the row filter are named, in the current order of rows_.
    for (const LedgerRow& row : std::as_const(rows_)) {
        const auto found = pointsOf.constFind(row.HP_No);
        if (found == pointsOf.constEnd()) continue;
        noBar_ << u"货品 %1 %2: 出品点 %3"_s.arg(row.HP_No).arg(row.HP_Name, found->join(u", "_s));
    }
}

QString StockLedger::NoBarNote() const {
    if (noBar_.isEmpty()) return {};
    return u"不属于任何吧台的数量 (只计入全部出品点): "_s + noBar_.join(u"; "_s);
}

QString StockLedger::ResultHeading() const {
    const LedgerFilter& f = resultFilter_;
    QStringList parts;
    // The clamp keeps the heading valid when the stored index is -1 or lies beyond a list that
    // LoadPoints has since shrunk.
    const int index = std::clamp(f.pointIndex, 0, static_cast<int>(points_.size()) - 1);
    parts << u"出品点: "_s + points_.at(index).name;
    parts << (f.history ? QString(u"历史查询 "_s + f.from + u" 至 "_s + f.to) : QString(u"营业当日 "_s + resultDate_));
    if (!f.categoryCode.isEmpty()) parts << u"货品类: "_s + (f.categoryText.isEmpty() ? f.categoryCode : f.categoryText);
    if (f.goodsNo) parts << u"品名: "_s + (f.goodsName.isEmpty() ? QString::number(*f.goodsNo) : f.goodsName);
    return parts.join(u"    "_s);
}

bool StockLedger::SortByColumn(int column) {
    const QList<LedgerColumn>& columns = LedgerColumns();
    if (!hasResult_ || column < 0 || column >= columns.size() || !columns.at(column).sortable) return false;
    // A new column, or one that is currently descending, sorts ascending; only a repeated click on
    // an ascending column sorts descending.
    const bool ascending = !(column == sortColumn_ && sort_ == LedgerSort::Ascending);
    sortColumn_ = column;
    sort_ = ascending ? LedgerSort::Ascending : LedgerSort::Descending;

    const LedgerColumn& c = columns.at(column);
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    // Numeric mode orders runs of digits by value, so "9" comes before "10".
    collator.setNumericMode(true);
    auto less = [&](const LedgerRow& a, const LedgerRow& b) {
        if (c.numeric) return a[c.qty] < b[c.qty];
        if (c.field == u"HP_No"_s) return a.HP_No < b.HP_No;
        return collator.compare(LedgerCellText(a, c), LedgerCellText(b, c)) < 0;
    };
    if (ascending)
        std::stable_sort(rows_.begin(), rows_.end(), less);
    else
        std::stable_sort(rows_.begin(), rows_.end(), [&](const LedgerRow& a, const LedgerRow& b) { return less(b, a); });
    return true;
}

LedgerSort StockLedger::sortMarker(int column) const { return column == sortColumn_ ? sort_ : LedgerSort::None; }

Money StockLedger::ColumnTotal(int column) const {
    const LedgerColumn& c = LedgerColumns().at(column);
    Money sum;
    // Text columns return a default-constructed Money.
    if (!c.numeric) return sum;
    // Adding can throw MoneyRangeError once the sum leaves Money's range.
    for (const LedgerRow& row : rows_) sum += row[c.qty];
    return sum;
}

QString StockLedger::FooterText(int column) const {
    const LedgerColumn& c = LedgerColumns().at(column);
    if (c.footer == LedgerFormat::None) return {};
    try {
        return LedgerNumberText(ColumnTotal(column), c.footer);
    } catch (const MoneyRangeError&) {
        // An overflowing sum is shown as kOutOfRangeText instead of a number.
        return QString::fromUtf16(kOutOfRangeText);
    }
}

}  // namespace servora
