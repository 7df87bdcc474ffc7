#pragma once

#include <QList>
#include <QTreeWidget>
#include <optional>

#include "inventory/categorytree.h"

namespace servora {

// The goods category tree as the pickers show it: "全部类别" and the top-level categories
// side by side, each with its sub-categories, every node carrying its TMyRec.
class CategoryTreeWidget final : public QTreeWidget {
public:
    explicit CategoryTreeWidget(QWidget* parent = nullptr);

    void fill(const CategoryTree& tree);
    // The chosen node's record; none while no node is chosen.
    std::optional<TMyRec> currentRec() const;
    // The chosen node and its ancestors, from the top-level node down.
    QList<TMyRec> currentChain() const;
    // Chooses the first node whose code is `code` (the root for an empty code).
    void selectCode(const QString& code);

    static TMyRec recOf(const QTreeWidgetItem* item);
};

}  // namespace servora
