#include "dispatch/ui/tfrmprintedfolio.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dispatch/reprint.h"
#include "link/query.h"
#include "link/sysset.h"
#include "platform/ui/noticetableview.h"
#include "returns/recordgridmodel.h"
#include "returns/ui/recordgrid.h"

using namespace Qt::StringLiterals;

namespace servora {

TfrmPrintedFolio::TfrmPrintedFolio(TSysset& sys, TicketOutput output, QStringList printerNos, FoodPicker pickFood,
                                   QWidget* parent)
    : QDialog(parent), sys_(sys), output_(std::move(output)), printerNos_(std::move(printerNos)),
      pickFood_(std::move(pickFood)) {
    setWindowTitle(u"已出品项目"_s);
    resize(1024, 600);

    cbRoom = new QComboBox(this);
    cbRoom->setMinimumWidth(120);
    edtFood = new QComboBox(this);
    edtFood->setEditable(true);
    edtFood->setMinimumWidth(200);
    edtFood->setInsertPolicy(QComboBox::NoInsert);
    edtFood->completer()->setFilterMode(Qt::MatchContains);
    edtFood->completer()->setCompletionMode(QCompleter::PopupCompletion);
    btnPickFood = new QPushButton(u"..."_s, this);
    btnPickFood->setEnabled(bool(pickFood_));
    btnQuery = new QPushButton(u"&Q.查询"_s, this);
    btnReprint = new QPushButton(u"&P重打出品单"_s, this);
    btnReturn = new QPushButton(u"&C.返回"_s, this);
    for (QPushButton* b : {btnQuery, btnReprint, btnReturn}) b->setMinimumHeight(44);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"房台号:"_s, this));
    filters->addWidget(cbRoom);
    filters->addSpacing(16);
    filters->addWidget(new QLabel(u"消费项目:"_s, this));
    filters->addWidget(edtFood);
    filters->addWidget(btnPickFood);
    filters->addStretch();
    filters->addWidget(btnQuery);
    filters->addWidget(btnReprint);
    filters->addWidget(btnReturn);

    using K = RecordGridModel::Kind;
    model_ = new RecordGridModel({{u"房台号"_s, u"R_No"_s},
                                  {u"项目名称"_s, u"F_FoodName"_s},
                                  {u"单价"_s, u"F_Price"_s, K::Money},
                                  {u"数量"_s, u"F_Quantity"_s, K::Money},
                                  {u"单位"_s, u"F_Monad"_s},
                                  {u"时间"_s, u"F_InputTime"_s, K::HourMin},
                                  {u"落单人"_s, u"F_InputClerk"_s},
                                  {u"地点"_s, u"F_InputLocate"_s},
                                  {u"赠送人"_s, u"F_FreeClerkName"_s},
                                  {u"传菜员"_s, u"F_TransClerk"_s},
                                  {u"备注"_s, u"F_Note"_s},
                                  {u"出品ID"_s, u"F_PrintGroupID"_s},
                                  {u"出品时间"_s, u"F_PrintTime"_s, K::HourMin}},
                                 this);
    grdPrinted = MakeRecordGrid(model_, u"无出品明细"_s, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(grdPrinted, 1);

    RunHandler(sys_.prompter(), [this] {
        cbRoom->addItems(PrintedFolioRooms(sys_));
        edtFood->addItem(QString(), QString());
        SqlQuery foods(sys_.acOkSys, u"Select FD_No as Code,FD_Name as ShowName,FD_InputCode As ShortCall,FD_Monad  "
                                     u"From Food Where FD_IfUsed=1 Order by ShortCall"_s);
        foods.exec();
        while (foods.next())
            edtFood->addItem(foods.text(u"ShortCall"_s) + u"  "_s + foods.text(u"ShowName"_s),
                             foods.text(u"Code"_s).trimmed());
    });
    edtFood->setCurrentIndex(0);

    connect(cbRoom, &QComboBox::currentIndexChanged, this, &TfrmPrintedFolio::applyFilter);
    connect(edtFood, &QComboBox::currentIndexChanged, this, &TfrmPrintedFolio::applyFilter);
    connect(btnPickFood, &QPushButton::clicked, this, [this] {
        if (!pickFood_) return;
        if (const std::optional<QString> code = pickFood_(this)) chooseFood(code->trimmed());
    });
    connect(btnQuery, &QPushButton::clicked, this, &TfrmPrintedFolio::btnQueryClick);
    connect(btnReprint, &QPushButton::clicked, this, &TfrmPrintedFolio::btnReprintClick);
    connect(btnReturn, &QPushButton::clicked, this, &QDialog::accept);
    btnQueryClick();
}

QString TfrmPrintedFolio::chosenFoodNo() const {
    return edtFood->currentIndex() > 0 && edtFood->currentText() == edtFood->itemText(edtFood->currentIndex())
               ? edtFood->currentData().toString()
               : QString();
}

void TfrmPrintedFolio::chooseFood(const QString& foodNo) {
    const int index = edtFood->findData(foodNo);
    edtFood->setCurrentIndex(index >= 0 ? index : 0);
}

const QList<QSqlRecord>& TfrmPrintedFolio::shownRows() const { return model_->rows(); }

void TfrmPrintedFolio::btnQueryClick() {
    RunHandler(sys_.prompter(), [this] { loaded_ = LoadPrintedFolio(sys_, printerNos_); });
    applyFilter();
}

void TfrmPrintedFolio::applyFilter() {
    model_->setRows(FilterPrintedRows(loaded_, cbRoom->currentText(), chosenFoodNo()));
}

void TfrmPrintedFolio::btnReprintClick() {
    const int row = CurrentRow(grdPrinted);
    if (row < 0) return;
    const QSqlRecord& r = model_->rows().at(row);
    ReprintRequest request;
    request.printGroupId = r.value(u"F_PrintGroupID"_s).toString();
    request.runnerName = r.value(u"F_TransClerk"_s).toString();
    request.reserveClerk = r.value(u"MT_ReserveClerk"_s).toString();
    RunHandler(sys_.prompter(), [&] { ReprintGroup(sys_, output_, printerNos_, request); });
}

void OpenPrintedFolio(TSysset& sys, const TicketOutput& output, const QStringList& printerNos, QWidget* parent,
                      FoodPicker pickFood) {
    TfrmPrintedFolio window(sys, output, printerNos, std::move(pickFood), parent);
    window.exec();
}

}  // namespace servora
