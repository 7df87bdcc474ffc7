#include "dispatch/stallreasons.h"

using namespace Qt::StringLiterals;

namespace servora {

// Setting the same text again answers false, and an empty text removes the cause. QMap keeps the
// causes in enum order.
bool StallReasons::set(Cause cause, const QString& text) {
    if (texts_.value(cause) == text) return false;
    if (text.isEmpty())
        texts_.remove(cause);
    else
        texts_.insert(cause, text);
    return true;
}

QStringList StallReasons::list() const { return texts_.values(); }

QString StallReasons::joined() const { return list().join(u"；"_s); }

}  // namespace servora
