/*
 * Two dialogs over the return records. TfrmReturnFolioList reads the business day's records
 * through LoadReturnList into a RecordGridModel. Two exclusive toggles show either the unsigned
 * records or all of them, and 签收 is enabled only when CanSignOff allows the current row. Signing
 * opens TfrmTuiDanQianShou modally for that row, passing the record's groups, item code, F_ID and
 * open-room flag. That dialog lists the items through TuiDanQianShou and accepts when confirm
 * returns Ok, after which the list is read again.
 */
#include "returns/ui/tfrmreturnfoliolist.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/db/sysset.h"
#include "platform/core/money.h"
#include "platform/ui/noticetableview.h"
#include "platform/ui/recordgridmodel.h"
#include "platform/ui/recordgrid.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {
// A large touch button, at least 44 pixels high and 96 wide.
QPushButton* bigButton(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setMinimumHeight(44);
    b->setMinimumWidth(96);
    return b;
}
}  // namespace

TfrmTuiDanQianShou::TfrmTuiDanQianShou(TSysset& sys, QWidget* parent)
    : QDialog(parent), sys_(sys), logic_(sys) {
    setWindowTitle(u"退单签收"_s);
    resize(520, 380);
    // Row changes in the item grid are passed to the logic's currentRow.
    items_ = MakeReturnItemsList(this, [this](int row) { logic_.currentRow = row; });
    grdReturnFolio = items_.grid;
    lblQuantityTotal = items_.total;
    btnConfirmReturn = bigButton(u"&O.确定签收"_s, this);
    btnCancelReturn = bigButton(u"&C.取消"_s, this);
    // The sign-off is recorded for the operator of the moment, who may have been confirmed
    // for another command: the name shows before anyone signs.
    lblSigner = new QLabel(u"签收人: "_s + sys_.CurClerkName, this);
    lblSigner->setObjectName(u"lblSigner"_s);
    QFont bold = lblSigner->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblSigner->setFont(bold);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblSigner);
    buttons->addStretch();
    buttons->addWidget(btnConfirmReturn);
    buttons->addWidget(btnCancelReturn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(items_.box, 1);
    layout->addLayout(buttons);
    connect(btnConfirmReturn, &QPushButton::clicked, this, &TfrmTuiDanQianShou::btnConfirmReturnClick);
    connect(btnCancelReturn, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmTuiDanQianShou::setup(const QString& inputGroupId, const QString& groupId, bool openRoomItem,
                               qint64 fId, const QString& foodNo) {
    logic_.setup(inputGroupId, groupId, openRoomItem, fId, foodNo);
    items_.show(logic_.rows());
}

void TfrmTuiDanQianShou::btnConfirmReturnClick() {
    // Any other result leaves the dialog open, including Nothing, StayOpen, or a database error
    // that confirm has already shown.
    if (logic_.confirm() == TuiDanQianShou::Result::Ok) accept();
}

TfrmReturnFolioList::TfrmReturnFolioList(TSysset& sys, QWidget* parent) : QDialog(parent), sys_(sys) {
    setWindowTitle(u"退单列表"_s);
    resize(1000, 560);
    using K = RecordGridModel::Kind;
    model_ = new RecordGridModel({{u"房台号"_s, u"R_No"_s},
                                  {u"账务ID"_s, u"F_ID"_s},
                                  {u"代码"_s, u"FD_No"_s},
                                  {u"消费项目"_s, u"F_FoodName"_s},
                                  {u"单价"_s, u"F_Price"_s, K::Money},
                                  {u"开房套"_s, u"F_OpenRoomFoodFlag"_s, K::Check},
                                  {u"套"_s, u"F_IfPack"_s, K::Check},
                                  {u"退"_s, u"FRL_TuiDanShu"_s, K::Whole},
                                  {u"录入人"_s, u"FRL_LuRuRen"_s},
                                  {u"录入时间"_s, u"FRL_LuRuShiJian"_s, K::HourMin},
                                  {u"已执行"_s, u"FRL_ExecuteFlag"_s, K::Check},
                                  {u"执行人"_s, u"FRL_TuiDanZhiXingRen"_s},
                                  {u"执行时间"_s, u"FRL_TuiDanZhiXingShiJian"_s, K::HourMin},
                                  {u"已签收"_s, u"FRL_TuiDanQianShouFlag"_s, K::Check},
                                  {u"签收人"_s, u"FRL_TuiDanQianShouRen"_s},
                                  {u"签收时间"_s, u"FRL_TuiDanQianShouShiJian"_s, K::HourMin}},
                                 this);
    // Each change of current row decides again whether 签收 is enabled.
    grdReturnList = MakeRecordGrid(model_, u"无退单记录"_s, this, [this](int) { updateButtons(); });

    btnShowNotQianShou = bigButton(u"未签收"_s, this);
    btnShowAll = bigButton(u"全部"_s, this);
    auto* toggles = new QButtonGroup(this);
    for (QPushButton* b : {btnShowNotQianShou, btnShowAll}) {
        b->setCheckable(true);
        toggles->addButton(b);
    }
    // Exclusive, so exactly one of 未签收 and 全部 is checked; 未签收 starts checked, so the first load
    // asks for unsigned records only.
    toggles->setExclusive(true);
    btnShowNotQianShou->setChecked(true);
    btnQianShou = bigButton(u"签收"_s, this);
    btnReturn = bigButton(u"&C.返回"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnShowNotQianShou);
    buttons->addWidget(btnShowAll);
    buttons->addStretch();
    buttons->addWidget(btnQianShou);
    buttons->addWidget(btnReturn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdReturnList, 1);
    layout->addLayout(buttons);

    // Both toggles reload on click, and reload reads the checked state of 未签收 to choose the
    // filter.
    connect(btnShowNotQianShou, &QPushButton::clicked, this, &TfrmReturnFolioList::reload);
    connect(btnShowAll, &QPushButton::clicked, this, &TfrmReturnFolioList::reload);
    connect(btnQianShou, &QPushButton::clicked, this, &TfrmReturnFolioList::btnQianShouClick);
    connect(btnReturn, &QPushButton::clicked, this, &QDialog::accept);
    // Read at construction so the dialog opens filled.
    reload();
}

const QList<QSqlRecord>& TfrmReturnFolioList::rows() const { return model_->rows(); }

void TfrmReturnFolioList::reload() {
    // If LoadReturnList throws, setRows is never reached and the grid keeps its previous rows.
    RunHandler(sys_.prompter(), [this] { model_->setRows(LoadReturnList(sys_, btnShowNotQianShou->isChecked())); });
    updateButtons();
}

void TfrmReturnFolioList::updateButtons() {
    btnQianShou->setEnabled(CanSignOff(model_->rows(), CurrentRow(grdReturnList)));
}

void TfrmReturnFolioList::btnQianShouClick() {
    const int row = CurrentRow(grdReturnList);
    // Checked again so that a tap with no current row (-1) or on an already signed record does
    // nothing.
    if (!CanSignOff(model_->rows(), row)) return;
    const QSqlRecord& r = model_->rows().at(row);
    TfrmTuiDanQianShou window(sys_, this);
    bool ready = false;
    // setup reads the item list and may throw; in that case the error is prompted and the sign-off
    // dialog is never shown.
    RunHandler(sys_.prompter(), [&] {
        window.setup(r.value(u"F_InputGroupID"_s).toString(), r.value(u"F_GroupID"_s).toString(),
                     r.value(u"F_OpenRoomFoodFlag"_s).toInt() != 0, r.value(u"F_ID"_s).toLongLong(),
                     r.value(u"FD_No"_s).toString());
        ready = true;
    });
    // Reloaded only on acceptance, so a record just signed drops out of the 未签收 view.
    if (ready && window.exec() == QDialog::Accepted) reload();
}

}  // namespace servora
