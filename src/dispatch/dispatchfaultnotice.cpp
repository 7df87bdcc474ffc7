/*
 * Keeps one status text per spell of database faults. note() builds the text from the fault's kind
 * and whether printed tickets wait, and writes an error-file line only when that text differs from
 * the current one. clear() writes the recovery line once and empties the text. Both answer whether
 * the status bar needs redrawing.
 */
#include "dispatch/dispatchfaultnotice.h"

#include "link/db/dberror.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

QString faultWords(DbFault fault) {
    // Statement faults, and any kind not listed, leave the switch and take the general wording
    // below.
    switch (fault) {
        case DbFault::Busy: return u"数据库忙"_s;
        case DbFault::DiskFull: return u"磁盘已满"_s;
        case DbFault::IoError: return u"数据库读写出错"_s;
        case DbFault::LinkLost: return u"数据库连接断开"_s;
        case DbFault::Statement: break;
    }
    return u"出品记录失败"_s;
}

}  // namespace

bool DispatchFaultNotice::note(const DbError& error, bool ticketsWaiting) {
    const QString text =
        faultWords(error.fault()) + (ticketsWaiting ? u", 出品单已打印, 等待记录"_s : u", 稍后重试"_s);
    // The whole text is compared, so a new fault kind or a change in ticketsWaiting logs a fresh
    // line, while the same fault on the next tick logs nothing and answers false.
    if (text == text_) return false;
    // The statement that met the fault, so that the IT person sees which step it stopped.
    const QString statement = error.statement().simplified().left(80);
    AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s,
                    text + u": "_s + error.text() +
                        (statement.isEmpty() ? QString() : u" [语句: "_s + statement + u']'));
    text_ = text;
    return true;
}

bool DispatchFaultNotice::clear() {
    // Without a noted fault nothing is logged, so a healthy database never writes the recovery
    // line.
    if (text_.isEmpty()) return false;
    AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s,
                    u"数据库已恢复,出品单已全部记录"_s);
    text_.clear();
    return true;
}

}  // namespace servora
