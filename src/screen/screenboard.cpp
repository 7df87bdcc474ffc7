/*
 * Keeps a kitchen screen's cards in a ScreenRecord, opened lazily from the settings' path, and
 * hands them to the view through the changed signal. Dispatched groups become cards through show.
 * bump, strike, recall and runner cards change the cards, and each ends in publish, which rereads
 * the up cards and the recently bumped ones into state_. With a printer configured, a bump first
 * prints the stored ticket, and a runner card also writes the runner into Folio. A record error
 * drops record_ so the next call reopens it, and the error reaches state_.problem through
 * noteProblem.
 */
#include "screen/screenboard.h"

#include "dispatch/runnercheck.h"
#include "link/db/dberror.h"
#include "dispatch/dispatchtime.h"
#include "link/db/connection.h"
#include "link/db/query.h"
#include "link/db/sqlplaceholders.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"
#include "platform/core/textutil.h"
#include "platform/printing/ticketcanvas.h"
#include "screen/screenrecord.h"
#include "screen/screenticket.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Bumped cards older than this go from the record when it is opened.
constexpr int kKeepBumpedDays = 2;
// Values bound in one statement to the venue.
constexpr int kBatch = 100;

// orderTime becomes the earliest valid input time among the group's items; for example, 19:05 and
// 19:02 give 19:02. If no item has a valid time, orderTime stays invalid. Each item starts with
// its two boolean fields false.
ScreenCard cardOf(const TSysset& sys, const DispatchGroup& group, const QDateTime& now) {
    ScreenCard card;
    card.printPoint = sys.PrintPointNo;
    card.printGroup = group.PrintGroupID;
    card.inputGroup = group.InputGroupID;
    card.bill = group.MasterID;
    card.room = group.RoomNo;
    card.shownAt = now;
    for (const GroupItem& item : group.Items) {
        const QDateTime ordered = DateTimeFromVariant(item.F_InputTime);
        if (ordered.isValid() && (!card.orderTime.isValid() || ordered < card.orderTime)) card.orderTime = ordered;
        card.items.append({item.F_ID, item.FoodName, item.F_Quantity.toText(), item.F_Monad, item.F_AddsName1,
                           item.F_Note, false, false});
    }
    return card;
}

}  // namespace

ScreenBoard::ScreenBoard(TSysset& sys, ScreenBoardSettings settings, QObject* parent)
    : QObject(parent), sys_(sys), settings_(std::move(settings)) {
    state_.times = settings_.times;
}

ScreenBoard::~ScreenBoard() = default;

void ScreenBoard::setPaperOutput(const TicketOutput& output) {
    // The output is captured by value, so each call hands printTicket a fresh copy it can change.
    paper_ = [output] { return output; };
}

ScreenRecord* ScreenBoard::record() {
    if (!record_) {
        // Opened on first use and again after any error has reset record_; each opening prunes
        // cards bumped more than kKeepBumpedDays before now.
        record_ = std::make_unique<ScreenRecord>(settings_.path);
        record_->prune(sys_.clock().now().addDays(-kKeepBumpedDays));
    }
    return record_.get();
}

void ScreenBoard::noteProblem(const QString& text) {
    // A repeated problem is logged only once, because only a change of text writes the error file.
    // Clearing with an empty text lets the same problem be logged again if it comes back.
    if (text == state_.problem) return;
    state_.problem = text;
    if (!text.isEmpty()) AppendErrorLine(settings_.errorDir, sys_.clock().now(), u"Screen:"_s, text);
}

