/*
 * Builds the real-time stock window: a bar chooser filled once from LoadStockBars, a grid over
 * RealTimeStockModel with a footer row of column sums, and four buttons. LoadList is the single
 * reload path. It reads the rows for the chosen bar, or for all bars, refreshes the footer,
 * selects the first row and then decides whether Modify is allowed. Recalc goes through the wine
 * service client. The constructor registers this window with that client and the destructor clears
 * it again, and the service's answer returns through reloadFigures and enableRecalc.
 */
#include "inventory/ui/tfrmshishikucun.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "inventory/realtimestockmodel.h"
#include "inventory/ui/footersumrow.h"
#include "inventory/ui/tfrmmodifykejiecunjiu.h"
#include "link/db/dberror.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

TfrmShiShiKuCun::TfrmShiShiKuCun(TSysset& sys, WineServiceClient& wineService, QWidget* parent)
    : QDialog(parent),
      sys_(sys),
      wine_(wineService),
      model_(new RealTimeStockModel(this)),
      cbBar_(new QComboBox(this)),
      grdStock_(new QTableView(this)),
      footer_(nullptr),
      btnRefresh_(new QPushButton(u"刷新"_s, this)),
      btnRecalc_(new QPushButton(u"重新计算"_s, this)),
      btnModify_(new QPushButton(u"修改可借存酒数"_s, this)),
      btnClose_(new QPushButton(u"&C.返回"_s, this)) {
    setWindowTitle(u"实时库存"_s);

    grdStock_->setModel(model_);
    grdStock_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdStock_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdStock_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdStock_->setAlternatingRowColors(true);
    grdStock_->verticalHeader()->setVisible(false);
    MakeRowsFingerSized(grdStock_);
    grdStock_->horizontalHeader()->setSectionsClickable(true);
    grdStock_->horizontalHeader()->setHighlightSections(false);
    grdStock_->setColumnWidth(RealTimeStockModel::ColID, 52);
    grdStock_->setColumnWidth(RealTimeStockModel::ColDrink, 150);
    grdStock_->setColumnWidth(RealTimeStockModel::ColCategory, 90);
    grdStock_->setColumnWidth(RealTimeStockModel::ColUnit, 56);
    // The figure columns, from ColStored to the last one, all share a width of 96.
    for (int c = RealTimeStockModel::ColStored; c < RealTimeStockModel::ColumnCount; ++c)
        grdStock_->setColumnWidth(c, 96);
    // The drink's name takes whatever width the window has to spare.
    grdStock_->horizontalHeader()->setSectionResizeMode(RealTimeStockModel::ColDrink, QHeaderView::Stretch);
    footer_ = new FooterSumRow(grdStock_, this);

    cbBar_->setMinimumWidth(180);
    MakeComboFingerSized(cbBar_);
    cbBar_->addItem(u"<全部吧台>"_s);
    // If reading the bars fails, the prompt is shown and the window still opens with only
    // "<全部吧台>". Combo index 0 is therefore always all bars, and bars_[i] sits at index i + 1.
    try {
        bars_ = LoadStockBars(sys_);
    } catch (const DbError& e) {
        sys_.prompter().ShowPrompt(e.text());
    }
    for (const TChuPinDianRec& bar : bars_) cbBar_->addItem(bar.PFS_Name);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"出品吧台:"_s, this));
    top->addWidget(cbBar_);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnRefresh_, btnRecalc_, btnModify_, btnClose_}) {
        b->setMinimumSize(110, 44);  // touch screens
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdStock_, 1);
    layout->setSpacing(6);
    layout->addWidget(footer_);
    layout->addLayout(buttons);
    resize(960, 600);

    // The combo is filled before this connect, so the items added above trigger no reload; the
    // first load is the explicit call at the end of the constructor.
    connect(cbBar_, &QComboBox::currentIndexChanged, this, [this] { LoadList(); });
    connect(btnRefresh_, &QPushButton::clicked, this, &TfrmShiShiKuCun::LoadList);
    connect(btnRecalc_, &QPushButton::clicked, this, &TfrmShiShiKuCun::btnRecalcClick);
    connect(btnModify_, &QPushButton::clicked, this, &TfrmShiShiKuCun::btnModifyClick);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::reject);
    // The model decides whether a column can be sorted; the header arrow moves only when it
    // accepts, and then shows the model's own order.
    connect(grdStock_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (model_->toggleSort(column))
            grdStock_->horizontalHeader()->setSortIndicator(column, model_->sortOrder());
    });
    connect(grdStock_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmShiShiKuCun::currentRowChanged);

    // Registering lets the service's answer reach this window, and the cursor restorer lets the
    // service turn the busy cursor off once it is done.
    wine_.setRecalcWindow(this);
    wine_.setCursorRestorer([] { SetBusyCursor(false); });
    LoadList();  // the initial choice "<全部吧台>"
}

