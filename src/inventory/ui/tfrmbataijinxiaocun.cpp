/*
 * Runs the modal bar stock ledger window. The filter widgets are read by currentFilter,
 * btnQueryClick passes that filter to ledger_.Query, and the LedgerGrid then reloads from that
 * same ledger_, with the ledger's note shown under it. The pickers, the export file chooser and
 * the print preview come in through LedgerWindowSeams, so each handler first checks that its
 * function is set. StationLedgerSeams builds the real seams, and OpenStockLedger shows the window
 * and waits until it closes. Construction loads the points and then calls btnResetClick, but runs
 * no query.
 */
#include "inventory/ui/tfrmbataijinxiaocun.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "inventory/ledgerxlsx.h"
#include "inventory/ui/ledgergrid.h"
#include "inventory/ui/ledgerprint.h"
#include "inventory/ui/tfrmselectwave.h"
#include "inventory/ui/tfrmxuanzehuopinleibie.h"
#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The blank a date field shows when no date is set.
const QDate kNoDate(2000, 1, 1);

// The minimum date is kNoDate and its special text is a blank, so a field at its minimum shows
// empty and DateText reads it as "".
QDateEdit* dateField(QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setDisplayFormat(u"yyyy-MM-dd"_s);
    edit->setCalendarPopup(true);
    edit->setMinimumDate(kNoDate);
    edit->setSpecialValueText(u" "_s);
    MakeDateEditFingerSized(edit);
    return edit;
}

// The field is read-only, so its text comes only from the picker handlers and from reset, which
// keeps it in step with goods_ and category_.
QLineEdit* pickerField(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    edit->setMinimumHeight(kFingerSize);
    return edit;
}

QToolButton* pickerButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(u"…"_s);
    MakeButtonFingerSized(button);
    return button;
}

}  // namespace

