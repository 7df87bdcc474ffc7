/*
 * Turns the configured backend name into a reader library, adding the simulated backend's card
 * socket when one is named. Setup failures are reported in problem instead of being thrown.
 */
#include "platform/cardreader/m1backend.h"

#include "platform/cardreader/pcscm1library.h"
#include "platform/cardreader/simulatedm1library.h"

using namespace Qt::StringLiterals;

namespace servora {

M1Backend CreateM1Backend(const QString& name, const QString& simulatorSocket,
                          const QString& pcscReader, const QString& pcscByteOrder) {
    M1Backend backend;
    // The name is matched trimmed and case-insensitively, so " PCSC " selects pcsc.
    const QString key = name.trimmed().toLower();
    if (key.isEmpty() || key == u"none"_s) return backend;
    if (key == u"simulated"_s) {
        auto simulated = std::make_unique<SimulatedM1Library>();
        // An empty socket name gives a simulated reader with no feeder; a socket that cannot
        // listen still keeps the library, with problem set.
        if (!simulatorSocket.isEmpty()) {
            auto feeder = std::make_unique<M1CardFeeder>(*simulated);
            if (feeder->listen(simulatorSocket))
                backend.feeder = std::move(feeder);
            else
                backend.problem = u"simulated card reader: cannot listen on \""_s +
                                  simulatorSocket + u"\": "_s + feeder->errorString();
        }
        backend.library = std::move(simulated);
        return backend;
    }
    if (key == u"pcsc"_s) {
        UidByteOrder order = UidByteOrder::Lsb;
        // A byte order that cannot be parsed leaves the station without a library rather than with
        // a guessed order.
        if (!ParseUidByteOrder(pcscByteOrder, order)) {
            backend.problem = u"PC/SC card number byte order \""_s + pcscByteOrder +
                              u"\" is not lsb or msb"_s;
            return backend;
        }
        backend.library = std::make_unique<PcscM1Library>(pcscReader, order);
        return backend;
    }
    backend.problem =
        u"unknown contactless reader backend \""_s + name + u"\" (none, simulated, pcsc)"_s;
    return backend;
}

}  // namespace servora
