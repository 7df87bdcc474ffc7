#pragma once

#include <QSize>

namespace servora {

// How the room board's grid divides its area: as many columns and rows as cells of the
// style set's size fit (each cell followed by its grid line), the cells then grown to share
// out what is left, so the board is filled up to its edges and no strip stays empty.
struct BoardFit {
    int columns = 0;
    int rows = 0;
    int cellWidth = 0;
    int cellHeight = 0;
};

BoardFit FitBoardCells(const QSize& area, const QSize& styleCell, int gridLine);

}  // namespace servora
