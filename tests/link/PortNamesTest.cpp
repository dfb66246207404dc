/*
 * Checks the mapping between COM port numbers and device paths: the fixed table of three 32-port
 * blocks, an override callback installed through SetComPathOverride, Windows-style port names, the
 * text shown for a port in a list, and the reverse lookup from a tty node name to its number.
 */
#include "link/PortNames.h"

#include "TestText.h"

#include <gtest/gtest.h>

namespace
{

class PortNamesTest : public ::testing::Test
{
protected:
    // The override is global state, so clearing it after each test keeps later tests on the fixed
    // table.
    void TearDown() override { SetComPathOverride(nullptr); }
};

TEST_F(PortNamesTest, FixedTableMapsEachBlockOf32)
{
    // Ports 1 to 32 map to ttyS0 to ttyS31, 33 to 64 to ttyUSB0 to ttyUSB31 and 65 to 96 to
    // ttyACM0 to ttyACM31; 0, negatives and anything past 96 give an empty path.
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
        // With no override installed both functions agree.
        EXPECT_EQ(ComPortDevicePath(c.port), QString::fromLatin1(c.path)) << c.port;
        EXPECT_EQ(ComPortTablePath(c.port), QString::fromLatin1(c.path)) << c.port;
    }
}

TEST_F(PortNamesTest, AbsoluteOverrideWinsAndAnythingElseFallsBackToTheTable)
{
    // The callback returns an empty string for every port it does not name, which must fall
    // through to the table.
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
    // Only an absolute override is used: port 2's relative "pts/5" and port 3's empty result fall
    // back to the table, an override may name ports beyond the table such as 150, and
    // ComPortTablePath never consults it.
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
    // Numbers up to 9 give the plain name; 10 and above get the "\\.\" prefix.
    EXPECT_EQ(ComPortName(1), "COM1");
    EXPECT_EQ(ComPortName(9), "COM9");
    EXPECT_EQ(ComPortName(10), "\\\\.\\COM10");
    EXPECT_EQ(ComPortName(199), "\\\\.\\COM199");
}

TEST(PortNamesList, ItemsGiveTheNumberAndTheNodeWithoutDev)
{
    const struct {
        int n;
        const char* path;
        const char* text;
    } cases[] = {
        { 1, "/dev/ttyS0", "COM1 ttyS0" },
        { 33, "/dev/ttyUSB0", "COM33 ttyUSB0" },
        { 2, "/dev/pts/4", "COM2 pts/4" },
        { 5, "/tmp/sim-tty", "COM5 /tmp/sim-tty" },
        { 97, "", "COM97" },
        // Long names give up the end of their folders and keep the file name whole.
        { 35, "/dev/serial/by-id/usb-a-port0", "COM35 serial/by-id/usb-a-port0" }, // exactly the limit
        { 36, "/dev/serial/by-path/usb-a-port0", "COM36 serial/by-p\xE2\x80\xA6/usb-a-port0" },
        { 37, "/home/installer/bench/links/gwx-hc-devport7", "COM37 /home/i\xE2\x80\xA6/gwx-hc-devport7" },
        { 34, "/dev/serial/by-id/usb-adapter-if00-port0", "COM34 \xE2\x80\xA6/usb-adapter-if00-port0" },
        // A file name longer than the room shows whole all the same; so does a long name
        // with no folder to shorten.
        { 38, "/dev/serial/by-id/usb-Serial_Adapter_Model_3-if00-port0",
            "COM38 \xE2\x80\xA6/usb-Serial_Adapter_Model_3-if00-port0" },
        { 39, "/dev/a-device-node-named-longer-than-the-list", "COM39 a-device-node-named-longer-than-the-list" },
        { 40, "/a-link-at-the-root-named-longer-than-the-list",
            "COM40 /a-link-at-the-root-named-longer-than-the-list" },
    };
    // The text is "COM", the number, then the path with a leading "/dev/" dropped; other paths
    // keep their slash. The path part may take 24 characters: "serial/by-path/usb-a-port0" is 26,
    // so its folders shrink to "serial/by-p", the one-character marker and "/usb-a-port0", 11 + 1
    // + 12 = 24. When the file name leaves no room, all folders become the marker; a name with no
    // folder is never cut.
    for (const auto& c : cases)
        EXPECT_EQ(ComPortListText(c.n, QString::fromLatin1(c.path)), QString::fromUtf8(c.text)) << c.path;
}

TEST(PortNamesInverse, TtyNamesMapBackThroughTheTableAndNothingElseDoes)
{
    const struct {
        const char* name;
        int port;
    } cases[] = {
        { "ttyS0", 1 },
        { "ttyS31", 32 },
        { "ttyUSB0", 33 },
        { "ttyUSB31", 64 },
        { "ttyACM0", 65 },
        { "ttyACM31", 96 },
        { "ttyS32", 0 }, // past its block
        { "ttyUSB32", 0 },
        { "ttyUSB01", 0 }, // not how the kernel writes the number
        { "ttyUSB99999999999", 0 },
        { "ttyUSB", 0 },
        { "ttyusb0", 0 },
        { "ttyXRUSB0", 0 },
        { "ttyUSB0\n", 0 }, // a trailing newline must not slip past the end anchor
        { "ttyUSB0/../ttyS0", 0 },
        { " ttyS0", 0 },
        { "pts/0", 0 },
        { "tty0", 0 },
        { "", 0 },
    };
    for (const auto& c : cases) {
        // Only names the table itself produces map back: a number past 31, leading zeros, a huge
        // number, wrong case, another prefix, extra characters or a newline after the name, or a
        // path all give 0.
        EXPECT_EQ(ComPortForTtyName(QString::fromLatin1(c.name)), c.port) << c.name;
    }
    // mid(5) strips "/dev/", so every table name for ports 1 to 96 must map back to its own
    // number.
    for (int n = 1; n <= 96; ++n)
        EXPECT_EQ(ComPortForTtyName(ComPortTablePath(n).mid(5)), n) << n;
}

} // namespace
