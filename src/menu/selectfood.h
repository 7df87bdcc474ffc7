#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>

#include "menu/foodcategorytree.h"

namespace servora {

class TSysset;

// The single-item food picker ("菜品选择"): available menu items (FD_IfUsed = 1) with their
// categories, narrowed by the node chosen in the category tree.
class SelectFood {
public:
    explicit SelectFood(TSysset& sys) : sys_(sys) {}

    // Reads the available items; a failed read leaves the list empty (false).
    bool loadItems();
    // The items the node covers: all of them at the root, a summary category's items, or a
    // category's own items. Works on the rows already read.
    void filter(const FoodCategoryNode& node);
    const QList<QSqlRecord>& shownItems() const { return shown_; }
    // FD_No of a shown row, trimmed; empty for a row that is not there.
    QString foodNo(int shownRow) const;

private:
    TSysset& sys_;
    QList<QSqlRecord> all_;
    QList<QSqlRecord> shown_;
};

}  // namespace servora
