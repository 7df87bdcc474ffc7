/*
 * Helpers the screen uses to judge and describe its cards. They give an age band from the
 * configured minutes, an age as clock text, and the start of the oldest card up, with a waiting
 * line built on it. They also give the all-day counts, which sum what the up cards still want per
 * item name and sort the result most wanted first.
 */
#include "screen/screencard.h"

#include <QHash>
#include <algorithm>

#include "platform/core/money.h"

using namespace Qt::StringLiterals;

namespace servora {

// The checks run from the oldest band down. With the defaults (warn 5, late 10), 1200 s is
// Overdue, 600 s is Late, 300 s is Warn and 299 s is Fresh. A late time of 0 makes every age from
// 0 upward Overdue.
CardAge AgeOf(qint64 ageSeconds, const ScreenTimes& times) {
    const qint64 late = qint64(times.lateAfterMinutes) * 60;
    if (ageSeconds >= 2 * late) return CardAge::Overdue;
    if (ageSeconds >= late) return CardAge::Late;
    if (ageSeconds >= qint64(times.warnAfterMinutes) * 60) return CardAge::Warn;
    return CardAge::Fresh;
}

// Negative ages are clamped to 0 first. For example, 723 s gives "12:03", and 3725 s gives
// "1:02:05" (3725/3600=1, 3725/60%60=2, 3725%60=5).
QString AgeText(qint64 ageSeconds) {
    const qint64 s = std::max<qint64>(0, ageSeconds);
    const auto two = [](qint64 n) { return QString::number(n).rightJustified(2, u'0'); };
    if (s < 3600) return QString::number(s / 60) + u':' + two(s % 60);
    return QString::number(s / 3600) + u':' + two(s / 60 % 60) + u':' + two(s % 60);
}

// Bumped cards are skipped. A card without an order time counts from its showing, through
// startedAt.
QDateTime OldestStart(const QList<ScreenCard>& cards) {
    QDateTime oldest;
    for (const ScreenCard& card : cards)
        if (card.isUp() && (!oldest.isValid() || card.startedAt() < oldest)) oldest = card.startedAt();
    return oldest;
}

// The count and the age cover only the cards up, and the age runs from the oldest startedAt to
// now.
QString WaitingCardsText(const QList<ScreenCard>& cards, const QDateTime& now) {
    const QDateTime oldest = OldestStart(cards);
    if (!oldest.isValid()) return u"没有等待的单子"_s;
    qsizetype up = 0;
    for (const ScreenCard& card : cards) up += card.isUp();
    return u"%1 单等待, 最久 %2"_s.arg(up).arg(AgeText(oldest.secsTo(now)));
}

// Lines are summed by trimmed name, so the same dish on several cards merges into one count. The
// unit kept is the one on the first line seen for that name.
QList<AllDayCount> AllDayCounts(const QList<ScreenCard>& cards) {
    struct Sum {
        Money quantity;
        QString unit;
    };
    QHash<QString, Sum> sums;
    for (const ScreenCard& card : cards) {
        if (!card.isUp()) continue;
        for (const ScreenItem& item : card.items) {
            if (item.struck || item.returned) continue;
            bool ok = false;
            // A quantity that fails to parse is skipped as well.
            const Money quantity = Money::fromText(item.quantity, &ok);
            if (!ok || quantity.units() <= 0) continue;  // a return line wants nothing made
            const QString name = item.name.trimmed();
            auto it = sums.find(name);
            if (it == sums.end()) it = sums.insert(name, Sum{Money(), item.unit});
            it->quantity += quantity;
        }
    }
    QList<AllDayCount> counts;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        counts.append({it.key(), it->quantity.toText(), it->unit});
    // The sort compares the summed Money units rather than the text, so "12" ranks above "2". Ties
    // fall back to name order.
    std::sort(counts.begin(), counts.end(), [&](const AllDayCount& a, const AllDayCount& b) {
        const Money qa = sums.value(a.name).quantity;
        const Money qb = sums.value(b.name).quantity;
        if (qa.units() != qb.units()) return qa.units() > qb.units();
        return a.name < b.name;
    });
    return counts;
}

QString AllDayCountText(const AllDayCount& count) { return count.name + u" ×"_s + count.quantity; }

}  // namespace servora
