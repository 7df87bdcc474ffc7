#include <gtest/gtest.h>

#include <QtEndian>
#include <sys/resource.h>

#include "platform/report/crc16.h"
#include "platform/report/designenvelope.h"
#include "report/designbomb_fixture.h"

using namespace servora;
using namespace Qt::StringLiterals;

namespace {

QByteArray sampleDesign() {
    QByteArray design = R"({"format":"servora-report","version":1,"title":"出品单"})";
    for (int i = 0; i < 50; ++i) design += " padding that compresses well";
    return design;
}

}  // namespace

TEST(Crc16Arc, PublishedCheckValue) {
    EXPECT_EQ(Crc16Arc("123456789"), 0xBB3D);
    EXPECT_EQ(Crc16Arc(""), 0x0000);
}

TEST(DesignEnvelope, PlainStreamLoadsUnchanged) {
    QByteArray plain("\x07\x00ReportMachine\x01\x02 rest of an engine stream", 40);
    ASSERT_TRUE(IsPlainDesignStream(plain));
    EXPECT_EQ(UnpackStoredDesign(plain), plain);
}

TEST(DesignEnvelope, PackedLayoutIsTheStoredOne) {
    const QByteArray design = sampleDesign();
    const QByteArray packed = PackDesign(design);
    const qsizetype n = packed.size();
    ASSERT_GT(n, 12);
    EXPECT_EQ(qFromLittleEndian<quint32>(packed.constData() + 1), static_cast<quint32>(n));
    // zlib header at offset 10 (deflate, 32K window).
    EXPECT_EQ(static_cast<quint8>(packed.at(10)) & 0x0F, 8);
    EXPECT_EQ(qFromLittleEndian<quint16>(packed.constData() + n - 2),
              Crc16Arc(QByteArrayView(packed).first(n - 2)));
    EXPECT_FALSE(IsPlainDesignStream(packed));
}

TEST(DesignEnvelope, PackThenUnpackGivesTheSameBytes) {
    for (const QByteArray& design : {sampleDesign(), QByteArray("{}"), QByteArray(3000, '\xA5')})
        EXPECT_EQ(UnpackStoredDesign(PackDesign(design)), design);
}

TEST(DesignEnvelope, OneChangedByteInTheZlibPartLoadsNothing) {
    const QByteArray packed = PackDesign(sampleDesign());
    for (qsizetype at : {qsizetype(10), qsizetype(11), packed.size() / 2, packed.size() - 3}) {
        QByteArray damaged = packed;
        damaged[at] = static_cast<char>(damaged.at(at) ^ 0x10);
        EXPECT_TRUE(UnpackStoredDesign(damaged).isEmpty()) << "byte " << at;
    }
}

TEST(DesignEnvelope, BrokenEnvelopesLoadNothing) {
    const QByteArray packed = PackDesign(sampleDesign());
    QByteArray longer = packed;
    qToLittleEndian<quint32>(static_cast<quint32>(packed.size() + 100), longer.data() + 1);
    QByteArray tooShort = packed;
    qToLittleEndian<quint32>(5u, tooShort.data() + 1);
    // A good check value over a stream that is not zlib.
    QByteArray notZlib(20, 'x');
    qToLittleEndian<quint32>(20u, notZlib.data() + 1);
    qToLittleEndian<quint16>(Crc16Arc(QByteArrayView(notZlib).first(18)), notZlib.data() + 18);

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"shorter than the envelope", QByteArray("\x00\x0c\x00\x00", 4)},
        {"length past the end", longer},
        {"length below the envelope", tooShort},
        {"cut short", packed.left(packed.size() - 1)},
        {"check right, stream not zlib", notZlib},
        {"plain JSON (not an envelope)", QByteArray(R"({"format":"servora-report"})")},
    };
    for (const auto& c : cases) EXPECT_TRUE(UnpackStoredDesign(c.bytes).isEmpty()) << c.what;
}

TEST(DesignEnvelope, TrailingBytesAfterTheEnvelopeAreIgnored) {
    const QByteArray design = sampleDesign();
    EXPECT_EQ(UnpackStoredDesign(PackDesign(design) + "tail"), design);
}

