#include "returns/ui/tfrmmultireturnfolio.h"

#include <QComboBox>
#include <QGroupBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "link/sysset.h"
#include "platform/ui/noticetableview.h"
#include "platform/ui/recordgridmodel.h"
#include "platform/ui/recordgrid.h"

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

    items_ = MakeReturnItemsList(this, [this](int row) { logic_.currentRow = row; });
    grdReturnFolio = items_.grid;
    lblQuantityTotal = items_.total;

    btnConfirmReturn = new QPushButton(u"&O.确定"_s, this);
    btnCancelReturn = new QPushButton(u"&C.取消"_s, this);
    for (QPushButton* b : {btnConfirmReturn, btnCancelReturn}) b->setMinimumHeight(44);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnConfirmReturn);
    buttons->addWidget(btnCancelReturn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(items_.box, 1);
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
    items_.show(logic_.records());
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
