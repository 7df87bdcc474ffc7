#pragma once

#include <QDialog>
#include <optional>

#include "inventory/goodspicker.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace servora {

class CategoryTreeWidget;
class GoodsListModel;
class TSysset;

// The goods picker "货品选择": a category tree beside the goods list, searches by name or
// mnemonic code, "选择(&S)" and "返回(&C)". Opening reads the categories and goods; a
// failed statement ends the opening with the database error (DbError).
class TfrmSelectWave final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectWave(TSysset& sys, QWidget* parent = nullptr);

    // After "选择(&S)": the goods item of the list's current row; none when the list is
    // empty.
    std::optional<GoodsRow> chosenGoods() const;

    GoodsPicker& picker() { return picker_; }

    QGroupBox* grpCategory = nullptr;
    CategoryTreeWidget* tvCategory = nullptr;
    QTableView* grdGoods = nullptr;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtCode = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnReturn = nullptr;

    void btnFindClick();

private:
    void categoryChosen();
    void refreshList();

    GoodsPicker picker_;
    GoodsListModel* model_ = nullptr;
};

}  // namespace servora
