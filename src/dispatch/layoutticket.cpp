/*
 * Draws a group's kitchen tickets on a TicketCanvas in the fixed layout. DoFunDirectPrint builds
 * one LayoutPrinter and asks it for each of PrintTimes copies. Each copy becomes either one group
 * ticket or one PrintItemTicket document per item. Lines go down the page: each step adds a line
 * height and a gap to y, and TicketWriter answers the y to continue from. A LayoutError sends the
 * part already drawn to paper. Printer, database and other errors drop the open document. Every
 * error is logged, and the outcome is reported through DirectPrintResult.
 */
#include "dispatch/layoutticket.h"

#include <stdexcept>

#include "dispatch/dispatchtime.h"
#include "dispatch/groupamounts.h"
#include "dispatch/ticketwriter.h"
#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"
#include "dispatch/threadpause.h"
#include "platform/printing/ticketcanvas.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

constexpr int kRuleLength = 56;      // hyphens of the group ticket's rules
constexpr int kItemRuleLength = 45;  // equals signs under an item ticket's header
const QString kItemFooter = u"--------------出品联--------------"_s;
// Used for the group ticket's footer and for every line of an item ticket.
const QString kFooterFace = u"Times New Roman"_s;
// A log text, not a statement: kept in two pieces so that nothing reads it as one.
const QString kLogText = u" Sysset.DoFunDirectPrint Update "_s + u"F_IfPrinted Error:"_s;

// A ticket that cannot be laid out (an item without a name in layout 3).
class LayoutError : public std::runtime_error {
public:
    // Caught by type in DoFunDirectPrint, so the message text only reaches the log.
    LayoutError() : std::runtime_error("Assertion failure") {}
};

QString dateTimeText(const QDateTime& t) {
    return t.date().toString(u"yyyy-MM-dd"_s) + u' ' + t.time().toString(u"hh:mm"_s);
}

// Holds references to every constructor argument, so it must not outlive the DoFunDirectPrint call
// that builds it.
class LayoutPrinter {
public:
    LayoutPrinter(TSysset& sys, TicketCanvas& canvas, const QString& venueName,
                  const QList<GroupItem>& items, const LayoutTicketValues& values)
        : sys_(sys), cv_(canvas), w_(canvas), venue_(venueName), items_(items), v_(values) {
        const GroupItem first = items.value(0);
        // A first item settled below 1 shows its pay way name, and any other shows the fixed paid
        // text. The first item decides for the whole group.
        payText_ = first.F_SettleFlag < 1 ? first.F_PayWayName : u"已支付"_s;
        // A negative whole quantity on the first item makes the whole ticket a return. Only then
        // is the authorising clerk printed.
        isReturn_ = WholeMoney(first.F_Quantity) < Money();
        authoriser_ = isReturn_ ? first.F_AuthorizeClerkName : QString();
    }

    void printCopy(int copy) {
        const bool first = copy == 1;
        // Copy 1 follows MergeWay and later copies follow SecondMode: 1 prints a group ticket, 0
        // prints item tickets, and any other value prints nothing for that copy. For example, with
        // PrintTimes 2, MergeWay 1 and SecondMode 1, copy 1 is a group ticket and copy 2 is one
        // ticket per item.
        if ((first && sys_.MergeWay == 1) || (!first && sys_.SecondMode == 0)) groupTicket(copy);
        else if ((first && sys_.MergeWay == 0) || (!first && sys_.SecondMode == 1)) itemTickets(copy);
    }

private:
    int lineHeight() { return cv_.textHeight(u"出品打印"_s); }
    void font(int size, bool bold = false) {
        cv_.setBold(bold);
        cv_.setFontSize(size);
    }

    // Only copies 1 and 2 can take a name from the settings; other copies, or those left unnamed,
    // print their number.
    QString groupCopyLabel(int copy) const {
        if (copy == 1 && !sys_.FirstName.isEmpty()) return u' ' + sys_.FirstName;
        if (copy == 2 && !sys_.SecondName.isEmpty()) return u' ' + sys_.SecondName;
        return u" 第"_s + QString::number(copy) + u"联"_s;
    }

