/*
 * Tests ConfirmRights, which lists the bar's operators, confirms one by index and password against
 * a given right, and looks operators up by staff card. ConfirmFixture adds the usual bar staff and
 * then loads the operators, so indexOf can turn a name into the index that confirm expects.
 * Refusals are checked by their exact prompt text. The last test checks that OperatorRight values
 * 1 to 6 map to their SQL condition text and back, and that no other text maps to a right.
 */
#include <gtest/gtest.h>

#include "operators/confirmrights.h"
#include "operators/operators_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::OperatorVenue;
using Outcome = ConfirmRights::Outcome;

namespace {

const QString kRefusal = u"无缺货登记操作权限!"_s;

struct ConfirmFixture : OperatorVenue {
    // logic is built before the constructor body runs, so loadOperators is called only after
    // addBarStaff has inserted the rows.
    ConfirmRights logic{station.sys(), OperatorRight::OutOfStock, kRefusal};
    ConfirmFixture() {
        addBarStaff();
        logic.loadOperators();
    }
    // Gives -1 for a name that is not listed, the same index the tests use for nobody chosen.
    int indexOf(const QString& name) const {
        for (int i = 0; i < logic.operators().size(); ++i)
            if (logic.operators()[i].name == name) return i;
        return -1;
    }
};

}  // namespace

TEST(ConfirmRights, ListsOperatorsInUseInTableOrderWithTrimmedNumbers) {
    OperatorVenue venue;
    // An operator in use with no rights, whose number is padded with blanks and inserted before
    // the bar staff.
    venue.addOperator(u" 2001 "_s, u"孙八"_s, {}, 0);
    venue.addBarStaff();
    ConfirmRights logic(venue.station.sys(), OperatorRight::OutOfStock, kRefusal);
    logic.loadOperators();
    QStringList names, numbers;
    for (const auto& op : logic.operators()) {
        names << op.name;
        numbers << op.number;
    }
    // 李四 has left the venue but is still listed; 钱七 is not in use.
    EXPECT_EQ(names, (QStringList{u"孙八"_s, u"张三"_s, u"李四"_s, u"王五"_s, u"赵六"_s}));
    // The padded number comes back trimmed.
    EXPECT_EQ(numbers.first(), u"2001"_s);
}

TEST(ConfirmRights, EmploymentRightAndPasswordRules) {
    struct Case {
        const char16_t* name;  // empty: nobody chosen
        const char16_t* password;
        Outcome outcome;
        const char16_t* message;  // empty: none
    };
    // The password is compared exactly, an operator without a password accepts only an empty one,
    // and employment is checked as well as the right.
    const Case cases[] = {
        {u"张三", u"123", Outcome::Confirmed, u""},
        {u"张三", u"12", Outcome::WrongPassword, u"密码错误!"},
        {u"张三", u"123 ", Outcome::WrongPassword, u"密码错误!"},
        {u"李四", u"456", Outcome::Refused, u"无缺货登记操作权限!"},  // not employed
        {u"王五", u"", Outcome::Confirmed, u""},                        // no password
        {u"王五", u"0", Outcome::WrongPassword, u"密码错误!"},
        {u"赵六", u"789", Outcome::Refused, u"无缺货登记操作权限!"},  // lacks the right
        {u"", u"123", Outcome::NoOperator, u"请选择操作员!"},
    };
    for (const Case& c : cases) {
        ConfirmFixture f;
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString() + " / " + QString::fromUtf16(c.password).toStdString());
        // An empty name passes -1, which gives NoOperator.
        const int index = name.isEmpty() ? -1 : f.indexOf(name);
        EXPECT_EQ(f.logic.confirm(index, QString::fromUtf16(c.password)), c.outcome);
        const QString message = QString::fromUtf16(c.message);
        EXPECT_EQ(f.station.prompter().texts, message.isEmpty() ? QStringList() : QStringList{message});
        if (c.outcome == Outcome::Confirmed) {
            // confirmed() holds the operator that confirm just accepted.
            EXPECT_EQ(f.logic.confirmed().name, name);
        }
    }
}

TEST(ConfirmRights, TheRightAskedForIsTheOneChecked) {
    ConfirmFixture f;
    ConfirmRights transfer(f.station.sys(), OperatorRight::TransferDocuments, u"无调拨单操作权限!"_s);
    transfer.loadOperators();
    // 张三 holds PFO_Right_04 and PFO_Right_06 but not the right checked here, while 赵六 holds only
    // PFO_Right_01.
    EXPECT_EQ(transfer.confirm(f.indexOf(u"张三"_s), u"123"_s), Outcome::Refused);
    EXPECT_EQ(transfer.confirm(f.indexOf(u"赵六"_s), u"789"_s), Outcome::Confirmed);
    EXPECT_EQ(transfer.confirmed().number, u"1004"_s);
    // Only the one refusal was prompted, with this checker's own message.
    EXPECT_EQ(f.station.prompter().texts, QStringList{u"无调拨单操作权限!"_s});
}

TEST(ConfirmRights, StaffCardsNameTheirOperator) {
    ConfirmFixture f;
    // A known card gives the operator's list index and the decoded password.
    auto zhang = f.logic.lookUpCard(u"0012345678"_s);
    ASSERT_TRUE(zhang);
    EXPECT_EQ(zhang->operatorIndex, f.indexOf(u"张三"_s));
    EXPECT_EQ(zhang->password, u"123"_s);
    EXPECT_FALSE(f.logic.lookUpCard(u"0099999999"_s));  // nobody's card
    // This card belongs to 钱七, who is not in use.
    EXPECT_FALSE(f.logic.lookUpCard(u"0055555555"_s));  // operator not in use
    EXPECT_FALSE(f.logic.lookUpCard(u"' or ''='"_s));    // a value, never statement text
}

TEST(ConfirmRights, ConditionsAreOnlyTheSixRights) {
    for (int n = 1; n <= 6; ++n) {
        const auto right = static_cast<OperatorRight>(n);
        // Each of the six rights maps to its condition text and back to itself.
        EXPECT_EQ(RightFromCondition(RightCondition(right)), right);
    }
    EXPECT_EQ(RightCondition(OperatorRight::ItemReturn), u"PFO_Right_06=1"_s);
    // Any other text, including a valid condition with an extra clause or an empty string, gives
    // no right.
    for (const QString& text : {u"PFO_Right_07=1"_s, u"1=1"_s, u"PFO_Right_01=1 Or 1=1"_s, QString()})
        EXPECT_FALSE(RightFromCondition(text)) << text.toStdString();
}
