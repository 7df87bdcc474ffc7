#include <gtest/gtest.h>

#include <QApplication>
#include <QAudioDevice>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QPushButton>
#include <QWindow>
#include <QTemporaryDir>
#include <QTimer>

#include "alarm/alarmsounder.h"
#include "alarm/audiooutput.h"
#include "alarm/soundeffectsounder.h"
#include "dispatch/dispatchcycle.h"
#include "dispatch/ui/selectprintwindow.h"
#include "platform/printing/recordingcanvas.h"
#include "platform/core/clock.h"
#include "shell/attentionbanner.h"
#include "shell/exitguard.h"
#include "shell/mainwindow.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

QString plainDecode(const QString& stored) { return stored; }

// Stands in for the speaker: counts the rings.
class CountingSounder final : public AlarmSounder {
public:
    explicit CountingSounder(int& rings) : rings_(rings) {}
    void ring() override { ++rings_; }

private:
    int& rings_;
};

}  // namespace

// Who may end the station: everyone after "确定要退出出品系统吗?" is answered yes; a kiosk
// only with the print point's password as well.
TEST(ExitGuard, AsksFirstAndAKioskWantsThePrintPointPassword) {
    struct Case {
        const char* what;
        bool kiosk;
        int answer;
        std::optional<QString> typed;  // none: the password window was cancelled
        bool linkUp;
        bool leaves;
        QStringList prompts;
    };
    const QString question = QString::fromUtf16(kExitQuestion);
    const Case cases[] = {
        {"answered no", false, PromptNo, u"7"_s, true, false, {question}},
        {"answered yes", false, PromptYes, std::nullopt, true, true, {question}},
        {"kiosk, no", true, PromptNo, u"7"_s, true, false, {question}},
        {"kiosk, cancelled", true, PromptYes, std::nullopt, true, false, {question}},
        {"kiosk, wrong", true, PromptYes, u"8"_s, true, false, {question, u"密码错误!"_s}},
        {"kiosk, empty", true, PromptYes, u""_s, true, false, {question, u"密码错误!"_s}},
        {"kiosk, right", true, PromptYes, u"7"_s, true, true, {question}},
        {"kiosk, link down", true, PromptYes, u"7"_s, false, false,
         {question, u"数据库连接不上, 无法核对密码, 出品系统继续运行"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestStation station;
        station.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_PassWord", u"7"_s}});
        station.sys().PrintPointNo = u"01"_s;
        if (!c.linkUp) station.db().close();
        station.prompter().answerNext(c.answer);
        int asked = 0;
        const bool leaves = ConfirmExit(station.sys(), c.kiosk, [&] { ++asked; return c.typed; }, plainDecode);
        EXPECT_EQ(leaves, c.leaves);
        EXPECT_EQ(station.prompter().texts, c.prompts);
        EXPECT_EQ(station.prompter().buttonCodes.value(0), PromptYesNoButtons);
        EXPECT_EQ(asked, c.kiosk && c.answer == PromptYes ? 1 : 0);
    }
}

// A print point without a password lets its kiosk end on an empty password, as its login does.
TEST(ExitGuard, APrintPointWithoutPasswordTakesAnEmptyOne) {
    TestStation station;
    station.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}});
    station.sys().PrintPointNo = u"01"_s;
    EXPECT_TRUE(ConfirmExit(station.sys(), true, [] { return std::optional<QString>(u""_s); }, plainDecode));
    EXPECT_FALSE(ConfirmExit(station.sys(), true, [] { return std::optional<QString>(u"1"_s); }, plainDecode));
}

// The close button and "退出系统" go through the guard; the program's own close (a timed
// run ending) does not.
TEST(ExitGuard, TheWindowStaysOpenUntilTheGuardLetsItGo) {
    TestStation station;
    TfrmMain window(station.sys(), plainDecode);
    bool allow = false;
    int asked = 0;
    window.setExitGuard([&] { ++asked; return allow; });
    window.show();
    EXPECT_FALSE(window.requestExit());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(asked, 1);
    allow = true;
    EXPECT_TRUE(window.requestExit());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(asked, 2);

    window.show();
    allow = false;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(asked, 2);
}

