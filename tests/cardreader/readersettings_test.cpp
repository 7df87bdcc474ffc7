/*
 * Checks that a station configuration file, encoded as GBK and applied to a test station's
 * settings, yields the card reader's device path, M1 backend name and simulator socket. An empty
 * file gives /dev/ttyS0, backend none and socket servora-m1-reader; port value 3 maps to
 * /dev/ttyS2 through SerialDevicePath, and a Station section can change the device prefix, the
 * backend and the socket.
 */
#include <gtest/gtest.h>

#include "cardreader_fixture.h"
#include "link/db/sysset.h"
#include "platform/cardreader/serialcardport.h"
#include "platform/core/gbk.h"
#include "startup/profilefile.h"
#include "startup/stationconfig.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

TEST(CardReaderStationSettings, ConfigurationFileNamesTheDevices) {
    const struct {
        const char16_t* ini;
        const char16_t* device;  // where the card reader's port opens
        const char16_t* backend;
        const char16_t* socket;
    } cases[] = {
        {u"", u"/dev/ttyS0", u"none", u"servora-m1-reader"},
        {u"[出品]\n读卡器串口号=3\n", u"/dev/ttyS2", u"none", u"servora-m1-reader"},
        {u"[出品]\n读卡器串口号=1\n[Station]\nSerialPortPrefix=/dev/ttyUSB\n"
         u"M1ReaderBackend=simulated\nM1SimulatorSocket=/run/user/1000/cards\n",
         u"/dev/ttyUSB0", u"simulated", u"/run/user/1000/cards"},
    };
    for (const auto& c : cases) {
        TestStation station;
        TSysset& sys = station.sys();
        // The text is turned into GBK bytes first because ProfileFile::fromBytes takes raw bytes.
        ApplyStationConfig(sys, ProfileFile::fromBytes(toGbk(QString::fromUtf16(c.ini))));
        EXPECT_EQ(SerialDevicePath(sys.SerialPortPrefix, sys.CardReaderPort),
                  QString::fromUtf16(c.device));
        EXPECT_EQ(sys.M1ReaderBackend, QString::fromUtf16(c.backend));
        EXPECT_EQ(sys.M1SimulatorSocket, QString::fromUtf16(c.socket));
    }
}
