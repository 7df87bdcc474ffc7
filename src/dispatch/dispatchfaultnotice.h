#pragma once

#include <QString>

namespace servora {

class DbError;
class TSysset;

// What the status bar says while the database fails the dispatch ("数据库忙, 稍后重试",
// "磁盘已满, 出品单已打印, 等待记录", ...), written to the day's error file once per spell
// rather than on every tick, and the line that says the spell is over.
class DispatchFaultNotice {
public:
    explicit DispatchFaultNotice(TSysset& sys) : sys_(sys) {}

    // Notes the fault; `ticketsWaiting`: printed groups wait for their marking. Answers
    // whether the text changed.
    bool note(const DbError& error, bool ticketsWaiting);
    // The database is fine again; answers whether the text changed.
    bool clear();
    const QString& text() const { return text_; }

private:
    TSysset& sys_;
    QString text_;
};

}  // namespace servora
