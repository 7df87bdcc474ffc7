#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "dispatch/dispatchgroup.h"
#include "dispatch/groupprint.h"

namespace servora {

class TSysset;

// How a confirmation window closed: OK tells the dispatch cycle to write the group back;
// anything else leaves it pending.
enum class ModalResult { None, Ok, Cancel };

// The runner label's first words.
inline constexpr char16_t kSwipeRunnerCardText[] = u"请刷传菜员卡......";

// What the confirmation window does, apart from drawing it: it holds one input group, takes
// runners' cards, prints the group's ticket and decides how the window closes. The window
// (TfrmSelectPrint) only shows this state and forwards clicks and cards; tests drive it
// directly.
class SelectPrint final : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Reads the group's items again (the cycle's group query).
        std::function<void(DispatchGroup&)> reloadItems;
        // Pauses the dispatch timer (the window's "暂停打单").
        std::function<void()> pauseAutoPrint;
        // Waits while serving events (WaitMs); tests wait for nothing.
        std::function<void(int)> wait;
    };

    SelectPrint(TSysset& sys, DispatchGroup& group, TicketOutput output, Hooks hooks,
                QObject* parent = nullptr);

    TSysset& sys() const { return sys_; }
    DispatchGroup& group() const { return group_; }

    // The runner label: hidden at first, "请刷传菜员卡......" until a card says otherwise.
    QString runnerLabelText() const { return labelText_; }
    bool runnerLabelVisible() const { return labelVisible_; }
    void setRunnerLabelVisible(bool visible);

    bool okEnabled() const { return okEnabled_; }
    ModalResult modalResult() const { return result_; }
    // Whether a ticket of the group was printed by this window or for it.
    bool ticketPrinted() const { return ticketPrinted_; }

    // Reopens the item query and computes the group's amounts again.
    void reopen();
    // Reads the group again and prints its ticket (a new print group number each time);
    // a group found empty prints nothing (EmptiedBeforePrint) and answers false.
    bool print();
    // Why the last runner's card was refused ("未清帐金额已超出传菜限额!"); empty once one
    // is accepted.
    const QString& refusal() const { return refusal_; }

    // A runner's card, or with RunnerNo already filled the runner named by the items: checks
    // the runner and, when this print point prints on the card, prints and closes with OK.
    // A database error propagates; the window stays open.
    void CheckRunnerCard(const QString& cardNumber);
    void btnOkClick();      // "&P.确定出品"
    void btnCancelClick();  // "&C.取消"
    void btnPauseAutoPrintClick();  // "暂停打单"

signals:
    // The label, the total or the items changed.
    void changed();
    // The window is to close with this result.
    void closeRequested(ModalResult result);
    // A runner's card was refused (why, as the label says it), or, with an empty text, one
    // was accepted.
    void cardRefused(const QString& why);

private:
    void closeWith(ModalResult result);
    void setLabel(const QString& text, bool visible);
    void waitWhilePrinting();

    TSysset& sys_;
    DispatchGroup& group_;
    TicketOutput output_;
    Hooks hooks_;
    QString labelText_ = QString::fromUtf16(kSwipeRunnerCardText);
    bool labelVisible_ = false;
    bool okEnabled_ = true;
    bool ticketPrinted_ = false;
    QString refusal_;
    ModalResult result_ = ModalResult::None;
};

// Shows the confirmation window modally. The window's loop keeps timers and card readers
// served; the dispatch tick guards itself against re-entry. The widget version shows
// TfrmSelectPrint; tests answer with clicks and cards of their own.
class ConfirmationPresenter {
public:
    virtual ~ConfirmationPresenter() = default;
    virtual ModalResult showModal(SelectPrint& window) = 0;
};

}  // namespace servora
