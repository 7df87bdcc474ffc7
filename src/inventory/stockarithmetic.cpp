/*
 * Fixed-point stock arithmetic: products and quotients of Money unit counts are formed in 128 bits
 * and rounded half away from zero back to Money units, and values are bound to statements as
 * decimal text.
 */
#include "inventory/stockarithmetic.h"

namespace servora {

namespace {

// n / d rounded half away from zero, in 128 bits so that no product overflows.
qint64 roundedQuotient(__int128 n, __int128 d) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const __int128 magnitude = n < 0 ? -n : n;
    // Rounds the magnitude and then restores the sign, so halves go away from zero. For example, n
    // = -5 and d = 2 give magnitude 5, then q = (10 + 2) / 4 = 3, and the result is -3.
    const __int128 q = (magnitude * 2 + d) / (d * 2);
    return static_cast<qint64>(n < 0 ? -q : q);
}

}  // namespace

Money StockAmount(Money price, Money quantity) {
    return Money::fromUnits(roundedQuotient(static_cast<__int128>(price.units()) * quantity.units(),
                                            Money::kScale));
}

Money StockUnitPrice(Money amount, Money quantity) {
    // Returns a zero Money rather than dividing by zero.
    if (quantity.isZero()) return {};
    return Money::fromUnits(roundedQuotient(static_cast<__int128>(amount.units()) * Money::kScale,
                                            quantity.units()));
}

QVariant StockParam(Money value) { return value.toText(4); }

}  // namespace servora
