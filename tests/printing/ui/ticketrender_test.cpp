/*
 * Checks the ticket renderer: the face it picks for a default TicketFont, line heights, and where
 * text ink lands on the full-width image.
 */
#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/printing/ticketrender.h"

using namespace servora;
using namespace Qt::StringLiterals;

namespace {

// Dark pixels inside a rectangle of the image.
int darkPixels(const QImage& image, const QRect& area) {
    int n = 0;
    // Both edges of the rectangle are included, and a pixel counts as dark when its gray level is
    // below 128.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
}

}  // namespace

TEST(TicketRender, TicketFaceIsTheInstalledCjkFace) {
    const QFontInfo info(TicketQFont(TicketFont{}));
    EXPECT_TRUE(info.family().contains(u"Noto Sans CJK"_s)) << info.family().toStdString();
}

TEST(TicketRender, ChineseTextInkLandsWhereItWasDrawn) {
    TicketMetrics metrics;
    TicketPage page;
    TicketFont font;
    font.pointSize = 16;
    font.bold = true;
    page.items.append({300, 40, u"房台: 包厢"_s, font, QImage()});
    const QImage image = RenderTicketImage(page, metrics);
    EXPECT_EQ(image.width(), kTicketWidthDots);
    const int h = metrics.lineHeight(font);
    // Height is the item's top of 40, one line of its font, and 16 more dots at the bottom.
    EXPECT_EQ(image.height(), 40 + h + 16);
    const int w = metrics.width(font, u"房台: 包厢"_s);
    EXPECT_GT(w, 4 * TicketPixelSize(16));  // four full-width glyphs and more
    // Width is held to 276 so the rectangle ends at 576, the image's right edge.
    EXPECT_GT(darkPixels(image, QRect(300, 40, std::min(w, 276), h)), 200);
    // Ten columns left of the text and two rows above it are allowed as slack; no ink may fall
    // further out.
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 290, image.height())), 0);
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 576, 38)), 0);
}

TEST(TicketRender, LineHeightGrowsWithTheSize) {
    TicketMetrics metrics;
    TicketFont small;
    small.pointSize = 9;
    TicketFont large;
    large.pointSize = 16;
    EXPECT_LT(metrics.lineHeight(small), metrics.lineHeight(large));
    EXPECT_GE(metrics.lineHeight(small), TicketPixelSize(9));
}
