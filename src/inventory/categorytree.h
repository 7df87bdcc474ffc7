#pragma once

#include <QList>
#include <QString>

namespace servora {

class TSysset;

// What each node of the goods category tree carries: the category code (empty for the
// root "全部类别"), the trimmed name and the level (0 for the root, 1 for top categories).
struct TMyRec {
    QString code;
    QString name;
    int level = 0;
};

struct CategoryNode {
    TMyRec rec;
    QList<CategoryNode> children;
};

// The goods category tree shared by the goods picker, the category picker and the
// batch-add window: the root "全部类别" first, then the top-level categories beside it,
// each with its children under their own parent down to level 4 (deeper levels are not
// shown).
struct CategoryTree {
    QList<CategoryNode> topNodes;  // [0] is the root "全部类别"
};

inline constexpr int kDeepestCategoryLevel = 4;

// Reads CK_HuoPinLeiBie once and builds the tree. Throws DbError.
CategoryTree LoadCategoryTree(TSysset& sys);

// The path text of a node given by its chain from the top-level node down to itself:
// "..\" + the names joined by "\" ("..\全部类别", "..\A\B\C").
QString CategoryPathText(const QList<TMyRec>& chain);

// Whether a goods item's category code lies in the chosen category (its code begins with
// the category's code; the root's empty code takes every item).
bool InCategory(const QString& goodsCategory, const QString& categoryCode);

}  // namespace servora
