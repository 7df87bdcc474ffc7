/*
 * Lets a station choose and enter a print point. loadPrintPoints must run first: it keeps every
 * PrintFoodSet row and a name and number list for the picker, and both login entries look rows up
 * in that cache. loginByNumber checks the password through the injected decoder, then the computer
 * restriction, then copies the row into TSysset and reads the room board style set. Each failed
 * check returns at once with its own outcome.
 */
#include "dispatch/printpointlogin.h"

#include <QDate>

#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// A null column gives an empty string rather than the variant's own text.
QString text(const QSqlRecord& row, const QString& column) {
    const QVariant v = row.value(column);
    return v.isNull() ? QString() : v.toString();
}

// The column name goes along so that a conversion failure can name it.
int integer(const QSqlRecord& row, const QString& column) {
    return VariantToInt(row.value(column), column);
}

}  // namespace

PrintPointLogin::PrintPointLogin(TSysset& sys, PasswordDecoder decodePassword)
    : sys_(sys), decodePassword_(std::move(decodePassword)) {}

bool PrintPointLogin::DateFormatIsSound() {
    // The sample must survive parsing and formatting unchanged; a station whose date conversion
    // alters either step fails.
    const QString sample = u"2018-02-24"_s;
    const QDate date = QDate::fromString(sample, u"yyyy-MM-dd"_s);
    return date.isValid() && date.toString(u"yyyy-MM-dd"_s) == sample;
}

bool PrintPointLogin::loadPrintPoints() {
    // Both lists are cleared first, so a failed read leaves them empty rather than holding the
    // previous load.
    rows_.clear();
    entries_.clear();
    SqlQuery query(sys_.venueDb, u"Select * from PrintFoodSet"_s);
    if (!SafeOpen(sys_, query)) return false;
    rows_ = query.fetchAll();
    for (const QSqlRecord& row : rows_)
        entries_.append({text(row, u"PFS_Name"_s), text(row, u"PFS_No"_s).trimmed()});
    return true;
}

PrintPointLogin::Result PrintPointLogin::login(int index, const QString& password,
                                               const QString& hostName) {
    // An index out of range, such as -1 when nothing is chosen, gives NothingSelected.
    if (index < 0 || index >= entries_.size()) return {};
    return loginByNumber(entries_.at(index).number, password, hostName);
}

PrintPointLogin::Result PrintPointLogin::loginByNumber(const QString& number,
                                                       const QString& password,
                                                       const QString& hostName) {
    Result result;
    if (number.isEmpty()) return result;
    const QSqlRecord* row = nullptr;
    for (const QSqlRecord& candidate : rows_) {
        // The first row whose trimmed PFS_No matches wins, so duplicate numbers resolve to the
        // first row read.
        if (text(candidate, u"PFS_No"_s).trimmed() == number) {
            row = &candidate;
            break;
        }
    }
    if (!row) {
        result.outcome = Outcome::NoSuchPrintPoint;
        return result;
    }

    const QString stored = text(*row, u"PFS_PassWord"_s);
    // With no stored password the expected value is a null QString, which compares equal to an
    // empty one, so an empty entry passes.
    const QString expected = stored.isEmpty() ? QString() : decodePassword_(stored.trimmed());
    if (expected != password) {
        result.outcome = Outcome::WrongPassword;
        return result;
    }

    const QString limitedTo = text(*row, u"PFS_LimitedPcName"_s).trimmed();
    // Host names are compared without case; an empty limit admits any computer.
    if (!limitedTo.isEmpty() && limitedTo.toUpper() != hostName.toUpper()) {
        sys_.prompter().ShowPrompt(u"你的电脑被限制登录该出品点!"_s);
        result.outcome = Outcome::ComputerRefused;
        return result;
    }

    // The profile is copied before the style lookup, so even StyleSetUnreadable leaves the station
    // set to this point.
    copyProfile(*row);

    const QString styleId = text(*row, u"PFS_MainFormSetID"_s).trimmed();
    // MFS_ID is a number: an identifier that is not one names no set and is not asked for
    // (SQL Server would raise a conversion error).
    const std::optional<qint64> styleNumber = SqlDialect::wholeNumber(styleId);
    // An empty id leaves the style Untouched; a non-numeric one such as "A2" is RowMissing without
    // a query; a number such as "12" queries MFS_ID=12 and gives FromRow or RowMissing.
    if (!styleId.isEmpty() && !styleNumber) {
        result.style = StyleSource::RowMissing;
    } else if (styleNumber) {
        SqlQuery style(sys_.venueDb, u"Select * from Sys_MainFormSet Where MFS_ID=?"_s);
        style.bind(*styleNumber);
        if (!SafeOpen(sys_, style)) {
            result.outcome = Outcome::StyleSetUnreadable;
            return result;
        }
        if (style.next()) {
            result.style = StyleSource::FromRow;
            result.styleRow = style.record();
        } else {
            result.style = StyleSource::RowMissing;
        }
    }
    result.outcome = Outcome::LoggedIn;
    return result;
}

void PrintPointLogin::copyProfile(const QSqlRecord& row) {
    TSysset& s = sys_;
    s.PrintPointNo = text(row, u"PFS_No"_s).trimmed();
    s.PrintPointName = text(row, u"PFS_Name"_s).trimmed();
    s.SetCode = text(row, u"PFS_SetCode"_s).trimmed();
    s.IfMixPrint = integer(row, u"PFS_IfMixPrint"_s) != 0;
    s.MixPrintTimes = text(row, u"PFS_MixPrintTimes"_s);
    s.TransFoodLocate = text(row, u"PFS_TransFoodLocate"_s);
    s.PrintMode = integer(row, u"PFS_PrintMode"_s);
    s.ManuSelectMode = integer(row, u"PFS_ManuSelectMode"_s);
    s.TransNeedCard = integer(row, u"PFS_TransNeedCard"_s) != 0;
    s.BillFormat = static_cast<qint16>(integer(row, u"PFS_BillFormat"_s));
    s.ShouKuanHuiZongFlag = integer(row, u"PFS_ShouKuanHuiZongFlag"_s) != 0;
    s.PrintTimes = integer(row, u"PFS_PrintTimes"_s);
    s.MergeWay = integer(row, u"PFS_MergeWay"_s);
    s.SecondMode = integer(row, u"PFS_SecondMode"_s);
    s.CanReturnFolio = integer(row, u"PFS_CanReturnFolio"_s) != 0;
    s.CanReplaceFood = integer(row, u"PFS_CanReplaceFood"_s) != 0;
    s.FirstName = text(row, u"PFS_FirstName"_s);
    s.SecondName = text(row, u"PFS_SecondName"_s);
    s.IDMode = static_cast<qint16>(integer(row, u"PFS_IDMode"_s));
    // The current clerk is set to the print point itself, by number and name.
    s.CurClerkNo = s.PrintPointNo;
    s.CurClerkName = text(row, u"PFS_Name"_s);
    // Mix-print overrides the card flag read just above.
    if (s.IfMixPrint) s.TransNeedCard = false;
}

}  // namespace servora
