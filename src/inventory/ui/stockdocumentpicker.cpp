/*
 * Offers the operator a choice of one stock document for a report parameter. The picker dialog
 * reads its documents through a DocumentListCursor when it is constructed and shows them in a
 * DocumentListModel with a fixed set of columns. The grid selection is pushed into the cursor, and
 * chosenDocumentId reads the cursor's current row. StockDocumentReportChooser connects this to a
 * ReportParameterChooser: `supplies` tells which design and parameter pairs it handles, and
 * `choose` opens the picker and returns the chosen DJ_ID.
 */
#include "inventory/ui/stockdocumentpicker.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "inventory/documentcursor.h"
#include "inventory/documentreport.h"
#include "inventory/ui/documentlistmodel.h"
#include "inventory/ui/documentwindowparts.h"
#include "link/db/dberror.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"
#include "platform/ui/noticetableview.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

using C = DocumentListModel::Column;

// Maps one report design number to the caption, loader and red direction of its document kind.
struct DocumentKindForReport {
    QString designNo;
    QString caption;
    StockDocumentPicker::Loader load;
    QString redDirection;
};

// A function-local static is built once, on the first call. The pointers that kindOf returns into
// it therefore stay valid for the rest of the program.
const QList<DocumentKindForReport>& kindsForReports() {
    static const QList<DocumentKindForReport> kinds{
        {kTransferReportNo, u"调拨单"_s, LoadTransferDocuments, u"退拨"_s},
        {kProfitLossReportNo, u"报盈报损单"_s, LoadProfitLossDocuments, u"报损"_s},
    };
    return kinds;
}

// The parameter name is compared without regard to case. "RMDANJUID" together with
// kTransferReportNo gives the transfer kind; any other parameter name gives nullptr, whatever the
// design is.
const DocumentKindForReport* kindOf(const QString& designNo, const QString& parameter) {
    if (parameter.compare(u"rmDanJuID"_s, Qt::CaseInsensitive) != 0) return nullptr;
    for (const DocumentKindForReport& kind : kindsForReports())
        if (kind.designNo == designNo) return &kind;
    return nullptr;
}

}  // namespace

// The loader lambda copies `load`, because the reference parameter does not outlive the
// constructor; `sys` is captured by reference and must outlive the picker.
StockDocumentPicker::StockDocumentPicker(TSysset& sys, const QString& caption, const Loader& load,
                                         const QString& redDirection, QWidget* parent)
    : QDialog(parent), cursor_(std::make_unique<DocumentListCursor>([&sys, load] { return load(sys); })) {
    setObjectName(u"StockDocumentPicker"_s);
    setWindowTitle(u"选择"_s + caption);
    resize(820, 520);
    model_ = new DocumentListModel(*cursor_,
                                   {{C::Approved, u"审核"_s}, {C::Date, u"单据日期"_s}, {C::Number, u"流水号"_s},
                                    {C::PaperNo, u"单据号"_s}, {C::Warehouse, u"仓库"_s}, {C::Bar, u"吧台"_s},
                                    {C::Direction, u"方向"_s}, {C::Handler, u"经手人"_s}},
                                   redDirection, this);
    grdDocuments = new NoticeTableView(u"无"_s + caption, this);
    grdDocuments->setModel(model_);
    grdDocuments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDocuments->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDocuments->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDocuments->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdDocuments->horizontalHeader()->setStretchLastSection(true);
    MakeRowsFingerSized(grdDocuments);
    btnOk = DocumentButton(u"确定"_s, this);
    btnCancel = DocumentButton(u"取消"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(grdDocuments, 1);
    column->addLayout(buttons);
    // Without a chosen document, OK leaves the dialog open.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (chosenDocumentId() > 0) accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdDocuments, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(grdDocuments->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { cursor_->setCurrent(current.row()); });

    // Reading happens here, in the constructor, so documentCount is valid right after construction
    // and a DbError from the loader comes out of the constructor.
    cursor_->reload();
    model_->reload();
    if (cursor_->current() >= 0) grdDocuments->selectRow(cursor_->current());
}

StockDocumentPicker::~StockDocumentPicker() = default;

int StockDocumentPicker::documentCount() const { return static_cast<int>(cursor_->rows().size()); }

// Returns 0 when the cursor has no current row, which includes the case of an empty list.
int StockDocumentPicker::chosenDocumentId() const {
    const StockDocumentRow* row = cursor_->currentRow();
    return row ? row->DJ_ID : 0;
}

ReportParameterChooser StockDocumentReportChooser(TSysset& sys) {
    ReportParameterChooser chooser;
    // Answers from the design number and parameter name alone, without touching the database.
    chooser.supplies = [](const QString& designNo, const QString& parameter) {
        return kindOf(designNo, parameter) != nullptr;
    };
    // Captures `sys` by reference, so the TSysset must outlive the returned chooser.
    chooser.choose = [&sys](const QString& designNo, const QString& parameter,
                            QWidget* owner) -> std::optional<QVariant> {
        const DocumentKindForReport* kind = kindOf(designNo, parameter);
        if (!kind) return std::nullopt;
        try {
            // The picker is built inside the try block, so a DbError thrown while it loads is
            // caught and reported below.
            StockDocumentPicker picker(sys, kind->caption, kind->load, kind->redDirection, owner);
            // When there is nothing to pick, the operator is told so and the dialog is never
            // shown.
            if (picker.documentCount() == 0) {
                sys.prompter().ShowPrompt(u"没有可打印的"_s + kind->caption);
                return std::nullopt;
            }
            // A double tap accepts without the check the OK button makes, so the id is checked
            // again here.
            if (picker.exec() != QDialog::Accepted || picker.chosenDocumentId() <= 0) return std::nullopt;
            // The id goes into the QVariant as decimal text; a DJ_ID of 57 becomes "57".
            return QString::number(picker.chosenDocumentId());
        } catch (const DbError& e) {
            sys.prompter().ShowPrompt(u"读取"_s + kind->caption + u"失败: "_s + e.text());
            return std::nullopt;
        }
    };
    return chooser;
}

}  // namespace servora
