#pragma once

#include <QList>
#include <QString>

namespace servora {

class TSysset;

// A node of the menu's category tree: the root "全部菜品" (empty code), a summary category
// (FoodTypeForSum) or one of its categories (FoodType). Code and name are trimmed.
struct FoodCategoryNode {
    enum class Kind { All, Summary, Category };
    Kind kind = Kind::All;
    QString code;
    QString name;
    QList<FoodCategoryNode> children;

    // What the tree shows: code + "|" + name.
    QString text() const { return code + u'|' + name; }
};

// The root first, then every summary category beside it, each with its categories under
// it, in the order the database returns them. Throws DbError.
QList<FoodCategoryNode> LoadFoodCategoryTree(TSysset& sys);

}  // namespace servora
