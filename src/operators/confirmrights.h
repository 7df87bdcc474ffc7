#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "operators/operatorrights.h"

namespace servora {

class TSysset;

// The operator confirmation of a guarded command: the operators in use, and the check of
// the chosen operator's employment, right and password. The window only reads input and
// shows what this answers; every message goes through the station's prompter.
class ConfirmRights {
public:
    struct Operator {
        QString number;  // PFO_ClerkNo, trimmed
        QString name;    // PFO_ClerkName as stored
    };
    enum class Outcome { NoOperator, Refused, WrongPassword, Confirmed };
    // What a staff card fills the window with.
    struct CardEntry {
        int operatorIndex = -1;
        QString password;
    };

    ConfirmRights(TSysset& sys, OperatorRight right, QString refusal);

    // Reads the operators in use, in table order. Throws DbError.
    void loadOperators();
    const QList<Operator>& operators() const { return operators_; }

    // Checks the operator at `index` with the typed password. Shows "请选择操作员!", the
    // refusal text or "密码错误!" when it fails. Throws DbError.
    Outcome confirm(int index, const QString& password);
    // The operator of the last successful confirm.
    const Operator& confirmed() const { return confirmed_; }

    // The operator in use whose staff record carries this card, with the stored password;
    // none for an unknown card. Throws DbError.
    std::optional<CardEntry> lookUpCard(const QString& cardNumber) const;

    OperatorRight right() const { return right_; }
    const QString& refusal() const { return refusal_; }

private:
    QString plainPassword(const QString& stored) const;

    TSysset& sys_;
    OperatorRight right_;
    QString refusal_;
    QList<Operator> operators_;
    Operator confirmed_;
};

}  // namespace servora
