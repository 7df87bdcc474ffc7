/*
 * Builds the goods category tree from one pass over CK_HuoPinLeiBie. Level-1 records become top
 * nodes, and every record whose parent code differs from its own is filed under that parent.
 * addChildren then attaches children recursively from each top node. A record appears only when it
 * can be reached from a level-1 record through parent codes.
 */
#include "inventory/categorytree.h"

#include <QHash>

#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

using ChildrenByParent = QHash<QString, QList<TMyRec>>;

// Children are loaded under a node of level 1 to 3; `depth` also stops a parent loop in the
// data (a category named as its own ancestor).
void addChildren(CategoryNode& node, const ChildrenByParent& children, int depth) {
    // A node above level 3 gets no children, and depth 4 ends the recursion. For example, a loop
    // A→B→A stops after four levels instead of recursing forever.
    if (node.rec.level > kDeepestCategoryLevel - 1 || depth >= kDeepestCategoryLevel) return;
    for (const TMyRec& rec : children.value(node.rec.code)) {
        CategoryNode child{rec, {}};
        addChildren(child, children, depth + 1);
        node.children.append(child);
    }
}

}  // namespace

CategoryTree LoadCategoryTree(TSysset& sys) {
    SqlQuery q(sys.venueDb, u"Select HPLB_ID,HPLB_Name,HPLB_BianMaDengJi,HPLB_ShangJiBianMa "
                            u"from CK_HuoPinLeiBie Order By HPLB_ID"_s);
    q.exec();
    QList<TMyRec> topLevel;
    ChildrenByParent children;
    while (q.next()) {
        TMyRec rec{q.text(u"HPLB_ID"_s).trimmed(), q.text(u"HPLB_Name"_s).trimmed(),
                   q.toInt(u"HPLB_BianMaDengJi"_s)};
        // A level-1 record is a top node whatever its parent code says.
        if (rec.level == 1) topLevel.append(rec);
        const QString parent = q.text(u"HPLB_ShangJiBianMa"_s).trimmed();
        // A record naming itself as parent is skipped, so it is not filed under itself.
        if (!parent.isEmpty() && parent != rec.code) children[parent].append(rec);
    }
    CategoryTree tree;
    // The root goes first with an empty code and level 0; it has no children of its own.
    tree.topNodes.append(CategoryNode{TMyRec{QString(), u"全部类别"_s, 0}, {}});
    for (const TMyRec& rec : topLevel) {
        CategoryNode node{rec, {}};
        addChildren(node, children, 1);
        tree.topNodes.append(node);
    }
    return tree;
}

QString CategoryPathText(const QList<TMyRec>& chain) {
    QStringList names;
    for (const TMyRec& rec : chain) names << rec.name;
    // Names A and B give "..\A\B"; an empty chain gives "..\".
    return u"..\\"_s + names.join(u'\\');
}

bool InCategory(const QString& goodsCategory, const QString& categoryCode) {
    return goodsCategory.startsWith(categoryCode);
}

}  // namespace servora
