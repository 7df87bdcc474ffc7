/*
 * Paints the room board and runs its controls. RoomBoardGrid works out its columns, rows and cell
 * size from its own size whenever asked. It has the RoomCellPainter draw each cell with the
 * RoomBoard's room for it, and turns presses and arrow keys into a current cell and double-clicks
 * into cellDoubleClicked. RoomBoardPanel owns the board and the painter, and builds the legend
 * check boxes, region choice and page buttons. Before each load it hands the board the region and
 * the grid's current column and row counts. showResult() then brings the buttons, legend captions
 * and grid up to date from the board.
 */
#include "board/ui/roomboardpanel.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "board/consumptionviewer.h"
#include "link/db/sysset.h"
#include "platform/ui/touchsizing.h"
#include "platform/core/prompter.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Touch screens: controls a finger can hit.
constexpr int kTouchHeight = 44;

// Object names of the legend boxes, indexed by LegendIndex. The order must match LegendCaptions
// and the colour list in applyStyle.
const char16_t* const kLegendNames[LegendCount] = {
    u"cbNullRoom",   u"cbLeadRoom",     u"cbReserveRoom", u"cbInRoom",
    u"cbSettleRoom", u"cbClearingRoom", u"cbLockRoom",    u"cbBadRoom",
};

}  // namespace

// --- grid -------------------------------------------------------------------------------

RoomBoardGrid::RoomBoardGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(u"grdRoomState"_s);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole widget itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // This only schedules a repaint; the layout of the cells is recomputed from the size on
    // demand.
    refit();
}

void RoomBoardGrid::setSource(const RoomBoard* board, const RoomCellPainter* painter) {
    board_ = board;
    painter_ = painter;
    update();
}

void RoomBoardGrid::setCellSize(int width, int height) {
    // Clamped to at least one pixel, so a zero or negative style size never reaches FitBoardCells.
    styleCell_ = QSize(qMax(1, width), qMax(1, height));
    refit();
}

void RoomBoardGrid::refit() { update(); }

void RoomBoardGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refit();
    // A banner or dialog that goes gives the grid room for more cells: they are filled now,
    // not blank until the next refresh.
    if (columnCount() != shownColumns_ || rowCount() != shownRows_) {
        shownColumns_ = columnCount();
        shownRows_ = rowCount();
        emit cellCountChanged();
    }
}

QRect RoomBoardGrid::cellRect(int column, int row) const {
    const BoardFit f = fit();
    // Each cell steps by its size plus the grid line: with cells 111 wide, column 2 starts at x =
    // 224.
    return QRect(column * (f.cellWidth + kGridLineWidth), row * (f.cellHeight + kGridLineWidth),
                 f.cellWidth, f.cellHeight);
}

void RoomBoardGrid::setCurrentCell(int column, int row) {
    // The same cell needs no repaint; otherwise only the old and the new cell are repainted.
    if (column == column_ && row == row_) return;
    const QRect before = cellRect(column_, row_);
    column_ = column;
    row_ = row;
    update(before);
    update(cellRect(column_, row_));
}

bool RoomBoardGrid::cellAtPoint(const QPoint& point, int& column, int& row) const {
    // Negative points are rejected before the division, since integer division toward zero would
    // put x = -5 in column 0.
    if (point.x() < 0 || point.y() < 0) return false;
    const BoardFit f = fit();
    // A point on a grid line counts as the cell to its left: with width 111, x = 111 gives 111 /
    // 112 = 0.
    column = point.x() / (f.cellWidth + kGridLineWidth);
    row = point.y() / (f.cellHeight + kGridLineWidth);
    // The strip beyond the last whole cell lies outside every cell.
    return column < columnCount() && row < rowCount();
}

void RoomBoardGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(214, 214, 214));  // grid lines and the space beyond the cells
    if (!board_ || !painter_) return;
    const int columns = columnCount();
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The highlight shows only while the grid has the focus, which is why the focus events
            // repaint the current cell.
            const bool current = column == column_ && row == row_ && hasFocus();
            // cellAt gives null for a cell without a room, and paint takes the pointer as it is.
            painter_->paint(p, cellRect(column, row), board_->cellAt(column, row), current);
        }
    }
}

void RoomBoardGrid::mousePressEvent(QMouseEvent* event) {
    int column = 0;
    int row = 0;
    // A press outside every cell leaves the current cell unchanged.
    if (cellAtPoint(event->position().toPoint(), column, row)) setCurrentCell(column, row);
    QWidget::mousePressEvent(event);
}

void RoomBoardGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    int column = 0;
    int row = 0;
    if (cellAtPoint(event->position().toPoint(), column, row)) {
        setCurrentCell(column, row);
        // Emitted only for a double-click that lands on a cell; the panel connects it to
        // openConsumption.
        emit cellDoubleClicked(column, row);
    }
}

void RoomBoardGrid::keyPressEvent(QKeyEvent* event) {
    int column = column_;
    int row = row_;
    switch (event->key()) {
        case Qt::Key_Left: column = qMax(0, column - 1); break;
        // With no columns, qMin gives -1; the qMax below brings that back to 0.
        case Qt::Key_Right: column = qMin(columnCount() - 1, column + 1); break;
        case Qt::Key_Up: row = qMax(0, row - 1); break;
        case Qt::Key_Down: row = qMin(rowCount() - 1, row + 1); break;
        default: QWidget::keyPressEvent(event); return;
    }
    setCurrentCell(qMax(0, column), qMax(0, row));
}

void RoomBoardGrid::focusInEvent(QFocusEvent* event) {
    // Only the current cell looks different with and without focus, so only it is repainted.
    update(cellRect(column_, row_));
    QWidget::focusInEvent(event);
}

void RoomBoardGrid::focusOutEvent(QFocusEvent* event) {
    update(cellRect(column_, row_));
    QWidget::focusOutEvent(event);
}

// --- panel ------------------------------------------------------------------------------

RoomBoardPanel::RoomBoardPanel(TSysset& sys, QWidget* parent)
    : QWidget(parent), sys_(sys), board_(sys),
      painter_(std::make_unique<RoomCellPainter>(RoomBoardStyle::initial())) {
    QFont controlFont = font();
    controlFont.setPixelSize(15);

    legendGrid_ = new QGridLayout;
    legendGrid_->setHorizontalSpacing(4);
    legendGrid_->setVerticalSpacing(4);
    // The captions start with zero counts; showResult replaces them once a load brings real
    // counts.
    const std::array<QString, LegendCount> captions = LegendCaptions(RoomCounts{});
    for (int i = 0; i < LegendCount; ++i) {
        auto* box = new QCheckBox(captions[i], this);
        box->setObjectName(QString::fromUtf16(kLegendNames[i]));
        box->setChecked(true);  // every state is shown at first
        box->setFont(controlFont);
        box->setMinimumHeight(kTouchHeight);
        box->setAutoFillBackground(true);
        // The legends and page buttons take no focus. Tapping them therefore leaves the focus on
        // the grid, and the current cell stays highlighted.
        box->setFocusPolicy(Qt::NoFocus);
        legends_[i] = box;
        const auto legend = static_cast<LegendIndex>(i);
        // A toggle reloads at once through legendToggled.
        connect(box, &QCheckBox::toggled, this, [this, legend](bool shown) { legendToggled(legend, shown); });
    }

    cbRoomRegion_ = new QComboBox(this);
    cbRoomRegion_->setObjectName(u"cbRoomRegion"_s);
    // These two items serve only until loadRegions fills the full list.
    cbRoomRegion_->addItems({u"本出品区域"_s, u"全部区域"_s});
    cbRoomRegion_->setFont(controlFont);
    MakeComboFingerSized(cbRoomRegion_);
    cbRoomRegion_->setMinimumHeight(kTouchHeight);
    cbRoomRegion_->setMinimumWidth(130);

    btnPageUp_ = new QPushButton(u"(&U)上页"_s, this);
    btnPageUp_->setObjectName(u"btnPageUp"_s);
    btnPageDown_ = new QPushButton(u"(&D)下页"_s, this);
    btnPageDown_->setObjectName(u"btnPageDown"_s);
    for (QPushButton* button : {btnPageUp_, btnPageDown_}) {
        button->setFont(controlFont);
        button->setMinimumSize(96, kTouchHeight);
        // The page buttons stay disabled until a load reports that there are pages to turn.
        button->setEnabled(false);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(btnPageUp_, &QPushButton::clicked, this, &RoomBoardPanel::pageUp);
    connect(btnPageDown_, &QPushButton::clicked, this, &RoomBoardPanel::pageDown);

    // The legends get a row of their own: on a 1024-pixel screen the board is too narrow for
    // them beside the region choice and the page buttons.
    controls_ = new QHBoxLayout;
    QHBoxLayout* controls = controls_;
    controls->addWidget(cbRoomRegion_, 1);
    controls->addWidget(btnPageUp_);
    controls->addWidget(btnPageDown_);

    grid_ = new RoomBoardGrid(this);
    // applyStyle replaces the painter and hands the grid the new one again.
    grid_->setSource(&board_, painter_.get());
    connect(grid_, &RoomBoardGrid::cellDoubleClicked, this, &RoomBoardPanel::openConsumption);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addLayout(legendGrid_);
    layout->addLayout(controls);
    layout->addWidget(grid_, 1);

    // The style sets the cell size and legend colours first; arrangeLegends then measures the
    // finished boxes.
    applyStyle(painter_->style());
    arrangeLegends();
    // More room (a banner or a dialog gone): the new cells are filled at once, after the
    // layout has settled.
    connect(grid_, &RoomBoardGrid::cellCountChanged, this, [this] {
        // Nothing is refilled before the first FillGrid call, and at most one refill is pending,
        // so several resizes in one pass give one load. The zero-delay timer lets the layout
        // settle first.
        if (!filledOnce_ || refillPending_) return;
        refillPending_ = true;
        QTimer::singleShot(0, this, [this] {
            refillPending_ = false;
            FillGrid();
        });
    });
}

void RoomBoardPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeLegends();
}

