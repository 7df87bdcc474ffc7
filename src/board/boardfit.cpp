/*
 * Works out the room board grid one side at a time: how many cells of the style size, each with
 * its grid line, fit, then how large each cell grows to use up the length.
 */
#include "board/boardfit.h"

#include <QtGlobal>
#include <tuple>
#include <utility>

namespace servora {

namespace {

// Cells along one side and the size each gets.
std::pair<int, int> fitOneSide(int length, int styleCell, int gridLine) {
    const int step = qMax(1, styleCell) + gridLine;
    const int count = qMax(0, length) / step;
    if (count == 0) return {0, qMax(1, styleCell)};
    return {count, length / count - gridLine};
}

}  // namespace

BoardFit FitBoardCells(const QSize& area, const QSize& styleCell, int gridLine) {
    BoardFit fit;
    std::tie(fit.columns, fit.cellWidth) = fitOneSide(area.width(), styleCell.width(), gridLine);
    std::tie(fit.rows, fit.cellHeight) = fitOneSide(area.height(), styleCell.height(), gridLine);
    return fit;
}

}  // namespace servora
