#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include "screen/screencard.h"

namespace servora {

// Where one card and its lines lie on a page of the screen.
struct PlacedItem {
    qint64 itemId = 0;
    QRect rect;         // the line's tap area
    QStringList lines;  // its text, wrapped to the card's width
    QString extra;      // 口味 and 备注, on a line of their own below; empty when none
};

struct PlacedCard {
    qint64 cardId = 0;
    int index = 0;  // in the state's list of cards
    QRect rect;
    QRect header;   // room and age
    QList<PlacedItem> items;
};

// The fonts and measures of the cards, readable from two metres.
struct CardMetrics {
    QFont room;
    QFont age;
    QFont small;  // bill, number, order time; flavours and notes
    QFont item;
    int headerHeight = 64;
    int infoHeight = 30;
    int lineHeight = 44;   // a finger high: every line is a tap target
    int extraHeight = 28;
    int gap = 10;
    int padding = 8;
    int minCardWidth = 300;

    static CardMetrics standard();
};

// The screen's face at a pixel size (the same on every screen, whatever its density).
QFont ScreenFont(int pixelSize, bool bold = false);

// The cards laid out oldest first, left to right in as many columns as the width allows,
// each card under the shortest column; a card that fits no column starts the next page.
// A card taller than the page is cut after the lines that fit and says how many more
// there are.
struct CardPages {
    QList<QList<PlacedCard>> pages;
    int columns = 1;
};

CardPages LayoutCards(const QList<ScreenCard>& cards, const QSize& area, const CardMetrics& metrics);

// "2份 百威啤酒" for a line of a card.
QString ItemLineText(const ScreenItem& item);
// "口味: 加冰  备注: 少冰" or empty.
QString ItemExtraText(const ScreenItem& item);

}  // namespace servora
