/*
 * Builds the "消费查询" dialog, which shows one bill's header and rows and offers return and reprint
 * for the selected row. The data and rules live in logic_: the dialog copies logic_.header() into
 * read-only boxes and logic_.rows() into the grid. It also asks logic_ whether the return and
 * reprint buttons are enabled. A bill appears only after open(masterId); showAll and showRows then
 * keep the widgets in step. logic_.currentRow carries the selection across row reloads, and
 * reprint runs under a TapGuard built on the system clock.
 */
#include "dispatch/ui/tfrmviewfolio.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/db/sysset.h"
#include "platform/ui/noticetableview.h"
#include "platform/ui/recordgridmodel.h"
#include "platform/ui/recordgrid.h"
#include "platform/ui/tapcommand.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

TfrmViewFolio::TfrmViewFolio(TSysset& sys, TicketOutput output, QStringList printerNos, QWidget* parent)
    : QDialog(parent), sys_(sys), output_(std::move(output)), logic_(sys, std::move(printerNos)),
      tapGuard_(sys.clock()) {
    setWindowTitle(u"消费查询"_s);
    resize(1000, 640);  // inside 1024 with a window manager's frame

    auto* header = new QGridLayout;
    int cell = 0;
    // Lays out four label/box pairs per grid row: row cell/4, label column (cell%4)*2, box column
    // one to its right. For example, the ninth box, edtLowLimit at cell 8, lands in row 2 with its
    // label in column 0 and its box in column 1. The twelve boxes fill rows 0 to 2.
    auto box = [&](const QString& caption) {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        // The boxes only display values and never take keyboard focus.
        edit->setFocusPolicy(Qt::NoFocus);
        header->addWidget(new QLabel(caption, this), cell / 4, (cell % 4) * 2, Qt::AlignRight);
        header->addWidget(edit, cell / 4, (cell % 4) * 2 + 1);
        ++cell;
        return edit;
    };
    edtRoomType = box(u"房台类别:"_s);
    edtRoomNo = box(u"房台号:"_s);
    edtSettleMode = box(u"结算方式:"_s);
    edtMobile = box(u"客人电话:"_s);
    edtReserveClerks = box(u"订房经理:"_s);
    edtCheckIn = box(u"开台时间:"_s);
    edtVipType = box(u"会员类别:"_s);
    edtTransOut = box(u"转出房台:"_s);
    edtLowLimit = box(u"房台费:"_s);
    edtOverLimit = box(u"超房费:"_s);
    edtFoodMoney = box(u"消费合计:"_s);
    edtUnsettled = box(u"未结金额:"_s);
    edtNote = new QLineEdit(this);
    edtNote->setReadOnly(true);
    edtNote->setFocusPolicy(Qt::NoFocus);
    header->addWidget(new QLabel(u"备注:"_s, this), 3, 0, Qt::AlignRight);
    // The note takes row 3 alone, its box spanning columns 1 to 7, under the three rows of boxes.
    header->addWidget(edtNote, 3, 1, 1, 7);

    btnSummary = new QPushButton(u"汇总"_s, this);
    btnDetail = new QPushButton(u"明细"_s, this);
    // An exclusive group keeps exactly one of 汇总/明细 checked; 汇总 starts checked.
    auto* toggles = new QButtonGroup(this);
    for (QPushButton* b : {btnSummary, btnDetail}) {
        b->setCheckable(true);
        toggles->addButton(b);
    }
    toggles->setExclusive(true);
    btnSummary->setChecked(true);
    btnReturnFolio = new QPushButton(u"退单"_s, this);
    btnReprint = new QPushButton(u"重打出品单"_s, this);
    btnClose = new QPushButton(u"返回"_s, this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnSummary, btnDetail, btnReturnFolio, btnReprint, btnClose}) {
        b->setMinimumHeight(44);
        b->setMinimumWidth(100);
    }
    lblDone = new QLabel(this);
    lblDone->setObjectName(u"lblDone"_s);
    buttons->addWidget(btnSummary);
    buttons->addWidget(btnDetail);
    buttons->addWidget(lblDone, 1);
    buttons->addWidget(btnReturnFolio);
    buttons->addWidget(btnReprint);
    buttons->addWidget(btnClose);

    using K = RecordGridModel::Kind;
    model_ = new RecordGridModel({{u"项目名称"_s, u"F_FoodName"_s},
                                  {u"单价"_s, u"F_Price"_s, K::Money},
                                  {u"数量"_s, u"F_Quantity"_s, K::Money},
                                  {u"单位"_s, u"F_Monad"_s},
                                  {u"金额"_s, u"F_Money"_s, K::Money},
                                  {u"套"_s, u"F_IfPack"_s, K::Check},
                                  {u"赠"_s, u"F_FreeFlag"_s, K::Check},
                                  {u"结"_s, u"F_SettleFlag"_s, K::Check},
                                  {u"时间"_s, u"F_InputTime"_s, K::HourMin},
                                  {u"落单人"_s, u"F_InputClerk"_s},
                                  {u"传菜人"_s, u"F_TransClerk"_s},
                                  {u"赠送人"_s, u"F_FreeClerkName"_s},
                                  {u"支付方式"_s, u"F_PayWayName"_s},
                                  {u"落单ID"_s, u"F_InputGroupID"_s},
                                  {u"出品ID"_s, u"F_PrintGroupID"_s},
                                  {u"备注"_s, u"F_Note"_s},
                                  {u"F_IfPackChild"_s, u"F_IfPackChild"_s, K::Text, true},
                                  {u"F_OpenRoomFoodFlag"_s, u"F_OpenRoomFoodFlag"_s, K::Text, true}},
                                 this);
    // Each selection change is stored in logic_.currentRow and the button states follow it
    // immediately.
    grdFolio = MakeRecordGrid(model_, u"无帐务明细"_s, this, [this](int row) {
        logic_.currentRow = row;
        updateButtons();
    });

    MakeRowsFingerSized(grdFolio);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(grdFolio, 1);
    layout->addLayout(buttons);

    connect(btnSummary, &QPushButton::clicked, this, [this] { setDetail(false); });
    connect(btnDetail, &QPushButton::clicked, this, [this] { setDetail(true); });
    connect(btnReturnFolio, &QPushButton::clicked, this, &TfrmViewFolio::btnReturnFolioClick);
    connect(btnReprint, &QPushButton::clicked, this, &TfrmViewFolio::btnReprintClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Runs before any bill is open, so the buttons start in whatever state the empty logic
    // reports.
    updateButtons();
}

