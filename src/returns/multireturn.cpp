/*
 * Drives a return dialog for a Folio row. setup stores the item and loads its rows. records feeds
 * the grid, takeTypedQuantity checks what was typed, and confirm asks the question and then
 * writes. With one row the typed quantity is returned. With several rows (a package with its
 * children, or the items that came with opening a room) one return record is written, and each
 * unsettled row returns all of its remaining quantity through ReturnFolioItem.
 */
#include "returns/multireturn.h"

#include <QSqlField>

#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "members/vipcenter.h"
#include "platform/core/prompter.h"
#include "returns/returnfolioitem.h"
#include "returns/returnrecord.h"

using namespace Qt::StringLiterals;

namespace servora {

// Numeric text binds as an integer and anything else as text: " 42 " gives 42, while "A7" stays
// "A7".
QVariant IdValue(const QString& text) {
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(text);
}

MultiReturnFolio::MultiReturnFolio(TSysset& sys, MemberGifts& gifts) : sys_(sys), gifts_(gifts) {}

QStringList MultiReturnFolio::reasons() {
    return {u"客人要求"_s, u"口味不好"_s, u"点错"_s, u"多点"_s};
}

void MultiReturnFolio::setup(const QString& inputGroupId, const QString& foodNo, bool openRoomItem,
                             Money canReturn, qint64 fId) {
    inputGroupId_ = inputGroupId;
    foodNo_ = foodNo;
    openRoomItem_ = openRoomItem;
    canReturn_ = canReturn;
    // The typed quantity starts at everything that can be returned.
    returnQuantity_ = canReturn;
    fId_ = fId;
    reload();
}

void MultiReturnFolio::reload() {
    const SqlDialect& d = sys_.venueDb.dialect();
    // Free or package-child rows show their name behind two spaces, built with the dialect's
    // concatenation.
    const QString indented = d.concat({u"'  '"_s, u"F_FoodName"_s});
    const QString head = u"Select MT.MT_CancelCheckOutTimes,F_ID, Case When "_s;
    // The quantity read is what remains: ordered minus already returned.
    const QString tail = u" else F_FoodName end F_FoodName, F_InputGroupID,F_Note,F_SettleFlag,F_Quantity - F_ReturnedQuantity F_Quantity, "
                         u"F_Price,F_DisRate,F_Monad "
                         u"from Master MT INNER JOIN Folio F ON (MT.MT_ID=F.MT_ID) Where "_s;
    SqlQuery q(sys_.venueDb);
    // Room-opening items are those of the input group flagged as such; otherwise the query takes
    // the parent's children in the group together with the row fId itself.
    if (openRoomItem_) {
        q.setSql(head + u"(F_Price=0) then "_s + indented + tail +
                 u"(F_InputGroupID=?) And (F_OpenRoomFoodFlag=1) Order By F_ID"_s);
        q.bind(IdValue(inputGroupId_));
    } else {
        q.setSql(head + u"(F_IfPackChild=1) Or (F_AutoFreed=1) then "_s + indented + tail +
                 u"(((F_InputGroupID=?) And (F_ParentFoodNo=?)) Or  (F_ID=?)) Order By F_ID"_s);
        q.bind(IdValue(inputGroupId_)).bind(foodNo_).bind(fId_);
    }
    q.exec();
    QList<ReturnListRow> rows;
    while (q.next()) {
        ReturnListRow r;
        r.F_ID = q.value(u"F_ID"_s).toLongLong();
        r.F_FoodName = q.text(u"F_FoodName"_s);
        r.F_InputGroupID = q.text(u"F_InputGroupID"_s);
        r.F_Note = q.text(u"F_Note"_s);
        r.F_SettleFlag = q.toInt(u"F_SettleFlag"_s);
        r.F_Quantity = q.money(u"F_Quantity"_s);
        r.MT_CancelCheckOutTimes = q.toInt(u"MT_CancelCheckOutTimes"_s);
        r.F_Price = q.money(u"F_Price"_s);
        r.F_DisRate = q.money(u"F_DisRate"_s);
        r.F_Monad = q.text(u"F_Monad"_s).trimmed();
        rows.append(r);
    }
    rows_ = rows;
    // The current row is kept when it still exists, and reset to the first row otherwise.
    if (currentRow >= rows_.size()) currentRow = 0;
}

QList<QSqlRecord> MultiReturnFolio::records() const {
    QList<QSqlRecord> out;
    for (const ReturnListRow& r : rows_) {
        QSqlRecord rec;
        auto add = [&](const QString& name, const QVariant& value) {
            QSqlField f(name, value.metaType());
            f.setValue(value);
            rec.append(f);
        };
        add(u"F_ID"_s, r.F_ID);
        add(u"F_FoodName"_s, r.F_FoodName);
        const Money quantity = quantityReturned(r);
        add(u"F_Quantity"_s, quantity.toText());
        add(u"F_Money"_s, amountOf(r, quantity).toText());
        add(u"F_Note"_s, r.F_Note);
        out.append(rec);
    }
    return out;
}

Money MultiReturnFolio::quantityReturned(const ReturnListRow& row) const {
    // With several rows the typed quantity does not apply, and each row counts its full remaining
    // quantity.
    return rows_.size() == 1 ? returnQuantity_ : row.F_Quantity;
}

Money MultiReturnFolio::amountOf(const ReturnListRow& row, Money quantity) {
    // Price x quantity, then x discount rate, rounded to two decimals through text: 12.50 x 3 =
    // 37.50, and at rate 0.9 that gives 33.75.
    const Money value = Money::fromUnits(row.F_Price.units() * quantity.units() / Money::kScale);
    return Money::fromText(Money::fromUnits(value.units() * row.F_DisRate.units() / Money::kScale).toText(2));
}

QString MultiReturnFolio::confirmationText() const {
    QStringList parts;
    Money amount;
    for (const ReturnListRow& row : rows_) {
        // A settled row is returned at the cashier, not by this return.
        if (rows_.size() > 1 && row.F_SettleFlag != 0) continue;
        const Money quantity = quantityReturned(row);
        parts << quantity.toText() + u' ' + row.F_Monad + u' ' + row.F_FoodName.trimmed();
        amount += amountOf(row, quantity);
    }
    // For example: "退 2 份 Tea, 金额 20.00?".
    return u"退 "_s + parts.join(u"、"_s) + u", 金额 "_s + amount.toText() + u"?"_s;
}

QString MultiReturnFolio::takeTypedQuantity(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return u"请输入退单数量!"_s;
    bool whole = false;
    const qint64 n = text.toLongLong(&whole);
    // "2.5" fails the integer parse and gets the whole-number message, as does "-1".
    if (!whole || n < 0) return u"退单数量请输入整数!"_s;
    if (n == 0) return u"退单数量不能为0!"_s;
    const Money quantity = Money::fromWhole(n);
    // A rejected quantity keeps the previous one; an empty return value means it was accepted.
    if (quantity > canReturn_) return u"退单数量不能大于可退数量 "_s + canReturn_.toText() + u"!"_s;
    returnQuantity_ = quantity;
    return {};
}

MultiReturnFolio::Result MultiReturnFolio::confirm() {
    Prompter& prompter = sys_.prompter();
    if (rows_.isEmpty()) return Result::Nothing;
    int groupId = 0;
    try {
        // The group number is reserved before the quantity check and before the question; a
        // database error is shown and the dialog stays open.
        groupId = NextSerialNo(sys_, u"INPUTGROUPID"_s);
    } catch (const DbError& e) {
        prompter.ShowPrompt(e.text());
        return Result::StayOpen;
    }
    // A quantity that is not above zero, or is above what can be returned, ends the dialog with
    // nothing written.
    if (returnQuantity_ <= Money() || returnQuantity_ > canReturn_) return Result::Nothing;
    // The question names what goes back and what it is worth, not only the item.
    if (prompter.ShowPrompt(confirmationText(), PromptYesNoButtons) != PromptYes) return Result::StayOpen;

    const ReturnListRow& first = rows_.first();
    // The record is marked executed only when the first row is not settled.
    const bool executed = first.F_SettleFlag < 1;
    // Writes with InsertReturnRecord, and is handed to ReturnFolioItem in the single-row case
    // only.
    auto writeRecord = [&] {
        InsertReturnRecord(sys_, fId_, QString::fromUtf16(kReturnPlacePrintPoint), returnQuantity_, executed, true);
    };
    if (rows_.size() == 1) {
        if (first.F_SettleFlag != 0) {
            // A settled item is returned at the cashier: only the record.
            AddReturnRecord(sys_, fId_, QString::fromUtf16(kReturnPlacePrintPoint), returnQuantity_, executed, true);
            return Result::Ok;
        }
        const ReturnRowRequest request{first.F_ID, returnQuantity_, groupId, reason, first.MT_CancelCheckOutTimes, 0};
        // The record and the row are written together, so a refused quantity leaves neither.
        switch (ReturnFolioItem(sys_, gifts_, request, writeRecord)) {
            case ReturnRowOutcome::Returned: return Result::Ok;
            case ReturnRowOutcome::TooMuch:
                // Offer what is left now.
                reload();
                // What can be returned is the reloaded remaining quantity, floored at zero, and
                // the typed quantity is capped to it.
                if (rows_.size() == 1) canReturn_ = qMax(Money(), rows_.first().F_Quantity);
                if (returnQuantity_ > canReturn_) returnQuantity_ = canReturn_;
                return Result::StayOpen;
            default:
                // As at the cashier: the request stays on record even when the row could not be
                // returned (a refused gift refund), so it can be executed there.
                AddReturnRecord(sys_, fId_, QString::fromUtf16(kReturnPlacePrintPoint), returnQuantity_, executed, true);
                return Result::Ok;
        }
    }
    // Several rows share a single record under fId_ with the typed quantity; a failure keeps the
    // dialog open before any row is touched.
    if (!AddReturnRecord(sys_, fId_, QString::fromUtf16(kReturnPlacePrintPoint), returnQuantity_, executed, true))
        return Result::StayOpen;
    const QList<ReturnListRow> rows = rows_;
    for (const ReturnListRow& row : rows) {
        if (row.F_SettleFlag != 0) continue;
        // The last field carries the number of rows in this return; each row's outcome is not
        // checked.
        const ReturnRowRequest request{row.F_ID, row.F_Quantity, groupId, reason, row.MT_CancelCheckOutTimes,
                                       int(rows.size())};
        ReturnFolioItem(sys_, gifts_, request);
    }
    // Ok once the loop has run, whatever the individual rows returned.
    return Result::Ok;
}

}  // namespace servora