void ScreenBoard::show(const DispatchGroup& group) {
    const ScreenCard card = cardOf(sys_, group, sys_.clock().now());
    // Kept for the ticket printed at the bump and for the runner's credit check.
    const QByteArray ticket = TicketGroupToJson(group);
    try {
        record()->show(card, ticket);
    } catch (const ScreenRecordError& e) {
        // Opened again at the next group: a folder that comes back heals the record.
        record_.reset();
        noteProblem(e.text());
        emit changed(state_);
        // The record failure is raised as a missing-printer PrinterError, after changed has
        // already carried the problem to the view.
        throw PrinterError(PrinterFault::NoPrinter, e.text());
    }
    ++state_.shownCount;
    noteProblem({});
    publish();
}

QStringList ScreenBoard::troubles() const {
    QStringList out;
    if (!state_.problem.isEmpty()) out << state_.problem;
    const QDateTime now = sys_.clock().now();
    int overdue = 0;
    const ScreenCard* oldest = nullptr;
    for (const ScreenCard& card : state_.cards) {
        // Only cards that AgeOf classes as Overdue are counted; the oldest is the one with the
        // earliest startedAt.
        if (AgeOf(card.startedAt().secsTo(now), settings_.times) != CardAge::Overdue) continue;
        ++overdue;
        if (!oldest || card.startedAt() < oldest->startedAt()) oldest = &card;
    }
    // The minutes in the message are twice lateAfterMinutes; for example, 10 gives 20.
    if (oldest)
        out << u"出品屏: %1 单等待超过 %2 分钟, 最久 房台 %3 %4"_s.arg(overdue)
                   .arg(2 * settings_.times.lateAfterMinutes)
                   .arg(oldest->room, AgeText(oldest->startedAt().secsTo(now)));
    return out;
}

QString ScreenBoard::statusLine() const {
    return u"出品屏: "_s + WaitingCardsText(state_.cards, sys_.clock().now());
}

void ScreenBoard::publish() {
    state_.notice.clear();
    try {
        state_.cards = record()->upCards();
        // Recent cards are those bumped in the last recallMinutes; 5 gives the last 300 seconds.
        // On failure the previous cards stay and changed is still emitted.
        state_.recent = record()->bumpedSince(sys_.clock().now().addSecs(-60LL * settings_.times.recallMinutes));
    } catch (const ScreenRecordError& e) {
        record_.reset();
        noteProblem(e.text());
    }
    emit changed(state_);
}

