#include "link/PortNames.h"

#include <gtest/gtest.h>

namespace
{

class PortNamesTest : public ::testing::Test
{
protected:
    void TearDown() override { SetComPathOverride(nullptr); }
};

TEST_F(PortNamesTest, FixedTableMapsEachBlockOf32)
{
    const struct {
        int port;
        const char* path;
    } cases[] = {
        { 1, "/dev/ttyS0" },
        { 32, "/dev/ttyS31" },
        { 33, "/dev/ttyUSB0" },
        { 64, "/dev/ttyUSB31" },
        { 65, "/dev/ttyACM0" },
        { 96, "/dev/ttyACM31" },
        { 97, "" },
        { 199, "" },
        { 0, "" },
        { -1, "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComPortDevicePath(c.port), QString::fromLatin1(c.path)) << c.port;
        EXPECT_EQ(ComPortTablePath(c.port), QString::fromLatin1(c.path)) << c.port;
    }
}

TEST_F(PortNamesTest, AbsoluteOverrideWinsAndAnythingElseFallsBackToTheTable)
{
    SetComPathOverride([](int n) {
        switch (n) {
        case 1:
            return QStringLiteral("/dev/pts/4");
        case 2:
            return QStringLiteral("pts/5"); // not absolute: ignored
        case 150:
            return QStringLiteral("/tmp/sim-tty");
        default:
            return QString();
        }
    });
    EXPECT_EQ(ComPortDevicePath(1), "/dev/pts/4");
    EXPECT_EQ(ComPortDevicePath(2), "/dev/ttyS1");
    EXPECT_EQ(ComPortDevicePath(3), "/dev/ttyS2");
    EXPECT_EQ(ComPortDevicePath(150), "/tmp/sim-tty");
    EXPECT_EQ(ComPortTablePath(1), "/dev/ttyS0");

    SetComPathOverride(nullptr);
    EXPECT_EQ(ComPortDevicePath(1), "/dev/ttyS0");
}

TEST_F(PortNamesTest, ShortNameUpToNineLongNameFromTen)
{
    EXPECT_EQ(ComPortName(1), "COM1");
    EXPECT_EQ(ComPortName(9), "COM9");
    EXPECT_EQ(ComPortName(10), "\\\\.\\COM10");
    EXPECT_EQ(ComPortName(199), "\\\\.\\COM199");
}

} // namespace
