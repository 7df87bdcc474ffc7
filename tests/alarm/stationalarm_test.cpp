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

// The alarm as a table of moments: at each, the facts the station sees; the alarm's state
// and whether it sounds then. AlarmAfter 30 s, AlarmRepeat 20 s.
TEST(StationAlarm, RisesAfterTheDelaySoundsOnRepeatAndClearsByItself) {
    struct Step {
        int at;  // seconds after the start
        StationFacts facts;
        bool raised;
        bool sounds;
        AlarmCause cause;
        const char16_t* banner;  // start of the banner text
    };
    auto waiting = [](int groups, int enteredAt, StationFacts f = {}) {
        f.waitingGroups = groups;
        f.oldestWaiting = kStart.addSecs(enteredAt);
        return f;
    };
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
    const Step steps[] = {
        // A printer failing: nothing for 30 s, then the banner and one sound.
        {0, printerOut, false, false, AlarmCause::Count, u""},
        {29, printerOut, false, false, AlarmCause::Count, u""},
        {31, printerOut, true, true, AlarmCause::PrinterFailing, u"打印机故障: 打印机缺纸 — 2 单等待"},
        {40, printerOut, true, false, AlarmCause::PrinterFailing, u"打印机故障"},
        {51, printerOut, true, true, AlarmCause::PrinterFailing, u"打印机故障"},  // 20 s later
        {60, printerOut, true, false, AlarmCause::PrinterFailing, u"打印机故障"},
        // Printing resumes: the banner clears at once.
        {61, quiet, false, false, AlarmCause::Count, u""},
        // Paused without work is no alarm, however long.
        {62, pausedIdle, false, false, AlarmCause::Count, u""},
        {200, pausedIdle, false, false, AlarmCause::Count, u""},
        // Paused with groups waiting counts from when work was first seen waiting (its
        // oldest group is older still: that wait raises the alarm too, the pause goes first).
        {201, paused, true, true, AlarmCause::LongWait, u"出品单等待过久 — 4 单等待, 最早 3 分钟"},
        {232, paused, true, true, AlarmCause::PausedWithWork, u"已暂停打单 — 4 单等待"},
        {233, quiet, false, false, AlarmCause::Count, u""},
        // The link down beats everything; a fresh order waiting 20 s is no alarm yet.
        {240, linkDown, false, false, AlarmCause::Count, u""},
        {271, linkDown, true, true, AlarmCause::LinkDown, u"数据库连接中断, 无法出品 — 1 单等待"},
        {272, quiet, false, false, AlarmCause::Count, u""},
        // A group set aside; a stop that ends before the delay starts afresh next time.
        {300, aside, false, false, AlarmCause::Count, u""},
        {320, quiet, false, false, AlarmCause::Count, u""},
        {321, aside, false, false, AlarmCause::Count, u""},
        {350, aside, false, false, AlarmCause::Count, u""},
        {352, aside, true, true, AlarmCause::GroupSetAside, u"点单组 12 数据有误,暂停出品1分钟 — 没有等待的单"},
    };
    FakeClock clock(kStart);
    StationAlarm alarm(clock, AlarmSettings{30, 20});
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "at " << step.at << " s");
        clock.set(kStart.addSecs(step.at));
        EXPECT_EQ(alarm.update(step.facts), step.sounds);
        EXPECT_EQ(alarm.raised(), step.raised);
        if (step.raised) {
            EXPECT_EQ(alarm.cause(), step.cause);
            EXPECT_TRUE(alarm.bannerText().startsWith(QString::fromUtf16(step.banner)))
                << alarm.bannerText().toStdString();
        } else {
            EXPECT_TRUE(alarm.bannerText().isEmpty());
        }
    }
}

TEST(StationAlarm, AnOrderWaitingLongerThanTheDelayRaisesItWhilePrintingRuns) {
    FakeClock clock(kStart);
    StationAlarm alarm(clock, AlarmSettings{30, 20});
    StationFacts facts;
    facts.waitingGroups = 1;
    facts.oldestWaiting = kStart.addSecs(-30);
    EXPECT_FALSE(alarm.update(facts));  // exactly the delay: not yet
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

// The venue's command runs directly with its words as arguments; quotes keep a word
// together and nothing is read by a shell.
TEST(CommandAlarmSounder, RunsTheProgramWithItsArgumentsAndNoShell) {
    QTemporaryDir dir;
    const QString marker = dir.filePath(u"rang here; rm -rf x"_s);
    QStringList notes;
    CommandAlarmSounder sounder(u"touch \"%1\""_s.arg(marker), [&](const QString& t) { notes << t; });
    EXPECT_EQ(sounder.program(), u"touch"_s);
    EXPECT_EQ(sounder.arguments(), QStringList{marker});
    sounder.ring();
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(marker) && waited.elapsed() < 10000) QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_TRUE(notes.isEmpty());

    CommandAlarmSounder missing(u"/nonexistent/servora-bell --loud"_s, [&](const QString& t) { notes << t; });
    missing.ring();
    missing.ring();
    EXPECT_EQ(notes, QStringList{u"报警命令无法启动: /nonexistent/servora-bell"_s});
}
