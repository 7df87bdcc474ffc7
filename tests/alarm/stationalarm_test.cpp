#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "platform/core/clock.h"
#include "alarm/alarmsounder.h"
#include "alarm/alarmtone.h"
#include "alarm/stationalarm.h"

using namespace Qt::StringLiterals;
using namespace servora;

namespace {

const QDateTime kStart(QDate(2026, 3, 14), QTime(21, 0, 0));

}  // namespace

TEST(AlarmTexts, WaitingCountAndAgeOfTheOldest) {
    struct Case {
        int groups;
        int oldestSecondsAgo;  // -1: no entry time
        QString text;
    };
    const Case cases[] = {
        {16, 180, u"已暂停打单: 16 单等待, 最早 3 分钟"_s},
        {16, 239, u"已暂停打单: 16 单等待, 最早 3 分钟"_s},  // whole minutes, not rounded up
        {1, 45, u"已暂停打单: 1 单等待, 最早 45 秒"_s},
        {2, -1, u"已暂停打单: 2 单等待"_s},
        {0, 300, u"已暂停打单: 没有等待的单"_s},
        {3, -5, u"已暂停打单: 3 单等待, 最早 0 秒"_s},  // an entry clock ahead of ours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QDateTime oldest = c.oldestSecondsAgo == -1 ? QDateTime() : kStart.addSecs(-c.oldestSecondsAgo);
        EXPECT_EQ(PausedBannerText(c.groups, oldest, kStart), c.text);
    }
}

namespace {

enum class Level { Quiet, Warning, Raised };

struct Moment {
    int at;  // seconds after the start
    StationFacts facts;
    Level level;
    bool sounds;
    AlarmCause cause;
    const char16_t* banner;  // start of the banner text
};

// Feeds the moments to an alarm (AlarmAfter 30 s, AlarmRepeat 20 s) on a fake clock and
// checks its state, its banner and whether it sounds at each.
void play(const Moment* begin, const Moment* end) {
    FakeClock clock(kStart);
    StationAlarm alarm(clock, AlarmSettings{30, 20});
    for (const Moment* m = begin; m != end; ++m) {
        SCOPED_TRACE(::testing::Message() << "at " << m->at << " s");
        clock.set(kStart.addSecs(m->at));
        EXPECT_EQ(alarm.update(m->facts), m->sounds);
        EXPECT_EQ(alarm.raised(), m->level == Level::Raised);
        EXPECT_EQ(alarm.warning(), m->level == Level::Warning);
        if (m->level == Level::Quiet) {
            EXPECT_TRUE(alarm.bannerText().isEmpty()) << alarm.bannerText().toStdString();
            continue;
        }
        EXPECT_EQ(alarm.cause(), m->cause);
        EXPECT_TRUE(alarm.bannerText().startsWith(QString::fromUtf16(m->banner)))
            << alarm.bannerText().toStdString();
    }
}

StationFacts waiting(int groups, int enteredAt, StationFacts f = {}) {
    f.waitingGroups = groups;
    f.oldestWaiting = kStart.addSecs(enteredAt);
    return f;
}

}  // namespace

// The alarm as a table of moments: at each, the facts the station sees; the alarm's state
// and whether it sounds then.
TEST(StationAlarm, WarnsAtOnceRisesAfterTheDelaySoundsOnRepeatAndClearsByItself) {
    using enum Level;
    StationFacts printerOut = waiting(2, 0);
    printerOut.printerFault = u"打印机缺纸"_s;
    StationFacts paused = waiting(4, 0);
    paused.paused = true;
    StationFacts pausedIdle;
    pausedIdle.paused = true;
    StationFacts linkDown = waiting(1, 220);
    linkDown.linkDown = true;
    StationFacts aside;
    aside.setAsideText = u"点单组 12 数据有误,暂停出品1分钟"_s;
    const StationFacts quiet;
    const Moment moments[] = {
        // A printer failing: amber at once, red after 30 s with one sound.
        {0, printerOut, Warning, false, AlarmCause::PrinterFailing, u"打印机故障: 打印机缺纸 — 2 单等待"},
        {29, printerOut, Warning, false, AlarmCause::PrinterFailing, u"打印机故障: 打印机缺纸"},
        {31, printerOut, Raised, true, AlarmCause::PrinterFailing, u"打印机故障: 打印机缺纸 — 2 单等待"},
        {40, printerOut, Raised, false, AlarmCause::PrinterFailing, u"打印机故障"},
        {51, printerOut, Raised, true, AlarmCause::PrinterFailing, u"打印机故障"},  // 20 s later
        {60, printerOut, Raised, false, AlarmCause::PrinterFailing, u"打印机故障"},
        // Printing resumes: the banner clears at once.
        {61, quiet, Quiet, false, AlarmCause::Count, u""},
        // Paused without work is no alarm, however long (the pause has its own banner).
        {62, pausedIdle, Quiet, false, AlarmCause::Count, u""},
        {200, pausedIdle, Quiet, false, AlarmCause::Count, u""},
        // Paused while the oldest group waited 3 minutes: red at once, and the banner says
        // why nothing goes out: the pause, not the wait.
        {201, paused, Raised, true, AlarmCause::PausedWithWork, u"已暂停打单 — 4 单等待, 最早 3 分钟"},
        {232, paused, Raised, true, AlarmCause::PausedWithWork, u"已暂停打单 — 4 单等待"},
        {233, quiet, Quiet, false, AlarmCause::Count, u""},
        // The link down beats everything; a fresh order waiting 20 s is no alarm yet.
        {240, linkDown, Warning, false, AlarmCause::LinkDown, u"数据库连接中断, 无法出品 — 1 单等待"},
        {271, linkDown, Raised, true, AlarmCause::LinkDown, u"数据库连接中断, 无法出品 — 1 单等待"},
        {272, quiet, Quiet, false, AlarmCause::Count, u""},
        // A group set aside; a stop that ends before the delay starts afresh next time.
        {300, aside, Warning, false, AlarmCause::GroupSetAside, u"点单组 12 数据有误"},
        {320, quiet, Quiet, false, AlarmCause::Count, u""},
        {321, aside, Warning, false, AlarmCause::GroupSetAside, u"点单组 12 数据有误"},
        {350, aside, Warning, false, AlarmCause::GroupSetAside, u"点单组 12 数据有误"},
        {352, aside, Raised, true, AlarmCause::GroupSetAside, u"点单组 12 数据有误,暂停出品1分钟 — 没有等待的单"},
    };
    play(std::begin(moments), std::end(moments));
}

