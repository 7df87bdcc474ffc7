/*
 * Keeps the simulated reader's state in memory: open handles keyed by number, each with the family
 * and port that opened it, plus at most one card with tapped and halted flags. Each public call of
 * either family passes its family to a shared private helper. That helper fails with kFailed when
 * the handle is not open or was opened by the other family. The card changes only through
 * holdCard, tapCard and removeCard, and through reads, halts and field resets.
 */
#include "platform/cardreader/simulatedm1library.h"

namespace servora {

namespace {

// Only these five rates open; any other baud answers handle 0, like a failed open.
bool supportedBaud(int baud) {
    return baud == 9600 || baud == 19200 || baud == 38400 || baud == 57600 || baud == 115200;
}

}  // namespace

void SimulatedM1Library::holdCard(quint32 serial) {
    card_ = serial;
    tapped_ = false;
    halted_ = false;
}

void SimulatedM1Library::tapCard(quint32 serial) {
    card_ = serial;
    tapped_ = true;
    halted_ = false;
}

void SimulatedM1Library::removeCard() {
    card_.reset();
    tapped_ = false;
    halted_ = false;
}

int SimulatedM1Library::open(Family family, int port, int baud) {
    if (port < 0 || !supportedBaud(baud)) return 0;
    // A port opened by either family blocks every other open on it until that handle is closed.
    for (const OpenReader& reader : std::as_const(readers_))
        if (reader.port == port) return 0;  // the port is taken
    // Handles start at 1 and are never reused, so a closed handle stays invalid for good.
    const int handle = nextHandle_++;
    readers_.insert(handle, OpenReader{family, port});
    return handle;
}

bool SimulatedM1Library::isOpen(Family family, int handle) const {
    const auto it = readers_.constFind(handle);
    return it != readers_.constEnd() && it->family == family;
}

int SimulatedM1Library::closeHandle(Family family, int handle) {
    if (!isOpen(family, handle)) return kFailed;
    readers_.remove(handle);
    return 0;
}

int SimulatedM1Library::readCard(Family family, int handle, quint32& serial) {
    // A halted card reads as no card until resetField clears halted_. M1Reader's sleep-then-reset
    // after every read is what lets a held card be read again on the next poll.
    if (!isOpen(family, handle) || !card_ || halted_) return kFailed;
    serial = *card_;
    if (tapped_) {
        // The card was only brought near: it is gone once it has been seen.
        card_.reset();
        tapped_ = false;
    }
    return 0;
}

int SimulatedM1Library::halt(Family family, int handle) {
    if (!isOpen(family, handle)) return kFailed;
    // Halting with no card still succeeds but sets no flag, so a card presented later does not
    // start out halted.
    if (card_) halted_ = true;
    return 0;
}

int SimulatedM1Library::resetField(Family family, int handle) {
    if (!isOpen(family, handle)) return kFailed;
    halted_ = false;
    return 0;
}

int SimulatedM1Library::beep(Family family, int handle) {
    if (!isOpen(family, handle)) return kFailed;
    ++beeps_;
    return 0;
}

int SimulatedM1Library::open_reader(int port, int baud) { return open(Family::Symif, port, baud); }
int SimulatedM1Library::close_reader(int handle) { return closeHandle(Family::Symif, handle); }
int SimulatedM1Library::check_card(int handle, int, quint32& serial) {
    return readCard(Family::Symif, handle, serial);
}
int SimulatedM1Library::cmd_beep(int handle, int, int) { return beep(Family::Symif, handle); }
int SimulatedM1Library::sleep_card(int handle) { return halt(Family::Symif, handle); }
int SimulatedM1Library::mif_reset(int handle, int) { return resetField(Family::Symif, handle); }

int SimulatedM1Library::rf_init(int port, int baud) { return open(Family::Mwrf, port, baud); }
int SimulatedM1Library::rf_exit(int handle) { return closeHandle(Family::Mwrf, handle); }
int SimulatedM1Library::rf_card(int handle, int, quint32& serial) {
    return readCard(Family::Mwrf, handle, serial);
}
int SimulatedM1Library::rf_beep(int handle, int) { return beep(Family::Mwrf, handle); }
int SimulatedM1Library::rf_reset(int handle, int) { return resetField(Family::Mwrf, handle); }

}  // namespace servora
