#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "link/net/wineframe.h"
#include "link/net/winereceivebuffer.h"
#include "winereceivebuffer_fuzz_fixture.h"

using namespace Qt::StringLiterals;

namespace servora {
namespace {

// Frames a real service sends, the seeds the mutations start from.
QList<QByteArray> seeds() {
    return {
        BuildWineFrame(998, {u"0"_s}),
        BuildWineFrame(998, {u"1"_s, u"库存表被锁定"_s}),
        BuildWineFrame(998, {}),
        BuildWineFrame(998, {QString()}) + BuildWineFrame(998, {u"0"_s}),
        BuildWineFrame(42, {u"x"_s, u"y"_s, u"z"_s}),
        QByteArray("065536\r\n998\r\n"),
        QByteArray("000016\r"),
    };
}

QByteArray mutate(QByteArray bytes, QRandomGenerator& random, const QList<QByteArray>& pool) {
    const int steps = 1 + random.bounded(4);
    for (int s = 0; s < steps; ++s) {
        const qsizetype at = bytes.isEmpty() ? 0 : random.bounded(static_cast<int>(bytes.size()));
        switch (random.bounded(6)) {
        case 0:  // flip a bit
            if (!bytes.isEmpty()) bytes[at] = static_cast<char>(bytes[at] ^ (1 << random.bounded(8)));
            break;
        case 1:  // insert a random byte
            bytes.insert(at, static_cast<char>(random.bounded(256)));
            break;
        case 2:  // drop a stretch
            if (!bytes.isEmpty()) bytes.remove(at, 1 + random.bounded(8));
            break;
        case 3:  // a digit in the length field
            if (bytes.size() > 6) bytes[random.bounded(6)] = static_cast<char>('0' + random.bounded(10));
            break;
        case 4:  // splice another seed in
            bytes.insert(at, pool.at(random.bounded(static_cast<int>(pool.size()))));
            break;
        default:  // repeat a piece
            bytes.append(bytes.mid(at, random.bounded(32)));
            break;
        }
    }
    return bytes;
}

// Random and mutated byte streams, fed in pieces of random size; the invariants are checked
// by the fuzz target itself (it aborts, which the sanitizers report, when one breaks).
TEST(WineReceiveBufferFuzz, RandomAndMutatedStreams) {
    QRandomGenerator random(19);
    const QList<QByteArray> pool = seeds();
    constexpr int kInputs = 20000;
    for (int i = 0; i < kInputs; ++i) {
        QByteArray input;
        if (i % 5 == 0) {
            input.resize(random.bounded(2048));
            for (char& c : input) c = static_cast<char>(random.bounded(256));
        } else {
            input = mutate(pool.at(i % pool.size()), random, pool);
        }
        input.prepend(static_cast<char>(random.bounded(256)));  // the size of the pieces
        ASSERT_EQ(FuzzWineReceiveBuffer(reinterpret_cast<const std::uint8_t*>(input.constData()),
                                        static_cast<std::size_t>(input.size())),
                  0)
            << "input " << i << ": " << input.toHex().toStdString();
    }
}

TEST(WineReceiveBufferFuzz, FloodOfDigitsNeverGrowsPastTheCap) {
    // A peer that announces the largest frame and then sends much more than it: every
    // frame is cut off as soon as it is complete.
    const QByteArray stream = QByteArray("065536\r\n") + QByteArray(300 * 1024, '\n');
    WineReceiveBuffer buffer;
    for (qsizetype at = 0; at < stream.size(); at += 4096) {
        buffer.append(QByteArrayView(stream).sliced(at, std::min<qsizetype>(4096, stream.size() - at)));
        ASSERT_LE(buffer.size(), kWineBufferCap);
    }
}

}  // namespace
}  // namespace servora
