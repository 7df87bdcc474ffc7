#pragma once

#include <QHash>
#include <QSet>
#include <optional>

#include "platform/cardreader/m1readerlibrary.h"

namespace servora {

// A contactless reader without hardware, for stations and tests that have none. It acts
// like the real readers: a port opens once, a handle works only with the family that opened
// it, a card that was put to sleep answers again only after the field is reset. Cards are
// presented from outside: held on the reader until removed, or tapped (read once, then
// gone).
class SimulatedM1Library final : public M1ReaderLibrary {
public:
    // Holds a card on the reader until removeCard().
    void holdCard(quint32 serial);
    // A card brought to the reader and taken away after the first read that sees it.
    void tapCard(quint32 serial);
    void removeCard();
    bool hasCard() const { return card_.has_value(); }

    // Observations for the station's IT person and for tests.
    int beepCount() const { return beeps_; }
    int openHandleCount() const { return static_cast<int>(readers_.size()); }

    int open_reader(int port, int baud) override;
    int close_reader(int handle) override;
    int check_card(int handle, int mode, quint32& serial) override;
    int cmd_beep(int handle, int duration, int times) override;
    int sleep_card(int handle) override;
    int mif_reset(int handle, int milliseconds) override;

    int rf_init(int port, int baud) override;
    int rf_exit(int handle) override;
    int rf_card(int handle, int mode, quint32& serial) override;
    int rf_beep(int handle, int milliseconds) override;
    int rf_reset(int handle, int milliseconds) override;

private:
    enum class Family { Symif, Mwrf };
    struct OpenReader {
        Family family;
        int port;
    };
    static constexpr int kFailed = 1;

    int open(Family family, int port, int baud);
    int closeHandle(Family family, int handle);
    bool isOpen(Family family, int handle) const;
    int readCard(Family family, int handle, quint32& serial);
    int halt(Family family, int handle);
    int resetField(Family family, int handle);
    int beep(Family family, int handle);

    QHash<int, OpenReader> readers_;
    int nextHandle_ = 1;
    std::optional<quint32> card_;
    bool tapped_ = false;
    bool halted_ = false;
    int beeps_ = 0;
};

}  // namespace servora
