#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>

#include "platform/cardreader/cardrouting.h"
#include "platform/cardreader/m1readerlibrary.h"

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '[' << texts.join(u", ").toStdString() << ']';
}

namespace servora::testing {

// Records every library call as "name(arg,arg,...)" and answers from per-call queues
// (default: success, handle 7, no card).
class RecordingM1Library final : public M1ReaderLibrary {
public:
    QStringList calls;
    QHash<QString, QList<int>> results;  // call name -> answers, taken in order
    QList<quint32> cards;                // serials returned by successful card reads

    int open_reader(int port, int baud) override { return record(u"open_reader", {port, baud}, 7); }
    int close_reader(int handle) override { return record(u"close_reader", {handle}, 0); }
    int check_card(int handle, int mode, quint32& serial) override {
        return readCard(u"check_card", handle, mode, serial);
    }
    int cmd_beep(int handle, int duration, int times) override {
        return record(u"cmd_beep", {handle, duration, times}, 0);
    }
    int sleep_card(int handle) override { return record(u"sleep_card", {handle}, 0); }
    int mif_reset(int handle, int ms) override { return record(u"mif_reset", {handle, ms}, 0); }
    int rf_init(int port, int baud) override { return record(u"rf_init", {port, baud}, 7); }
    int rf_exit(int handle) override { return record(u"rf_exit", {handle}, 0); }
    int rf_card(int handle, int mode, quint32& serial) override {
        return readCard(u"rf_card", handle, mode, serial);
    }
    int rf_beep(int handle, int ms) override { return record(u"rf_beep", {handle, ms}, 0); }
    int rf_reset(int handle, int ms) override { return record(u"rf_reset", {handle, ms}, 0); }

private:
    int record(const char16_t* name, std::initializer_list<int> args, int fallback) {
        QStringList parts;
        for (int a : args) parts << QString::number(a);
        const QString key = QString::fromUtf16(name);
        calls << key + u'(' + parts.join(u',') + u')';
        QList<int>& queue = results[key];
        return queue.isEmpty() ? fallback : queue.takeFirst();
    }
    int readCard(const char16_t* name, int handle, int mode, quint32& serial) {
        if (cards.isEmpty()) return record(name, {handle, mode}, 1);
        const int rc = record(name, {handle, mode}, 0);
        if (rc == 0) serial = cards.takeFirst();
        return rc;
    }
};

// A confirmation window stand-in: active or not, and the cards it received.
class FakeCardWindow final : public CardSink {
public:
    bool active = false;
    QStringList received;
    bool isActiveCardWindow() const override { return active; }
    void cardRead(const QString& cardNumber) override { received << cardNumber; }
};

// Serves events until `done` holds or `ms` pass; answers `done`.
bool WaitUntil(const std::function<bool()>& done, int ms = 3000);

}  // namespace servora::testing
