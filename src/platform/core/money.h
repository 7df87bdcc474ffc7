#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <limits>
#include <stdexcept>

namespace servora {

// A quantity or amount beyond what Money holds exactly. Thrown where the value is read, so
// that it is refused with its own words instead of wrapping round into a wrong number.
class MoneyRangeError : public std::range_error {
public:
    explicit MoneyRangeError(const QString& value);
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The words a refused value is reported with.
inline constexpr char16_t kOutOfRangeText[] = u"数量超出范围";

// An exact amount in ten-thousandths (the precision of the venue database's money columns).
// Amounts read from the database are converted from their decimal text, never through a
// binary float, so equal amounts compare equal.
class Money {
public:
    // The largest magnitude held, in units: whole amounts up to 922337203685477.
    static constexpr qint64 kMaxUnits = std::numeric_limits<qint64>::max();
    static constexpr qint64 kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) {
        if (units < -kMaxUnits) throw MoneyRangeError(QString::number(units) + QStringLiteral("/10000"));
        return Money(units);
    }
    // Throws MoneyRangeError beyond the range.
    static constexpr Money fromWhole(qint64 whole) {
        if (whole > kMaxUnits / kScale || whole < -(kMaxUnits / kScale))
            throw MoneyRangeError(QString::number(whole));
        return Money(whole * kScale);
    }
    // Parses "12", "-3.5", "0.0001"; anything else gives 0 and *ok false. A number beyond
    // the range gives *ok false too, or throws MoneyRangeError when `ok` is not given.
    static Money fromText(const QString& text, bool* ok = nullptr);
    // Database values: decimal text (high precision), integers, or doubles rounded to units.
    // Throws MoneyRangeError for a value beyond the range.
    static Money fromVariant(const QVariant& value);
    static Money fromDouble(double value);

    constexpr qint64 units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / kScale; }
    // Shortest text: "12", "12.5", "-0.25".
    QString toText() const;
    // Fixed number of decimals, rounded half away from zero.
    QString toText(int decimals) const;
    bool isZero() const { return units_ == 0; }

    // Sums and differences beyond the range throw MoneyRangeError.
    constexpr Money operator+(Money o) const { return checked(units_, o.units_, false); }
    constexpr Money operator-(Money o) const { return checked(units_, o.units_, true); }
    constexpr Money operator-() const { return Money(-units_); }
    // This amount times a whole number; beyond the range throws MoneyRangeError.
    constexpr Money times(qint64 factor) const {
        qint64 result = 0;
        if (__builtin_mul_overflow(units_, factor, &result) || result < -kMaxUnits)
            throw MoneyRangeError(toText() + QStringLiteral(" x ") + QString::number(factor));
        return Money(result);
    }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 units) : units_(units) {}
    static constexpr Money checked(qint64 a, qint64 b, bool subtract) {
        qint64 result = 0;
        const bool overflow = subtract ? __builtin_sub_overflow(a, b, &result)
                                       : __builtin_add_overflow(a, b, &result);
        if (overflow || result < -kMaxUnits)
            throw MoneyRangeError(QString::number(static_cast<double>(a) / kScale, 'f', 0) +
                                  (subtract ? QStringLiteral(" - ") : QStringLiteral(" + ")) +
                                  QString::number(static_cast<double>(b) / kScale, 'f', 0));
        return Money(result);
    }
    qint64 units_ = 0;
};

}  // namespace servora