// The reasons the dispatch gives why the point does not dispatch: amber at once, red after
// the delay, and named by the red banner of a long wait instead of "出品单等待过久".
TEST(StationAlarm, TroublesWarnAtOnceAndTheAlarmNamesThem) {
    using enum Level;
    auto trouble = [](StationFacts f, const QString& why) {
        f.troubles << why;
        return f;
    };
    const QString busy = u"数据库忙/磁盘已满, 稍后重试"_s;
    const QString card = u"传菜卡被拒: 未清帐金额已超出传菜限额"_s;
    StationFacts both = trouble(trouble(waiting(2, 100), busy), u"打印机离线"_s);
    const Moment moments[] = {
        {0, trouble(waiting(3, -5), busy), Warning, false, AlarmCause::Trouble, u"数据库忙/磁盘已满, 稍后重试 — 3 单等待, 最早 5 秒"},
        {30, trouble(waiting(3, -5), busy), Raised, true, AlarmCause::Trouble, u"数据库忙/磁盘已满, 稍后重试 — 3 单等待, 最早 35 秒"},
        {31, waiting(3, -5), Raised, false, AlarmCause::LongWait, u"出品单等待过久 — 3 单等待"},
        {60, waiting(1, 58), Quiet, false, AlarmCause::Count, u""},
        // Groups waiting past the delay when the card is refused: red at once, naming the card.
        {100, waiting(2, 40), Raised, true, AlarmCause::LongWait, u"出品单等待过久 — 2 单等待, 最早 1 分钟"},
        {101, trouble(waiting(2, 40), card), Raised, false, AlarmCause::Trouble, u"传菜卡被拒: 未清帐金额已超出传菜限额 — 2 单等待"},
        {121, trouble(waiting(2, 40), card), Raised, true, AlarmCause::Trouble, u"传菜卡被拒"},
        // Every reason at hand is said, most serious first.
        {130, both, Warning, false, AlarmCause::Trouble, u"数据库忙/磁盘已满, 稍后重试; 打印机离线 — 2 单等待"},
        {131, StationFacts{}, Quiet, false, AlarmCause::Count, u""},
    };
    play(std::begin(moments), std::end(moments));
}

// Entry times come from the waiters' terminals; the database's clock measures them. A
// station clock two minutes ahead ages no order, and a count that stands (the link is
// down) keeps ageing by the station's clock.
TEST(StationAlarm, AgesAreMeasuredByTheDatabasesClock) {
    FakeClock clock(kStart);
    StationAlarm alarm(clock, AlarmSettings{30, 20});
    StationFacts facts;
    facts.countedAt = kStart.addSecs(-120);  // our clock runs 2 minutes ahead
    facts.waitingGroups = 1;
    facts.oldestWaiting = facts.countedAt.addSecs(-5);
    EXPECT_FALSE(alarm.update(facts));
    EXPECT_FALSE(alarm.raised());
    clock.advanceMs(25000);
    EXPECT_FALSE(alarm.update(facts));
    EXPECT_FALSE(alarm.raised());
    clock.advanceMs(1000);
    EXPECT_TRUE(alarm.update(facts));
    EXPECT_EQ(alarm.bannerText(), u"出品单等待过久 — 1 单等待, 最早 31 秒"_s);
    // A fresh count with the same skew: the same age.
    facts.countedAt = facts.countedAt.addSecs(26);
    EXPECT_FALSE(alarm.update(facts));
    EXPECT_EQ(alarm.bannerText(), u"出品单等待过久 — 1 单等待, 最早 31 秒"_s);
}

