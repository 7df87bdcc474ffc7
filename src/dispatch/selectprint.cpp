#include "dispatch/selectprint.h"

#include "dispatch/groupamounts.h"
#include "dispatch/runnercheck.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"
#include "dispatch/threadpause.h"
#include "platform/printing/ticketcanvas.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Closing the window is held back while the printer is still busy with the ticket.
constexpr int kPrintingPollMs = 50;
constexpr int kAfterPrintMs = 100;
// Give up waiting for a printer that never says it is done (one minute).
constexpr int kMaxPrintingPolls = 1200;

// The refusal without the label's exclamation mark, to stand inside a sentence.
QString RefusalWords(QString message) {
    while (message.endsWith(u'!') || message.endsWith(u'！')) message.chop(1);
    return message;
}

}  // namespace

SelectPrint::SelectPrint(TSysset& sys, DispatchGroup& group, TicketOutput output, Hooks hooks,
                         QObject* parent)
    : ConfirmationView(parent), sys_(sys), group_(group), output_(std::move(output)),
      hooks_(std::move(hooks)) {
    if (!hooks_.wait) hooks_.wait = [](int ms) { PauseThreadMs(ms); };
}

Prompter& SelectPrint::errorPrompter() const { return sys_.prompter(); }

void SelectPrint::setRunnerLabelVisible(bool visible) {
    if (labelVisible_ == visible) return;
    labelVisible_ = visible;
    emit changed();
}

void SelectPrint::setLabel(const QString& text, bool visible) {
    labelText_ = text;
    labelVisible_ = visible;
    emit changed();
}

void SelectPrint::closeWith(ModalResult result) {
    result_ = result;
    emit closeRequested(result);
}

void SelectPrint::reopen() {
    if (hooks_.reloadItems) hooks_.reloadItems(group_);
    ComputeAmounts(sys_, group_);
    emit changed();
}

bool SelectPrint::print() {
    // Read again just before printing: another print point may have taken the items while
    // the window waited for a card or a click. An emptied group prints nothing and draws
    // no number.
    group_.EmptiedBeforePrint = false;
    if (hooks_.reloadItems) {
        reopen();
        if (group_.Items.isEmpty()) {
            group_.EmptiedBeforePrint = true;
            return false;
        }
    }
    const bool printed = DoFunPrint(sys_, group_, output_);
    if (printed) {
        ticketPrinted_ = true;
        if (hooks_.accepted) hooks_.accepted();
    }
    return printed;
}

void SelectPrint::waitWhilePrinting() {
    if (output_.canvas) {
        for (int polls = 0; polls < kMaxPrintingPolls && output_.canvas->printing(); ++polls)
            hooks_.wait(kPrintingPollMs);
    }
    hooks_.wait(kAfterPrintMs);
}

void SelectPrint::CheckRunnerCard(const QString& cardNumber) {
    reopen();
    const Money due = group_.AmountDue;

    if (group_.RunnerNo.isEmpty()) {
        const RunnerVerdict verdict = CheckRunnerClerk(sys_, cardNumber, due);
        if (!verdict.accepted()) {
            if (verdict.outcome == RunnerVerdict::Outcome::UnknownCard ||
                verdict.outcome == RunnerVerdict::Outcome::NoCarryRight) {
                group_.RunnerNo.clear();
                group_.RunnerName.clear();
            }
            // A refused card says why where the runner looks, and to the cycle.
            refusal_ = verdict.message;
            setLabel(verdict.message, true);
            emit cardRefused(RefusalWords(verdict.message));
            return;
        }
        if (!refusal_.isEmpty()) emit cardRefused(QString());
        refusal_.clear();
        group_.RunnerNo = verdict.runnerNo;
        group_.RunnerName = verdict.runnerName;
        setLabel(u"传菜员:"_s + group_.RunnerName, true);
    }

    if (sys_.PrintMode == 0 || group_.RunnerGiven) {
        if (print()) {
            waitWhilePrinting();
            closeWith(ModalResult::Ok);
        } else if (group_.EmptiedBeforePrint) {
            closeWith(ModalResult::Cancel);  // nothing left to carry
        } else {
            setLabel(u"打单失败,请重新刷传菜员卡!"_s, true);
        }
    }
    // Otherwise the window shows the runner and "&P.确定出品" prints.
}

void SelectPrint::btnOkClick() {
    if (!okEnabled_) return;
    okEnabled_ = false;
    emit changed();
    struct Reenable {
        SelectPrint* self;
        ~Reenable() {
            self->okEnabled_ = true;
            emit self->changed();
        }
    } reenable{this};

    if (sys_.HallPayMode != 0 || sys_.TransNeedCard) {
        // A runner's card is needed first.
        if (sys_.PrintMode == 1 && !group_.RunnerNo.isEmpty()) {
            if (print()) {
                closeWith(ModalResult::Ok);
            } else if (group_.EmptiedBeforePrint) {
                closeWith(ModalResult::Cancel);
            } else {
                // Marking the group without its ticket would lose the order.
                sys_.prompter().ShowPrompt(u"打单失败,请选'确定出品'重现打印出品单!"_s);
            }
        }
        return;
    }
    if (sys_.PrintMode == 0 || sys_.ManuSelectMode != 0) {
        closeWith(ModalResult::Ok);  // the ticket was printed before the window came up
        return;
    }
    if (print())
        closeWith(ModalResult::Ok);
    else if (group_.EmptiedBeforePrint)
        closeWith(ModalResult::Cancel);
    else
        sys_.prompter().ShowPrompt(u"打单失败,请选'确定出品'重现打印出品单!"_s);
}

void SelectPrint::btnCancelClick() {
    closeWith(sys_.ManuSelectMode == 1 ? ModalResult::Ok : ModalResult::Cancel);
}

void SelectPrint::btnPauseAutoPrintClick() {
    if (hooks_.pauseAutoPrint) hooks_.pauseAutoPrint();
    // Paused, the window has nothing more to wait for: it closes and its group stays
    // pending (a ticket it already printed is marked all the same).
    closeWith(ModalResult::Cancel);
}

}  // namespace servora