QString ScreenBoard::printTicket(const ScreenCard& card, const QString& runnerNo, const QString& runnerName) {
    // The group is rebuilt from the JSON stored at show; an empty item list means nothing usable
    // was stored.
    DispatchGroup group = TicketGroupFromJson(record()->ticket(card.id));
    if (group.Items.isEmpty()) return u"出品屏记录中没有这张单的内容, 无法打印"_s;
    if (!runnerNo.isEmpty()) {
        group.RunnerNo = runnerNo;
        group.RunnerName = runnerName;
    }
    // Without setPaperOutput, a default TicketOutput is used.
    TicketOutput paper = paper_ ? paper_() : TicketOutput{};
    paper.screen = nullptr;
    QString failure;
    try {
        if (!PrintGroupTicket(sys_, group, paper))
            failure = paper.canvas && !paper.canvas->lastFaultText().isEmpty() ? paper.canvas->lastFaultText()
                                                                                : u"出品单没有打出"_s;
    } catch (const PrinterError& e) {
        failure = e.text();
    } catch (const DbError& e) {
        failure = e.text();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // A failure that leaves a document open aborts it; an empty return means the ticket printed.
    if (!failure.isEmpty() && paper.canvas && paper.canvas->inDoc()) paper.canvas->abortDoc();
    return failure;
}

void ScreenBoard::bumpCard(const ScreenCard& card, const QString& runnerNo, const QString& runnerName) {
    if (settings_.output == StationOutput::ScreenAndPrinter) {
        // The card goes down only with its ticket in the runner's hand.
        const QString failure = printTicket(card, runnerNo, runnerName);
        // When the print fails the card stays up and nothing is written to the record.
        if (!failure.isEmpty()) {
            noteProblem(u"房台 "_s + card.room + u" 的出品单没有打出, 单子留在屏上: "_s + failure);
            emit changed(state_);
            return;
        }
    }
    const QDateTime now = sys_.clock().now();
    // cardBumped is emitted only when the record reports that the bump took effect; the problem is
    // cleared either way.
    if (record()->bump(card.id, now, runnerName, runnerNo)) emit cardBumped(card.printPoint, card.printGroup, now);
    noteProblem({});
}

void ScreenBoard::bump(qint64 cardId) {
    try {
        // A card id of 0 from card() is treated as not found.
        const ScreenCard card = record()->card(cardId);
        // A card bumped meanwhile (a second tap, a card on the reader) is left as it is.
        if (card.id != 0 && card.isUp()) bumpCard(card, {}, {});
    } catch (const ScreenRecordError& e) {
        record_.reset();
        noteProblem(e.text());
    }
    publish();
}

void ScreenBoard::strike(qint64 cardId, qint64 itemId) {
    try {
        const ScreenCard card = record()->card(cardId);
        for (const ScreenItem& item : card.items) {
            // The item's struck mark is flipped, but only while the card is still up.
            if (item.itemId == itemId && card.isUp()) record()->strike(cardId, itemId, !item.struck);
        }
    } catch (const ScreenRecordError& e) {
        record_.reset();
        noteProblem(e.text());
    }
    publish();
}

void ScreenBoard::recall(qint64 cardId) {
    try {
        const ScreenCard card = record()->card(cardId);
        const QDateTime limit = sys_.clock().now().addSecs(-60LL * settings_.times.recallMinutes);
        // Only a bumped card within recallMinutes of its bump can be recalled; with 5 minutes, a
        // card bumped at 19:00 can be recalled until 19:05.
        if (card.id != 0 && !card.isUp() && card.bumpedAt >= limit) record()->recall(cardId);
    } catch (const ScreenRecordError& e) {
        record_.reset();
        noteProblem(e.text());
    }
    publish();
}

void ScreenBoard::runnerCard(const QString& cardNumber) {
    try {
        const QList<ScreenCard> up = record()->upCards();
        if (up.isEmpty()) {
            state_.notice = u"屏上没有等待出品的单子, 传菜卡没有用到"_s;
            emit changed(state_);
            return;
        }
        // The runner takes the first card that upCards returns.
        const ScreenCard& oldest = up.first();
        const DispatchGroup ticket = TicketGroupFromJson(record()->ticket(oldest.id));
        // The runner is checked against that ticket's AmountDue.
        const RunnerVerdict verdict = CheckRunnerClerk(sys_, cardNumber, ticket.AmountDue);
        if (!verdict.accepted()) {
            noteProblem(u"传菜卡被拒: "_s + verdict.message);
            emit changed(state_);
            return;
        }
        // The runner is written into Folio first, and then the card is bumped with the same runner
        // on its ticket.
        nameRunner(oldest, verdict.runnerNo, verdict.runnerName);
        bumpCard(oldest, verdict.runnerNo, verdict.runnerName);
    } catch (const ScreenRecordError& e) {
        record_.reset();
        noteProblem(e.text());
    } catch (const DbError& e) {
        // A database error arises before the bump, so the card stays up for the next swipe.
        noteProblem(u"数据库出错, 传菜卡没有生效, 请再刷一次: "_s + e.text());
    }
    publish();
}

void ScreenBoard::nameRunner(const ScreenCard& card, const QString& runnerNo, const QString& runnerName) {
    // The group was marked when its card came up, without a runner: the card's items that
    // name none take this one, all or none.
    QList<qint64> items;
    for (const ScreenItem& item : card.items) items << item.itemId;
    // The server's time is taken once and stamps every row.
    const QString now = ServerNowText(sys_);
    Transaction transaction(sys_.venueDb);
    // Ids go in statements of kBatch each, all in one transaction committed after the last; for
    // example, 250 items give statements of 100, 100 and 50.
    for (qsizetype from = 0; from < items.size(); from += kBatch) {
        const QList<qint64> batch = items.mid(from, kBatch);
        SqlQuery q(sys_.venueDb, u"Update Folio Set F_TransClerkNo=?,F_TransClerk=?,F_TransTime=? Where F_ID In ("_s +
                                     SqlPlaceholders(batch.size()) + u") And (F_TransClerkNo Is Null Or F_TransClerkNo='')"_s);
        q.bind(runnerNo).bind(runnerName).bind(now);
        for (qint64 id : batch) q.bind(id);
        q.exec();
    }
    transaction.commit();
}

void ScreenBoard::groupWritten(const DispatchedGroupInfo& info) {
    try {
        // A record error is noted here but not published.
        record()->markWritten(info.PrintPointNo, info.PrintGroupID);
    } catch (const ScreenRecordError& e) {
        record_.reset();
        noteProblem(e.text());
    }
}

void ScreenBoard::refreshFromVenue() {
    // Nothing is done without an open venue connection or when no cards are on screen.
    if (!sys_.venueDb.isOpen() || state_.cards.isEmpty()) return;
    bool moved = false;
    try {
        // Items taken back: the source row's returned quantity.
        QHash<qint64, qint64> cardOfItem;
        QList<qint64> items;
        QHash<QString, QList<qint64>> cardsOfBill;
        for (const ScreenCard& card : std::as_const(state_.cards)) {
            cardsOfBill[card.bill].append(card.id);
            for (const ScreenItem& item : card.items) {
                // Items already marked returned are not asked about again.
                if (item.returned) continue;
                cardOfItem.insert(item.itemId, card.id);
                items.append(item.itemId);
            }
        }
        // Ids are asked in batches of kBatch. Each id found is marked on its card, and moved
        // becomes true when any mark changes the record.
        for (qsizetype from = 0; from < items.size(); from += kBatch) {
            const QList<qint64> batch = items.mid(from, kBatch);
            SqlQuery q(sys_.venueDb, u"Select F_ID From Folio Where F_ReturnedQuantity>0 And F_ID In ("_s +
                                         SqlPlaceholders(batch.size()) + u')');
            for (qint64 id : batch) q.bind(id);
            q.exec();
            QList<qint64> returned;
            while (q.next()) returned.append(q.value(0).toLongLong());
            q.finish();
            for (qint64 id : returned) moved = record()->markReturned(cardOfItem.value(id), id) || moved;
        }
        // Bills moved to another room.
        const QStringList bills = cardsOfBill.keys();
        // Each bill's current room is read from Master. A blank room is skipped; otherwise every
        // card of that bill takes the room.
        for (qsizetype from = 0; from < bills.size(); from += kBatch) {
            const QStringList batch = bills.mid(from, kBatch);
            SqlQuery q(sys_.venueDb, u"Select MT_ID, R_No From Master Where MT_ID In ("_s + SqlPlaceholders(batch.size()) + u')');
            for (const QString& bill : batch) q.bind(bill);
            q.exec();
            QList<std::pair<QString, QString>> rooms;
            while (q.next()) rooms.append({q.text(u"MT_ID"_s), q.text(u"R_No"_s).trimmed()});
            q.finish();
            for (const auto& [bill, room] : rooms) {
                if (room.isEmpty()) continue;
                for (qint64 cardId : cardsOfBill.value(bill)) moved = record()->setRoom(cardId, room) || moved;
            }
        }
    } catch (const ScreenRecordError& e) {
        record_.reset();
        noteProblem(e.text());
        // Set so that publish carries the record problem to the view.
        moved = true;
    } catch (const DbError&) {
        // The venue's troubles are the dispatch's to say; the cards stay as they are.
    }
    // changed is emitted only when something moved or the record failed.
    if (moved) publish();
}

}  // namespace servora
