#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "menu/reportprinting.h"

class QWidget;

namespace servora {

// How the report printing window gets a value a design needs beyond its six variables:
// whether the operator can choose one for that design, and the choosing (a picker over
// `owner`). The shell hands in the subsystems' pickers.
struct ReportParameterChooser {
    NPrintReport::ParameterSupply supplies;
    // Nothing when the operator chose none (cancelled, or there was nothing to choose).
    std::function<std::optional<QVariant>(const QString& designNo, const QString& parameter, QWidget* owner)> choose;
};

}  // namespace servora
