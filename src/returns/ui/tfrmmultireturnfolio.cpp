/*
 * Builds the 消费退单 dialog around a MultiReturnFolio, which holds the list, the quantities and the
 * return itself. setup loads the logic and shows it. As the operator types a quantity, the logic
 * takes it and the list is redrawn with or without figures. The confirm button takes the reason
 * and the quantity again and asks the logic to confirm under RunHandler; the dialog closes only on
 * Ok. A TapGuard built on the system clock wraps that tap.
 */
#include "returns/ui/tfrmmultireturnfolio.h"

#include <QComboBox>
#include <QGroupBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/db/sysset.h"
#include "platform/core/prompter.h"
#include "platform/ui/noticetableview.h"
#include "platform/ui/recordgridmodel.h"
#include "platform/ui/recordgrid.h"
#include "platform/ui/tapcommand.h"
#include "platform/ui/touchentry.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

TfrmMultiReturnFolio::TfrmMultiReturnFolio(TSysset& sys, MemberGifts& gifts, QWidget* parent)
    : QDialog(parent), sys_(sys), logic_(sys, gifts), tapGuard_(sys.clock()) {
    setWindowTitle(u"消费退单"_s);
    resize(560, 420);

    cbReturnReason = new QComboBox(this);
    cbReturnReason->setEditable(true);
    cbReturnReason->addItems(MultiReturnFolio::reasons());
    // No reason is chosen at open: the index is -1 and the edit text is cleared, so the operator
    // picks a reason or types one.
    cbReturnReason->setCurrentIndex(-1);
    cbReturnReason->setEditText(QString());
    edtCanReturn = new QLineEdit(this);
    edtCanReturn->setReadOnly(true);
    MakeComboFingerSized(cbReturnReason);
    edtCanReturn->setMinimumHeight(kFingerSize);
    // Typed on the keypad; an empty box stays empty until the operator says otherwise.
    edtReturnQuantity = new QLineEdit(this);
    edtReturnQuantity->setObjectName(u"edtReturnQuantity"_s);
    AttachTouchKeypad(edtReturnQuantity);
    lblRefusal = new QLabel(this);
    lblRefusal->setObjectName(u"lblRefusal"_s);
    lblRefusal->setStyleSheet(u"color: #b00000; font-weight: bold;"_s);

    auto* form = new QFormLayout;
    form->addRow(u"退单原因"_s, cbReturnReason);
    form->addRow(u"可退数量"_s, edtCanReturn);
    form->addRow(u"退单数量"_s, edtReturnQuantity);
    form->addRow(QString(), lblRefusal);

    // Moving in the item grid tells the logic which row is current.
    items_ = MakeReturnItemsList(this, [this](int row) { logic_.currentRow = row; });
    grdReturnFolio = items_.grid;
    lblQuantityTotal = items_.total;
    MakeRowsFingerSized(grdReturnFolio);
    // The list follows the quantity as it is typed: it shows what goes back.
    // A figure it refuses blanks the quantities and amounts, and says why at once.
    connect(edtReturnQuantity, &QLineEdit::textChanged, this, [this](const QString& typed) {
        lblRefusal->clear();
        // When the logic keeps the quantity fixed, typing changes nothing.
        if (!logic_.quantityEditable()) return;
        const QString refusal = logic_.takeTypedQuantity(typed);
        if (refusal.isEmpty()) {
            items_.show(logic_.records());
            return;
        }
        items_.showWithoutFigures(logic_.records());
        // A blank box is refused silently: the figures go, but no reason is shown until something
        // is typed.
        if (!typed.trimmed().isEmpty()) lblRefusal->setText(refusal);
    });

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
    // The quantity box is enabled only when the logic lets the quantity be changed.
    edtReturnQuantity->setEnabled(logic_.quantityEditable());
    showList();
}

void TfrmMultiReturnFolio::showList() {
    edtCanReturn->setText(logic_.canReturn().toText(0));
    {
        // Blocked so that filling in the logic's quantity does not run the textChanged handler,
        // which would take the text back as typed input.
        const QSignalBlocker quiet(edtReturnQuantity);
        edtReturnQuantity->setText(logic_.returnQuantity().toText(0));
    }
    items_.show(logic_.records());
}

void TfrmMultiReturnFolio::btnConfirmReturnClick() {
    RunTapCommand(tapGuard_, btnConfirmReturn, [this] {
        // currentText holds either a chosen reason or a freely typed one.
        logic_.reason = cbReturnReason->currentText();
        if (logic_.quantityEditable()) {
            // The box is read again here because the last textChanged may have been refused, for
            // example on a blank box.
            const QString refusal = logic_.takeTypedQuantity(edtReturnQuantity->text());
            if (!refusal.isEmpty()) {
                // Said in the window and in a box: a quantity is never guessed.
                lblRefusal->setText(refusal);
                sys_.prompter().ShowPrompt(refusal);
                tapGuard_.nothingDone();
                return;
            }
        }
        // StayOpen by default, so an exception shown by RunHandler leaves the dialog open, the
        // same as a refusal.
        MultiReturnFolio::Result result = MultiReturnFolio::Result::StayOpen;
        RunHandler(sys_.prompter(), [&] { result = logic_.confirm(); });
        if (result == MultiReturnFolio::Result::Ok) {
            accept();
            return;
        }
        tapGuard_.nothingDone();  // refused or answered No: the next tap asks again
        showList();  // another station may have returned part of it meanwhile
    });
}

}  // namespace servora
