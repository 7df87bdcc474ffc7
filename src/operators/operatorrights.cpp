#include "operators/operatorrights.h"

using namespace Qt::StringLiterals;

namespace servora {

QString RightCondition(OperatorRight right) {
    return u"PFO_Right_0"_s + QString::number(static_cast<int>(right)) + u"=1"_s;
}

std::optional<OperatorRight> RightFromCondition(const QString& condition) {
    for (int n = 1; n <= 6; ++n) {
        const auto right = static_cast<OperatorRight>(n);
        if (condition == RightCondition(right)) return right;
    }
    return std::nullopt;
}

}  // namespace servora
