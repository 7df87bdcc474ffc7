/*
 * Builds the "已出品项目" dialog, which lists what was dispatched for the given printer numbers,
 * filters it by room and menu item, and reprints the selected row's ticket. btnQueryClick reads
 * the whole list into loaded_; it also runs at the end of the constructor. Each filter change runs
 * applyFilter, which rebuilds the shown rows from loaded_ without reading the database again. A
 * reprint runs under a TapGuard built on the system clock. It reports its outcome in lblDone and,
 * after a print, to the optional reprintNoted_ callback. OpenPrintedFolio runs the dialog in its
 * own loop with exec().
 */
#include "dispatch/ui/tfrmprintedfolio.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "dispatch/reprint.h"
#include "link/db/statementlookupsource.h"
#include "link/db/sysset.h"
#include "platform/ui/dbbtnedit.h"
#include "platform/ui/noticetableview.h"
#include "platform/ui/recordgridmodel.h"
#include "platform/ui/recordgrid.h"
#include "platform/ui/tapcommand.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

TfrmPrintedFolio::TfrmPrintedFolio(TSysset& sys, TicketOutput output, QStringList printerNos, FoodPicker pickFood,
                                   QWidget* parent)
    : QDialog(parent), sys_(sys), output_(std::move(output)), printerNos_(std::move(printerNos)),
      pickFood_(std::move(pickFood)), tapGuard_(sys.clock()) {
    setWindowTitle(u"已出品项目"_s);
    resize(1000, 600);  // inside 1024 with a window manager's frame

    cbRoom = new QComboBox(this);
    cbRoom->setMinimumWidth(120);
    edtFood = new TDBBtnEdit(this);
    edtFood->setMinimumWidth(200);
    edtFood->setSource(std::make_shared<StatementLookupSource>(
        sys_.venueDb, u"Select FD_No as Code,FD_Name as ShowName,FD_InputCode As ShortCall,FD_Monad  \n"
                      u"From Food\nWhere FD_IfUsed=1\nOrder by ShortCall"_s));
    // Code is the key that chosenFoodNo and setValueByKey use. ShowName is what the box displays,
    // and ShortCall is what the user types.
    LookupSettings& lookup = edtFood->settings();
    lookup.keyField = u"Code"_s;
    lookup.shownField = u"ShowName"_s;
    lookup.inputField = u"ShortCall"_s;
    lookup.columns = {{u"ShortCall"_s, u"简码"_s, 70}, {u"ShowName"_s, u"名称"_s, 140}, {u"FD_Monad"_s, u"单位"_s, 50}};
    // The "..." button opens the food picker rather than the list (typing opens that).
    btnPickFood = edtFood->button();
    // Only the button's connections to edtFood are removed. The picker connection made below, with
    // this as receiver, is separate.
    QObject::disconnect(btnPickFood, &QToolButton::clicked, edtFood, nullptr);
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
    filters->addStretch();
    filters->addWidget(btnQuery);
    filters->addWidget(btnReprint);
    filters->addWidget(btnReturn);
    lblDone = new QLabel(this);
    lblDone->setObjectName(u"lblDone"_s);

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
    MakeRowsFingerSized(grdPrinted);
    MakeComboFingerSized(cbRoom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(grdPrinted, 1);
    layout->addWidget(lblDone);

    // The room list is filled once here; btnQueryClick reloads the rows but not the rooms.
    RunHandler(sys_.prompter(), [this] { cbRoom->addItems(PrintedFolioRooms(sys_)); });

    // Connected after the rooms are added. addItems on the empty combo moves the index from -1 to
    // 0, and with the signal connected earlier that would filter an empty loaded_ before the first
    // query.
    connect(cbRoom, &QComboBox::currentIndexChanged, this, &TfrmPrintedFolio::applyFilter);
    connect(edtFood, &TDBBtnEdit::rowChosen, this, &TfrmPrintedFolio::applyFilter);
    // Without a picker the button is disabled; the check inside the lambda still guards a click.
    btnPickFood->setEnabled(static_cast<bool>(pickFood_));
    connect(btnPickFood, &QToolButton::clicked, this, [this] {
        if (!pickFood_) return;
        // Cancel gives nullopt and changes nothing; a chosen code is trimmed before it is looked
        // up.
        if (const std::optional<QString> code = pickFood_(this)) chooseFood(code->trimmed());
    });
    connect(btnQuery, &QPushButton::clicked, this, &TfrmPrintedFolio::btnQueryClick);
    connect(btnReprint, &QPushButton::clicked, this, &TfrmPrintedFolio::btnReprintClick);
    connect(btnReturn, &QPushButton::clicked, this, &QDialog::accept);
    btnQueryClick();
}

QString TfrmPrintedFolio::chosenFoodNo() const {
    // An empty code means no food filter, so every menu item is shown.
    return edtFood->hasChosenRow() ? edtFood->value(u"Code"_s).toString().trimmed() : QString();
}

void TfrmPrintedFolio::chooseFood(const QString& foodNo) {
    RunHandler(sys_.prompter(), [&] { edtFood->setValueByKey(foodNo); });
    // The filter is applied even if setting the value failed, so the grid follows whatever the box
    // now holds.
    applyFilter();
}

const QList<QSqlRecord>& TfrmPrintedFolio::shownRows() const { return model_->rows(); }

void TfrmPrintedFolio::btnQueryClick() {
    // loaded_ is assigned only when LoadPrintedFolio returns. The following applyFilter keeps the
    // current room and food choices.
    RunHandler(sys_.prompter(), [this] { loaded_ = LoadPrintedFolio(sys_, printerNos_); });
    applyFilter();
}

void TfrmPrintedFolio::applyFilter() {
    model_->setRows(FilterPrintedRows(loaded_, cbRoom->currentText(), chosenFoodNo()));
}

void TfrmPrintedFolio::btnReprintClick() {
    // A negative row means no selection, and the click does nothing. The index refers to
    // model_->rows(), the filtered rows, not loaded_.
    const int row = CurrentRow(grdPrinted);
    if (row < 0) return;
    const QSqlRecord& r = model_->rows().at(row);
    ReprintRequest request;
    request.printGroupId = r.value(u"F_PrintGroupID"_s).toString();
    request.runnerName = r.value(u"F_TransClerk"_s).toString();
    request.reserveClerk = r.value(u"MT_ReserveClerk"_s).toString();
    RunTapCommand(tapGuard_, btnReprint, [&] {
        bool printed = false;
        RunHandler(sys_.prompter(), [&] { printed = ReprintGroup(sys_, output_, printerNos_, request); });
        lblDone->setText(printed ? u"已重打 1 张"_s : u"没有重打"_s);
        // Only a run that printed nothing is reported to the guard with nothingDone.
        if (!printed) tapGuard_.nothingDone();
        // The callback gets the print group ID, and only after a ticket was actually printed.
        if (printed && reprintNoted_) reprintNoted_(request.printGroupId);
    });
}

void OpenPrintedFolio(TSysset& sys, const TicketOutput& output, const QStringList& printerNos, QWidget* parent,
                      FoodPicker pickFood, ReprintNoted reprintNoted) {
    // The window lives on the stack and exec() blocks until it closes. The const output is copied
    // into the window's by-value parameter.
    TfrmPrintedFolio window(sys, output, printerNos, std::move(pickFood), parent);
    window.setReprintNoted(std::move(reprintNoted));
    window.exec();
}

}  // namespace servora
