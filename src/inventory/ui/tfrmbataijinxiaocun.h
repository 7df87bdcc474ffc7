#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "inventory/ledger.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace servora {

class LedgerGrid;
class TSysset;

// What the goods and category pickers hand back.
struct LedgerGoodsChoice {
    int no = 0;
    QString name;
};
struct LedgerCategoryChoice {
    QString code;
    QString path;  // "..\酒水\啤酒"
};

// The outside pieces the ledger window calls: the two pickers, the file name of the export
// and the print preview. Tests put their own in.
struct LedgerWindowSeams {
    std::function<std::optional<LedgerGoodsChoice>(QWidget* parent)> pickGoods;
    std::function<std::optional<LedgerCategoryChoice>(QWidget* parent)> pickCategory;
    std::function<QString(QWidget* parent)> chooseExportFile;  // "" = cancelled
    std::function<void(const StockLedger&, QWidget* parent)> printPreview;
};

// The seams of the real station: the goods picker "货品选择", the category picker
// "选择货品类别", a save-file dialog and the print preview.
LedgerWindowSeams StationLedgerSeams(TSysset& sys);

// "吧台进销存": the bar stock ledger with its filters, grid, printout and spreadsheet.
class TfrmBaTaiJinXiaoCun : public QDialog {
public:
    TfrmBaTaiJinXiaoCun(TSysset& sys, LedgerWindowSeams seams, QWidget* parent = nullptr);

    void btnQueryClick();
    void btnResetClick();
    void btnGoodsClick();
    void btnCategoryClick();
    void actPrintTriggered();
    void actExportTriggered();
    void titleClicked(int column);

    const StockLedger& ledger() const { return ledger_; }
    LedgerGrid* grdLedger() const { return grid_; }
    // Under the grid: the goods of the form of all that hold figures of print points that
    // are no bar; hidden when there are none.
    QLabel* lblNoBar() const { return lblNoBar_; }
    QComboBox* cbPoint() const { return cbPoint_; }
    QRadioButton* rbDay() const { return rbDay_; }
    QRadioButton* rbHistory() const { return rbHistory_; }
    QDateEdit* edtFrom() const { return edtFrom_; }
    QDateEdit* edtTo() const { return edtTo_; }
    QLineEdit* edtGoods() const { return edtGoods_; }
    QLineEdit* edtCategory() const { return edtCategory_; }
    QPushButton* btnQuery() const { return btnQuery_; }
    QPushButton* btnReset() const { return btnReset_; }
    QToolButton* btnPrint() const { return btnPrint_; }
    QAction* actPrint() const { return actPrint_; }
    QAction* actExport() const { return actExport_; }
    // A blank date field ("") as the window reads it.
    static QString DateText(const QDateEdit& edit);

private:
    LedgerFilter currentFilter() const;

    TSysset& sys_;
    LedgerWindowSeams seams_;
    StockLedger ledger_;
    std::optional<LedgerGoodsChoice> goods_;
    std::optional<LedgerCategoryChoice> category_;

    QComboBox* cbPoint_;
    QLineEdit* edtCategory_;
    QToolButton* btnCategory_;
    QLineEdit* edtGoods_;
    QToolButton* btnGoods_;
    QRadioButton* rbDay_;
    QRadioButton* rbHistory_;
    QDateEdit* edtFrom_;
    QDateEdit* edtTo_;
    QPushButton* btnQuery_;
    QPushButton* btnReset_;
    QToolButton* btnPrint_;
    QAction* actPrint_;
    QAction* actExport_;
    QPushButton* btnClose_;
    LedgerGrid* grid_;
    QLabel* lblNoBar_;
};

// The main window's command "吧台进销存" (when the station does not use real-time stock):
// the ledger window, modal, destroyed when it closes.
void OpenStockLedger(TSysset& sys, QWidget* parent);

}  // namespace servora
