#pragma once

#include <QDialog>
#include <functional>

#include "menu/nofood.h"

class QPushButton;
class QStandardItemModel;
class QTableView;

namespace servora {

// "缺货登记": the menu items out of stock. "&A.添加" marks more through the multiple-item
// picker, "&D.删除" makes the current item available again at once, "返回(&C)" closes.
class TfrmNoFood final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNoFood(TSysset& sys, QWidget* parent = nullptr);

    // Reads the list; a database error is shown. Called before the window is shown.
    void loadList();

    void btnAddClick();
    void btnDeleteClick();

    // Opens the picker; tests replace it. Answers the ticked items, or none when cancelled.
    std::function<QStringList()> pickItems;

    QTableView* grdNoFood = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void run(const std::function<void()>& action);
    void fillList();

    TSysset& sys_;
    NoFood logic_;
    QStandardItemModel* model_;
};

}  // namespace servora
