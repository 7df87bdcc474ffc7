/*
 * Maps each reader model onto calls of the M1ReaderLibrary it was given: model 1 uses the rf_*
 * family, and models 0 and 2 use the symif family. The handle from the last open is kept in
 * handle_. OpenM1Reader must succeed before ReadM1Card or Beep get a usable handle. CloseM1Reader
 * forgets that handle, and ReaderLost asks the library about it.
 */
#include "platform/cardreader/m1reader.h"

#include "platform/cardreader/m1readerlibrary.h"

namespace servora {

namespace {

constexpr int kSymifBaud = 57600;
constexpr int kSymifProbeBaud = 19200;
constexpr int kMwrfBaud = 115200;
constexpr int kResetMs = 10;
constexpr int kBeepMs = 30;
constexpr int kProbeBeepMs = 10;

// Model 1 is the only mwrf32 model. Models 0 and 2, already checked by IsKnownModel before any
// call here, take the symif calls.
bool usesMwrf(int model) { return model == 1; }

}  // namespace

QString M1Reader::CardNumberFromSerial(quint32 serial) {
    // Example: serial 42 becomes "0000000042", while 3735928559 already has ten digits and stays
    // as it is.
    return QString::number(serial).rightJustified(10, u'0');
}

bool M1Reader::OpenM1Reader(int model, int portIndex) {
    // Cleared first, so a failed open never leaves an older handle behind.
    handle_ = 0;
    if (library_ == nullptr || !IsKnownModel(model)) return false;
    switch (model) {
        case 0:
            handle_ = library_->open_reader(portIndex, kSymifBaud);
            break;
        case 1:
            handle_ = library_->rf_init(portIndex, kMwrfBaud);
            break;
        case 2: {
            // These readers come set to either speed; a beep only answers at the right one.
            const int probe = library_->open_reader(portIndex, kSymifProbeBaud);
            if (probe > 0 && library_->cmd_beep(probe, kProbeBeepMs, 1) == 0) {
                handle_ = probe;
                break;
            }
            // Release the port before reopening it at the other speed: the port is held
            // by the first handle otherwise, and the reopen would fail.
            if (probe > 0) library_->close_reader(probe);
            handle_ = library_->open_reader(portIndex, kSymifBaud);
            break;
        }
    }
    // A negative answer from a library counts as not opened, so handle_ is either 0 or a handle
    // above 0.
    if (handle_ < 0) handle_ = 0;
    return handle_ > 0;
}

void M1Reader::CloseM1Reader(int model, int handle) {
    if (library_ == nullptr || handle <= 0 || !IsKnownModel(model)) return;
    if (usesMwrf(model))
        library_->rf_exit(handle);
    else
        library_->close_reader(handle);
    if (handle == handle_) handle_ = 0;
}

QString M1Reader::ReadM1Card(int model, int handle) {
    if (library_ == nullptr || !IsKnownModel(model)) return {};
    quint32 serial = 0;
    const int result = usesMwrf(model) ? library_->rf_card(handle, 0, serial)
                                       : library_->check_card(handle, 0, serial);
    // Any non-zero result gives an empty number, but the halt and field reset below still run, so
    // the next call starts from a reset field.
    const QString number = result == 0 ? CardNumberFromSerial(serial) : QString();
    if (usesMwrf(model)) {
        library_->rf_reset(handle, kResetMs);
    } else {
        library_->sleep_card(handle);
        library_->mif_reset(handle, kResetMs);
    }
    return number;
}

bool M1Reader::ReaderLost() const {
    return library_ != nullptr && library_->reader_lost(handle_);
}

void M1Reader::Beep(int model, int handle) {
    if (library_ == nullptr || !IsKnownModel(model)) return;
    if (usesMwrf(model))
        library_->rf_beep(handle, kBeepMs);
    else
        library_->cmd_beep(handle, kBeepMs, 1);
}

}  // namespace servora
