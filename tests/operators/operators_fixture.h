#pragma once

#include <QString>

#include "link/db/sysset.h"
#include "link/net/codecs.h"
#include "support/teststation.h"

namespace servora::testing {

// Operators of the bar with their staff records. Passwords are scrambled with the station's
// keys, as the venue's back office stores them.
struct OperatorVenue {
    TestStation station;

    // `employed` false: the staff record's employment state is 1 (left the venue).
    void addOperator(const QString& number, const QString& name, const QString& password,
                     int rightsMask, bool employed = true, int inUse = 1, const QString& card = {}) {
        station.insert(QStringLiteral("RS_DangAn"),
                       {{"DA_ID", number}, {"DA_XingMing", name}, {"DA_CardId", card},
                        {"DA_RenShiZhuangTai", employed ? 0 : 1}});
        station.insert(QStringLiteral("PrintFoodOperater"),
                       {{"PFO_ClerkNo", number}, {"PFO_ClerkName", name},
                        {"PFO_PassWord", scrambled(password)}, {"PFO_IfUsed", inUse},
                        {"PFO_Right_01", (rightsMask >> 1) & 1}, {"PFO_Right_02", (rightsMask >> 2) & 1},
                        {"PFO_Right_03", (rightsMask >> 3) & 1}, {"PFO_Right_04", (rightsMask >> 4) & 1},
                        {"PFO_Right_05", (rightsMask >> 5) & 1}, {"PFO_Right_06", (rightsMask >> 6) & 1}});
    }
    QString scrambled(const QString& password) {
        return password.isEmpty() ? QString() : EncodePassword(password, station.sys().Scrambler);
    }
    static constexpr int right(int n) { return 1 << n; }

    // The bar's usual staff: 张三 (password 123, out-of-stock right, card 0012345678),
    // 李四 (the right, but no longer employed), 王五 (the right, no password), 赵六 (only
    // the transfer right, card 0087654321) and 钱七 (not in use).
    void addBarStaff() {
        addOperator(QStringLiteral("1001"), QStringLiteral("张三"), QStringLiteral("123"),
                    right(4) | right(6), true, 1, QStringLiteral("0012345678"));
        addOperator(QStringLiteral("1002"), QStringLiteral("李四"), QStringLiteral("456"), right(4), false);
        addOperator(QStringLiteral("1003"), QStringLiteral("王五"), QString(), right(4));
        addOperator(QStringLiteral("1004"), QStringLiteral("赵六"), QStringLiteral("789"), right(1), true,
                    1, QStringLiteral("0087654321"));
        addOperator(QStringLiteral("1005"), QStringLiteral("钱七"), QString(), right(4), true, 0,
                    QStringLiteral("0055555555"));
    }
};

}  // namespace servora::testing
