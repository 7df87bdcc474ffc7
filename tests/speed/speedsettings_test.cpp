/*
 * Checks that the speed settings come from the [Station] section's SpeedKeepDays and SpeedTarget,
 * with 400 days and 300 s taken when the file, section, key or number is missing or unreadable.
 */
#include <gtest/gtest.h>

#include "speed/speedsettings.h"
#include "startup/profilefile.h"

using namespace servora;

namespace {

TEST(SpeedSettings, ReadFromTheStationSectionWithDefaults) {
    struct Case {
        const char* ini;
        int keepDays;
        int target;
    };
    // A target of 0 or -5 comes back as 1, while a keep of 0 stays 0.
    const Case cases[] = {
        {"", 400, 300},
        {"[Station]\r\nSpeedKeepDays=30\r\nSpeedTarget=180\r\n", 30, 180},
        {"[Station]\r\nSpeedKeepDays=0\r\nSpeedTarget=0\r\n", 0, 1},
        {"[Station]\r\nSpeedKeepDays=many\r\nSpeedTarget=-5\r\n", 400, 1},
        {"[Server]\r\nSpeedTarget=90\r\n", 400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        const SpeedSettings s = ReadSpeedSettings(ProfileFile::fromBytes(QByteArray(c.ini)));
        EXPECT_EQ(s.keepDays, c.keepDays);
        EXPECT_EQ(s.targetSeconds, c.target);
    }
}

}  // namespace
