#pragma once

#include <QDialog>

#include "inventory/batchadd.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace servora {

class BatchAddModel;
class CategoryTreeWidget;
class GridFooter;
class TSysset;

// The batch-add window "批量添加明细": a holder's goods (or, for a warehouse in chosen-batch
// mode, its batches) with what is on hand, and an outbound quantity typed per row. On
// "&O.确定" the caller takes list().chosenRows() and outMode().
class TfrmPiLiangTianJiaMingXi final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPiLiangTianJiaMingXi(TSysset& sys, QWidget* parent = nullptr);
    ~TfrmPiLiangTianJiaMingXi() override;

    // Loads the rows of holder `holder` of kind `kind`; `warehouseName` goes into the
    // disabled field "仓库:". The category tree is read first (DbError on failure); a failed
    // rows statement leaves the rows empty.
    void setup(const QString& holder, HolderKind kind, const QString& warehouseName = {});

    BatchAddList& list() { return list_; }
    OutMode outMode() const { return list_.outMode(); }

    QGroupBox* grpCategory = nullptr;
    CategoryTreeWidget* tvCategory = nullptr;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtCode = nullptr;
    QPushButton* btnFind = nullptr;
    QRadioButton* rbFifo = nullptr;
    QRadioButton* rbChosenBatch = nullptr;
    QLineEdit* edtWarehouse = nullptr;
    QTableView* grdRows = nullptr;
    GridFooter* footer = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnFindClick();

private:
    void categoryChosen();
    void outModeChosen();
    void refreshRows();

    TSysset& sys_;
    BatchAddList list_;
    BatchAddModel* model_ = nullptr;
};

}  // namespace servora
