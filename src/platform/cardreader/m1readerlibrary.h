#pragma once

#include <QtGlobal>

namespace servora {

// The calls of the two contactless (M1) reader libraries venues have installed: the
// "symif" family (models 0 and 2) and the "mwrf32" family (model 1). Arguments are 32-bit
// integers as the vendors define them; unless stated every call answers 0 on success.
// A backend implements both families; a backend that only drives one answers non-zero (or
// a handle of 0) for the other.
class M1ReaderLibrary {
public:
    virtual ~M1ReaderLibrary() = default;

    // symif family.
    // Opens the reader on serial port `port` (0 = the first) at `baud`; answers the handle,
    // above 0 on success.
    virtual int open_reader(int port, int baud) = 0;
    virtual int close_reader(int handle) = 0;
    // Reads the serial number of the card in the field.
    virtual int check_card(int handle, int mode, quint32& serial) = 0;
    virtual int cmd_beep(int handle, int duration, int times) = 0;
    // Halts the card just read, so it answers again only after the field is reset.
    virtual int sleep_card(int handle) = 0;
    virtual int mif_reset(int handle, int milliseconds) = 0;

    // mwrf32 family.
    virtual int rf_init(int port, int baud) = 0;
    virtual int rf_exit(int handle) = 0;
    virtual int rf_card(int handle, int mode, quint32& serial) = 0;
    virtual int rf_beep(int handle, int milliseconds) = 0;
    virtual int rf_reset(int handle, int milliseconds) = 0;

    // True when the reader behind `handle` went away (unplugged, its service stopped) and
    // must be opened again. The vendor libraries cannot tell; backends that can say so.
    virtual bool reader_lost(int handle) const {
        (void)handle;
        return false;
    }
};

}  // namespace servora
