#pragma once

#include <QString>
#include <QtGlobal>

namespace servora {

class M1ReaderLibrary;

// The contactless staff-card reader of a print point: which library calls each reader
// model needs to open, read, beep and close, and the handle of the open reader.
//
// Models: 0 = symif at 57600 baud; 1 = mwrf32 at 115200 baud; 2 = symif probed at 19200
// baud with a short beep and reopened at 57600 when the probe fails. Any other model is
// refused: it does not open and reads no card.
class M1Reader {
public:
    // `library` may be null (no contactless backend on this station): nothing opens.
    explicit M1Reader(M1ReaderLibrary* library) : library_(library) {}

    static bool IsKnownModel(int model) { return model >= 0 && model <= 2; }
    // A card's 32-bit serial number as the venue's card number: unsigned decimal, padded
    // on the left with "0" to 10 characters.
    static QString CardNumberFromSerial(quint32 serial);

    // Opens the reader on `portIndex` (0 = the first serial port) and keeps its handle;
    // true when the handle is above 0.
    bool OpenM1Reader(int model, int portIndex);
    // Closes `handle` (nothing for 0 or below) and forgets it if it is the kept handle.
    void CloseM1Reader(int model, int handle);
    // The card in the field, or an empty text when there is none. The card is put to sleep
    // and the field reset after every read, so a card held on the reader is read again on
    // the next call.
    QString ReadM1Card(int model, int handle);
    void Beep(int model, int handle);
    // True when the open reader went away since it was opened (see M1ReaderLibrary).
    bool ReaderLost() const;

    int M1ReaderHandle() const { return handle_; }

private:
    M1ReaderLibrary* library_;
    int handle_ = 0;
};

}  // namespace servora
