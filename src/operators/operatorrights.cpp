#include "operators/operatorrights.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// One condition per right, written out: these texts are the only ones that reach a statement.
constexpr const char16_t* kConditions[] = {u"PFO_Right_01=1", u"PFO_Right_02=1", u"PFO_Right_03=1",
                                           u"PFO_Right_04=1", u"PFO_Right_05=1", u"PFO_Right_06=1"};

}  // namespace

QString RightCondition(OperatorRight right) {
    return QString::fromUtf16(kConditions[static_cast<int>(right) - 1]);
}

std::optional<OperatorRight> RightFromCondition(const QString& condition) {
    for (int n = 1; n <= 6; ++n) {
        const auto right = static_cast<OperatorRight>(n);
        if (condition == RightCondition(right)) return right;
    }
    return std::nullopt;
}

}  // namespace servora