// Members are built in the header's declaration order, and ledger_ is declared before grid_, so
// the ledger exists when the grid takes a reference to it.
TfrmBaTaiJinXiaoCun::TfrmBaTaiJinXiaoCun(TSysset& sys, LedgerWindowSeams seams, QWidget* parent)
    : QDialog(parent),
      sys_(sys),
      seams_(std::move(seams)),
      ledger_(sys),
      cbPoint_(new QComboBox(this)),
      edtCategory_(pickerField(this)),
      btnCategory_(pickerButton(this)),
      edtGoods_(pickerField(this)),
      btnGoods_(pickerButton(this)),
      rbDay_(new QRadioButton(u"营业当日"_s, this)),
      rbHistory_(new QRadioButton(u"历史查询"_s, this)),
      edtFrom_(dateField(this)),
      edtTo_(dateField(this)),
      btnQuery_(new QPushButton(u"&Q.查询"_s, this)),
      btnReset_(new QPushButton(u"&R.重置"_s, this)),
      btnPrint_(new QToolButton(this)),
      actPrint_(new QAction(u"打印(&P)"_s, this)),
      actExport_(new QAction(u"导出为Excel文档(&E)"_s, this)),
      btnClose_(new QPushButton(u"&C.返回"_s, this)),
      grid_(new LedgerGrid(ledger_, this)),
      lblNoBar_(new QLabel(this)) {
    setWindowTitle(u"吧台进销存"_s);
    MakeComboFingerSized(cbPoint_);
    cbPoint_->setMinimumWidth(160);
    for (QRadioButton* period : {rbDay_, rbHistory_}) period->setMinimumHeight(kFingerSize);
    // The group makes the two period buttons exclusive of each other.
    auto* period = new QButtonGroup(this);
    period->addButton(rbDay_);
    period->addButton(rbHistory_);

    // "&P.打印" only opens its menu.
    btnPrint_->setText(u"&P.打印"_s);
    auto* printMenu = new QMenu(btnPrint_);
    printMenu->addAction(actPrint_);
    printMenu->addAction(actExport_);
    MakeMenuFingerSized(printMenu);
    btnPrint_->setMenu(printMenu);
    // With InstantPopup, a click opens the menu at once, and the button has no action of its own.
    btnPrint_->setPopupMode(QToolButton::InstantPopup);
    btnPrint_->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto* filters = new QGridLayout;
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    filters->addWidget(label(u"出品点:"_s), 0, 0);
    filters->addWidget(cbPoint_, 0, 1);
    filters->addWidget(label(u"货品类:"_s), 0, 2);
    auto* category = new QHBoxLayout;
    category->setSpacing(0);
    category->addWidget(edtCategory_);
    category->addWidget(btnCategory_);
    filters->addLayout(category, 0, 3);
    filters->addWidget(label(u"品名:"_s), 0, 4);
    auto* goods = new QHBoxLayout;
    goods->setSpacing(0);
    goods->addWidget(edtGoods_);
    goods->addWidget(btnGoods_);
    filters->addLayout(goods, 0, 5);
    filters->addWidget(rbDay_, 1, 0, 1, 2);
    auto* dates = new QHBoxLayout;
    dates->addWidget(rbHistory_);
    dates->addWidget(label(u"从:"_s));
    dates->addWidget(edtFrom_);
    dates->addWidget(label(u"到:"_s));
    dates->addWidget(edtTo_);
    dates->addStretch();
    filters->addLayout(dates, 1, 2, 1, 4);
    // Columns 3 and 5 hold the category and goods pickers, and they take up the spare width.
    filters->setColumnStretch(3, 1);
    filters->setColumnStretch(5, 1);

    auto* buttons = new QVBoxLayout;
    for (QWidget* b : {static_cast<QWidget*>(btnQuery_), static_cast<QWidget*>(btnReset_),
                       static_cast<QWidget*>(btnPrint_), static_cast<QWidget*>(btnClose_)}) {
        b->setMinimumSize(110, 40);  // touch screens
    }
    auto* top = new QHBoxLayout;
    top->addLayout(filters, 1);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(btnQuery_);
    row1->addWidget(btnReset_);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(btnPrint_);
    row2->addWidget(btnClose_);
    buttons->addLayout(row1);
    buttons->addLayout(row2);
    top->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    lblNoBar_->setWordWrap(true);
    lblNoBar_->hide();
    layout->addWidget(lblNoBar_);
    resize(1000, 640);

    connect(btnQuery_, &QPushButton::clicked, this, &TfrmBaTaiJinXiaoCun::btnQueryClick);
    connect(btnReset_, &QPushButton::clicked, this, &TfrmBaTaiJinXiaoCun::btnResetClick);
    connect(btnGoods_, &QToolButton::clicked, this, &TfrmBaTaiJinXiaoCun::btnGoodsClick);
    connect(btnCategory_, &QToolButton::clicked, this, &TfrmBaTaiJinXiaoCun::btnCategoryClick);
    connect(actPrint_, &QAction::triggered, this, &TfrmBaTaiJinXiaoCun::actPrintTriggered);
    connect(actExport_, &QAction::triggered, this, &TfrmBaTaiJinXiaoCun::actExportTriggered);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::close);
    // The date fields are enabled only while "历史查询" is checked.
    connect(rbHistory_, &QRadioButton::toggled, this, [this](bool history) {
        edtFrom_->setEnabled(history);
        edtTo_->setEnabled(history);
    });
    // Clicking a column title sorts the ledger through titleClicked.
    grid_->onTitleClicked([this](int column) { titleClicked(column); });
    // A button whose seam is missing is disabled, and its handler returns early as well.
    btnGoods_->setEnabled(static_cast<bool>(seams_.pickGoods));
    btnCategory_->setEnabled(static_cast<bool>(seams_.pickCategory));

    // FormCreate: the bars, both dates the day before the business day, "营业当日", item 0.
    ledger_.LoadPoints();
    for (const LedgerPoint& point : ledger_.points()) cbPoint_->addItem(point.name, point.no);
    cbPoint_->setCurrentIndex(0);
    rbDay_->setChecked(true);
    edtFrom_->setEnabled(false);
    edtTo_->setEnabled(false);
    // Reset sets both dates to the day before the business date and clears the goods and category
    // choices.
    btnResetClick();
}

QString TfrmBaTaiJinXiaoCun::DateText(const QDateEdit& edit) {
    // Any date at or below kNoDate reads as "", which is what the blank minimum shows.
    return edit.date() <= kNoDate ? QString() : edit.date().toString(u"yyyy-MM-dd"_s);
}

LedgerFilter TfrmBaTaiJinXiaoCun::currentFilter() const {
    LedgerFilter f;
    f.pointIndex = cbPoint_->currentIndex();
    // The date texts are read whatever period is chosen; history tells the ledger which period
    // applies.
    f.history = rbHistory_->isChecked();
    f.from = DateText(*edtFrom_);
    f.to = DateText(*edtTo_);
    // A choice that is not set leaves its fields at LedgerFilter's defaults.
    if (goods_) {
        f.goodsNo = goods_->no;
        f.goodsName = goods_->name;
    }
    if (category_) {
        f.categoryCode = category_->code;
        f.categoryText = category_->path;
    }
    return f;
}

void TfrmBaTaiJinXiaoCun::btnQueryClick() {
    SetBusyCursor(true);
    // If the query fails, the method returns before the reload, so the grid and the note keep
    // their previous results.
    const bool done = ledger_.Query(currentFilter());
    SetBusyCursor(false);
    if (!done) return;
    grid_->reload();
    lblNoBar_->setText(ledger_.NoBarNote());
    // The note label is hidden when the ledger has no note.
    lblNoBar_->setVisible(!ledger_.NoBarNote().isEmpty());
}

