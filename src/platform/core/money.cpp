/*
 * Turns text, doubles and database variants into Money units of one ten-thousandth, and formats
 * them back. Text is parsed digit by digit, so no binary rounding enters. Values out of range
 * either give *ok false or throw MoneyRangeError.
 */
#include "platform/core/money.h"

#include <cmath>

namespace servora {

// The message is built once for what() and once as a QString for text().
MoneyRangeError::MoneyRangeError(const QString& value)
    : std::range_error(QString(QString::fromUtf16(kOutOfRangeText) + QStringLiteral(": ") + value).toStdString()),
      text_(QString::fromUtf16(kOutOfRangeText) + QStringLiteral(": ") + value) {}

Money Money::fromText(const QString& raw, bool* ok) {
    const QString text = raw.trimmed();
    if (ok) *ok = false;
    if (text.isEmpty()) return {};
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    qint64 whole = 0;
    qint64 frac = 0;
    int fracDigits = 0;
    bool anyDigit = false;
    bool inFraction = false;
    bool roundUp = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only the first dot counts; a second one fails the digit test and gives 0.
        if (c == u'.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (!c.isDigit()) return {};
        anyDigit = true;
        const int d = c.digitValue();
        if (!inFraction) {
            // This is checked before multiplying, and it keeps whole * 10 + d within kMaxUnits /
            // kScale.
            if (whole > (kMaxUnits / kScale - d) / 10) {
                if (ok) return {};  // the caller refuses it in its own words
                throw MoneyRangeError(text);
            }
            whole = whole * 10 + d;
        } else if (fracDigits < 4) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (fracDigits == 4) {
            roundUp = d >= 5;
            ++fracDigits;
        }
    }
    if (!anyDigit) return {};
    // "3.5" has frac 5 with one digit, which is scaled to 5000, giving 35000 units.
    for (int k = std::min(fracDigits, 4); k < 4; ++k) frac *= 10;
    // The range is checked again once the fraction and the rounding are added.
    if (whole * kScale > kMaxUnits - frac - (roundUp ? 1 : 0)) {
        if (ok) return {};
        throw MoneyRangeError(text);
    }
    qint64 units = whole * kScale + frac + (roundUp ? 1 : 0);
    if (ok) *ok = true;
    return Money(negative ? -units : units);
}

Money Money::fromDouble(double value) {
    const double units = std::round(value * kScale);
    // 2^63 is the first double past the range; NaN fails both tests.
    if (!(units < 9223372036854775808.0 && units > -9223372036854775808.0))
        throw MoneyRangeError(QString::number(value));  // "1e+300", "inf": short, as stored
    return Money(static_cast<qint64>(units));
}

Money Money::fromVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return fromWhole(value.toLongLong());
        case QMetaType::ULongLong:
            // The value is compared as unsigned before the signed conversion.
            if (value.toULongLong() > static_cast<quint64>(kMaxUnits / kScale))
                throw MoneyRangeError(value.toString());
            return fromWhole(value.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return fromDouble(value.toDouble());
        default:
            // Text goes through fromText without ok, so a value out of range throws and bad text
            // gives 0.
            return fromText(value.toString());
    }
}

QString Money::toText() const {
    QString text = toText(4);
    // 120000 units print as "12.0000" and trim to "12"; 125000 units trim to "12.5".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    return text;
}

QString Money::toText(int decimals) const {
    decimals = std::clamp(decimals, 0, 4);
    qint64 divisor = 1;
    for (int k = decimals; k < 4; ++k) divisor *= 10;
    const qint64 magnitude = units_ < 0 ? -units_ : units_;
    // With 2 decimals the divisor is 100: 150 units give (150 + 50) / 100 = 2, printed as "0.02".
    const qint64 rounded = (magnitude + divisor / 2) / divisor;  // half away from zero
    qint64 scale = 1;
    for (int k = 0; k < decimals; ++k) scale *= 10;
    QString text = QString::number(rounded / scale);
    if (decimals > 0)
        text += u'.' + QString::number(rounded % scale).rightJustified(decimals, u'0');
    // -25 units round to 0 at 2 decimals and print as "0.00" with no sign.
    if (units_ < 0 && rounded != 0) text.prepend(u'-');
    return text;
}

}  // namespace servora
