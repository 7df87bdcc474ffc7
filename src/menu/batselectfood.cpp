/*
 * Backs the multiple-item food picker. load reads every category and every item in use once.
 * showCategory copies the current category's items into rows_, setting each tick from ticked_.
 * Ticks live in ticked_ by item number, so they survive a change of category. setTicked updates
 * both the shown row and the set, and tickedFoodNos walks all items in load order.
 */
#include "menu/batselectfood.h"

#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/money.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The price shown in the picker's whole-number column, rounded half away from zero.
qint64 wholePrice(const QVariant& value) {
    const qint64 units = Money::fromVariant(value).units();
    // Half a unit of Money::kScale is added to the magnitude before the truncating division, so
    // 12.5 gives 13 and -12.5 gives -13.
    const qint64 half = Money::kScale / 2;
    return units >= 0 ? (units + half) / Money::kScale : -((-units + half) / Money::kScale);
}

}  // namespace

// Everything is cleared first, ticks included, so a reload starts with nothing ticked and no
// category shown.
bool BatSelectFood::load() {
    categories_.clear();
    items_.clear();
    ticked_.clear();
    rows_.clear();
    current_ = -1;
    SqlQuery types(sys_.venueDb, u"Select * from FoodType"_s);
    if (!SafeOpen(sys_, types)) return false;
    for (const QSqlRecord& row : types.fetchAll())
        categories_.append({row.value(u"FT_No"_s).toString().trimmed(), row.value(u"FT_Name"_s).toString()});
    SqlQuery foods(sys_.venueDb,
                   u"Select FT_No,FD_No,FD_Name,FD_Price1 From Food As FD where FD_IfUsed>0 Order By FT_No,FD_No"_s);
    if (!SafeOpen(sys_, foods)) return false;
    for (const QSqlRecord& row : foods.fetchAll())
        items_.append({row.value(u"FT_No"_s).toString().trimmed(),
                       Row{false, row.value(u"FD_Name"_s).toString(), wholePrice(row.value(u"FD_Price1"_s)),
                           row.value(u"FD_No"_s).toString()}});
    // The first category is shown; with no categories the rows stay empty and current_ stays -1.
    if (!categories_.isEmpty()) showCategory(0);
    return true;
}

void BatSelectFood::showCategory(int index) {
    rows_.clear();
    current_ = index;
    // An out-of-range index leaves the rows empty but is still recorded as current.
    if (index < 0 || index >= categories_.size()) return;
    const QString number = categories_.at(index).number;
    for (const Item& item : items_) {
        if (item.categoryNo != number) continue;
        Row row = item.row;
        // The stored row copy carries no tick of its own; the tick comes from ticked_.
        row.SelectFlag = ticked_.contains(row.FoodNo);
        rows_.append(row);
    }
}

void BatSelectFood::setTicked(int row, bool ticked) {
    if (row < 0 || row >= rows_.size()) return;
    rows_[row].SelectFlag = ticked;
    if (ticked) ticked_.insert(rows_.at(row).FoodNo);
    else ticked_.remove(rows_.at(row).FoodNo);
}

QStringList BatSelectFood::tickedFoodNos() const {
    QStringList numbers;
    for (const Item& item : items_)
        if (ticked_.contains(item.row.FoodNo)) numbers.append(item.row.FoodNo);
    return numbers;
}

}  // namespace servora
