/*
 * Builds a two-level category tree: the all-items root, then one node for each FoodTypeForSum row,
 * with that summary's FoodType rows as its children.
 */
#include "menu/foodcategorytree.h"

#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

QList<FoodCategoryNode> LoadFoodCategoryTree(TSysset& sys) {
    QList<FoodCategoryNode> tree;
    tree.append({FoodCategoryNode::Kind::All, {}, u"全部菜品"_s, {}});
    SqlQuery summaries(sys.venueDb, u"Select * from FoodTypeForSum"_s);
    // Read to the end first: the server keeps one open result per connection.
    const QList<QSqlRecord> summaryRows = summaries.exec().fetchAll();
    for (const QSqlRecord& row : summaryRows) {
        FoodCategoryNode summary{FoodCategoryNode::Kind::Summary, row.value(u"FDS_ID"_s).toString().trimmed(),
                                 row.value(u"FDS_Name"_s).toString().trimmed(), {}};
        // A separate query runs for each summary, only after the summary result is fully fetched,
        // and it is bound with the FDS_ID value as read, untrimmed.
        SqlQuery categories(sys.venueDb, u"Select * From FoodType Where FDS_ID=?"_s);
        categories.bind(row.value(u"FDS_ID"_s));
        for (const QSqlRecord& type : categories.exec().fetchAll())
            summary.children.append({FoodCategoryNode::Kind::Category, type.value(u"FT_No"_s).toString().trimmed(),
                                     type.value(u"FT_Name"_s).toString().trimmed(), {}});
        tree.append(summary);
    }
    return tree;
}

}  // namespace servora