void RoomBoardPanel::arrangeLegends() {
    int widest = 0;
    for (const QCheckBox* box : legends_) widest = std::max(widest, box->sizeHint().width());
    const int spacing = legendGrid_->horizontalSpacing();
    const QMargins margins = layout()->contentsMargins();
    // The panel may narrow down to two legend columns: its minimum must not hold on to the
    // arrangement of the moment, or a window fitted to a small screen could never narrow it.
    const int narrowest = std::max(2 * widest + spacing, controls_->minimumSize().width());
    setMinimumWidth(narrowest + margins.left() + margins.right());
    const int room = width() - margins.left() - margins.right();
    int columns = 4;
    while (columns > 1 && columns * widest + (columns - 1) * spacing > room) --columns;
    if (columns == legendColumns_) return;
    legendColumns_ = columns;
    for (QCheckBox* box : legends_) legendGrid_->removeWidget(box);
    // Legends fill row by row: with three columns, legend 4 goes to row 1, column 1.
    for (int i = 0; i < LegendCount; ++i) legendGrid_->addWidget(legends_[i], i / columns, i % columns);
    // Columns left over from a wider arrangement lose their stretch, so they take no width.
    for (int c = 0; c < 4; ++c) legendGrid_->setColumnStretch(c, c < columns ? 1 : 0);
}

RoomBoardPanel::~RoomBoardPanel() = default;

void RoomBoardPanel::applyStyle(const RoomBoardStyle& newStyle) {
    // `newStyle` may be the current painter's own style: copy it before that painter goes.
    painter_ = std::make_unique<RoomCellPainter>(RoomBoardStyle(newStyle));
    const RoomBoardStyle& style = painter_->style();
    grid_->setSource(&board_, painter_.get());
    grid_->setCellSize(style.GridCellWidth, style.GridCellHeight);
    // Same order as LegendIndex and kLegendNames.
    const QColor colours[LegendCount] = {
        style.BackColor_NullRoom,   style.BackColor_LeadRoom,  style.BackColor_ReserveRoom,
        style.BackColor_OpenedRoom, style.BackColor_SettleRoom, style.BackColor_ClearRoom,
        style.BackColor_LockRoom,   style.BackColor_BadRoom,
    };
    for (int i = 0; i < LegendCount; ++i) {
        QPalette palette = legends_[i]->palette();
        palette.setColor(QPalette::Window, colours[i]);
        palette.setColor(QPalette::WindowText, Qt::black);
        legends_[i]->setPalette(palette);
        // Widget styles may draw check boxes without their window colour; the sheet makes
        // the state colour show on every style.
        legends_[i]->setStyleSheet(u"QCheckBox { background-color: %1; color: black; padding: 2px 6px; }"_s
                                       .arg(colours[i].name()));
    }
}

void RoomBoardPanel::setPrintLocates(const QStringList& printLocates) {
    board_.setPrintLocates(printLocates);
}