TEST(DesignEnvelope, CheckCoverageWrapsAt65536) {
    EXPECT_EQ(PackedCrcCoverage(100), 98);
    EXPECT_EQ(PackedCrcCoverage(65537), 65535);
    EXPECT_EQ(PackedCrcCoverage(65538), 0);
    EXPECT_EQ(PackedCrcCoverage(70002), 4464);

    // A design that packs to more than 64 KiB still round-trips: the check covers only the
    // wrapped count, as the venue's tools write it.
    QByteArray noisy;
    quint32 seed = 12345;
    for (int i = 0; i < 90000; ++i) {
        seed = seed * 1103515245u + 12345u;
        noisy += static_cast<char>(seed >> 24);
    }
    const QByteArray packed = PackDesign(noisy);
    ASSERT_GT(packed.size(), 65538);
    EXPECT_EQ(qFromLittleEndian<quint16>(packed.constData() + packed.size() - 2),
              Crc16Arc(QByteArrayView(packed).first(PackedCrcCoverage(packed.size()))));
    EXPECT_EQ(UnpackStoredDesign(packed), noisy);
}

TEST(DesignEnvelope, InflationStopsAtTheCap) {
    DesignUnpackError error = DesignUnpackError::BadEnvelope;
    // Exactly at the cap still loads; one byte more is refused, and says why.
    EXPECT_EQ(UnpackStoredDesign(servora::testing::PackedZeros(kMaxDesignBytes), &error).size(), kMaxDesignBytes);
    EXPECT_EQ(error, DesignUnpackError::None);
    EXPECT_TRUE(UnpackStoredDesign(servora::testing::PackedZeros(kMaxDesignBytes + 1), &error).isEmpty());
    EXPECT_EQ(error, DesignUnpackError::TooLarge);
    EXPECT_TRUE(DesignUnpackProblem(error).contains(u"16 MiB"_s));
    // A broken envelope is told apart from a design that is too large.
    EXPECT_TRUE(UnpackStoredDesign(QByteArray("\x00\x0c\x00\x00", 4), &error).isEmpty());
    EXPECT_EQ(error, DesignUnpackError::BadEnvelope);
}

TEST(DesignEnvelope, ABombIsRefusedWithoutTakingTheMemory) {
    const QByteArray bomb = servora::testing::PackedZeros(qint64(256) << 20);
    ASSERT_LT(bomb.size(), 2 * 1024 * 1024);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    DesignUnpackError error = DesignUnpackError::None;
    EXPECT_TRUE(UnpackStoredDesign(bomb, &error).isEmpty());
    EXPECT_EQ(error, DesignUnpackError::TooLarge);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // The peak grows by the cap and its buffer at most, never by the 256 MiB (kilobytes).
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64L * 1024);
}

// Damaged streams under a sound envelope (the check value made to match, as a writer with a
// bug or a hostile row would): whatever the bytes, unpacking answers a design within the cap
// or nothing with a reason, and never crashes.
TEST(DesignEnvelope, FuzzedStreamsUnderASoundEnvelope) {
    const struct {
        QByteArray stream;
        int rounds;
    } seeds[] = {
        {PackDesign(sampleDesign()).sliced(10).chopped(2), 300},
        {servora::testing::DeflatedZeros(kMaxDesignBytes + 4096), 40},
        {servora::testing::DeflatedZeros(200000), 100},
    };
    quint32 state = 20260314;
    auto random = [&state](quint32 below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    int refusedTooLarge = 0;
    for (const auto& seed : seeds) {
        for (int round = 0; round < seed.rounds; ++round) {
            QByteArray stream = seed.stream;
            const int edits = 1 + static_cast<int>(random(4));
            for (int e = 0; e < edits; ++e) {
                const qsizetype at = random(static_cast<quint32>(stream.size()));
                switch (random(3)) {
                    case 0: stream[at] = static_cast<char>(random(256)); break;
                    case 1: stream.truncate(qMax<qsizetype>(at, 1)); break;
                    default: stream.insert(at, static_cast<char>(random(256))); break;
                }
            }
            DesignUnpackError error = DesignUnpackError::None;
            const QByteArray design = UnpackStoredDesign(WrapPackedStream(stream), &error);
            EXPECT_LE(design.size(), kMaxDesignBytes);
            if (error != DesignUnpackError::None) {
                EXPECT_TRUE(design.isEmpty()) << "round " << round;
            }
            if (error == DesignUnpackError::TooLarge) ++refusedTooLarge;
        }
    }
    // Some of the zero bombs keep enough of their stream to reach the cap.
    EXPECT_GT(refusedTooLarge, 0);
}
