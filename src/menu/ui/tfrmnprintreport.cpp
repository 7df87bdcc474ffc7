/*
 * Wraps NPrintReport in the report printing dialog. The list mirrors logic_.rows() row for row,
 * and the grid's current row is the index passed to the logic. Changing the row or the chooser
 * refreshes the red note from refusal(). Preview and print both check refusal, ask the chooser for
 * each parameter, then let the logic prepare or print. Print runs under a TapGuard, which is told
 * through nothingDone when a tap printed nothing.
 */
#include "menu/ui/tfrmnprintreport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "link/db/dberror.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"
#include "platform/report/reporterror.h"
#include "platform/report/ui/reportpreviewdialog.h"
#include "platform/ui/tapcommand.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

TfrmNPrintReport::TfrmNPrintReport(TSysset& sys, ReportEngine& engine, const QString& venueName,
                                   QWidget* parent)
    : QDialog(parent),
      sys_(sys),
      engine_(engine),
      logic_(sys, engine, venueName),
      model_(new QStandardItemModel(0, 1, this)),
      grdReports_(new QTableView(this)),
      btnPreview_(new QPushButton(u"&V.预览"_s, this)),
      btnPrint_(new QPushButton(u"&P.打印"_s, this)),
      btnClose_(new QPushButton(u"&C.返回"_s, this)),
      tapGuard_(sys.clock()) {
    setWindowTitle(u"报表打印"_s);
    model_->setHorizontalHeaderLabels({u"报表名称"_s});
    grdReports_->setModel(model_);
    grdReports_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdReports_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdReports_->setSelectionMode(QAbstractItemView::SingleSelection);
    // With sorting and header clicks off, model rows stay in the order of logic_.rows(), which
    // every handler indexes by grid row.
    grdReports_->setSortingEnabled(false);
    grdReports_->verticalHeader()->setVisible(true);  // the row indicator
    grdReports_->horizontalHeader()->setStretchLastSection(true);
    grdReports_->horizontalHeader()->setSectionsClickable(false);

    MakeRowsFingerSized(grdReports_);
    lblNote_ = new QLabel(this);
    lblNote_->setObjectName(u"lblNote"_s);
    lblNote_->setWordWrap(true);
    lblNote_->setStyleSheet(u"color: #b00000;"_s);
    lblNote_->hide();
    auto* buttons = new QHBoxLayout;
    lblDone_ = new QLabel(this);
    lblDone_->setObjectName(u"lblDone"_s);
    buttons->addWidget(lblDone_, 1);
    for (QPushButton* b : {btnPreview_, btnPrint_, btnClose_}) {
        b->setMinimumSize(110, 44);  // touch screens
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdReports_);
    layout->addWidget(lblNote_);
    layout->addLayout(buttons);
    resize(560, 440);

    connect(btnPreview_, &QPushButton::clicked, this, &TfrmNPrintReport::btnPreviewClick);
    connect(btnPrint_, &QPushButton::clicked, this, &TfrmNPrintReport::btnPrintClick);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::close);
    connect(grdReports_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmNPrintReport::showNote);
}

void TfrmNPrintReport::setParameterChooser(ReportParameterChooser chooser) {
    chooser_ = std::move(chooser);
    // The supply goes to the logic so refusal() can tell whether a parameter can be chosen. The
    // note is refreshed because the current row's refusal may change with it.
    logic_.setParameterSupply(chooser_.supplies);
    showNote();
}

void TfrmNPrintReport::ShowReportList(const QString& module) {
    // Rows are cleared first, so if the logic's read throws, the list is left empty.
    model_->removeRows(0, model_->rowCount());
    logic_.ShowReportList(module);
    for (const StoredDesignRow& r : logic_.rows()) model_->appendRow(new QStandardItem(r.RD_Name));
    if (model_->rowCount() > 0) grdReports_->selectRow(0);
    // Needed for an empty list as well, where no row is current and the note must be hidden.
    showNote();
}

void TfrmNPrintReport::showNote() {
    const int row = currentRow();
    // With no current row the note stays hidden. The "请选择报表" refusal is only prompted when Preview
    // or Print is pressed.
    const QString refusal = row >= 0 ? logic_.refusal(row) : QString();
    lblNote_->setText(refusal);
    lblNote_->setVisible(!refusal.isEmpty());
}

std::optional<ReportParameterValues> TfrmNPrintReport::chooseParameters(int row) {
    ReportParameterValues values;
    for (const QString& name : logic_.parametersToAsk(row)) {
        if (!chooser_.choose) return std::nullopt;  // refusal() already said so
        const std::optional<QVariant> value = chooser_.choose(logic_.rows().at(row).RD_No, name, this);
        // One cancelled choice abandons the whole preview or print. Values already chosen are
        // dropped and nothing is prepared.
        if (!value) return std::nullopt;
        values.append({name, *value});
    }
    return values;
}

int TfrmNPrintReport::currentRow() const {
    const QModelIndex index = grdReports_->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void TfrmNPrintReport::btnPreviewClick() {
    const int row = currentRow();
    if (const QString refusal = logic_.refusal(row); !refusal.isEmpty()) {
        sys_.prompter().ShowPrompt(refusal);
        return;
    }
    const std::optional<ReportParameterValues> values = chooseParameters(row);
    if (!values || !logic_.PrepareReport(row, *values)) return;
    try {
        // Preview errors are prompted, not passed on: a report error in its own words, a dataset
        // read failure with the report's name.
        ShowReportPreview(engine_, sys_.prompter(), this);
    } catch (const ReportError& e) {
        sys_.prompter().ShowPrompt(e.text());
    } catch (const DbError& e) {
        sys_.prompter().ShowPrompt(u"报表\""_s + logic_.rows().at(row).RD_Name + u"\"读取数据失败: "_s + e.text());
    }
}

void TfrmNPrintReport::btnPrintClick() {
    // The print runs through the tap guard with the Print button.
    RunTapCommand(tapGuard_, btnPrint_, [this] {
        const int row = currentRow();
        if (const QString refusal = logic_.refusal(row); !refusal.isEmpty()) {
            // The guard is told before the prompt that this tap did nothing.
            tapGuard_.nothingDone();
            sys_.prompter().ShowPrompt(refusal);
            return;
        }
        const std::optional<ReportParameterValues> values = chooseParameters(row);
        // lblDone_ names only a report this tap printed. A cancelled choice or a failed print
        // clears it.
        if (values && logic_.PrintReport(row, *values)) {
            lblDone_->setText(u"已打印: "_s + logic_.rows().at(row).RD_Name);
        } else {
            tapGuard_.nothingDone();
            lblDone_->clear();
        }
    });
}

}  // namespace servora
