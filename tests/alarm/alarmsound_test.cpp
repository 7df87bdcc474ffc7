#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "alarm/alarmsounder.h"
#include "alarm/alarmtone.h"
#include "alarm/tonefile.h"

using namespace Qt::StringLiterals;
using namespace servora;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

template <typename Done>
bool waitFor(Done done, int ms = 10000) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms) return false;
        QThread::msleep(20);
    }
    return true;
}

}  // namespace

// A link planted where a tone file used to be written is never followed: the tone goes
// into a fresh folder of its own that only this user can enter, and it goes with the
// sounder.
TEST(PrivateToneFile, IsWrittenNewInAFolderOfItsOwnAndFollowsNoPlantedLink) {
    QTemporaryDir parent;
    const QString victim = parent.filePath(u"victim.txt"_s);
    QFile(victim).open(QIODevice::WriteOnly);
    QFile::link(victim, parent.filePath(u"servora-alarm.wav"_s));
    QString folder;
    {
        const PrivateToneFile tone(parent.path());
        ASSERT_TRUE(tone.ok()) << tone.error().toStdString();
        EXPECT_EQ(readAll(tone.path()), AlarmToneWav());
        const QFileInfo info(QFileInfo(tone.path()).path());
        folder = info.filePath();
        EXPECT_EQ(info.dir().path(), QDir(parent.path()).path());
        EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());
        const PrivateToneFile second(parent.path());
        EXPECT_NE(second.path(), tone.path());
    }
    EXPECT_EQ(QFileInfo(victim).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder));

    const PrivateToneFile nowhere(parent.filePath(u"missing/deeper"_s));
    EXPECT_FALSE(nowhere.ok());
    EXPECT_TRUE(nowhere.error().startsWith(u"报警声音文件夹无法建立"_s)) << nowhere.error().toStdString();
}

// Rings while the venue's command still sounds are let go: never two at once; the next
// ring after it ended starts it again.
TEST(CommandAlarmSounder, NeverRunsTwoCommandsAtOnce) {
    QTemporaryDir dir;
    const QString log = dir.filePath(u"rings"_s);
    const QString release = dir.filePath(u"release"_s);
    // The command notes its start, then sounds until the test lets it end.
    CommandAlarmSounder sounder(
        u"sh -c \"echo rang >> %1; while [ ! -e %2 ]; do sleep 0.05; done\""_s.arg(log, release), {});
    auto rings = [&] { return readAll(log).count("rang"); };
    sounder.ring();
    ASSERT_TRUE(waitFor([&] { return rings() == 1; }));
    for (int i = 0; i < 5; ++i) sounder.ring();
    QThread::msleep(300);
    EXPECT_TRUE(sounder.sounding());
    EXPECT_EQ(rings(), 1);

    QFile(release).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitFor([&] { return !sounder.sounding(); }));
    QFile::remove(release);
    sounder.ring();
    EXPECT_TRUE(waitFor([&] { return rings() == 2; }));
    QFile(release).open(QIODevice::WriteOnly);
}