void TfrmViewFolio::open(const QString& masterId) {
    RunHandler(sys_.prompter(), [&] { logic_.open(masterId); });
    // showAll runs even if loading failed, so the widgets show whatever logic_ now holds.
    showAll();
}

void TfrmViewFolio::showAll() {
    const ViewFolioHeader& h = logic_.header();
    edtRoomType->setText(h.RoomType);
    edtRoomNo->setText(h.RoomNo);
    edtSettleMode->setText(h.SettleMode);
    edtMobile->setText(h.Mobile);
    edtNote->setText(h.Note);
    edtReserveClerks->setText(h.ReserveClerks);
    edtCheckIn->setText(h.CheckIn);
    edtLowLimit->setText(h.LowLimit);
    edtOverLimit->setText(h.OverLimit);
    edtFoodMoney->setText(h.FoodMoney);
    edtUnsettled->setText(h.Unsettled);
    edtVipType->setText(h.VipType);
    edtTransOut->setText(h.TransOut);
    showRows();
}

void TfrmViewFolio::setDetail(bool detail) {
    (detail ? btnDetail : btnSummary)->setChecked(true);
    RunHandler(sys_.prompter(), [&] { logic_.setDetail(detail); });
    showRows();
}

void TfrmViewFolio::showRows() {
    // setRows drops the selection, so the old row is saved and reselected when it still fits. For
    // example, row 5 cannot be reselected after a switch to 3 rows. currentRow is then read back
    // from the grid, so it never points past the new rows.
    const int keep = logic_.currentRow;
    model_->setRows(logic_.rows());
    if (keep >= 0 && keep < model_->rowCount()) grdFolio->selectRow(keep);
    logic_.currentRow = CurrentRow(grdFolio);
    updateButtons();
}

void TfrmViewFolio::updateButtons() {
    btnReturnFolio->setEnabled(logic_.returnEnabled());
    btnReprint->setEnabled(logic_.reprintEnabled());
}

void TfrmViewFolio::btnReturnFolioClick() {
    bool returned = false;
    // Header and rows are reloaded, and "退单已保存" shown, only when startReturn reports that a return
    // was saved.
    RunHandler(sys_.prompter(), [&] { returned = logic_.startReturn(confirm_, openReturn_); });
    if (returned) {
        showAll();
        lblDone->setText(u"退单已保存"_s);
    }
}

void TfrmViewFolio::btnReprintClick() {
    RunTapCommand(tapGuard_, btnReprint, [&] {
        bool printed = false;
        // The row is taken before the reprint and bounds-checked against the rows after it. The
        // callback gets the print group ID at that index, and only when that index still exists.
        const int row = logic_.currentRow;
        RunHandler(sys_.prompter(), [&] { printed = logic_.reprint(output_); });
        lblDone->setText(printed ? u"已重打 1 张"_s : u"没有重打"_s);
        if (!printed) tapGuard_.nothingDone();
        if (printed && reprintNoted_ && row >= 0 && row < logic_.rows().size())
            reprintNoted_(logic_.rows().at(row).value(u"F_PrintGroupID"_s).toString());
    });
    // Runs after the tap command whether or not it went ahead, so the buttons reflect the logic's
    // state after the attempt.
    updateButtons();
}

}  // namespace servora