namespace {

class AttentionTest : public ::testing::Test {
protected:
    AttentionTest() {
        station.sys().PrintPointNo = u"01"_s;
        station.setSysPara(u"系统日期"_s, u"2026-03-14"_s);
        station.insert(u"OK_Room"_s, {{"R_No", u"V01"_s}});
        station.insert(u"Master"_s, {{"MT_ID", u"M1"_s}, {"R_No", u"V01"_s}, {"MT_State", u"I"_s}});
    }
    // The main window of a station whose alarm comes after `alarmAfter` seconds and
    // repeats every 20.
    void start(int alarmAfter) {
        TSysset& sys = station.sys();
        sys.AlarmAfterSeconds = alarmAfter;
        sys.AlarmRepeatSeconds = 20;
        window = std::make_unique<TfrmMain>(sys, plainDecode);
        window->setTicketOutput(TicketOutput{&canvas, u"金樽KTV"_s, {}});
        window->PrinterNos = {u"01"_s};
        window->dispatchCycle().setWait([](int) {});
        window->setAlarmSounder(std::make_unique<CountingSounder>(rings));
    }
    // A group of `items` entered `secondsAgo` seconds before the station's clock.
    void order(int group, int items, int secondsAgo) {
        const QString entered = station.clock().now().addSecs(-secondsAgo).toString(u"yyyy-MM-dd hh:mm:ss"_s);
        for (int i = 0; i < items; ++i)
            station.insert(u"Folio"_s, {{"MT_ID", u"M1"_s}, {"F_InputGroupID", group}, {"F_InputGroupCount", items},
                                        {"F_PrinterNo", u"01"_s}, {"F_FoodName", u"科罗娜"_s}, {"F_Price", u"25"_s},
                                        {"F_Quantity", u"1"_s}, {"F_Flag", u"N"_s}, {"F_InputTime", entered}});
    }
    void tick(int seconds) {
        station.clock().advanceMs(qint64(seconds) * 1000);
        window->updateAttention();
    }

    TestStation station;
    RecordingCanvas canvas;
    std::unique_ptr<TfrmMain> window;
    int rings = 0;
};

}  // namespace

// Paused: an amber banner with the waiting count and the oldest's age at once; once the
// oldest waited longer than the alarm delay it turns red and the alarm sounds every repeat
// interval; resuming and printing clear it.
TEST_F(AttentionTest, PausedBannerTurnsIntoTheAlarmAndClearsOnResume) {
    start(300);
    order(11, 2, 180);
    order(12, 1, 60);
    window->updateAttention();
    EXPECT_EQ(window->bannerKind(), TfrmMain::Banner::Hidden);

    window->btnPauseAutoPrint->click();  // the banner shows at once, not a tick later
    EXPECT_EQ(window->bannerKind(), TfrmMain::Banner::Paused);
    EXPECT_EQ(window->bannerText(), u"已暂停打单: 2 单等待, 最早 3 分钟"_s);
    tick(119);
    EXPECT_EQ(window->bannerKind(), TfrmMain::Banner::Paused);
    EXPECT_EQ(rings, 0);

    tick(2);  // the oldest has now waited 301 s
    EXPECT_EQ(window->bannerKind(), TfrmMain::Banner::Alarm);
    EXPECT_EQ(rings, 1);
    EXPECT_TRUE(window->bannerText().contains(u"2 单等待, 最早 5 分钟"_s)) << window->bannerText().toStdString();
    tick(10);
    EXPECT_EQ(rings, 1);
    tick(10);
    EXPECT_EQ(rings, 2);

    window->btnPauseAutoPrint->click();
    station.exec(u"update Folio set F_IfPrinted=1"_s);  // everything went out
    tick(1);
    EXPECT_EQ(window->bannerKind(), TfrmMain::Banner::Hidden);
    EXPECT_TRUE(window->bannerText().isEmpty());
    tick(30);
    EXPECT_EQ(rings, 2);
}

// "暂停打单" in the runner's window: the window closes, its group stays pending, and the
// banner says the station is paused, also once the wait has turned it red.
TEST_F(AttentionTest, PauseInTheRunnersWindowClosesItAndTheBannerSaysPaused) {
    station.sys().TransNeedCard = true;
    start(30);
    order(41, 1, 0);
    window->runDispatchTick();
    auto* runnerWindow = qobject_cast<TfrmSelectPrint*>(QApplication::activeModalWidget());
    ASSERT_NE(runnerWindow, nullptr);
    runnerWindow->btnPauseAutoPrint->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(qobject_cast<TfrmSelectPrint*>(QApplication::activeModalWidget()), nullptr);
    EXPECT_TRUE(window->AutoPrintPaused);
    EXPECT_EQ(window->btnPauseAutoPrint->text(), u"继续打单"_s);
    EXPECT_EQ(station.scalar(u"select count(*) from Folio where F_IfPrinted=0"_s).toInt(), 1);
    tick(1);
    EXPECT_EQ(window->bannerKind(), TfrmMain::Banner::Paused);
    EXPECT_TRUE(window->bannerText().startsWith(u"已暂停打单"_s)) << window->bannerText().toStdString();
    tick(31);
    EXPECT_EQ(window->bannerKind(), TfrmMain::Banner::Alarm);
    EXPECT_TRUE(window->bannerText().startsWith(u"已暂停打单: 1 单等待"_s)) << window->bannerText().toStdString();
    EXPECT_TRUE(canvas.documents.isEmpty());
}

