/*
 * Builds the ledger grid: a read-only table whose first columns stay put while the rest scroll
 * sideways, a footer of column sums under it, and a widget stacking the two. The frozen part is a
 * second QTableView laid over the main viewport's left edge, sharing the model and selection
 * model, with vertical scroll bars and row heights copied both ways and frozen column widths
 * copied from the main header. The footer reads the main header's section positions and sizes on
 * each paint. After the ledger's rows change, reload() resets the model, refits the columns and
 * repaints the headers and footer.
 */
#include "inventory/ui/ledgergrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "inventory/ledger.h"
#include "inventory/ui/ledgerheaderview.h"
#include "inventory/ui/ledgermodel.h"
#include "platform/ui/touchsizing.h"

namespace servora {

namespace {

void setUpView(QTableView& view, const StockLedger& ledger, LedgerHeaderView* titles) {
    // The lambda keeps a reference to the ledger, so the ledger must outlive the header views.
    titles->setSortMarkers([&ledger](int column) { return ledger.sortMarker(column); });
    view.setHorizontalHeader(titles);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.verticalHeader()->hide();
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 10);
    MakeRowsFingerSized(&view);  // touch screens
    view.setWordWrap(false);
}

}  // namespace

LedgerTableView::LedgerTableView(LedgerModel* model, const StockLedger& ledger, int frozenColumns, QWidget* parent)
    : QTableView(parent),
      ledger_(ledger),
      frozenColumns_(frozenColumns),
      frozen_(new QTableView(this)),
      titles_(new LedgerHeaderView(this)),
      frozenTitles_(new LedgerHeaderView(frozen_)) {
    setModel(model);
    setUpView(*this, ledger, titles_);
    setUpView(*frozen_, ledger, frozenTitles_);
    frozen_->setModel(model);
    // Sharing the selection model makes a row selected in either view highlighted in both.
    frozen_->setSelectionModel(selectionModel());
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->setFrameShape(QFrame::NoFrame);
    // The two-pixel right border marks where the frozen columns end and the scrolling ones begin.
    frozen_->setStyleSheet(QStringLiteral("QTableView { border-right: 2px solid palette(mid); }"));
    // The frozen view is a child of this table; placing the main viewport under it makes the
    // frozen view paint over the left end of the scrolling columns.
    viewport()->stackUnder(frozen_);
    // Only the first frozenColumns_ columns stay visible in the overlay; the rest show through the
    // main view.
    for (int c = frozenColumns_; c < model->columnCount(); ++c) frozen_->setColumnHidden(c, true);

    // The frozen header is fixed-size, so widths are changed in the main header and copied across,
    // and the overlay is resized to the new total.
    connect(titles_, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column < frozenColumns_) {
            frozen_->setColumnWidth(column, size);
            placeFrozenView();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { frozen_->setRowHeight(row, size); });
    // The two connections keep the vertical scroll bars in step both ways; QScrollBar::setValue
    // emits only on a change, so the pair does not loop.
    connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
    placeFrozenView();
    frozen_->show();
}

void LedgerTableView::fitColumns() {
    resizeColumnsToContents();
    const int columns = static_cast<int>(LedgerColumns().size());
    // Column 0 is skipped because the footer shows a fixed label there rather than a sum. Each
    // other column is widened when its footer sum plus 12 pixels of padding is wider than its
    // content.
    for (int c = 1; c < columns; ++c) {
        const int footer = fontMetrics().horizontalAdvance(ledger_.FooterText(c)) + 12;
        if (columnWidth(c) < footer) setColumnWidth(c, footer);
    }
    for (int c = 0; c < frozenColumns_; ++c) frozen_->setColumnWidth(c, columnWidth(c));
    placeFrozenView();
}

void LedgerTableView::placeFrozenView() {
    int width = 0;
    for (int c = 0; c < frozenColumns_; ++c) width += columnWidth(c);
    // The overlay covers the header and the rows but not the horizontal scroll bar, and it starts
    // inside the frame so it lines up with the header.
    frozen_->setGeometry(frameWidth(), frameWidth(), width, viewport()->height() + horizontalHeader()->height());
}

void LedgerTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    placeFrozenView();
}

// Moving the cursor left into the frozen columns scrolls the rest back to the start.
QModelIndex LedgerTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    int frozenWidth = 0;
    for (int c = 0; c < frozenColumns_; ++c) frozenWidth += columnWidth(c);
    // A scrolling column counts as hidden when its left edge lies under the overlay. Example:
    // frozen width 200, target cell at x 150, scroll value 500: the new value is 450, which moves
    // the cell to x 200, just right of the overlay.
    if (cursorAction == MoveLeft && current.column() >= frozenColumns_ &&
        visualRect(current).topLeft().x() < frozenWidth) {
        const int value = horizontalScrollBar()->value() + visualRect(current).topLeft().x() - frozenWidth;
        horizontalScrollBar()->setValue(value);
    }
    return current;
}

void LedgerTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // For an index in a frozen column nothing scrolls at all, vertically included.
    if (index.column() >= frozenColumns_) QTableView::scrollTo(index, hint);
}

LedgerFooter::LedgerFooter(LedgerTableView& table, const StockLedger& ledger, QWidget* parent)
    : QWidget(parent), table_(table), ledger_(ledger) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The footer follows the table's horizontal scroll and column widths by repainting on each
    // change.
    connect(table_.horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    connect(table_.horizontalHeader(), &QHeaderView::sectionResized, this, [this] { update(); });
}

QSize LedgerFooter::sizeHint() const { return {100, fontMetrics().height() + 12}; }

void LedgerFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    const QHeaderView* header = table_.horizontalHeader();
    // The footer lies flush under the table, so starting at the table's frame width lines its
    // cells up with the table's columns.
    const int origin = table_.frameWidth();
    auto cell = [&](int column, int x) {
        const QRect r(origin + x, 0, header->sectionSize(column), height());
        painter.fillRect(r, palette().button());
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(r.topRight(), r.bottomRight());
        painter.setPen(palette().color(QPalette::ButtonText));
        // Column 0 shows the fixed label instead of a sum.
        const QString text = column == 0 ? QStringLiteral("合计") : ledger_.FooterText(column);
        painter.drawText(r.adjusted(4, 0, -4, 0), LedgerColumnAlignment(column), text);
    };
    // The scrolling columns first, then the frozen ones over them.
    const int columns = static_cast<int>(LedgerColumns().size());
    // Scrolling columns are drawn at their viewport positions, which may place some under the
    // frozen area, and the frozen cells drawn next from x 0 cover them, as the overlay does in the
    // table.
    for (int c = table_.frozenColumns(); c < columns; ++c) cell(c, header->sectionViewportPosition(c));
    int x = 0;
    for (int c = 0; c < table_.frozenColumns(); ++c) {
        cell(c, x);
        x += header->sectionSize(c);
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
}

LedgerGrid::LedgerGrid(const StockLedger& ledger, QWidget* parent)
    : QWidget(parent),
      model_(new LedgerModel(ledger, this)),
      table_(new LedgerTableView(model_, ledger, kLedgerFrozenColumns, this)),
      footer_(new LedgerFooter(*table_, ledger, this)) {
    auto* layout = new QVBoxLayout(this);
    // Zero margins and spacing keep the footer directly under the table so the x positions it
    // draws from match.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table_);
    layout->addWidget(footer_);
    for (QHeaderView* titles : {static_cast<QHeaderView*>(table_->titles()),
                                static_cast<QHeaderView*>(table_->frozenTitles())}) {
        // Clicks from either header are forwarded with the same logical column; with no handler
        // set they are ignored.
        connect(titles, &QHeaderView::sectionClicked, this, [this](int column) {
            if (titleClicked_) titleClicked_(column);
        });
    }
    table_->fitColumns();
}

void LedgerGrid::reload() {
    model_->reload();
    table_->fitColumns();
    // Sort markers come from the ledger, not from the model, so the headers are repainted
    // explicitly to show a changed sort.
    table_->titles()->viewport()->update();
    table_->frozenTitles()->viewport()->update();
    footer_->update();
}

}  // namespace servora