    // The column headings; answers the top of their last line.
    int headings(int y) {
        // When unit prices are off, the amount heading is left empty, but its column stays in
        // place.
        const bool price = sys_.PrintUnitPrice;
        const int step = lineHeight();
        // Layouts 1 and 3 share four columns, and layout 2 puts notes under the name so it has
        // three. Any other layout draws no headings and returns y unchanged.
        switch (sys_.TicketLayout) {
            case 1:
            case 3:
                return w_.row(y,
                              {{0, u"菜品"_s, true},
                               {sys_.QtyColumnX, u"数量"_s},
                               {sys_.AmountColumnX, price ? u"金额"_s : QString()},
                               {sys_.RemarkColumnX, u"备注"_s}},
                              step);
            case 2:
                return w_.row(y,
                              {{0, u"菜品/备注"_s, true},
                               {sys_.QtyColumnX, u"数量"_s},
                               {sys_.AmountColumnX, price ? u"金额"_s : QString()}},
                              step);
            default:
                return y;
        }
    }

    void groupTicket(int copy) {
        cv_.beginDoc();
        const QDateTime printed = ServerNow(sys_);
        // "落单时间" is when the guest ordered, not when the ticket came out.
        const QString when = dateTimeText(GroupOrderTime(items_, printed));
        cv_.setFontName(QString::fromUtf16(kTicketFace));

        // Starts 15 below the top. The room, reserve clerk, Master and print point lines then each
        // step down by a line height plus 5 to 10.
        int y = 15;
        font(16, true);
        y = w_.text(0, y, u"房台: "_s + v_.RoomNo, lineHeight());
        if (sys_.HallPayMode == 1) {
            y += lineHeight() + 10;
            font(13);
            y = w_.text(0, y, u"订房人:"_s + v_.ReserveClerk, lineHeight());
        }
        y += lineHeight() + 10;
        font(13);
        y = w_.text(0, y, u"主单:"_s + v_.MasterID.right(7), lineHeight());
        // A reprint says when it was printed again, so it is not taken for a new order.
        const QString mark = v_.Reprint ? (isReturn_ ? u"退单--重打 "_s : u"重打 "_s) + dateTimeText(printed)
                                        : (isReturn_ ? u"退单"_s : QString());
        if (!mark.isEmpty()) {
            // The width is measured on the whole Master number, although only its last 7
            // characters print, so the mark always clears them.
            const int w = cv_.textWidth(u"主单:   "_s + v_.MasterID);
            // A long Master number leaves no room: the mark takes the next line.
            if (w + cv_.textWidth(mark) <= w_.paperWidth()) cv_.textOut(w, y, mark);
            else y = w_.text(0, y + lineHeight(), mark, lineHeight());
        }

        y += lineHeight() + 5;
        font(12);
        QString head = u"出品:"_s + sys_.PrintPointNo + u"  序号:"_s + v_.PrintGroupID;
        if (sys_.PrintTimes > 1) head += groupCopyLabel(copy);
        y = w_.text(0, y, head, lineHeight());

        y += lineHeight() + 3;
        font(sys_.TicketFontSize);
        const QString rule = w_.rule(u'-', kRuleLength);
        cv_.textOut(0, y, rule);
        y += lineHeight() + 3;
        y = headings(y);
        y += lineHeight() + 3;
        cv_.setFontSize(sys_.TicketFontSize);
        cv_.textOut(0, y, rule);

        // The spacing only ever grows, and stays grown for the rest of the run.
        sys_.TicketLineSpacing = std::max(sys_.TicketLineSpacing, cv_.textHeight(u"备"_s));
        const int s = sys_.TicketLineSpacing;
        QString clerk;
        bool charged = false;
        for (const GroupItem& item : items_) {
            const QString qty = WholeText(item.F_Quantity) + item.F_Monad;
            const QString amount = sys_.PrintUnitPrice ? WholeText(item.F_Money) : QString();
            switch (sys_.TicketLayout) {
                case 1:
                case 3:
                    y += s;
                    // Layout 3 stops at an item whose name measures under one pixel wide. It draws
                    // that name, then throws so that the items above it still print.
                    if (sys_.TicketLayout == 3 && cv_.textWidth(item.FoodName) < 1) {
                        cv_.textOut(0, y, item.FoodName);
                        throw LayoutError();
                    }
                    y = w_.row(y,
                               {{0, item.FoodName, true},
                                {sys_.QtyColumnX, qty},
                                {sys_.AmountColumnX, amount},
                                {sys_.RemarkColumnX, item.F_Note, true}},
                               s);
                    break;
                case 2:
                    y += s;
                    y = w_.text(0, y, item.FoodName, s);
                    y += s;
                    y = w_.row(y,
                               {{sys_.RemarkColumnX, item.F_Note, true},
                                {sys_.QtyColumnX, qty},
                                {sys_.AmountColumnX, amount}},
                               s);
                    break;
                default:
                    break;
            }
            // The footer shows the clerk of the last item in the group.
            clerk = item.F_InputClerk;
            if (!item.F_AddsName1.isEmpty()) {
                y += lineHeight() + 5;
                // Each flavour gets its own line, indented 160.
                y = w_.text(160, y, item.F_AddsName1, lineHeight() + 5);
            }
            // The flag test ignores case. One "N" item is enough to allow the payment lines.
            if (item.F_Flag.toUpper() == u"N"_s) charged = true;
        }

        y += lineHeight() + 5;
        cv_.textOut(0, y, rule);
        y += 5 + lineHeight() + 1;
        cv_.setFontName(kFooterFace);
        cv_.setFontSize(11);

        // Footer A belongs to HallPayMode 0 and footer B to HallPayMode 1 or TransNeedCard. With
        // mode 0 and TransNeedCard both are printed, A first.
        const bool footerA = sys_.HallPayMode == 0;
        if (footerA) {
            if (sys_.PrintTotalAmount > 0)
                y = w_.text(cv_.textWidth(u"光棍节香槟特惠"_s), y, u"合  计:"_s + WholeText(v_.Total),
                            lineHeight());
            y += lineHeight() + 10;
            y = w_.text(0, y, u" 点单人:"_s + clerk, lineHeight());
            y += lineHeight() + 10;
            y = w_.text(0, y, u"落单时间:"_s + when, lineHeight());
            if (!authoriser_.isEmpty()) {
                y += lineHeight() + 10;
                y = w_.text(0, y, u"退单授权:"_s + authoriser_, lineHeight());
            }
        }
        if (sys_.HallPayMode == 1 || sys_.TransNeedCard) {
            // After footer A, footer B goes on the next line instead of over its last one.
            if (footerA) y += lineHeight() + 10;
            y = w_.text(0, y, u"时间:"_s + when + u" 点单:"_s + clerk, lineHeight());
            y += lineHeight() + 2;
            y = w_.text(0, y, u"时间:"_s + dateTimeText(printed) + u" 传菜:"_s + v_.RunnerName, lineHeight());
            if (!authoriser_.isEmpty()) {
                y += lineHeight() + 3;
                y = w_.text(0, y, u"退单授权:"_s + authoriser_, lineHeight());
            }
            // Payment lines need all of three things: hall pay mode 1, the ShouKuanHuiZongFlag
            // setting, and at least one "N" item.
            if (sys_.HallPayMode == 1 && sys_.ShouKuanHuiZongFlag && charged) paymentLines(y);
        }
        if (sys_.PrintRunnerSignLine > 0) {
            // Leaves three item-line spacings of blank space for the signature.
            y += 3 * sys_.TicketLineSpacing;
            cv_.textOut(0, y, u"传菜员签字:"_s);
        }
        // A footer font taller than the spacing would have the rule cut through its last line.
        y += std::max(sys_.TicketLineSpacing, lineHeight());
        cv_.textOut(0, y, w_.rule(u'-', kRuleLength));  // in the footer's font
        cv_.endDoc();
    }

