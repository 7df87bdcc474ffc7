#pragma once

#include <QVariant>

#include "platform/core/money.h"

namespace servora {

// Stock quantities (2 decimals), unit prices and amounts (4 decimals) are all held as Money,
// an exact count of ten-thousandths, so that draws on a batch add up to the batch exactly.

// price x quantity, rounded half away from zero to 4 decimals.
Money StockAmount(Money price, Money quantity);

// amount / quantity, rounded half away from zero to 4 decimals: the unit price of a draw
// that takes the whole rest of a batch. 0 for a zero quantity.
Money StockUnitPrice(Money amount, Money quantity);

// A value bound into a statement: the exact decimal text ("3.3333"), which both the venue
// server's decimal columns and the embedded database's numeric columns take unchanged.
QVariant StockParam(Money value);

}  // namespace servora
