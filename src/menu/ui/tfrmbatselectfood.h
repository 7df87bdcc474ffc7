#pragma once

#include <QDialog>

#include "menu/batselectfood.h"

class QPushButton;
class QStandardItemModel;
class QTableView;

namespace servora {

// "菜品选择" with ticks: the menu categories on the left ("项目类别"), the items of the
// current category on the right with a tick box each. On "&O.确定" the caller reads
// tickedFoodNos(): the ticked items of every category the operator visited.
class TfrmBatSelectFood final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBatSelectFood(TSysset& sys, QWidget* parent = nullptr);

    QStringList tickedFoodNos() const { return logic_.tickedFoodNos(); }
    BatSelectFood& logic() { return logic_; }

    QTableView* grdFoodType = nullptr;
    QTableView* grdFood = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void fillItems();

    BatSelectFood logic_;
    QStandardItemModel* types_;
    QStandardItemModel* items_;
    bool filling_ = false;
};

}  // namespace servora
