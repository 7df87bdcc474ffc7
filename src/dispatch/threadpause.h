#pragma once

#include <QThread>
#include <algorithm>

namespace servora {

// The dispatch path's short pauses (a counter locked a moment ago, a printer still busy):
// the thread sleeps and serves no events meanwhile, so that no window, click or card can
// run inside a pause and hold the dispatch up until it closes. The engine's thread is its
// own: a pause there holds up no window.
inline void PauseThreadMs(int milliseconds) {
    QThread::msleep(static_cast<unsigned long>(std::max(0, milliseconds)));
}

}  // namespace servora
