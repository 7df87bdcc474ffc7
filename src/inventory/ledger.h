#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "inventory/ledgercolumns.h"

namespace servora {

class TSysset;
struct LedgerStatementInput;

// An entry of the print point choice: item 0 is every print point ("(全部出品点)", no
// number), then one per bar.
struct LedgerPoint {
    QString no;
    QString name;
};

// The filters of one query, as the window or the command line holds them.
struct LedgerFilter {
    int pointIndex = 0;  // into StockLedger::points(); -1 when none is chosen
    bool history = false;
    QString from;  // yyyy-MM-dd, history only ("" = not given)
    QString to;
    std::optional<int> goodsNo;
    QString goodsName;     // for the printed heading
    QString categoryCode;  // "" = none
    QString categoryText;  // the category's path, for the printed heading
};

enum class LedgerSort { None, Ascending, Descending };

// The bar stock ledger: per goods item, opening stock, what came in, what went out, the
// profit and loss booked and the closing stock, for one bar or all, for the business day
// (live orders) or a period of history (the bars' issue documents). One statement per
// query; sorting works on the rows already read.
class StockLedger {
public:
    explicit StockLedger(TSysset& sys);

    // Item 0, then every print point that keeps stock, by number. A failed read leaves
    // item 0 alone.
    void LoadPoints();
    const QList<LedgerPoint>& points() const { return points_; }
    // The index of a print point number in points(), -1 when it is not a bar.
    int pointIndexOf(const QString& no) const;

    // Checks the filters (each refusal is shown through the prompter), builds and runs the
    // statement and keeps the goods with any quantity not zero. Answers whether a new
    // result replaced the previous one; on any refusal or failure the previous stays.
    bool Query(const LedgerFilter& filter);

    const QList<LedgerRow>& rows() const { return rows_; }
    // The goods of the result left out because a figure is beyond range, one line each
    // ("货品 13 百威啤酒, XS_ShuLiang: 数量超出范围: 1e+300"); they were also shown.
    const QStringList& refusedRows() const { return refused_; }
    // For all print points: the goods whose figures come in part from print points that are
    // no bar (a kitchen's sales, a snapshot held elsewhere), so that the form of all equals
    // the sum of the bars' forms plus these ("货品 13 可乐: 出品点 02"). Empty for one bar.
    const QStringList& noBarRows() const { return noBar_; }
    // The same in one line for headings and files; "" when there are none.
    QString NoBarNote() const;
    bool hasResult() const { return hasResult_; }
    // The filters and business day of the result on hand, for headings.
    const LedgerFilter& resultFilter() const { return resultFilter_; }
    const QString& resultBusinessDate() const { return resultDate_; }
    // "出品点: 吧台  营业当日 2026-03-14", the result's filters in one line.
    QString ResultHeading() const;

    // A click on a column's title: a sort button cycles none or descending -> ascending ->
    // descending and sorts the rows on hand; other titles do nothing. Answers whether the
    // rows were sorted.
    bool SortByColumn(int column);
    LedgerSort sortMarker(int column) const;

    // The footer of a column: the sum of its quantities over the rows, in the footer's
    // format; "" for a column without a sum.
    QString FooterText(int column) const;
    // Throws MoneyRangeError when the sum is beyond range (FooterText says so instead).
    Money ColumnTotal(int column) const;

private:
    void readNoBarRows(const LedgerStatementInput& input);

    TSysset& sys_;
    QList<LedgerPoint> points_;
    QList<LedgerRow> rows_;
    QStringList refused_;
    QStringList noBar_;
    LedgerFilter resultFilter_;
    QString resultDate_;
    bool hasResult_ = false;
    int sortColumn_ = -1;
    LedgerSort sort_ = LedgerSort::None;
};

}  // namespace servora
