/*
 * Builds one summary per screen record file in the state folder: the print point, plus the count
 * and oldest start of its up cards, or the error text instead when reading the record throws.
 */
#include "screen/screenwaiting.h"

#include "screen/screenrecord.h"

namespace servora {

QList<ScreenWaiting> ReadScreenWaiting(const QString& stateDir) {
    QList<ScreenWaiting> out;
    for (const QString& path : ScreenRecord::filesIn(stateDir)) {
        ScreenWaiting w;
        w.printPoint = ScreenRecord::printPointOf(path);
        try {
            const QList<ScreenCard> cards = ScreenRecord(path).upCards();
            w.cards = int(cards.size());
            w.oldest = OldestStart(cards);
        } catch (const ScreenRecordError& e) {
            w.problem = e.text();
        }
        out << w;
    }
    return out;
}

}  // namespace servora