TfrmShiShiKuCun::~TfrmShiShiKuCun() { wine_.setRecalcWindow(nullptr); }

const TChuPinDianRec* TfrmShiShiKuCun::chosenBar() const {
    const int index = cbBar_->currentIndex();
    // Index 0 is "<全部吧台>", so index 2 maps to bars_[1]; index 0, -1 or anything past the bars
    // gives null.
    return index > 0 && index <= bars_.size() ? &bars_.at(index - 1) : nullptr;
}

bool TfrmShiShiKuCun::isOpenAndActive() const {
    return isVisible() && isActiveWindow();
}

void TfrmShiShiKuCun::enableRecalc() {
    // Only a bar can be recomputed; "<全部吧台>" keeps the button off.
    btnRecalc_->setEnabled(chosenBar() != nullptr);
}

void TfrmShiShiKuCun::LoadList() {
    const int index = cbBar_->currentIndex();
    // A negative index means nothing is chosen; the grid is left as it is.
    if (index < 0) {
        sys_.prompter().ShowPrompt(u"请选择出品吧台!"_s);
        return;
    }
    const TChuPinDianRec* bar = chosenBar();
    btnRecalc_->setEnabled(bar != nullptr);
    btnModify_->setEnabled(false);
    SetBusyCursor(true);
    // On a failed read the grid is emptied and the cursor is restored before the prompt. The steps
    // below still run, so the footer and buttons match the empty list.
    try {
        model_->setRows(LoadRealTimeStock(sys_, bar));
    } catch (const DbError& e) {
        model_->setRows({});
        SetBusyCursor(false);
        sys_.prompter().ShowPrompt(e.text());
    }
    // A fresh load hides the sort arrow; the next header click shows it again.
    grdStock_->horizontalHeader()->setSortIndicatorShown(false);
    footer_->refresh([this](int column) { return model_->footerText(column); });
    if (model_->rowCount() > 0) grdStock_->selectRow(0);
    // Called directly because an empty list selects no row and so sends no currentRowChanged.
    currentRowChanged();
    SetBusyCursor(false);
}

void TfrmShiShiKuCun::currentRowChanged() {
    if (!chosenBar()) {
        btnModify_->setEnabled(false);
        return;
    }
    // Modify needs a real bar and a current row whose borrowable count is greater than a
    // default-constructed Money.
    const RealTimeStockRow* row = model_->rowAt(grdStock_->currentIndex().row());
    btnModify_->setEnabled(row && row->CKZXBTKC_LingKuCunKeChuKu > Money());
}

void TfrmShiShiKuCun::btnModifyClick() {
    const TChuPinDianRec* bar = chosenBar();
    const RealTimeStockRow* row = model_->rowAt(grdStock_->currentIndex().row());
    if (!bar || !row) return;
    TfrmModifyKeJieCunJiu modify(sys_, *bar, row->FD_No, this);
    // Only an accepted change reloads, so the new count and the sums show.
    if (modify.exec() == QDialog::Accepted) LoadList();
}

void TfrmShiShiKuCun::btnRecalcClick() {
    // The button goes off and the busy cursor on before the request, so a second click cannot send
    // another.
    btnRecalc_->setEnabled(false);
    SetBusyCursor(true);
    switch (wine_.RequestRecalc()) {
    case WineServiceClient::Ready::Connected:
        return;  // the answer (or its timeout) gives the button back
    case WineServiceClient::Ready::NotNetworked:
    case WineServiceClient::Ready::Abandoned:
        // Nothing was sent: the button and the cursor come back at once.
        enableRecalc();
        SetBusyCursor(false);
        return;
    }
}

// The window lives on the stack and exec blocks until it closes; on return the destructor
// unregisters it from the wine service.
void OpenRealTimeStock(TSysset& sys, WineServiceClient& wineService, QWidget* parent) {
    TfrmShiShiKuCun window(sys, wineService, parent);
    window.exec();
}

}  // namespace servora
