#include <gtest/gtest.h>

#include <sqlite3.h>

#include "admin/doctorlock.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;

// Another program holding the venue's write lock fails doctor's line in those words (the
// station would print nothing meanwhile); once it lets go the line passes, and the check
// itself leaves nothing behind.
TEST(DoctorWriteLock, ALockHeldByAnotherProgramFailsTheLine) {
    servora::testing::TestStation station(servora::testing::TestStation::Storage::File);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(station.databasePath().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const admin::DoctorLine locked = admin::CheckWriteLock(station.sys());
    EXPECT_FALSE(locked.ok);
    EXPECT_EQ(locked.detail, u"the venue database is locked by another program"_s);
    EXPECT_TRUE(locked.fix.contains(station.databasePath())) << locked.fix.toStdString();
    EXPECT_FALSE(station.db().inTransaction());

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    const admin::DoctorLine free = admin::CheckWriteLock(station.sys());
    EXPECT_TRUE(free.ok) << free.detail.toStdString();
    EXPECT_FALSE(station.db().inTransaction());
    // The station's own next write is not held up by anything the check left.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
}
