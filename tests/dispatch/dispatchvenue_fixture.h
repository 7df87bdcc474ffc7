/*
 * Gives dispatch tests a venue held in a TestStation database. It has room V01, open master M1,
 * and a DispatchCycle that prints to a RecordingCanvas and asks a ScriptedPresenter to confirm.
 * Tests call order() to insert Folio rows, run the cycle, then read results back through folio,
 * ticketsPrinted and ticketHas. Members are declared with st before cycle, so the station exists
 * when the cycle is built from st.sys().
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "dispatch/dispatchcycle.h"
#include "dispatch/selectprint.h"
#include "link/db/query.h"
#include "platform/printing/recordingcanvas.h"
#include "support/teststation.h"

namespace servora::testing {

// One ordered item as a waiters' terminal enters it.
struct OrderLine {
    // With the defaults, an item goes in group 1 on printer 01 under master M1.
    QString masterId = QStringLiteral("M1");
    qint64 group = 1;          // F_InputGroupID
    int groupCount = 0;        // F_InputGroupCount
    QString printer = QStringLiteral("01");
    QString name = QStringLiteral("百威啤酒");
    // Price and quantity are kept as C strings and stored as text columns.
    const char* price = "15";
    const char* quantity = "1";
    QString flag = QStringLiteral("N");
    int settleFlag = 0;
    int autoFreed = 0;
    int packChild = 0;
    QString transClerkNo = QString();  // runner already named by the terminal (transfer mode)
    QString transClerk = QString();
};

// The confirmation window as a person at the station answers it: a script of clicks and
// cards played against the window's own logic, until the window closes.
class ScriptedPresenter final : public ConfirmationPresenter {
public:
    // Ok, Cancel and Pause map to the window's three buttons.
    enum class Step { Ok, Cancel, Pause };
    struct Action {
        Step step = Step::Ok;
        QString card;  // a card swiped instead of a click when not empty
    };
    static Action click(Step step) { return Action{step, {}}; }
    static Action swipe(const QString& card) { return Action{Step::Ok, card}; }

    // Plays the script until the window sets a modal result; later actions are skipped. If the
    // script runs out first, the window's result is returned as it stands, possibly None.
    ModalResult showModal(SelectPrint& window) override {
        ++shown;
        // Runner label visibility is recorded before onShow can change the window.
        labelVisibleAtShow.append(window.runnerLabelVisible());
        if (onShow) onShow(window);
        for (const Action& action : script) {
            if (!action.card.isEmpty()) {
                window.CheckRunnerCard(action.card);
            } else if (action.step == Step::Ok) {
                window.btnOkClick();
            } else if (action.step == Step::Cancel) {
                window.btnCancelClick();
            } else {
                window.btnPauseAutoPrintClick();
            }
            if (window.modalResult() != ModalResult::None) break;
        }
        labels.append(window.runnerLabelText());
        return window.modalResult();
    }

    QList<Action> script;
    std::function<void(SelectPrint&)> onShow;
    int shown = 0;
    QList<bool> labelVisibleAtShow;
    QStringList labels;  // the runner label as each window closed
};

// A print point "01" serving printer 01 on a fresh venue: room V01 with an open Master M1,
// the cycle printing to a recording canvas, waits that take no time, and a scripted
// confirmation window.
class DispatchVenue {
public:
    // Settings and the system date are written before the room and master rows. After that the
    // cycle gets its output, presenter and a wait that records milliseconds instead of sleeping.
    explicit DispatchVenue(TestStation::Storage storage = TestStation::Storage::Memory)
        : st(storage), cycle(st.sys()) {
        TSysset& s = st.sys();
        s.PrintPointNo = QStringLiteral("01");
        s.PrintTimes = 1;
        s.MergeWay = 1;
        st.setSysPara(QStringLiteral("系统日期"), QStringLiteral("2026-03-14"));
        addRoom(QStringLiteral("V01"));
        openMaster(QStringLiteral("M1"), QStringLiteral("V01"));
        output.canvas = &canvas;
        cycle.setTicketOutput(output);
        cycle.setPresenter(&presenter);
        cycle.setWait([this](int ms) { waits.append(ms); });
        cycle.PrinterNos = {QStringLiteral("01")};
    }

    void addRoom(const QString& room, const QString& transLocate = {}) {
        // An empty transLocate is stored as NULL, not as an empty string.
        st.insert(QStringLiteral("OK_Room"),
                  {{"R_No", room}, {"R_TransFoodLocate", transLocate.isEmpty() ? QVariant() : transLocate}});
    }
    void openMaster(const QString& masterId, const QString& room, int settleMode = 0,
                    int lowLimit = 0) {
        st.insert(QStringLiteral("Master"), {{"MT_ID", masterId}, {"R_No", room},
                                             {"MT_State", QStringLiteral("1")},
                                             {"MT_SettleMode", settleMode},
                                             {"MT_LowLimitMoney", lowLimit},
                                             {"MT_ReserveClerk", QStringLiteral("李经理")}});
    }
    qint64 order(const OrderLine& line) {
        st.insert(QStringLiteral("Folio"),
                  {{"MT_ID", line.masterId}, {"F_InputGroupID", line.group},
                   {"F_InputGroupCount", line.groupCount}, {"F_PrinterNo", line.printer},
                   {"F_FoodName", line.name}, {"F_Monad", QStringLiteral("份")},
                   {"F_Price", QString::fromUtf8(line.price)},
                   {"F_Quantity", QString::fromUtf8(line.quantity)}, {"F_Flag", line.flag},
                   {"F_SettleFlag", line.settleFlag}, {"F_AutoFreed", line.autoFreed},
                   {"F_IfPackChild", line.packChild},
                   {"F_TransClerkNo", line.transClerkNo.isEmpty() ? QVariant() : line.transClerkNo},
                   {"F_TransClerk", line.transClerk.isEmpty() ? QVariant() : line.transClerk},
                   {"F_InputTime", QStringLiteral("2026-03-14 20:25:00")},
                   {"F_InputClerk", QStringLiteral("小王")}});
        // The new row's id is read as the highest F_ID, which assumes ids only grow.
        return st.scalar(QStringLiteral("select max(F_ID) from Folio")).toLongLong();
    }
    void addRunner(const QString& no, const QString& name, const QString& card, int right = 1,
                   const char* credit = "1000", int roomLimit = 0) {
        st.insert(QStringLiteral("Clerk"),
                  {{"C_No", no}, {"C_Name", name}, {"C_CardNo", card}, {"C_Rights_TransFood", right},
                   {"C_CreditMoney", QString::fromUtf8(credit)}, {"C_LimitRoomsOfHall", roomLimit}});
    }

    // One column of one Folio row.
    QVariant folio(qint64 id, const QString& column) {
        // The column name is spliced into the SQL text, and only the id is bound.
        return st.scalar(QStringLiteral("select ") + column + QStringLiteral(" from Folio where F_ID=?"),
                         {id});
    }
    int ticketsPrinted() const { return static_cast<int>(canvas.documents.size()); }
    // The item names on a ticket.
    bool ticketHas(int document, const QString& text) const {
        for (const QString& t : canvas.texts(document))
            if (t.contains(text)) return true;
        return false;
    }
    // Runs the cycle directly, with no scheduler or timer.
    void ticks(int count) {
        for (int i = 0; i < count; ++i) cycle.tick();
    }

    TestStation st;
    RecordingCanvas canvas;
    TicketOutput output;
    ScriptedPresenter presenter;
    DispatchCycle cycle;
    QList<int> waits;
};

}  // namespace servora::testing
