#pragma once

#include <QFile>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

#include "dispatch/dispatchgroup.h"
#include "link/db/sysset.h"
#include "platform/core/errorfile.h"
#include "platform/printing/ticketcanvas.h"
#include "platform/printing/ticketpage.h"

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

// What is wrong with a drawn ticket: texts that run over one another or off the paper,
// one line each (empty when it reads cleanly). `bounds` says where a text lies.
inline QStringList TicketCollisions(const TicketPage& page,
                                    const std::function<QRect(const TicketPageItem&)>& bounds) {
    QStringList faults;
    QList<std::pair<QRect, QString>> drawn;
    for (const TicketPageItem& item : page.items) {
        if (!item.image.isNull() || item.text.isEmpty()) continue;
        const QRect r = bounds(item);
        auto where = [](const QRect& b) {
            return QStringLiteral("(%1,%2 %3x%4)").arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
        };
        if (r.left() < 0 || r.x() + r.width() > page.widthDots)
            faults << QStringLiteral("off the paper: \"%1\" %2").arg(item.text, where(r));
        for (const auto& [other, text] : drawn)
            if (r.intersects(other))
                faults << QStringLiteral("\"%1\" %2 over \"%3\" %4").arg(item.text, where(r), text, where(other));
        drawn.append({r, item.text});
    }
    return faults;
}

// Lines of today's error file (the station clock's day).
inline QStringList ErrorLines(TSysset& sys) {
    QFile file(sys.LogDir + QStringLiteral("/") + ErrorFileName(sys.clock().now().date()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace servora::testing
