#include "platform/core/money.h"

#include <cmath>

namespace servora {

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
        if (c == u'.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (!c.isDigit()) return {};
        anyDigit = true;
        const int d = c.digitValue();
        if (!inFraction) {
            if (whole > (std::numeric_limits<qint64>::max() / kScale - 9) / 10) return {};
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
    for (int k = std::min(fracDigits, 4); k < 4; ++k) frac *= 10;
    qint64 units = whole * kScale + frac + (roundUp ? 1 : 0);
    if (ok) *ok = true;
    return Money(negative ? -units : units);
}

Money Money::fromDouble(double value) {
    return Money(static_cast<qint64>(std::llround(value * kScale)));
}

Money Money::fromVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return fromWhole(value.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return fromDouble(value.toDouble());
        default:
            return fromText(value.toString());
    }
}

QString Money::toText() const {
    QString text = toText(4);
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
    const qint64 rounded = (magnitude + divisor / 2) / divisor;  // half away from zero
    qint64 scale = 1;
    for (int k = 0; k < decimals; ++k) scale *= 10;
    QString text = QString::number(rounded / scale);
    if (decimals > 0)
        text += u'.' + QString::number(rounded % scale).rightJustified(decimals, u'0');
    if (units_ < 0 && rounded != 0) text.prepend(u'-');
    return text;
}

}  // namespace servora
