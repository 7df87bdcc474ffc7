#pragma once

#include <QString>
#include <memory>

#include "platform/cardreader/m1cardfeeder.h"
#include "platform/cardreader/m1readerlibrary.h"

namespace servora {

// The contactless reader backend a station is set up with.
//   "" or "none"  no contactless reader: such a reader never opens ("读卡器:异常")
//   "simulated"   a reader without hardware; cards are presented through a local socket
//   "pcsc"        a PC/SC contactless reader (pcsc-lite): the one named `pcscReader`, or the
//                 first the service lists; UIDs become serials in `pcscByteOrder` ("lsb"/"msb")
struct M1Backend {
    std::unique_ptr<M1ReaderLibrary> library;  // null when the station has none
    std::unique_ptr<M1CardFeeder> feeder;      // the simulated reader's card socket
    QString problem;                           // what went wrong setting it up, for the log
};

// Sets up the backend named `name`; `simulatorSocket` is the local socket of the simulated
// reader's cards.
M1Backend CreateM1Backend(const QString& name, const QString& simulatorSocket,
                          const QString& pcscReader = {}, const QString& pcscByteOrder = {});

}  // namespace servora
