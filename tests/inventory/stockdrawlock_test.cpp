// Two stations drawing first in, first out on one batch at the same moment: the draws are
// serialised, on the embedded venue by its write lock and on SQL Server by an application
// lock taken before the batches are read.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "inventory/fifoallocation.h"
#include "inventory/stocklines.h"
#include "inventory/stockquantity.h"
#include "inventory_fixture.h"
#include "link/db/dberror.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "support/recordingprompter.h"
#include "support/tdsstandin.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

Money m(const QString& text) { return Money::fromText(text); }

// A station of its own on the venue file, drawing one bottle at a time until it is told to
// stop; answers how much it drew.
Money drawBottles(const QString& venue, int attempts, std::atomic<int>& ready) {
    SystemClock clock;
    RecordingPrompter prompter;
    TSysset sys(clock, prompter);
    sys.venueDb.useSqlite(venue);
    EXPECT_TRUE(sys.venueDb.open());
    MemoryLineSet lines;
    ++ready;
    while (ready.load() < 2) std::this_thread::yield();
    Money drawn;
    for (int i = 0; i < attempts; ++i) {
        try {
            drawn += AllocateFifo(sys, 1, u"01"_s, lines, kUnsavedDocumentId, m(u"1"_s));
        } catch (const DbError& e) {
            EXPECT_EQ(e.fault(), DbFault::Busy) << e.text().toStdString();
        }
    }
    return drawn;
}

}  // namespace

TEST(StockDraws, TwoStationsRacingForOneBatchNeverTakeMoreThanItHolds) {
    InventoryStation st(TestStation::Storage::File);
    st.addInboundBatch(1, 1, u"10"_s, u"2"_s, 11, u"20"_s);
    std::atomic<int> ready{0};
    Money first, second;
    std::thread a([&] { first = drawBottles(st.databasePath(), 9, ready); });
    std::thread b([&] { second = drawBottles(st.databasePath(), 9, ready); });
    a.join();
    b.join();
    EXPECT_EQ(first + second, m(u"10"_s));
    EXPECT_EQ(Money::fromVariant(st.scalar(u"select sum(CKMX_ShuLiang) from CK_ChuKuMingXi"_s)), m(u"10"_s));
    EXPECT_EQ(Money::fromVariant(st.scalar(u"select sum(CKMX_JinE) from CK_ChuKuMingXi"_s)), m(u"20"_s));
}

namespace {

// A station on the TDS stand-in with one open batch of 10 bottles at 2.
class StockDrawsOnSqlServer : public ::testing::Test {
protected:
    void SetUp() override {
        server_.answer(u"sp_getapplock"_s, {{{u"Granted"_s, TdsType::Int}}, {{0}}});
        server_.answer(u"From CK_DanJu DJ INNER JOIN"_s,
                       {{{u"PiHaoID"_s, TdsType::Int}, {u"DanJia"_s, TdsType::Money},
                         {u"ShengYuShuLiang"_s, TdsType::Decimal, 18, 4}, {u"ShengYuJinE"_s, TdsType::Decimal, 18, 4}},
                        {{11, u"2"_s, u"10"_s, u"20"_s}}});
        server_.answer(u"update AutoSerialNo"_s, {{{u"ASN_NO"_s, TdsType::Int}}, {{5}}});
        server_.answer(u"Insert Into CK_ChuKuMingXi"_s, {{}, {}, 1});
        sys_.venueDb.useOdbcString(server_.odbcString());
        ASSERT_TRUE(sys_.venueDb.open());
        server_.clearRequests();
    }
    qsizetype indexOf(const QString& fragment) const {
        const QList<TdsRequest> all = server_.requests();
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].sql.contains(fragment)) return i;
        return -1;
    }

    TdsStandIn server_;
    SystemClock clock_;
    RecordingPrompter prompter_;
    TSysset sys_{clock_, prompter_};
};

}  // namespace

// The lock comes inside the transaction and before the batches are read, for the whole
// transaction, with the station's lock wait.
TEST_F(StockDrawsOnSqlServer, TheLockIsTakenBeforeTheBatchesAreRead) {
    MemoryLineSet lines;
    EXPECT_EQ(AllocateFifo(sys_, 1, u"01"_s, lines, kUnsavedDocumentId, m(u"4"_s)), m(u"4"_s));
    const qsizetype begin = indexOf(u"BEGIN TRAN"_s), lock = indexOf(u"sp_getapplock"_s),
                    read = indexOf(u"From CK_DanJu DJ INNER JOIN"_s), commit = indexOf(u"COMMIT TRAN"_s);
    ASSERT_GE(begin, 0);
    EXPECT_LT(begin, lock);
    EXPECT_LT(lock, read);
    EXPECT_LT(read, commit);
    const TdsRequest call = server_.requestsWith(u"sp_getapplock"_s).first();
    EXPECT_TRUE(call.sql.contains(u"@LockOwner = 'Transaction'"_s)) << call.sql.toStdString();
    ASSERT_EQ(call.params.size(), 2);
    EXPECT_EQ(call.params[0].value.toString(), u"servora.stock-draws"_s);
    EXPECT_EQ(call.params[1].type, u"int"_s);
    EXPECT_EQ(call.params[1].value.toInt(), 1000);
}

// A lock another station holds past the wait: the draw gives way as busy, nothing written.
TEST_F(StockDrawsOnSqlServer, ALockHeldElsewhereGivesWayAsBusy) {
    server_.answer(u"sp_getapplock"_s, {{{u"Granted"_s, TdsType::Int}}, {{-1}}});
    MemoryLineSet lines;
    try {
        AllocateFifo(sys_, 1, u"01"_s, lines, kUnsavedDocumentId, m(u"4"_s));
        ADD_FAILURE() << "drew without the lock";
    } catch (const DbError& e) {
        EXPECT_EQ(e.fault(), DbFault::Busy);
    }
    EXPECT_EQ(indexOf(u"From CK_DanJu DJ INNER JOIN"_s), -1);
    EXPECT_EQ(indexOf(u"Insert Into CK_ChuKuMingXi"_s), -1);
    EXPECT_GE(indexOf(u"ROLLBACK"_s), 0);
    EXPECT_TRUE(lines.lines().isEmpty());
}
