#pragma once

#include <QString>
#include <QVariantList>

#include "link/db/sqldialect.h"

namespace servora {

// A condition on a room location column with the values its "?" marks take.
struct LocationCondition {
    QString text;
    QVariantList values;
};

// Location codes (a room's runner location, a print point's TransFoodLocate) are written by
// the venue's terminals as short texts that are often numbers. The suite compares them the
// way SQL Server compares a text column with an unquoted number: as numbers when both sides
// are whole numbers ("02" equals "2"), and as text otherwise. The value is always bound.
// A whole number here is 1 to 18 digits with blanks around allowed.
LocationCondition LocationEquals(const SqlDialect& dialect, const QString& column,
                                 const QString& value);

// The value as a whole number, or false when it is not one (see LocationEquals).
bool LocationAsNumber(const QString& value, qint64* number);

}  // namespace servora
