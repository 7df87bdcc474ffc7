/*
 * Shows a CategoryTree as a one-column tree with no header. Each item stores its category code and
 * level in item data roles, and the visible text is the name. fill() rebuilds every item from the
 * tree. The readers (recOf, currentRec, currentChain) and selectCode then work only from those
 * stored roles and the item hierarchy.
 */
#include "inventory/ui/categorytreewidget.h"
#include "platform/ui/touchsizing.h"

#include <QHeaderView>

namespace servora {

namespace {

// Both roles are stored on column 0, the only column.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;

QTreeWidgetItem* makeItem(const CategoryNode& node) {
    auto* item = new QTreeWidgetItem(QStringList{node.rec.name});
    item->setData(0, kCodeRole, node.rec.code);
    item->setData(0, kLevelRole, node.rec.level);
    // Builds children recursively, in the order the node lists them.
    for (const CategoryNode& child : node.children) item->addChild(makeItem(child));
    return item;
}

QTreeWidgetItem* findCode(QTreeWidgetItem* item, const QString& code) {
    // Searches depth-first in pre-order, so a parent matches before its children and earlier
    // siblings before later ones.
    if (item->data(0, kCodeRole).toString() == code) return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = findCode(item->child(i), code)) return found;
    return nullptr;
}

}  // namespace

CategoryTreeWidget::CategoryTreeWidget(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    QFont f = font();
    // One point larger than the inherited font.
    f.setPointSize(f.pointSize() + 1);
    setFont(f);
    MakeRowsFingerSized(this);
}

TMyRec CategoryTreeWidget::recOf(const QTreeWidgetItem* item) {
    // Rebuilds the record from the item: code from kCodeRole, name from the visible text, level
    // from kLevelRole.
    return TMyRec{item->data(0, kCodeRole).toString(), item->text(0),
                  item->data(0, kLevelRole).toInt()};
}

void CategoryTreeWidget::fill(const CategoryTree& tree) {
    // Removes the previous items first, so repeated fills do not stack.
    clear();
    for (const CategoryNode& node : tree.topNodes) addTopLevelItem(makeItem(node));
}

std::optional<TMyRec> CategoryTreeWidget::currentRec() const {
    const QTreeWidgetItem* item = currentItem();
    if (!item) return std::nullopt;
    return recOf(item);
}

QList<TMyRec> CategoryTreeWidget::currentChain() const {
    QList<TMyRec> chain;
    // Walks up through the parents and prepends each one, so the top-level node comes first. With
    // no current item the list is empty.
    for (const QTreeWidgetItem* item = currentItem(); item; item = item->parent())
        chain.prepend(recOf(item));
    return chain;
}

void CategoryTreeWidget::selectCode(const QString& code) {
    // When no node has the code, the current selection stays as it was.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (QTreeWidgetItem* found = findCode(topLevelItem(i), code)) {
            setCurrentItem(found);
            scrollToItem(found);
            return;
        }
    }
}

}  // namespace servora
