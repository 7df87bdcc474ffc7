#include "returns/ui/tfrmmultireturnfolio.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "link/sysset.h"
#include "platform/ui/noticetableview.h"
#include "returns/recordgridmodel.h"
#include "returns/ui/recordgrid.h"

using namespace Qt::StringLiterals;

namespace servora {

TfrmMultiReturnFolio::TfrmMultiReturnFolio(TSysset& sys, MemberGifts& gifts, QWidget* parent)
    : QDialog(parent), sys_(sys), logic_(sys, gifts) {
    setWindowTitle(u"消费退单"_s);
    resize(560, 420);

    cbReturnReason = new QComboBox(this);
    cbReturnReason->setEditable(true);
    cbReturnReason->addItems(MultiReturnFolio::reasons());
    cbReturnReason->setCurrentIndex(-1);
    cbReturnReason->setEditText(QString());
    edtCanReturn = new QLineEdit(this);
    edtCanReturn->setReadOnly(true);
    edtReturnQuantity = new QSpinBox(this);
    edtReturnQuantity->setMinimum(1);

    auto* form = new QFormLayout;
    form->addRow(u"退单原因"_s, cbReturnReason);
    form->addRow(u"可退数量"_s, edtCanReturn);
    form->addRow(u"退单数量"_s, edtReturnQuantity);

    model_ = new RecordGridModel({{u"项目名称"_s, u"F_FoodName"_s},
                                  {u"数量"_s, u"F_Quantity"_s, RecordGridModel::Kind::Whole},
                                  {u"备注"_s, u"F_Note"_s}},
                                 this);
    grdReturnFolio = MakeRecordGrid(model_, u"无退单项目"_s, this, [this](int row) { logic_.currentRow = row; });
    lblQuantityTotal = new QLabel(this);
    lblQuantityTotal->setAlignment(Qt::AlignRight);
    auto* box = new QGroupBox(u"退单项目"_s, this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(grdReturnFolio);
    boxLayout->addWidget(lblQuantityTotal);

    btnConfirmReturn = new QPushButton(u"&O.确定"_s, this);
    btnCancelReturn = new QPushButton(u"&C.取消"_s, this);
    for (QPushButton* b : {btnConfirmReturn, btnCancelReturn}) b->setMinimumHeight(44);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnConfirmReturn);
    buttons->addWidget(btnCancelReturn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(box, 1);
    layout->addLayout(buttons);

    connect(btnConfirmReturn, &QPushButton::clicked, this, &TfrmMultiReturnFolio::btnConfirmReturnClick);
    connect(btnCancelReturn, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmMultiReturnFolio::setup(const QString& inputGroupId, const QString& foodNo, bool openRoomItem,
                                 Money canReturn, qint64 fId) {
    logic_.setup(inputGroupId, foodNo, openRoomItem, canReturn, fId);
    edtReturnQuantity->setEnabled(logic_.quantityEditable());
    showList();
}

void TfrmMultiReturnFolio::showList() {
    const int whole = int(logic_.canReturn().units() / Money::kScale);
    edtCanReturn->setText(logic_.canReturn().toText(0));
    edtReturnQuantity->setMaximum(qMax(1, whole));
    edtReturnQuantity->setValue(int(logic_.returnQuantity().units() / Money::kScale));
    model_->setRows(logic_.records());
    lblQuantityTotal->setText(u"合计: "_s + logic_.listTotal().toText(0));
}

void TfrmMultiReturnFolio::btnConfirmReturnClick() {
    logic_.reason = cbReturnReason->currentText();
    logic_.setReturnQuantity(Money::fromWhole(edtReturnQuantity->value()));
    MultiReturnFolio::Result result = MultiReturnFolio::Result::StayOpen;
    RunHandler(sys_.prompter(), [&] { result = logic_.confirm(); });
    if (result == MultiReturnFolio::Result::Ok) {
        accept();
        return;
    }
    showList();  // another station may have returned part of it meanwhile
}

}  // namespace servora
