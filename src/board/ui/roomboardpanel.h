#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>

#include "board/boardfit.h"
#include "board/roomboard.h"
#include "board/roomboardstyle.h"
#include "board/roomcellpainter.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QPushButton;

namespace servora {

class ConsumptionViewer;
class TSysset;

// The grid `grdRoomState`: one cell per room, laid out in as many columns and rows of the
// style's cell size as fit, with a one-pixel grid line. It only paints and reports clicks;
// the panel decides what the cells hold.
class RoomBoardGrid : public QWidget {
    Q_OBJECT
public:
    explicit RoomBoardGrid(QWidget* parent = nullptr);

    void setSource(const RoomBoard* board, const RoomCellPainter* painter);
    // The style set's cell size: the least each cell gets.
    void setCellSize(int width, int height);
    int cellWidth() const { return styleCell_.width(); }
    int cellHeight() const { return styleCell_.height(); }
    // The cells' size as drawn: the style's, grown to fill the grid (FitBoardCells).
    QSize shownCellSize() const { const BoardFit f = fit(); return QSize(f.cellWidth, f.cellHeight); }
    // As many as cells of the style's size (+ grid line) fit the grid.
    int columnCount() const { return fit().columns; }
    int rowCount() const { return fit().rows; }

    int currentColumn() const { return column_; }
    int currentRow() const { return row_; }
    void setCurrentCell(int column, int row);
    QRect cellRect(int column, int row) const;

    static constexpr int kGridLineWidth = 1;

signals:
    void cellDoubleClicked(int column, int row);
    // The grid's size now holds more or fewer cells than before.
    void cellCountChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refit();
    // Taken from the grid's size whenever asked: a hidden grid gets no resize events.
    BoardFit fit() const { return FitBoardCells(size(), styleCell_, kGridLineWidth); }
    bool cellAtPoint(const QPoint& point, int& column, int& row) const;

    const RoomBoard* board_ = nullptr;
    const RoomCellPainter* painter_ = nullptr;
    QSize styleCell_{111, 70};
    int column_ = 0;
    int row_ = 0;
    int shownColumns_ = 0;
    int shownRows_ = 0;
};

// Why a double tap on this room opens no bill (cleaning, merged into another, not open),
// in words for staff.
QString NoConsumptionReason(const TRoomState& room);

// The room board of the main window's left half: the legend check boxes with the room
// counts, the region choice `cbRoomRegion`, the page buttons and the grid. The main window
// calls FillGrid() from its refresh timer, hands over the style set and printer locations
// after the login, and shows captionChanged() texts as its caption.
class RoomBoardPanel : public QWidget {
    Q_OBJECT
public:
    explicit RoomBoardPanel(TSysset& sys, QWidget* parent = nullptr);
    ~RoomBoardPanel() override;

    // The style set of the login: cell size of the grid, legend colours, the painter's look.
    void applyStyle(const RoomBoardStyle& style);
    const RoomBoardStyle& style() const { return painter_->style(); }
    // The print point's room locations (the last character of each of its printer numbers).
    void setPrintLocates(const QStringList& printLocates);
    // Fills `cbRoomRegion`: "本出品区域", "全部区域", then the venue's regions; selects item 0.
    void loadRegions();
    // Who opens a bill's consumption on a double-click; none means the double-click does
    // nothing.
    void setConsumptionViewer(ConsumptionViewer* viewer) { viewer_ = viewer; }

    bool loadInProgress() const { return board_.loadInProgress(); }
    const RoomBoard& board() const { return board_; }
    RoomBoardGrid* grid() const { return grid_; }
    QCheckBox* legend(LegendIndex which) const { return legends_[which]; }
    QComboBox* regionChoice() const { return cbRoomRegion_; }
    QPushButton* pageUpButton() const { return btnPageUp_; }
    QPushButton* pageDownButton() const { return btnPageDown_; }
    // How often a load changed the board and asked for a repaint.
    int repaintRequests() const { return repaints_; }

public slots:
    // The refresh timer's load of the current page; skipped while a load is in progress.
    void FillGrid();
    // Page commands (the buttons here and the ribbon's "上页"/"下页"); they load at once.
    void pageUp();
    void pageDown();
    // The double-click on a cell: opens the consumption of an open or settling room, and
    // says why not for any other room.
    void openConsumption(int column, int row);

signals:
    // A load failed; the text is the line written to the day's error file.
    void captionChanged(const QString& caption);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showResult(RoomBoard::LoadResult result);
    // A legend ticked or unticked: its rooms show or hide at once.
    void legendToggled(LegendIndex legend, bool shown);
    void prepareLoad();
    // Puts the legends in as many columns (up to four) as their widest caption allows, so
    // that no caption is cut, whatever the width the main window leaves the board.
    void arrangeLegends();

    TSysset& sys_;
    RoomBoard board_;
    std::unique_ptr<RoomCellPainter> painter_;
    ConsumptionViewer* viewer_ = nullptr;
    std::array<QCheckBox*, LegendCount> legends_{};
    QGridLayout* legendGrid_ = nullptr;
    int legendColumns_ = 0;
    bool filledOnce_ = false;      // the grid is refilled on a resize only once it was filled
    bool refillPending_ = false;
    QHBoxLayout* controls_ = nullptr;  // region choice and page buttons
    QComboBox* cbRoomRegion_ = nullptr;
    QPushButton* btnPageUp_ = nullptr;
    QPushButton* btnPageDown_ = nullptr;
    RoomBoardGrid* grid_ = nullptr;
    int repaints_ = 0;
};

}  // namespace servora
