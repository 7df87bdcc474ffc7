#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "board/roomstate.h"
#include "link/db/sqldialect.h"

namespace servora {

class TSysset;

// The room counts shown on the legend check boxes (all rooms counted in sales, whatever the
// area choice).
struct RoomCounts {
    int Null = 0;
    int Lead = 0;
    int Reserve = 0;
    int OpenedCur = 0;
    int Settle = 0;
    int Clear = 0;
    int Merge = 0;
    int Bad = 0;

    bool operator==(const RoomCounts&) const = default;
};

// The eight legends in board order: cbNullRoom, cbLeadRoom, cbReserveRoom, cbInRoom,
// cbSettleRoom, cbClearingRoom, cbLockRoom, cbBadRoom.
enum LegendIndex : int {
    LegendNullRoom, LegendLeadRoom, LegendReserveRoom, LegendInRoom, LegendSettleRoom,
    LegendClearingRoom, LegendLockRoom, LegendBadRoom, LegendCount
};
std::array<QString, LegendCount> LegendCaptions(const RoomCounts& counts);

// The legend a room on the board belongs to, as its cell is coloured: under repair first,
// then by its bill (reserved, led in while reserved, open, settling, "L" as cleaning), then
// by the room's flag (led in, cleaning, merged; free otherwise).
LegendIndex LegendOf(const TRoomState& room);

// The two statements that count rooms by state for the legends: bills (open, reserved,
// settling), then rooms (free, led in, cleaning, merged, under repair).
std::array<QString, 2> RoomCountStatements(const SqlDialect& dialect);

// The region choice: item 0 "本出品区域" (this print point's rooms), item 1 "全部区域" (all
// rooms), then one item per RoomRegion name.
enum RegionChoice : int { RegionThisPrintPoint = 0, RegionAll = 1 };
// "本出品区域", "全部区域", then every RR_Name of RoomRegion in table order. A region table
// that cannot be read leaves only the first two.
QStringList LoadRegionChoices(TSysset& sys);

// Resets a room after its reservation was cancelled: free, unlocked, no services. Answers
// false when the statement failed (the error is not reported).
bool ReleaseRoom(TSysset& sys, const QString& roomNo);

// The data side of the room board: loads one page of rooms with their current bills into
// the grid's cells, pages, cancels reservations whose time has run out and counts rooms by
// state. The panel that shows it drives it from the refresh timer and the page commands.
class RoomBoard {
public:
    explicit RoomBoard(TSysset& sys);

    // Inputs from the main window and the panel.
    void setPrintLocates(const QStringList& locates) { printLocates_ = locates; }
    const QStringList& printLocates() const { return printLocates_; }
    void setRegion(int index, const QString& text);
    // Columns and rows that fit the grid; the next load uses them.
    void setGridSize(int columns, int rows);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // Unticked legends hide their rooms from the board (all are shown at first); rooms
    // under repair are on the board while theirs is ticked. The next load uses them.
    void setLegendShown(LegendIndex legend, bool shown) { shown_[legend] = shown; }
    bool legendShown(LegendIndex legend) const { return shown_[legend]; }

    enum class LoadResult {
        Loaded,            // cells, paging and (when they could be read) counts are new
        ConnectionClosed,  // nothing changed
        QueryFailed,       // the room query did not open: the cells are kept
        Failed,            // another error: written to the day's error file, see errorLine()
    };
    // Loads the given page (1-based) into the cells.
    LoadResult FillGrid(int page);
    bool loadInProgress() const { return loading_; }
    // Whether the last load changed what the board shows (cells, counts or paging): a load
    // that found everything as it was needs no repaint.
    bool lastLoadChanged() const { return lastLoadChanged_; }

    // Current page: starts at 1 and is changed only by the page commands, which then load.
    int currentPage() const { return currentPage_; }
    LoadResult pageUp();
    LoadResult pageDown();

    int pageCount() const { return pageCount_; }
    bool pageUpEnabled() const { return pageUpEnabled_; }
    bool pageDownEnabled() const { return pageDownEnabled_; }

    // One entry per grid cell, row by row; empty entries are cells without a room.
    const QList<std::optional<TRoomState>>& cells() const { return cells_; }
    const TRoomState* cellAt(int column, int row) const;

    // The counts and legend captions of the last load whose count statements opened.
    std::optional<RoomCounts> counts() const { return counts_; }
    // The line written to the day's error file by the last failed load; the main window
    // shows it as its caption.
    const QString& errorLine() const { return errorLine_; }

    // The room statement as run (for tests and the IT person's logs) and its bound values.
    QString roomQueryText(QList<QVariant>* values) const;

private:
    void load(int page);
    void cancelOverdueReservation(const TRoomState& room, const RoomRowReader& reader,
                                  const RoomRow& row);
    bool readCounts(RoomCounts& counts);
    void recordFailure(const QString& text);
    QString areaCondition(QList<QVariant>& values) const;

    TSysset& sys_;
    QStringList printLocates_;
    int regionIndex_ = RegionThisPrintPoint;
    QString regionText_;
    int columns_ = 0;
    int rows_ = 0;
    int currentPage_ = 1;
    int pageCount_ = 0;
    bool pageUpEnabled_ = false;
    bool pageDownEnabled_ = false;
    bool loading_ = false;
    bool lastLoadChanged_ = false;
    std::array<bool, LegendCount> shown_{true, true, true, true, true, true, true, true};
    QList<std::optional<TRoomState>> cells_;
    std::optional<RoomCounts> counts_;
    QString errorLine_;
};

}  // namespace servora
