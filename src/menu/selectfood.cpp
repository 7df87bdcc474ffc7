/*
 * Reads the venue's in-use menu items once, joined to their category and summary category, and
 * narrows that cached list in memory. loadItems must run before filter, and both filter and foodNo
 * work on shown_.
 */
#include "menu/selectfood.h"

#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

bool SelectFood::loadItems() {
    // Both lists are cleared first, so a failed read leaves nothing shown.
    all_.clear();
    shown_.clear();
    SqlQuery query(sys_.venueDb,
                   u"SELECT FDS.FDS_Name,FT.FDS_ID,FT.FT_Name,FD.*  FROM FoodTypeForSum FDS INNER JOIN "
                   u"FoodType FT ON FDS.FDS_ID = FT.FDS_ID INNER JOIN Food FD ON FT.FT_No = FD.FT_No "
                   u"Where FD.FD_IfUsed=1"_s);
    if (!SafeOpen(sys_, query)) return false;
    all_ = query.fetchAll();
    shown_ = all_;
    return true;
}

void SelectFood::filter(const FoodCategoryNode& node) {
    if (node.code.isEmpty()) {
        shown_ = all_;
        return;
    }
    // Category nodes match on FT_No and any other kind on FDS_ID. Stored codes are trimmed before
    // the exact comparison, so padded values still match.
    const QString column = node.kind == FoodCategoryNode::Kind::Category ? u"FT_No"_s : u"FDS_ID"_s;
    shown_.clear();
    for (const QSqlRecord& row : all_)
        if (row.value(column).toString().trimmed() == node.code) shown_.append(row);
}

QString SelectFood::foodNo(int shownRow) const {
    if (shownRow < 0 || shownRow >= shown_.size()) return {};
    return shown_.at(shownRow).value(u"FD_No"_s).toString().trimmed();
}

}  // namespace servora
