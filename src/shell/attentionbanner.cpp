/*
 * Builds the alarm's facts from the dispatch engine's status, and shows them on a label. present
 * feeds the facts to the StationAlarm and rings the sounder when update returns true. It then
 * picks one of four kinds and lets showAs word, colour and show or hide the label. alarmRaised is
 * emitted only when the alarm rises or changes its cause.
 */
#include "shell/attentionbanner.h"

#include "alarm/alarmsounder.h"
#include "dispatch/dispatchengine.h"
#include "platform/core/clock.h"

using namespace Qt::StringLiterals;

namespace servora {

StationFacts AttentionFacts(const StationFacts& last, const DispatchStatus& status, bool linkOpen,
                            bool paused) {
    StationFacts facts = last;
    facts.linkDown = !linkOpen || status.linkDown;
    facts.paused = paused;
    facts.setAsideText = status.setAsideText;
    facts.printerFault = status.printerFault;
    facts.troubles = status.troubles;
    // Without a fresh count, the waiting groups, the oldest wait and the count time keep their
    // values from `last`, so a failed count never zeroes the wait.
    if (status.countKnown) {
        facts.waitingGroups = status.waitingGroups;
        facts.oldestWaiting = status.oldestWaiting;
        facts.countedAt = status.countedAt;
    }
    return facts;
}

AttentionBanner::AttentionBanner(const Clock& clock, AlarmSettings settings, QWidget* parent)
    : QLabel(parent), clock_(clock), alarm_(clock, settings) {
    setObjectName(u"lblAttention"_s);
    setWordWrap(true);
    setMinimumHeight(44);
    setContentsMargins(12, 4, 12, 4);
    QFont bannerFont = font();
    bannerFont.setPixelSize(22);  // read from across the counter
    bannerFont.setBold(true);
    setFont(bannerFont);
    hide();
}

AttentionBanner::~AttentionBanner() = default;

void AttentionBanner::setSounder(std::unique_ptr<AlarmSounder> sounder) { sounder_ = std::move(sounder); }

void AttentionBanner::present(const StationFacts& facts) {
    // Read before update, so that afterwards a new rise and a change of cause can both be told
    // apart from an alarm that simply stays up.
    const bool wasRaised = alarm_.raised();
    const AlarmCause named = alarm_.cause();
    // The ring happens only when update asks for it and a sounder was set.
    if (alarm_.update(facts) && sounder_) sounder_->ring();

    const QString paused = PausedBannerText(facts.waitingGroups, facts.oldestWaiting, clock_.now());
    if (alarm_.raised()) {
        // Paused by staff, the reason to give is the pause, not the wait it causes.
        const bool waitOfThePause = facts.paused && (alarm_.cause() == AlarmCause::LongWait ||
                                                     alarm_.cause() == AlarmCause::PausedWithWork);
        showAs(Kind::Alarm, waitOfThePause ? paused : alarm_.bannerText());
    } else if (alarm_.warning()) {
        showAs(Kind::Warning, alarm_.bannerText());
    } else if (facts.paused) {
        showAs(Kind::Paused, paused);
    } else {
        showAs(Kind::Hidden, QString());
    }
    // While the alarm stays up with the same cause, nothing is emitted again, so the console gets
    // one line per rise or change of reason.
    if (alarm_.raised() && (!wasRaised || alarm_.cause() != named)) emit alarmRaised(text());
}

void AttentionBanner::showAs(Kind kind, const QString& words) {
    kind_ = kind;
    setText(words);
    switch (kind) {
        case Kind::Alarm: setStyleSheet(u"QLabel { background: #c62828; color: white; }"_s); break;
        case Kind::Warning:
        case Kind::Paused: setStyleSheet(u"QLabel { background: #ffb300; color: black; }"_s); break;
        // Hidden keeps whatever style sheet was last set, since the label is made invisible
        // anyway.
        case Kind::Hidden: break;
    }
    setVisible(kind != Kind::Hidden);
}

}  // namespace servora
