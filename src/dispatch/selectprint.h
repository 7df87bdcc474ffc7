#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "dispatch/dispatchgroup.h"
#include "dispatch/groupprint.h"

namespace servora {

class Prompter;
class TSysset;

// How a confirmation window closed: OK tells the dispatch cycle to write the group back;
// anything else leaves it pending.
enum class ModalResult { None, Ok, Cancel };

// The runner label's first words.
inline constexpr char16_t kSwipeRunnerCardText[] = u"请刷传菜员卡......";

// What the confirmation window shows and where its clicks and cards go. The window
// (TfrmSelectPrint) draws this and nothing else: the logic itself (SelectPrint) when both
// live on one thread, or its mirror on the window thread when the dispatch engine runs the
// logic on its own (RemoteConfirmation).
class ConfirmationView : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual const DispatchGroup& shownGroup() const = 0;
    // The runner label: hidden at first, "请刷传菜员卡......" until a card says otherwise.
    virtual QString runnerLabelText() const = 0;
    virtual bool runnerLabelVisible() const = 0;
    virtual bool okEnabled() const = 0;
    virtual ModalResult modalResult() const = 0;
    // Where a failure of a click or a card is said.
    virtual Prompter& errorPrompter() const = 0;

    virtual void CheckRunnerCard(const QString& cardNumber) = 0;
    virtual void btnOkClick() = 0;      // "&P.确定出品"
    virtual void btnCancelClick() = 0;  // "&C.取消"
    virtual void btnPauseAutoPrintClick() = 0;  // "暂停打单"

signals:
    // The label, the total or the items changed.
    void changed();
    // The window is to close with this result.
    void closeRequested(ModalResult result);
};

// What the confirmation window does, apart from drawing it: it holds one input group, takes
// runners' cards, prints the group's ticket and decides how the window closes. The window
// (TfrmSelectPrint) only shows this state and forwards clicks and cards; tests drive it
// directly.
class SelectPrint final : public ConfirmationView {
    Q_OBJECT
public:
    struct Hooks {
        // Reads the group's items again (the cycle's group query).
        std::function<void(DispatchGroup&)> reloadItems;
        // Pauses the dispatch timer (the window's "暂停打单").
        std::function<void()> pauseAutoPrint;
        // Pauses this thread for a moment (the printer's busy polls); it serves no events,
        // so nothing can enter the window's logic meanwhile. Tests wait for nothing.
        std::function<void(int)> wait;
        // The printer took the group's ticket whole: the cycle notes it in its journal at
        // once, before the window closes.
        std::function<void()> accepted;
    };

    SelectPrint(TSysset& sys, DispatchGroup& group, TicketOutput output, Hooks hooks,
                QObject* parent = nullptr);

    TSysset& sys() const { return sys_; }
    DispatchGroup& group() const { return group_; }
    const DispatchGroup& shownGroup() const override { return group_; }
    Prompter& errorPrompter() const override;

    QString runnerLabelText() const override { return labelText_; }
    bool runnerLabelVisible() const override { return labelVisible_; }
    void setRunnerLabelVisible(bool visible);

    bool okEnabled() const override { return okEnabled_; }
    ModalResult modalResult() const override { return result_; }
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
    void CheckRunnerCard(const QString& cardNumber) override;
    void btnOkClick() override;
    void btnCancelClick() override;
    void btnPauseAutoPrintClick() override;

signals:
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

// Shows the confirmation window. The dispatch cycle opens it and goes on when `done` comes
// with the window's result, at once or later: meanwhile the cycle waits as a state, not in
// a loop of its own. The default answers at once with showModal's result, for presenters
// that answer on the spot (tests answer with clicks and cards of their own); the station's
// presenters open the window and answer when it closes.
class ConfirmationPresenter {
public:
    virtual ~ConfirmationPresenter() = default;
    virtual void open(SelectPrint& window, std::function<void(ModalResult)> done) {
        done(showModal(window));
    }
    virtual ModalResult showModal(SelectPrint&) { return ModalResult::Cancel; }
};

}  // namespace servora
