#pragma once

#include <QString>
#include <optional>

namespace servora {

// The rights of the print point's operators (PFO_Right_01 .. PFO_Right_06 of
// PrintFoodOperater) that guarded commands ask for.
enum class OperatorRight : int {
    TransferDocuments = 1,  // "调拨单"
    ProfitLoss = 2,         // "报盈报损"
    BarStock = 3,           // "吧台进销存" / "实时库存"
    OutOfStock = 4,         // "缺货登记"
    Right05 = 5,
    ItemReturn = 6,         // "退单" in the consumption viewer
};

// The condition a right is checked with, e.g. "PFO_Right_04=1" for OutOfStock.
QString RightCondition(OperatorRight right);
// The right a condition text names; none for any text that is not one of those six, so
// that no caller's text ever becomes part of a statement.
std::optional<OperatorRight> RightFromCondition(const QString& condition);

}  // namespace servora
