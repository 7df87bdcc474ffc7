#include <gtest/gtest.h>

#include "link/db/sysset.h"
#include "returns/multireturn.h"
#include "returns/returnvenue_fixture.h"

using namespace Qt::StringLiterals;

namespace servora::testing {
namespace {

// A second station on the same venue file: its own connection, clock and messages.
struct SecondStation {
    explicit SecondStation(const QString& path)
        : clock(QDateTime(QDate(2026, 3, 14), QTime(20, 31))), sys(clock, prompter, u"second-station"_s) {
        sys.EmbeddedDbPath = path;
        sys.venueDb.useSqlite(path, false);
        EXPECT_TRUE(sys.venueDb.open());
        sys.CurClerkName = u"吴强"_s;
    }
    FakeClock clock;
    RecordingPrompter prompter;
    TSysset sys;
    MemberGifts gifts;
};

TEST(ConcurrentReturn, TwoStationsNeverReturnMoreThanWasOrdered) {
    ReturnVenue v(TestStation::Storage::File);
    const qint64 id = v.addItem(ItemRow{});
    SecondStation other(v.st.databasePath());

    // Both windows open on the same item while 5 are left.
    MultiReturnFolio first(v.st.sys(), v.gifts);
    first.setup(u"100"_s, u"10101"_s, false, Money::fromWhole(5), id);
    first.setReturnQuantity(Money::fromWhole(3));
    MultiReturnFolio second(other.sys, other.gifts);
    second.setup(u"100"_s, u"10101"_s, false, Money::fromWhole(5), id);
    second.setReturnQuantity(Money::fromWhole(3));

    EXPECT_EQ(first.confirm(), MultiReturnFolio::Result::Ok);
    EXPECT_EQ(second.confirm(), MultiReturnFolio::Result::StayOpen);
    ASSERT_FALSE(other.prompter.texts.isEmpty());
    EXPECT_TRUE(other.prompter.texts.back().contains(u"只剩 2 可退"_s)) << other.prompter.texts.back().toStdString();
    // The refused return left nothing behind, not even its record.
    EXPECT_EQ(v.count(u"select count(*) from Folio_ReturnList"_s), 1);
    EXPECT_EQ(v.count(u"select -Sum(F_Quantity) from Folio where F_Return_OldFolioID=?"_s, {id}), 3);
    // The second window now offers what is left.
    ASSERT_EQ(second.rows().size(), 1);
    EXPECT_EQ(second.rows().first().F_Quantity, Money::fromWhole(2));

    second.setReturnQuantity(Money::fromWhole(2));
    EXPECT_EQ(second.confirm(), MultiReturnFolio::Result::Ok);
    EXPECT_EQ(v.count(u"select -Sum(F_Quantity) from Folio where F_Return_OldFolioID=?"_s, {id}), 5);
    EXPECT_EQ(v.count(u"select F_ReturnedQuantity from Folio where F_ID=?"_s, {id}), 5);
    other.sys.venueDb.close();
}

}  // namespace
}  // namespace servora::testing
