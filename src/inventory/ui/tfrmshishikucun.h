#pragma once

#include <QDialog>
#include <QList>

#include "link/net/wineserviceclient.h"
#include "inventory/realtimestock.h"

class QComboBox;
class QPushButton;
class QTableView;

namespace servora {

class FooterSumRow;
class RealTimeStockModel;
class TSysset;

// "实时库存": per drink the bar's stock at the start of business, today's sales, customers'
// stored wine, the borrowable bottles and what is left to sell; the wine service can be
// asked to recompute the figures and the borrowable count of one drink can be changed.
class TfrmShiShiKuCun final : public QDialog, public WineRecalcWindow {
    Q_OBJECT

public:
    TfrmShiShiKuCun(TSysset& sys, WineServiceClient& wineService, QWidget* parent = nullptr);
    ~TfrmShiShiKuCun() override;

    void LoadList();
    void btnRecalcClick();
    void btnModifyClick();

    // The wine service's answer reaches the window through these.
    bool isOpenAndActive() const override;
    void reloadFigures() override { LoadList(); }
    void enableRecalc() override;

    QComboBox* cbBar() const { return cbBar_; }
    QTableView* grdStock() const { return grdStock_; }
    FooterSumRow* footer() const { return footer_; }
    RealTimeStockModel* model() const { return model_; }
    QPushButton* btnRefresh() const { return btnRefresh_; }
    QPushButton* btnRecalc() const { return btnRecalc_; }
    QPushButton* btnModify() const { return btnModify_; }
    QPushButton* btnClose() const { return btnClose_; }
    // The bar of the current choice; null for "<全部吧台>".
    const TChuPinDianRec* chosenBar() const;

private:
    void currentRowChanged();

    TSysset& sys_;
    WineServiceClient& wine_;
    QList<TChuPinDianRec> bars_;
    RealTimeStockModel* model_;
    QComboBox* cbBar_;
    QTableView* grdStock_;
    FooterSumRow* footer_;
    QPushButton* btnRefresh_;
    QPushButton* btnRecalc_;
    QPushButton* btnModify_;
    QPushButton* btnClose_;
};

// The command "吧台进销存" of a venue in warehouse-interface mode: the real-time stock window,
// modal, made for this command and destroyed when it closes.
void OpenRealTimeStock(TSysset& sys, WineServiceClient& wineService, QWidget* parent);

}  // namespace servora
