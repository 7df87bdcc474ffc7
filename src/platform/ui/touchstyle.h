#pragma once

#include <QProxyStyle>

namespace servora {

// The station's widget style: the platform's own, with scroll bars a finger wide and their
// handles a finger long, so that every list and grid scrolls by finger. Set once on the
// application (QApplication takes it over).
class TouchStyle final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

}  // namespace servora
