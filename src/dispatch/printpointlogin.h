#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <functional>

namespace servora {

class TSysset;

// The print point login: which print point this station works as, checked by password and
// by the computer it may run on. On success the print point's row is copied into the
// station's profile.
class PrintPointLogin {
public:
    using PasswordDecoder = std::function<QString(const QString& stored)>;

    struct Entry {
        QString name;    // PFS_Name as stored, shown in the list
        QString number;  // PFS_No, trimmed
    };

    enum class Outcome {
        NothingSelected,     // no print point chosen: nothing happens
        NoSuchPrintPoint,    // the chosen number has no row: nothing happens
        WrongPassword,       // stays open, no message
        ComputerRefused,     // "你的电脑被限制登录该出品点!" was shown
        StyleSetUnreadable,  // profile copied, but the room board style could not be read
        LoggedIn,
    };

    // What the login found for the room board's style set.
    enum class StyleSource { Untouched, RowMissing, FromRow };

    struct Result {
        Outcome outcome = Outcome::NothingSelected;
        StyleSource style = StyleSource::Untouched;
        QSqlRecord styleRow;  // the Sys_MainFormSet row when style == FromRow
    };

    PrintPointLogin(TSysset& sys, PasswordDecoder decodePassword);

    // The program reads and writes dates as yyyy-MM-dd; a station whose conversion does not
    // round-trip cannot run.
    static bool DateFormatIsSound();

    // Reads every print point; false (and an empty list) when the table cannot be read.
    bool loadPrintPoints();
    const QList<Entry>& printPoints() const { return entries_; }

    Result login(int index, const QString& password, const QString& hostName);
    Result loginByNumber(const QString& number, const QString& password, const QString& hostName);

private:
    void copyProfile(const QSqlRecord& row);

    TSysset& sys_;
    PasswordDecoder decodePassword_;
    QList<QSqlRecord> rows_;
    QList<Entry> entries_;
};

}  // namespace servora
