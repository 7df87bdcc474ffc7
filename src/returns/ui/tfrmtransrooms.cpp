/*
 * Builds the 转并房查询 dialog: a date box, a grid of ChangeRoomList records read through
 * LoadRoomChanges, and buttons to query, go back to the business date, or close. The business date
 * is read once at construction and kept for the 今天 button. The first query runs at construction,
 * so the dialog opens on that day's list.
 */
#include "returns/ui/tfrmtransrooms.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/db/dbhelpers.h"
#include "link/db/sysset.h"
#include "platform/ui/noticetableview.h"
#include "platform/ui/recordgridmodel.h"
#include "returns/roomchanges.h"
#include "platform/ui/recordgrid.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

TfrmTransRooms::TfrmTransRooms(TSysset& sys, QWidget* parent) : QDialog(parent), sys_(sys) {
    setWindowTitle(u"转并房查询"_s);
    resize(640, 460);
    dtSysDate = new QDateEdit(this);
    dtSysDate->setDisplayFormat(u"yyyy-MM-dd"_s);
    dtSysDate->setCalendarPopup(true);
    MakeDateEditFingerSized(dtSysDate);
    btnToday = new QPushButton(u"今天"_s, this);
    btnQuery = new QPushButton(u"&F.查询"_s, this);
    btnReturn = new QPushButton(u"&X.返回"_s, this);
    for (QPushButton* b : {btnToday, btnQuery, btnReturn}) b->setMinimumHeight(40);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"营业日期:"_s, this));
    top->addWidget(dtSysDate);
    top->addWidget(btnToday);
    top->addStretch();
    top->addWidget(btnQuery);
    top->addWidget(btnReturn);
    using K = RecordGridModel::Kind;
    model_ = new RecordGridModel({{u"原房台"_s, u"CRL_OLdRoom"_s},
                                  {u"新房台"_s, u"CRL_NewRoom"_s},
                                  {u"转/并"_s, u"CRL_Type"_s},
                                  {u"时间"_s, u"CRL_DateTime"_s, K::HourMin},
                                  {u"转房人"_s, u"CRL_ExecuteClerk"_s}},
                                 this);
    grdChangeRoomList = MakeRecordGrid(model_, u"无转并房记录"_s, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdChangeRoomList, 1);

    RunHandler(sys_.prompter(), [this] {
        // BusinessDate's text is parsed as yyyy-MM-dd; a throw is prompted and leaves
        // businessDate_ invalid.
        businessDate_ = QDate::fromString(BusinessDate(sys_), u"yyyy-MM-dd"_s);
    });
    // A business date that could not be read or parsed falls back to the machine's calendar date.
    if (!businessDate_.isValid()) businessDate_ = QDate::currentDate();
    dtSysDate->setDate(businessDate_);
    // 今天 restores the business date, which can differ from the calendar date, and it does not run
    // a query by itself.
    connect(btnToday, &QPushButton::clicked, this, [this] { dtSysDate->setDate(businessDate_); });
    connect(btnQuery, &QPushButton::clicked, this, &TfrmTransRooms::btnQueryClick);
    connect(btnReturn, &QPushButton::clicked, this, &QDialog::accept);
    btnQueryClick();
}

void TfrmTransRooms::btnQueryClick() {
    // The grid is emptied first. LoadRoomChanges also returns an empty list when its read fails,
    // so a failed query leaves the grid empty rather than still showing the previous day.
    model_->setRows({});
    model_->setRows(LoadRoomChanges(sys_, dtSysDate->date()));
}

int TfrmTransRooms::rowCount() const { return model_->rowCount(); }

}  // namespace servora
