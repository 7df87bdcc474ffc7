#include <gtest/gtest.h>

#include "board/boardfit.h"

using namespace servora;

// As many cells of the style's size as fit, grown to leave no strip empty.
TEST(BoardFit, AsManyCellsAsFitGrownToFillTheArea) {
    struct Case {
        QSize area;
        QSize styleCell;
        BoardFit fit;
    };
    const Case cases[] = {
        {{430, 460}, {111, 70}, {3, 6, 142, 75}},   // the board beside the dispatched list at 1024 x 768
        {{448, 426}, {112, 112}, {3, 3, 148, 141}},
        {{112, 71}, {111, 70}, {1, 1, 111, 70}},    // one cell, exactly
        {{110, 500}, {111, 70}, {0, 7, 111, 70}},   // too narrow for one column: no cells
        {{0, 0}, {111, 70}, {0, 0, 111, 70}},
        {{1009, 578}, {111, 70}, {9, 8, 111, 71}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.area.width() << "x" << c.area.height());
        const BoardFit fit = FitBoardCells(c.area, c.styleCell, 1);
        EXPECT_EQ(fit.columns, c.fit.columns);
        EXPECT_EQ(fit.rows, c.fit.rows);
        if (fit.columns > 0) {
            EXPECT_EQ(fit.cellWidth, c.fit.cellWidth);
            EXPECT_GE(fit.cellWidth, c.styleCell.width());
            EXPECT_LE(fit.columns * (fit.cellWidth + 1), c.area.width());
            EXPECT_LT(c.area.width() - fit.columns * (fit.cellWidth + 1), fit.columns);
        }
        if (fit.rows > 0) {
            EXPECT_EQ(fit.cellHeight, c.fit.cellHeight);
            EXPECT_LE(fit.rows * (fit.cellHeight + 1), c.area.height());
        }
    }
}
