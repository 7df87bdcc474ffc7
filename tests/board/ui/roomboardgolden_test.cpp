/*
 * Renders a fixed board holding every room state through RoomCellPainter and compares it with a
 * PNG kept under the source tree's test data. When SERVORA_UPDATE_GOLDEN is set, the picture is
 * written as the new golden first, so that run compares against what it just wrote. The comparison
 * tolerates small shifts in each channel and a small share of differing pixels. On failure the
 * painted board is saved in the working directory under the golden's name, where it can be
 * inspected or copied over the golden.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "board/roomcellpainter.h"
#include "board/samplerooms_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;

namespace {

// Paints a board of every state, four cells a row, with a one-pixel grid line.
QImage paintBoard(const RoomBoardStyle& style, int selectedIndex) {
    const QList<TRoomState> rooms = servora::testing::EveryStateRooms();
    constexpr int columns = 4;
    // The extra one makes sure at least one cell has no room, so the nullptr path is painted too;
    // with 11 rooms, for example, (11 + 1 + 3) / 4 gives 3 rows.
    const int rows = static_cast<int>((rooms.size() + 1 + columns - 1) / columns);  // + one empty cell
    // Each cell is given its size plus one pixel, so the grey fill stays visible as a line to the
    // right of and below every cell.
    QImage image(columns * (style.GridCellWidth + 1), rows * (style.GridCellHeight + 1),
                 QImage::Format_RGB32);
    image.fill(QColor(214, 214, 214));
    QPainter painter(&image);
    const RoomCellPainter cells(style);
    for (int i = 0; i < columns * rows; ++i) {
        const QRect rect((i % columns) * (style.GridCellWidth + 1), (i / columns) * (style.GridCellHeight + 1),
                         style.GridCellWidth, style.GridCellHeight);
        // Indices past the end of the room list get nullptr and are painted as cells without a
        // room; only the cell at selectedIndex gets the selection outline.
        cells.paint(painter, rect, i < rooms.size() ? &rooms.at(i) : nullptr, i == selectedIndex);
    }
    return image;
}

QString goldenPath(const QString& name) {
    return QStringLiteral(SERVORA_SOURCE_DIR) + u"/tests/data/board/"_s + name;
}

// Pixels that differ by more than a little in any channel; glyph edges may move by a shade
// between font builds, layout faults move whole texts and fills.
int differingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // A pixel counts as differing when any channel is more than 24 of 255 away. The loop
            // reads b at a's size, so the caller checks that the sizes are equal first.
            if (qAbs(qRed(p) - qRed(q)) > 24 || qAbs(qGreen(p) - qGreen(q)) > 24 ||
                qAbs(qBlue(p) - qBlue(q)) > 24)
                ++differing;
        }
    return differing;
}

void expectMatchesGolden(const QImage& image, const QString& name) {
    const QString path = goldenPath(name);
    if (qEnvironmentVariableIsSet("SERVORA_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(image.save(path));
    }
    QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << "missing golden " << path.toStdString()
                                  << " (run with SERVORA_UPDATE_GOLDEN=1 to write it)";
    // A PNG may load in another pixel format, so it is converted to RGB32 to match the painted
    // image before pixel() values are compared.
    golden = golden.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(golden.size(), image.size());
    // For example, a 4 x 3 board of 100 x 60 cells is 404 x 183 = 73932 pixels, which allows 369
    // differing pixels.
    const int allowed = image.width() * image.height() / 200;  // 0.5 %
    const int differing = differingPixels(image, golden);
    if (differing > allowed) image.save(QDir::current().filePath(name));
    EXPECT_LE(differing, allowed) << name.toStdString() << " differs; the painted board is in "
                                  << QDir::currentPath().toStdString();
}

}  // namespace

TEST(RoomBoardGolden, EveryStateInTheInitialStyle) {
    expectMatchesGolden(paintBoard(RoomBoardStyle::initial(), 7), u"every_state_initial.png"_s);
}

TEST(RoomBoardGolden, EveryStateInTheFallbackStyleWithGradients) {
    // The rowMissing fallback style, with the unselected-cell gradient switched on, a 2-pixel
    // selection pen and cell 2 selected.
    RoomBoardStyle style = RoomBoardStyle::rowMissing(RoomBoardStyle::initial());
    style.JianBianSe_NotSelected = 1;
    style.Selected_PenWidth = 2;
    expectMatchesGolden(paintBoard(style, 2), u"every_state_fallback_gradient.png"_s);
}