void TfrmBaTaiJinXiaoCun::btnResetClick() {
    // BusinessDate is parsed as yyyy-MM-dd, and the day before it fills both date fields.
    const QDate yesterday = QDate::fromString(BusinessDate(sys_), u"yyyy-MM-dd"_s).addDays(-1);
    edtFrom_->setDate(yesterday);
    edtTo_->setDate(yesterday);
    // Reset does not touch the selected point, the period or the grid.
    goods_.reset();
    category_.reset();
    edtGoods_->clear();
    edtCategory_->clear();
}

void TfrmBaTaiJinXiaoCun::btnGoodsClick() {
    if (!seams_.pickGoods) return;
    // A cancelled picker returns nullopt, so the previous choice and its text stay.
    if (const auto chosen = seams_.pickGoods(this)) {
        goods_ = chosen;
        edtGoods_->setText(chosen->name);
    }
}

void TfrmBaTaiJinXiaoCun::btnCategoryClick() {
    if (!seams_.pickCategory) return;
    if (const auto chosen = seams_.pickCategory(this)) {
        category_ = chosen;
        edtCategory_->setText(chosen->path);
    }
}

void TfrmBaTaiJinXiaoCun::titleClicked(int column) {
    SetBusyCursor(true);
    // The grid reloads only when the ledger reports that it sorted.
    const bool sorted = ledger_.SortByColumn(column);
    SetBusyCursor(false);
    if (sorted) grid_->reload();
}

void TfrmBaTaiJinXiaoCun::actPrintTriggered() {
    // The preview uses whatever the ledger holds now; it does not query again.
    if (seams_.printPreview) seams_.printPreview(ledger_, this);
}

void TfrmBaTaiJinXiaoCun::actExportTriggered() {
    if (!seams_.chooseExportFile) return;
    const QString chosen = seams_.chooseExportFile(this);
    // An empty name means the user cancelled, so nothing is written.
    if (chosen.isEmpty()) return;
    QString error;
    SetBusyCursor(true);
    // The adjusted name is used both for writing and for the message.
    const QString file = LedgerXlsxFileName(chosen);
    // On failure WriteLedgerXlsx fills error, and the prompt below shows it.
    const bool written = WriteLedgerXlsx(file, ledger_, &error);
    SetBusyCursor(false);
    // Say where the file went: the name may have gained ".xlsx".
    sys_.prompter().ShowPrompt(written ? u"已导出到 "_s + QDir::toNativeSeparators(file) : error);
}

// The lambdas capture sys by reference, so the TSysset must outlive the returned seams.
LedgerWindowSeams StationLedgerSeams(TSysset& sys) {
    LedgerWindowSeams seams;
    // The pickers read the goods when they open; a failed read is explained and picks nothing.
    seams.pickGoods = [&sys](QWidget* parent) -> std::optional<LedgerGoodsChoice> {
        // A DbError is caught inside the picker, so the window gets nullopt and never sees the
        // exception.
        try {
            TfrmSelectWave picker(sys, parent);
            if (picker.exec() != QDialog::Accepted) return std::nullopt;
            const auto goods = picker.chosenGoods();
            // An accepted dialog with no goods chosen still picks nothing.
            if (!goods) return std::nullopt;
            return LedgerGoodsChoice{goods->HP_No, goods->HP_Name};
        } catch (const DbError& e) {
            sys.prompter().ShowPrompt(e.text());
            return std::nullopt;
        }
    };
    seams.pickCategory = [&sys](QWidget* parent) -> std::optional<LedgerCategoryChoice> {
        try {
            TfrmXuanZeHuoPinLeiBie picker(sys, parent);
            if (picker.exec() != QDialog::Accepted) return std::nullopt;
            return LedgerCategoryChoice{picker.categoryCode(), picker.pathText()};
        } catch (const DbError& e) {
            sys.prompter().ShowPrompt(e.text());
            return std::nullopt;
        }
    };
    // The dialog offers "吧台进销存.xlsx" as the default name and filters for .xlsx files.
    seams.chooseExportFile = [](QWidget* parent) {
        return QFileDialog::getSaveFileName(parent, u"导出为Excel文档"_s, u"吧台进销存.xlsx"_s,
                                            u"Excel文件(*.xlsx)"_s);
    };
    seams.printPreview = [&sys](const StockLedger& ledger, QWidget* parent) {
        ShowLedgerPrintPreview(ledger, sys.prompter(), parent);
    };
    return seams;
}

void OpenStockLedger(TSysset& sys, QWidget* parent) {
    // The window lives on the stack, exec blocks until it closes, and the window is destroyed on
    // return.
    TfrmBaTaiJinXiaoCun window(sys, StationLedgerSeams(sys), parent);
    window.exec();
}

}  // namespace servora
