/*
 * Loads the operators in use and checks one of them for a guarded command. The combo index picks a
 * loaded operator, and the database then confirms employment, the needed right and the password.
 * lookUpCard maps a staff card back to an index into the same loaded list. loadOperators must run
 * first; until then confirm answers NoOperator and lookUpCard finds no index.
 */
#include "operators/confirmrights.h"

#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"
#include "link/net/codecs.h"

using namespace Qt::StringLiterals;

namespace servora {

ConfirmRights::ConfirmRights(TSysset& sys, OperatorRight right, QString refusal)
    : sys_(sys), right_(right), refusal_(std::move(refusal)) {}

void ConfirmRights::loadOperators() {
    SqlQuery query(sys_.venueDb, u"Select * from PrintFoodOperater Where PFO_IfUsed=1"_s);
    query.exec();
    // Clearing first makes a reload replace the list, so indexes refer to the latest read.
    operators_.clear();
    while (query.next())
        operators_.append({query.text(u"PFO_ClerkNo"_s).trimmed(), query.text(u"PFO_ClerkName"_s)});
}

QString ConfirmRights::plainPassword(const QString& stored) const {
    const QString code = stored.trimmed();
    // A blank stored value means no password, and the typed text must then be empty to match.
    return code.isEmpty() ? QString() : DecodePassword(code, sys_.Scrambler);
}

ConfirmRights::Outcome ConfirmRights::confirm(int index, const QString& password) {
    // -1, the combo's index with nothing chosen, lands here as well.
    if (index < 0 || index >= operators_.size()) {
        sys_.prompter().ShowPrompt(u"请选择操作员!"_s);
        return Outcome::NoOperator;
    }
    // The condition is one of our own six texts; the operator's number is bound.
    SqlQuery query(sys_.venueDb,
                   u"Select PFO.*  From PrintFoodOperater PFO INNER JOIN RS_DangAn DA On "
                   u"PFO.PFO_ClerkNo=DA.DA_ID Where (DA.DA_RenShiZhuangTai=0) And (PFO_IfUsed=1) And ("_s +
                       RightCondition(right_) + u") And (PFO_ClerkNo=?)"_s);
    query.bind(operators_.at(index).number).exec();
    if (!query.next()) {
        sys_.prompter().ShowPrompt(refusal_);
        return Outcome::Refused;
    }
    const Operator found{query.text(u"PFO_ClerkNo"_s), query.text(u"PFO_ClerkName"_s)};
    const QString expected = plainPassword(query.text(u"PFO_PassWord"_s));
    query.finish();
    if (password != expected) {
        sys_.prompter().ShowPrompt(u"密码错误!"_s);
        return Outcome::WrongPassword;
    }
    // confirmed_ changes only on success, so a failed try keeps the previous operator.
    confirmed_ = found;
    return Outcome::Confirmed;
}

std::optional<ConfirmRights::CardEntry> ConfirmRights::lookUpCard(const QString& cardNumber) const {
    SqlQuery query(sys_.venueDb,
                   u"select pfo_PassWord,PFO_ClerkName ClerkName,PFO_ClerkNo from PrintFoodOperater a "
                   u"join rs_dangan da on a.pfo_ClerkNo=da.da_id and pfo_IfUsed=1 and da_cardId=?"_s);
    query.bind(cardNumber).exec();
    if (!query.next()) return std::nullopt;
    // The card names one staff member: choose that operator by number, so that two
    // operators of the same name are never taken for each other.
    const QString number = query.text(u"PFO_ClerkNo"_s).trimmed();
    const QString password = plainPassword(query.text(u"pfo_PassWord"_s));
    query.finish();
    // A card whose operator number is not among the loaded operators answers none, the same as an
    // unknown card.
    for (int i = 0; i < operators_.size(); ++i)
        if (operators_.at(i).number == number) return CardEntry{i, password};
    return std::nullopt;
}

}  // namespace servora
