/*
 * Checks SingleInstance, which lets one copy of the program own a local socket name: claim()
 * returns false for the copy that becomes the listener and true for a later copy, which connects
 * and makes the first emit raiseRequested. The tests cover second and third copies, a socket file
 * left behind by a crash, the name being freed once the owner is destroyed, and a connection that
 * sends other text. Requests arrive through the event loop, so the tests serve events before
 * counting raises.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/core/waitms.h"
#include "startup/singleinstance.h"

using namespace Qt::StringLiterals;
using namespace servora;

namespace {

// Serves events until `done` or about two seconds have passed.
template <typename Done>
void serveEventsUntil(Done done) {
    // The condition is tested before each 20 ms wait, for at most 100 waits (about two seconds),
    // and the loop returns as soon as it holds.
    for (int i = 0; i < 100 && !done(); ++i) WaitMs(20);
}

// Leaves a socket file behind as a copy that crashed would: bound, never unlinked, and
// nobody listening.
bool leaveStaleSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    // Zero-initialising the address leaves a terminating zero after the copied path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    // sun_path must also hold that terminating zero, so a path as long as the field is refused.
    if (bytes.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
    std::copy(bytes.cbegin(), bytes.cend(), address.sun_path);
    // bind creates the socket file; closing without listen or unlink leaves a file that nobody
    // accepts connections on.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound && QFile::exists(path);
}

}  // namespace

TEST(SingleInstance, SecondCopyAsksTheFirstToComeForward) {
    QTemporaryDir dir;
    const QString name = dir.filePath(u"station"_s);
    SingleInstance first(name);
    int raised = 0;
    QObject::connect(&first, &SingleInstance::raiseRequested, &first, [&raised] { ++raised; });
    // false means this copy took the name and is now listening.
    ASSERT_FALSE(first.claim());
    EXPECT_TRUE(first.isListening());

    SingleInstance second(name);
    // The second copy finds a live listener, returns true and does not listen itself.
    EXPECT_TRUE(second.claim());
    EXPECT_FALSE(second.isListening());
    // The raise request is delivered through the event loop, so events are served until it is
    // counted.
    serveEventsUntil([&] { return raised > 0; });
    EXPECT_EQ(raised, 1);

    // Every later start raises the first copy again, so the count reaches two.
    SingleInstance third(name);
    EXPECT_TRUE(third.claim());
    serveEventsUntil([&] { return raised > 1; });
    EXPECT_EQ(raised, 2);
}

TEST(SingleInstance, SocketLeftByACrashedCopyDoesNotBlockTheNextStart) {
    QTemporaryDir dir;
    const QString name = dir.filePath(u"station"_s);
    ASSERT_TRUE(leaveStaleSocket(name));
    SingleInstance copy(name);
    // The stale file is not taken for a running copy: this one takes over the name and listens.
    EXPECT_FALSE(copy.claim());
    EXPECT_TRUE(copy.isListening());
    SingleInstance later(name);
    EXPECT_TRUE(later.claim());
}

TEST(SingleInstance, TheMarkerIsFreeAgainWhenTheFirstCopyEnds) {
    QTemporaryDir dir;
    const QString name = dir.filePath(u"station"_s);
    {
        SingleInstance first(name);
        // first is destroyed at the end of this block, which must free the name for the next copy.
        ASSERT_FALSE(first.claim());
    }
    SingleInstance next(name);
    EXPECT_FALSE(next.claim());
}

TEST(SingleInstance, AConnectionThatSaysNothingRaisesNothing) {
    QTemporaryDir dir;
    const QString name = dir.filePath(u"station"_s);
    SingleInstance first(name);
    int raised = 0;
    QObject::connect(&first, &SingleInstance::raiseRequested, &first, [&raised] { ++raised; });
    ASSERT_FALSE(first.claim());
    QLocalSocket probe;
    probe.connectToServer(name);
    ASSERT_TRUE(probe.waitForConnected(1000));
    // Text that is not the expected request; 200 ms of waiting gives the server time to read it
    // and show that no raise follows.
    probe.write("hello\n");
    probe.waitForBytesWritten(1000);
    WaitMs(200);
    EXPECT_EQ(raised, 0);
}

TEST(SingleInstance, DefaultNameCarriesTheMarkerAndTheUser) {
    const QString name = SingleInstance::defaultName();
    EXPECT_TRUE(name.contains(u"{FC0817EA-307D-42F9-AA0D-83C9DBDCA345}"_s));
    // The user id at the end keeps different users' names apart.
    EXPECT_TRUE(name.endsWith(QString::number(getuid())));
}