TEST_F(AttentionTest, APrinterFailingRaisesTheAlarmAfterTheDelay) {
    start(30);
    canvas.refuseWith = PrinterFault::PaperOut;
    order(21, 1, 0);
    window->runDispatchTick();
    ASSERT_NE(canvas.lastFault(), PrinterFault::None);
    tick(1);  // amber at once
    EXPECT_EQ(window->bannerKind(), TfrmMain::Banner::Warning);
    EXPECT_TRUE(window->bannerText().startsWith(u"打印机故障: "_s)) << window->bannerText().toStdString();
    EXPECT_EQ(rings, 0);
    tick(31);
    ASSERT_EQ(window->bannerKind(), TfrmMain::Banner::Alarm);
    EXPECT_TRUE(window->bannerText().startsWith(u"打印机故障: "_s)) << window->bannerText().toStdString();
    EXPECT_EQ(rings, 1);
}

TEST_F(AttentionTest, ALostLinkRaisesTheAlarmWithTheLastKnownCount) {
    start(30);
    order(31, 1, 0);
    tick(1);
    station.db().close();
    tick(1);
    EXPECT_EQ(window->bannerKind(), TfrmMain::Banner::Warning);
    tick(31);
    ASSERT_EQ(window->bannerKind(), TfrmMain::Banner::Alarm);
    EXPECT_TRUE(window->bannerText().startsWith(u"数据库连接中断, 无法出品 — 1 单等待"_s))
        << window->bannerText().toStdString();
}

// The settings choose the sound: none, the venue's command, or the station's own tone.
TEST(AlarmSound, TheSettingsChooseTheSounder) {
    TestStation station;
    TSysset& sys = station.sys();
    sys.AlarmSound = false;
    sys.AlarmCommand = u"aplay /usr/share/sounds/alsa/Front_Center.wav"_s;
    EXPECT_EQ(MakeAlarmSounder(sys, {}), nullptr);
    sys.AlarmSound = true;
    auto command = MakeAlarmSounder(sys, {});
    auto* runner = dynamic_cast<CommandAlarmSounder*>(command.get());
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->program(), u"aplay"_s);
    EXPECT_EQ(runner->arguments(), QStringList{u"/usr/share/sounds/alsa/Front_Center.wav"_s});
    sys.AlarmCommand = u"  "_s;
    auto tone = MakeAlarmSounder(sys, [](const QString&) {});
    EXPECT_NE(dynamic_cast<SoundEffectAlarmSounder*>(tone.get()), nullptr);
}

// A station without a sound card (or offscreen, as here) stays silent without failing and
// notes nothing: no sound is normal, and doctor says it. With sound, the tone is written
// into a private folder of its own.
TEST(AlarmSound, WithoutAnAudioOutputTheToneStaysSilentAndNotesNothing) {
    QTemporaryDir dir;
    QStringList notes;
    SoundEffectAlarmSounder sounder(dir.path(), [&](const QString& text) { notes << text; });
    for (int i = 0; i < 3; ++i) sounder.ring();
    QCoreApplication::processEvents();
    if (!AudioServerReachable() || QMediaDevices::audioOutputs().isEmpty()) {
        EXPECT_FALSE(sounder.canSound());
        EXPECT_TRUE(notes.isEmpty()) << notes.join(u'\n').toStdString();
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    } else {
        EXPECT_LE(notes.size(), 1);
        const QStringList folders = QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(folders.size(), 1);
        EXPECT_TRUE(QFile::exists(QDir(dir.filePath(folders.first())).filePath(u"alarm.wav"_s)));
    }
}