    void paymentLines(int& y) {
        // The second column starts at the width of a sample room fee text, so totals line up under
        // each other.
        const int v = cv_.textWidth(u"房台费:123456789"_s);
        const QString total = u"合计:"_s + WholeText(v_.Total);
        const QString pay = u"支付:"_s + payText_;
        y += lineHeight() + 3;
        // A reprint shows only the payment and the total, with no room fee or amount due.
        if (v_.Reprint) {
            y = w_.row(y, {{0, pay, true}, {v, total}}, lineHeight());
            return;
        }
        // Once the low limit is reached the room fee cell is empty, but its row still carries the
        // total.
        const QString floor = v_.LowLimitReached ? QString() : u"房台费:"_s + WholeText(v_.LowLimitMoney);
        y = w_.row(y, {{0, floor, true}, {v, total}}, lineHeight());
        y += lineHeight() + 3;
        y = w_.row(y, {{0, pay, true}, {v, u"应收:"_s + WholeText(v_.AmountDue)}}, lineHeight());
    }

    // Each item prints on its own ticket under the group's order time. Copy 1 uses the numbered
    // label even when FirstName is set.
    void itemTickets(int copy) {
        const QDateTime ordered = GroupOrderTime(items_, ServerNow(sys_));
        QString label;
        if (copy == 2) label = sys_.SecondName.isEmpty() ? u"  第2联"_s : sys_.SecondName;
        else label = u"第"_s + QString::number(copy) + u"联"_s;
        for (const GroupItem& item : items_) {
            TMenuInfo info;
            info.Date = u"日期:"_s + dateTimeText(ordered);
            info.CopyLabel = label;
            info.Venue = venue_;
            info.Serial = u"流水号:"_s + v_.PrintGroupID;
            info.Clerk = u"落单人:"_s + item.F_InputClerk;
            info.Master = u"主单:"_s + v_.MasterID.right(7) + u" 房台号:  "_s + v_.RoomNo;
            info.Name = item.FoodName;
            info.Price = item.F_Price.toText(2);
            info.Unit = item.F_Monad;
            info.Quantity = WholeText(item.F_Quantity);
            info.Flavour = item.F_AddsName1.isEmpty() ? QString() : u"口味:"_s + item.F_AddsName1;
            info.Note = u"备注:"_s + item.F_Note;
            // Each ticket is a whole document. The loop below polls printing() every 50 ms, so the
            // next item's document never begins while one is still printing.
            PrintItemTicket(sys_, cv_, info);
            while (cv_.printing()) PauseThreadMs(50);
        }
    }

