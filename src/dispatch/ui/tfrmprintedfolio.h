#pragma once

#include <QDialog>
#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <functional>
#include <optional>

#include "dispatch/groupprint.h"
#include "dispatch/reprint.h"
#include "platform/core/tapguard.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace servora {

class NoticeTableView;
class RecordGridModel;
class TDBBtnEdit;
class TSysset;

// The menu-item picker behind the "..." button: the chosen FD_No, nothing on Cancel.
// The shell hands in the menu's picker; without one the button does nothing.
using FoodPicker = std::function<std::optional<QString>(QWidget* parent)>;

// "已出品项目": what this print point has dispatched, filtered by room and menu item, and
// the reprint of the selected item's ticket.
class TfrmPrintedFolio final : public QDialog {
    Q_OBJECT
public:
    TfrmPrintedFolio(TSysset& sys, TicketOutput output, QStringList printerNos, FoodPicker pickFood = {},
                     QWidget* parent = nullptr);

    void btnQueryClick();    // "&Q.查询": reads the list again
    void setReprintNoted(ReprintNoted noted) { reprintNoted_ = std::move(noted); }
    void btnReprintClick();  // "&P重打出品单"
    void applyFilter();
    // The chosen menu item's code, empty for every item.
    QString chosenFoodNo() const;
    void chooseFood(const QString& foodNo);
    const QList<QSqlRecord>& shownRows() const;

    QComboBox* cbRoom = nullptr;
    TDBBtnEdit* edtFood = nullptr;      // "消费项目:", typed short call, shown name
    QToolButton* btnPickFood = nullptr;  // its "..." button: the food picker
    QPushButton* btnQuery = nullptr;
    QPushButton* btnReprint = nullptr;
    QPushButton* btnReturn = nullptr;
    NoticeTableView* grdPrinted = nullptr;
    QLabel* lblDone = nullptr;  // what the last reprint did ("已重打 1 张")

private:
    TSysset& sys_;
    TicketOutput output_;
    QStringList printerNos_;
    FoodPicker pickFood_;
    ReprintNoted reprintNoted_;
    QList<QSqlRecord> loaded_;
    RecordGridModel* model_ = nullptr;
    TapGuard tapGuard_;
};

// The main window's "已出品查询".
void OpenPrintedFolio(TSysset& sys, const TicketOutput& output, const QStringList& printerNos, QWidget* parent,
                      FoodPicker pickFood, ReprintNoted reprintNoted = {});

}  // namespace servora