// A lock that lasts: amber at once, red once it lasted the alarm delay, and the rising is
// said once (an unattended station writes it on its console), again only after it cleared.
TEST(AttentionBanner, ALockPastTheAlarmDelayIsSaidOnceWhenTheAlarmRises) {
    FakeClock clock(QDateTime(QDate(2026, 3, 14), QTime(21, 0)));
    AttentionBanner banner(clock, AlarmSettings{30, 20}, nullptr);
    QStringList said;
    QObject::connect(&banner, &AttentionBanner::alarmRaised, [&](const QString& text) { said << text; });
    DispatchStatus locked;
    locked.troubles = {u"数据库忙, 稍后重试"_s};
    locked.countKnown = true;
    locked.waitingGroups = 2;
    locked.oldestWaiting = clock.now();
    locked.countedAt = clock.now();
    const DispatchStatus clear = [&] {
        DispatchStatus s;
        s.countKnown = true;
        s.countedAt = clock.now();
        return s;
    }();
    // One refresh tick every 10 s with this status.
    const auto tick = [&](const DispatchStatus& status) {
        clock.advanceMs(10000);
        DispatchStatus now = status;
        if (now.countKnown) now.countedAt = clock.now();
        if (now.waitingGroups > 0) now.oldestWaiting = clock.now();  // fresh orders: no long wait
        banner.present(AttentionFacts(banner.alarm().facts(), now, true, false));
    };

    tick(locked);
    EXPECT_EQ(banner.kind(), AttentionBanner::Kind::Warning);
    EXPECT_TRUE(banner.shownText().startsWith(u"数据库忙, 稍后重试 — 2 单等待"_s)) << banner.shownText().toStdString();
    tick(locked);
    tick(locked);
    EXPECT_EQ(banner.kind(), AttentionBanner::Kind::Warning);
    EXPECT_TRUE(said.isEmpty());
    tick(locked);
    tick(locked);  // the lock has now lasted 40 s
    EXPECT_EQ(banner.kind(), AttentionBanner::Kind::Alarm);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(u"数据库忙, 稍后重试 — 2 单等待"_s)) << said[0].toStdString();
    tick(locked);
    tick(locked);
    EXPECT_EQ(said.size(), 1);

    tick(clear);
    EXPECT_EQ(banner.kind(), AttentionBanner::Kind::Hidden);
    EXPECT_TRUE(banner.shownText().isEmpty());
    for (int i = 0; i < 5; ++i) tick(locked);
    EXPECT_EQ(said.size(), 2);
}

// Orders that waited too long raise the alarm first; when the lock behind the wait is
// known, the alarm names it, and that is said too.
TEST(AttentionBanner, TheAlarmNamingAnotherReasonIsSaidAgain) {
    FakeClock clock(QDateTime(QDate(2026, 3, 14), QTime(21, 0)));
    AttentionBanner banner(clock, AlarmSettings{30, 20}, nullptr);
    QStringList said;
    QObject::connect(&banner, &AttentionBanner::alarmRaised, [&](const QString& text) { said << text; });
    DispatchStatus status;
    status.countKnown = true;
    status.waitingGroups = 1;
    status.oldestWaiting = clock.now().addSecs(-31);
    status.countedAt = clock.now();
    banner.present(AttentionFacts(banner.alarm().facts(), status, true, false));
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(u"出品单等待过久"_s)) << said[0].toStdString();
    status.troubles = {u"数据库忙, 稍后重试"_s};
    for (int i = 0; i < 4; ++i) {
        clock.advanceMs(10000);
        status.countedAt = clock.now();
        banner.present(AttentionFacts(banner.alarm().facts(), status, true, false));
    }
    ASSERT_EQ(said.size(), 2) << said.join(u" | "_s).toStdString();
    EXPECT_TRUE(said[1].startsWith(u"数据库忙, 稍后重试 — 1 单等待"_s)) << said[1].toStdString();
}

// While the link is down or the database fails the count, the last count stands.
TEST(AttentionBanner, TheLastCountStandsWhileTheDatabaseCannotCount) {
    StationFacts last;
    last.waitingGroups = 4;
    last.oldestWaiting = QDateTime(QDate(2026, 3, 14), QTime(20, 55));
    DispatchStatus unknown;
    unknown.linkDown = true;
    const StationFacts kept = AttentionFacts(last, unknown, true, true);
    EXPECT_TRUE(kept.linkDown);
    EXPECT_TRUE(kept.paused);
    EXPECT_EQ(kept.waitingGroups, 4);
    EXPECT_EQ(kept.oldestWaiting, last.oldestWaiting);
    DispatchStatus counted;
    counted.countKnown = true;
    counted.waitingGroups = 1;
    const StationFacts fresh = AttentionFacts(last, counted, false, false);
    EXPECT_TRUE(fresh.linkDown);  // the shared link is closed
    EXPECT_EQ(fresh.waitingGroups, 1);
}