// Fresh orders that each wait just past the delay make the alarm fall and rise many times;
// it sounds when it first rises and then no more often than every repeat interval.
TEST(StationAlarm, AnAlarmThatFallsAndRisesSoundsOnlyAtTheRepeatInterval) {
    FakeClock clock(kStart);
    StationAlarm alarm(clock, AlarmSettings{30, 20});
    QList<int> soundedAt;
    for (int at = 0; at <= 45; ++at) {
        clock.set(kStart.addSecs(at));
        StationFacts facts;
        facts.waitingGroups = 1;
        // Every 5 s an order past the delay rises the alarm; between them a fresh one.
        facts.oldestWaiting = clock.now().addSecs(at % 5 == 0 ? -40 : -2);
        if (alarm.update(facts)) soundedAt << at;
    }
    EXPECT_EQ(soundedAt, (QList<int>{0, 20, 40}));
}

TEST(StationAlarm, AnOrderWaitingLongerThanTheDelayRaisesItWhilePrintingRuns) {
    FakeClock clock(kStart);
    StationAlarm alarm(clock, AlarmSettings{30, 20});
    StationFacts facts;
    facts.waitingGroups = 1;
    facts.oldestWaiting = kStart.addSecs(-30);
    EXPECT_FALSE(alarm.update(facts));  // exactly the delay: not yet
    EXPECT_FALSE(alarm.warning());      // a wait alone gives no warning
    clock.advanceMs(1000);
    EXPECT_TRUE(alarm.update(facts));
    EXPECT_EQ(alarm.bannerText(), u"出品单等待过久 — 1 单等待, 最早 31 秒"_s);
    // The group went out; the next one is fresh.
    facts.oldestWaiting = clock.now().addSecs(-2);
    EXPECT_FALSE(alarm.update(facts));
    EXPECT_FALSE(alarm.raised());
}

TEST(AlarmTone, IsAShortPcmWaveOfItsOwn) {
    const QByteArray wav = AlarmToneWav();
    ASSERT_GT(wav.size(), 44);
    EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
    EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
    auto le32 = [&](int at) {
        return quint32(quint8(wav[at])) | quint32(quint8(wav[at + 1])) << 8 |
               quint32(quint8(wav[at + 2])) << 16 | quint32(quint8(wav[at + 3])) << 24;
    };
    auto le16 = [&](int at) { return quint16(quint8(wav[at]) | quint8(wav[at + 1]) << 8); };
    EXPECT_EQ(le32(4), quint32(wav.size() - 8));
    EXPECT_EQ(le16(20), 1);  // PCM
    EXPECT_EQ(le16(22), 1);  // mono
    EXPECT_EQ(le32(24), 22050u);
    EXPECT_EQ(le16(34), 16);
    EXPECT_EQ(wav.mid(36, 4), QByteArray("data"));
    EXPECT_EQ(le32(40), quint32(wav.size() - 44));
    const double seconds = (wav.size() - 44) / 2.0 / 22050;
    EXPECT_GT(seconds, 0.5);
    EXPECT_LT(seconds, 1.5);
    // Loud, but never clipped, and silent at the very start (soft edges).
    qint16 peak = 0;
    for (int at = 44; at + 1 < wav.size(); at += 2) peak = std::max<qint16>(peak, qAbs(qint16(le16(at))));
    EXPECT_GT(peak, 15000);
    EXPECT_LT(peak, 32000);
    EXPECT_EQ(qint16(le16(44)), 0);
}

// The venue's command runs directly with its words as arguments; nothing is read by a
// shell: an unquoted ";" and "$HOME" reach the program as they stand (a shell would end
// the command at the ";" and put the home folder in place of "$HOME").
TEST(CommandAlarmSounder, RunsTheProgramWithItsArgumentsAndNoShell) {
    QTemporaryDir dir;
    ASSERT_FALSE(dir.path().contains(u' '));
    const QString semicolon = dir.filePath(u"rang;here"_s);
    const QString home = dir.filePath(u"$HOME"_s);
    QStringList notes;
    CommandAlarmSounder sounder(u"touch %1 %2"_s.arg(semicolon, home), [&](const QString& t) { notes << t; });
    EXPECT_EQ(sounder.program(), u"touch"_s);
    EXPECT_EQ(sounder.arguments(), (QStringList{semicolon, home}));
    sounder.ring();
    QElapsedTimer waited;
    waited.start();
    while (!(QFile::exists(semicolon) && QFile::exists(home)) && waited.elapsed() < 10000) QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(semicolon));
    EXPECT_TRUE(QFile::exists(home));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);
    EXPECT_TRUE(notes.isEmpty());

    CommandAlarmSounder missing(u"/nonexistent/servora-bell --loud"_s, [&](const QString& t) { notes << t; });
    missing.ring();
    missing.ring();
    EXPECT_EQ(notes, QStringList{u"报警命令无法启动: /nonexistent/servora-bell"_s});
}
