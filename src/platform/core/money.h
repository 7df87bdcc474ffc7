#pragma once

#include <QString>
#include <QVariant>
#include <compare>

namespace servora {

// An exact amount in ten-thousandths (the precision of the venue database's money columns).
// Amounts read from the database are converted from their decimal text, never through a
// binary float, so equal amounts compare equal.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { return Money(units); }
    static constexpr Money fromWhole(qint64 whole) { return Money(whole * kScale); }
    // Parses "12", "-3.5", "0.0001"; anything else gives 0 and *ok false.
    static Money fromText(const QString& text, bool* ok = nullptr);
    // Database values: decimal text (high precision), integers, or doubles rounded to units.
    static Money fromVariant(const QVariant& value);
    static Money fromDouble(double value);

    constexpr qint64 units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / kScale; }
    // Shortest text: "12", "12.5", "-0.25".
    QString toText() const;
    // Fixed number of decimals, rounded half away from zero.
    QString toText(int decimals) const;
    bool isZero() const { return units_ == 0; }

    constexpr Money operator+(Money o) const { return Money(units_ + o.units_); }
    constexpr Money operator-(Money o) const { return Money(units_ - o.units_); }
    constexpr Money operator-() const { return Money(-units_); }
    Money& operator+=(Money o) { units_ += o.units_; return *this; }
    Money& operator-=(Money o) { units_ -= o.units_; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

    static constexpr qint64 kScale = 10000;

private:
    constexpr explicit Money(qint64 units) : units_(units) {}
    qint64 units_ = 0;
};

}  // namespace servora