    TSysset& sys_;
    TicketCanvas& cv_;
    TicketWriter w_;
    const QString& venue_;
    const QList<GroupItem>& items_;
    const LayoutTicketValues& v_;
    QString payText_;
    bool isReturn_ = false;
    QString authoriser_;
};

}  // namespace

// Divides the units of WholeMoney's result by Money::kScale, so the text holds no decimals.
QString WholeText(Money amount) { return QString::number(WholeMoney(amount).units() / Money::kScale); }

void PrintItemTicket(TSysset& sys, TicketCanvas& cv, const TMenuInfo& info) {
    TicketWriter w(cv);
    // A step is the height of a fixed sample text plus 2, taken in whichever font is current at
    // the call.
    auto step = [&cv] { return cv.textHeight(u"出品打印"_s) + 2; };
    cv.beginDoc();
    cv.setFontName(kFooterFace);
    cv.setFontSize(12);
    cv.setBold(false);
    int y = w.text(0, 0, info.Venue, step());
    // Each gap is the height of one of the info texts in the current font plus 2, not a fixed
    // step.
    y += cv.textHeight(info.Clerk) + 2;
    cv.setFontSize(15);
    y = w.text(0, y, info.Master, step());
    y += cv.textHeight(info.Venue) + 2;
    cv.setFontSize(10);
    y = w.text(0, y, info.Clerk + u' ' + info.Serial, step());
    y += cv.textHeight(info.Venue) + 2;
    cv.setFontName(kFooterFace);
    cv.setFontSize(10);
    y = w.text(0, y, info.Date + u"  "_s + info.CopyLabel, step());
    y += cv.textHeight(info.Master);
    cv.setFontName(kFooterFace);
    cv.setFontSize(9);
    cv.textOut(0, y, w.rule(u'=', kItemRuleLength));
    // The extra 14 sets the item row apart from the "=" rule above it.
    y += cv.textHeight(info.Spare1) + 14;
    cv.setFontSize(12);
    y = w.row(y, {{0, info.Name, true}, {300, info.Quantity}, {340, info.Unit}}, step());
    if (sys.PrintUnitPrice) {
        y += cv.textHeight(u"项目名称"_s) + 2;
        cv.setFontSize(12);
        // From the printed texts: the item ticket shows the list price, not the discount.
        const Money price = Money::fromText(info.Price);
        const Money quantity = Money::fromText(info.Quantity);
        // The amount is recomputed from the printed texts: the list price times the whole
        // quantity.
        const Money amount = price.times(quantity.units() / Money::kScale);
        y = w.row(y, {{0, info.Price}, {300, amount.toText(2)}}, step());
    }
    // Each extra prints only when its text is non-empty. Note always carries its "备注:" prefix, so
    // it always prints.
    for (const QString* extra : {&info.Flavour, &info.Note, &info.Spare2}) {
        if (extra->isEmpty()) continue;
        y += cv.textHeight(info.Unit) + 2;
        cv.setFontSize(12);
        y = w.text(0, y, *extra, step());
    }
    y += cv.textHeight(info.Unit) + 2;
    cv.setFontSize(12);
    // The footer text is handed to fitted with '-' to fill the ticket's width.
    cv.textOut(0, y, w.fitted(kItemFooter, u'-'));
    cv.endDoc();
}

