#pragma once

#include <QDateTime>

namespace servora {

// The station's view of local time. The program uses SystemClock; tests use a clock they
// can set and move.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Sets the computer's clock. A refusal (no CAP_SYS_TIME) is silent.
    virtual void setSystemTime(const QDateTime& time) = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    void setSystemTime(const QDateTime& time) override;
};

// A clock that only moves when told to; setSystemTime moves it and remembers the call.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start) : now_(std::move(start)) {}
    QDateTime now() const override { return now_; }
    void setSystemTime(const QDateTime& time) override {
        now_ = time;
        lastSet_ = time;
    }
    void set(const QDateTime& time) { now_ = time; }
    void advanceMs(qint64 ms) { now_ = now_.addMSecs(ms); }
    QDateTime lastSystemTimeSet() const { return lastSet_; }

private:
    QDateTime now_;
    QDateTime lastSet_;
};

}  // namespace servora
