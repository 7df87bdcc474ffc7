#include "link/db/locationmatch.h"

using namespace Qt::StringLiterals;

namespace servora {

bool LocationAsNumber(const QString& value, qint64* number) {
    const std::optional<qint64> whole = SqlDialect::wholeNumber(value);
    if (whole) *number = *whole;
    return whole.has_value();
}

LocationCondition LocationEquals(const SqlDialect& dialect, const QString& column,
                                 const QString& value) {
    qint64 number = 0;
    if (LocationAsNumber(value, &number))
        return {dialect.wholeNumberOrNull(column) + u"=?"_s, {number}};
    // Texts are compared as texts; an empty one is '' rather than NULL.
    return {column + u"=?"_s, {value.isNull() ? u""_s : value}};
}

}  // namespace servora