void RoomBoardPanel::loadRegions() {
    cbRoomRegion_->clear();
    cbRoomRegion_->addItems(LoadRegionChoices(sys_));
    // The panel's own print point's region is selected.
    cbRoomRegion_->setCurrentIndex(RegionThisPrintPoint);
}

void RoomBoardPanel::prepareLoad() {
    // The region choice and the grid's size take effect at the next load.
    board_.setRegion(cbRoomRegion_->currentIndex(), cbRoomRegion_->currentText());
    board_.setGridSize(grid_->columnCount(), grid_->rowCount());
}

void RoomBoardPanel::FillGrid() {
    // A refresh tick that arrives during a load is dropped, not queued.
    if (board_.loadInProgress()) return;
    // This is set before the load, so resize refills start even if the first load fails.
    filledOnce_ = true;
    prepareLoad();
    showResult(board_.FillGrid(board_.currentPage()));
}

void RoomBoardPanel::pageUp() {
    prepareLoad();
    // Unlike FillGrid, the page commands do not check for a load in progress.
    showResult(board_.pageUp());
}

void RoomBoardPanel::pageDown() {
    prepareLoad();
    showResult(board_.pageDown());
}

void RoomBoardPanel::legendToggled(LegendIndex legend, bool shown) {
    // The board is told first, so the reload below already leaves out or brings back that state's
    // rooms.
    board_.setLegendShown(legend, shown);
    prepareLoad();
    showResult(board_.FillGrid(board_.currentPage()));
}

void RoomBoardPanel::showResult(RoomBoard::LoadResult result) {
    switch (result) {
        case RoomBoard::LoadResult::Loaded:
            // The refresh tick loads every 1.2 s; most loads find the board as it was.
            if (!board_.lastLoadChanged()) break;
            btnPageUp_->setEnabled(board_.pageUpEnabled());
            btnPageDown_->setEnabled(board_.pageDownEnabled());
            // The captions change only when the load brought counts.
            if (const auto counts = board_.counts()) {
                const auto captions = LegendCaptions(*counts);
                for (int i = 0; i < LegendCount; ++i) legends_[i]->setText(captions[i]);
                arrangeLegends();  // larger counts may need wider columns
            }
            grid_->update();
            ++repaints_;
            break;
        case RoomBoard::LoadResult::Failed:
            // The panel shows no error itself: the main window shows this text as its caption.
            emit captionChanged(board_.errorLine());
            grid_->update();
            break;
        case RoomBoard::LoadResult::ConnectionClosed:
        // These two results give neither a signal nor a repaint.
        case RoomBoard::LoadResult::QueryFailed:
            break;
    }
}

// Checked in this order: merged (flag 6), cleaning (flag 4), repair, reservation only, and
// otherwise not opened. A merged room names MergedWith, then MergedIn, and otherwise just 主房台.
QString NoConsumptionReason(const TRoomState& room) {
    const QString name = u"房台 "_s + room.RoomNo;
    if (room.RoomFlag == 6) {
        const QString main = !room.MergedWith.isEmpty() ? room.MergedWith : room.MergedIn;
        return name + u" 已并房，消费记在"_s + (main.isEmpty() ? u"主房台"_s : u"房台 "_s + main) +
               u"，请在那里查看"_s;
    }
    if (room.RoomFlag == 4) return name + u" 正在清扫，没有消费可以查看"_s;
    if (room.UnderRepair) return name + u" 正在维修，没有消费可以查看"_s;
    if (room.MasterState == u"R"_s) return name + u" 只有预订，还没有开台，没有消费可以查看"_s;
    return name + u" 没有开台，没有消费可以查看"_s;
}

void RoomBoardPanel::openConsumption(int column, int row) {
    const TRoomState* room = board_.cellAt(column, row);
    // With no viewer set, or no room under the cell, the double-click does nothing and says
    // nothing.
    if (!viewer_ || !room) return;
    // Rooms that OpensConsumption turns down get a prompt with the reason instead of a window.
    if (!OpensConsumption(room)) {
        sys_.prompter().ShowPrompt(NoConsumptionReason(*room));  // a tap that does nothing says why
        return;
    }
    // The viewer is modal and the refresh timer keeps loading meanwhile: keep the id, not
    // the record.
    const QString masterId = room->MasterId;
    viewer_->ShowConsumption(masterId);
}

}  // namespace servora
