/*
 * Keeps print group numbers across tries. take reuses a group's held number, or else the lowest
 * spare one. hold keeps a number after a failed print, and used drops it after a ticket prints.
 * passOn and reclaim move numbers of groups gone without a ticket onto the spare list.
 */
#include "dispatch/heldnumbers.h"

#include <algorithm>

namespace servora {

QString HeldPrintNumbers::take(const QString& key) {
    if (const auto it = held_.constFind(key); it != held_.cend()) return it->number;
    return spare_.isEmpty() ? QString() : spare_.takeFirst();
}

void HeldPrintNumbers::hold(const QString& key, const Holder& holder, const QString& number) {
    held_.insert(key, Held{holder, number});
}

void HeldPrintNumbers::used(const QString& key) { held_.remove(key); }

void HeldPrintNumbers::passOn(const QString& key, const QString& number) {
    held_.remove(key);
    if (number.isEmpty() || spare_.contains(number)) return;
    spare_ << number;
    std::sort(spare_.begin(), spare_.end(), [](const QString& a, const QString& b) {
        // Shorter text sorts first, then by text, so "9" comes before "10".
        return a.size() != b.size() ? a.size() < b.size() : a < b;  // as numbers
    });
}

void HeldPrintNumbers::reclaim(const QString& key,
                               const std::function<bool(const Holder&)>& stillPending) {
    QStringList gone;
    for (auto it = held_.cbegin(); it != held_.cend(); ++it) {
        if (it.key() != key && !stillPending(it->holder)) gone << it.key();
    }
    // Keys are gathered first and handed on afterwards, because passOn removes entries from held_
    // and cannot run inside the iteration.
    for (const QString& other : std::as_const(gone)) passOn(other, held_.value(other).number);
}

}  // namespace servora