bool DoFunDirectPrint(TSysset& sys, TicketCanvas& canvas, const QString& venueName,
                      const QList<GroupItem>& items, const LayoutTicketValues& values,
                      DirectPrintResult* result) {
    // Writes the result only when a pointer was given. It answers true for Printed alone, so
    // LayoutError also answers false.
    auto answer = [&](DirectPrintResult r) {
        if (result) *result = r;
        return r == DirectPrintResult::Printed;
    };
    auto log = [&](const QString& text) {
        AppendErrorLine(sys.LogDir, sys.clock().now(), kLogText, text);
    };
    try {
        LayoutPrinter printer(sys, canvas, venueName, items, values);
        // With PrintTimes below 1, nothing is drawn, yet the call reports Printed.
        if (sys.PrintTimes < 1) return answer(DirectPrintResult::Printed);
        // An exception in any copy skips every copy after it. Copies already finished have gone to
        // the printer.
        for (int copy = 1; copy <= sys.PrintTimes; ++copy) printer.printCopy(copy);
        return answer(DirectPrintResult::Printed);
    } catch (const LayoutError& e) {
        log(QString::fromUtf8(e.what()));
        // What was drawn goes to paper, so the kitchen sees the items before the bad one.
        try {
            // A LayoutError arrives with the document still open. Ending it prints the lines drawn
            // so far, and a printer failure at that point turns the answer into NotPrinted.
            if (canvas.inDoc()) canvas.endDoc();
        } catch (const PrinterError& pe) {
            log(pe.text());
            return answer(DirectPrintResult::NotPrinted);
        }
        return answer(DirectPrintResult::LayoutError);
    } catch (const PrinterError& e) {
        // Abort, unlike endDoc, discards the half-drawn document, so no partial ticket reaches the
        // kitchen.
        if (canvas.inDoc()) canvas.abortDoc();
        log(e.text());
    } catch (const DbError& e) {
        if (canvas.inDoc()) canvas.abortDoc();
        log(e.text());
    } catch (const std::exception& e) {
        if (canvas.inDoc()) canvas.abortDoc();
        log(QString::fromUtf8(e.what()));
    }
    // Reached only after a printer, database or other std::exception error, each already logged.
    return answer(DirectPrintResult::NotPrinted);
}

}  // namespace servora
