#pragma once

#include <QDialog>

#include "menu/selectfood.h"

class QGroupBox;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace servora {

// "菜品选择" with one item chosen: the category tree ("全部菜品", summary categories, their
// categories) on the left, the available items of the chosen node on the right. Accepted
// by "&O确认" or a double-click on an item; the caller then reads selectedFoodNo().
class TfrmSelectFood final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectFood(TSysset& sys, QWidget* parent = nullptr);

    // FD_No of the current item, trimmed; empty when the list has no current row.
    QString selectedFoodNo() const;
    // Chooses the tree node with this text ("|全部菜品", "01|酒水", ...); false when none.
    bool chooseNode(const QString& text);

    QTreeWidget* tvFoodType = nullptr;
    QGroupBox* gbFoodType = nullptr;
    QTableView* grdFood = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void nodeChosen(QTreeWidgetItem* item);
    void fillItems();

    TSysset& sys_;
    SelectFood logic_;
    QList<FoodCategoryNode> tree_;
    QStandardItemModel* model_;
};

}  // namespace servora
