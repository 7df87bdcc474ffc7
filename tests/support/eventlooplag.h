#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QTimer>
#include <algorithm>

namespace servora::testing {

// Measures how late the calling thread's event loop serves a timer that should fire every
// `periodMs`: each firing's lateness is a sample. A loop blocked for a second shows as one
// sample of about a second, and as that second in the blocked time.
class EventLoopLag {
public:
    explicit EventLoopLag(int periodMs = 10) : periodMs_(periodMs) {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(periodMs_);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            const qint64 now = clock_.elapsed();
            samples_.append(std::max<qint64>(0, now - last_ - periodMs_));
            last_ = now;
        });
    }
    void start() {
        samples_.clear();
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    void stop() {
        timer_.stop();
        measuredMs_ = clock_.elapsed();
    }

    int samples() const { return static_cast<int>(samples_.size()); }
    // The lateness that `share` of the firings stayed under (0.99: the 99th percentile).
    qint64 percentileMs(double share) const {
        if (samples_.isEmpty()) return measuredMs_;  // never served at all
        QList<qint64> sorted = samples_;
        std::sort(sorted.begin(), sorted.end());
        const auto index = static_cast<qsizetype>(share * double(sorted.size() - 1));
        return sorted.at(index);
    }
    qint64 longestMs() const {
        return samples_.isEmpty() ? measuredMs_ : *std::max_element(samples_.begin(), samples_.end());
    }
    // The share of the measured time the loop stood still: lateness beyond a stall a
    // person would notice (50 ms) counts whole; shorter lateness is the machine's own
    // scheduling noise, which a loaded build machine has plenty of.
    double blockedShare() const {
        if (measuredMs_ <= 0) return 0;
        qint64 blocked = 0;
        for (qint64 late : samples_)
            if (late > kNoiseMs) blocked += late;
        if (samples_.isEmpty()) blocked = measuredMs_;
        return double(blocked) / double(measuredMs_);
    }

private:
    static constexpr qint64 kNoiseMs = 50;
    int periodMs_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 measuredMs_ = 0;
    QList<qint64> samples_;
};

}  // namespace servora::testing
