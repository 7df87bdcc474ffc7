#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include "dispatch/dispatchgroup.h"
#include "link/sysset.h"
#include "platform/core/errorfile.h"
#include "platform/printing/ticketcanvas.h"

namespace servora::testing {

// An ordinary charged item: price x quantity, entered by 小王.
inline GroupItem MakeItem(const QString& name, const char* price, const char* quantity,
                          const QString& monad = QStringLiteral("份")) {
    GroupItem item;
    item.FoodName = name;
    item.F_Price = Money::fromText(QString::fromUtf8(price));
    item.F_Quantity = Money::fromText(QString::fromUtf8(quantity));
    item.F_Money = Money::fromUnits(item.F_Price.units() * item.F_Quantity.units() / Money::kScale);
    item.F_Monad = monad;
    item.F_Flag = QStringLiteral("N");
    item.F_InputClerk = QStringLiteral("小王");
    item.F_PayWayName = QStringLiteral("现金");
    return item;
}

// The recording canvas's measuring rule: full-width characters as wide as the size in
// dots, others half; lines the size in dots plus a fifth.
inline int RecWidth(int pointSize, const QString& text) {
    const int px = TicketPixelSize(pointSize);
    int w = 0;
    for (const QChar c : text) w += c.unicode() >= 0x2E80 ? px : (px + 1) / 2;
    return w;
}
inline int RecHeight(int pointSize) {
    const int px = TicketPixelSize(pointSize);
    return px + px / 5;
}

// Lines of today's error file (the station clock's day).
inline QStringList ErrorLines(TSysset& sys) {
    QFile file(sys.LogDir + QStringLiteral("/") + ErrorFileName(sys.clock().now().date()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace servora::testing
