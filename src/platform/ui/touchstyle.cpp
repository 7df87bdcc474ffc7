/*
 * Passes every metric through to the proxied style, except the scroll bar's width and its slider's
 * minimum length, which it raises to at least kFingerSize.
 */
#include "platform/ui/touchstyle.h"

#include <algorithm>

#include "platform/ui/touchsizing.h"

namespace servora {

int TouchStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
        case PM_ScrollBarExtent:
        // A base width of 16 becomes 40; a larger width is kept as it is.
        case PM_ScrollBarSliderMin: return std::max(base, kFingerSize);
        default: return base;
    }
}

}  // namespace servora
