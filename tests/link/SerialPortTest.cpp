// The serial port over a real pseudo-terminal: the test plays the device on the
// master side.
#include "link/SerialPort.h"

#include "PtyDevice.h"
#include "link/Tty.h"

#include <atomic>
#include <ctime>
#include <gtest/gtest.h>

using namespace linktest;

namespace
{

QByteArray Pattern(int size, int seed = 0)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char('A' + (i * 7 + seed) % 26);
    return bytes;
}

class SerialPortTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(device.ok()); }

    bool Start(int bitsPerSecond = 9600)
    {
        port.SetPortNumber(1);
        port.SetBaudRate(bitsPerSecond);
        port.EnableMonitoring(true, &owner);
        return port.IsOpen();
    }

    PtyDevice device;
    ComPathScope scope { device.path };
    RecordingOwner owner;
    CSerialPort port; // last, so it stops before the owner and the device go away
};

TEST_F(SerialPortTest, QueuedWritesLeaveInOrderAtLeast50msApart)
{
    const PacingScope realPace;
    ASSERT_TRUE(Start());
    const QList<QByteArray> commands { "%DUMPS\r", "%DUMPR\r", "%STARTCMD\r", "%ABC1\r", "%COMMITCMD\r" };
    QByteArray expected;
    const auto queuedAt = Clock::now();
    for (const QByteArray& c : commands) {
        ASSERT_TRUE(port.WriteToPort(c.constData(), unsigned(c.size())));
        expected += c;
    }
    EXPECT_EQ(g_strLastCommand, "%COMMITCMD\r");
    EXPECT_EQ(device.Receive(expected.size()), expected);
    // The last command cannot leave before the four pauses behind the ones before it.
    EXPECT_GE(MsSince(queuedAt), 4 * CSerialPort::kPaceMs - 10);
}

TEST_F(SerialPortTest, LongWriteFillsConsecutiveSlotsInOrder)
{
    ASSERT_TRUE(Start());
    const QByteArray longLine = Pattern(3000) + "\r";
    ASSERT_TRUE(port.WriteToPort(longLine.constData(), unsigned(longLine.size())));
    EXPECT_EQ(device.Receive(longLine.size()), longLine);
    // Nothing more follows.
    QByteArray extra;
    PumpFor(200);
    device.Drain(extra);
    EXPECT_TRUE(extra.isEmpty());
}

TEST_F(SerialPortTest, FullRingRefusesWithoutBlockingAndKeepsWhatWasQueued)
{
    ASSERT_TRUE(Start());
    // Output suspended on the terminal: the monitor's write waits, the ring fills.
    ASSERT_EQ(::tcflow(device.slave, TCOOFF), 0);
    QByteArray expected;
    for (int i = 0; i < CSerialPort::kSlotCount; ++i) {
        const QByteArray c = "%CMD" + QByteArray::number(i) + "\r";
        ASSERT_TRUE(port.WriteToPort(c.constData(), unsigned(c.size()))) << i;
        expected += c;
    }
    const auto refusedAt = Clock::now();
    EXPECT_FALSE(port.WriteToPort("%LOST\r", 6));
    const QByteArray twoSlots = Pattern(CSerialPort::kSlotSize + 1);
    EXPECT_FALSE(port.WriteToPort(twoSlots.constData(), unsigned(twoSlots.size())));
    EXPECT_LT(MsSince(refusedAt), 1000);
    EXPECT_EQ(g_strLastCommand, twoSlots); // the display copy follows every call

    ASSERT_EQ(::tcflow(device.slave, TCOON), 0);
    EXPECT_EQ(device.Receive(expected.size(), 20000), expected);
    QByteArray extra;
    PumpFor(200);
    device.Drain(extra);
    EXPECT_TRUE(extra.isEmpty());
}

TEST_F(SerialPortTest, StalledDeviceGetsEveryByteOnceInOrder)
{
    // The device stops reading until the terminal's buffer is full, so a slot is
    // written only in part; the rest must follow without repeating the start.
    ASSERT_TRUE(Start());
    constexpr int kSlot = 1000; // not a divisor of the buffer size
    constexpr int kBlocks = 100;
    QByteArray sent;
    QByteArray received;
    std::atomic<bool> readerOn { false };
    std::atomic<bool> readerDone { false };
    std::thread reader([&] {
        while (!readerOn)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto start = Clock::now();
        while (received.size() < kSlot * kBlocks && MsSince(start) < 30000) {
            pollfd p { device.master, POLLIN, 0 };
            if (::poll(&p, 1, 50) > 0)
                device.Drain(received);
        }
        readerDone = true;
    });
    bool stuck = false;
    for (int block = 0; block < kBlocks && !stuck; ++block) {
        const QByteArray bytes = Pattern(kSlot, block);
        const auto firstTry = Clock::now();
        while (!port.WriteToPort(bytes.constData(), unsigned(bytes.size()))) {
            // A ring that stays full means the monitor's write is stuck: the
            // terminal is full, so the device starts reading.
            if (MsSince(firstTry) > 500)
                readerOn = true;
            if (MsSince(firstTry) > 30000) {
                stuck = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        sent += bytes;
    }
    readerOn = true;
    reader.join();
    ASSERT_FALSE(stuck);
    ASSERT_TRUE(readerDone);
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
}

TEST_F(SerialPortTest, ReceivedBurstArrivesInChunksOfAtMost2048InOrder)
{
    // The pause before each read lets the whole burst gather, so the first read is full.
    const PacingScope realPace;
    ASSERT_TRUE(Start());
    const QByteArray burst = Pattern(3000);
    device.Send(burst);
    ASSERT_TRUE(PumpUntil([&] { return owner.All().size() >= burst.size(); }));
    EXPECT_EQ(owner.All(), burst);
    ASSERT_GE(owner.chunks.size(), 2);
    EXPECT_EQ(owner.chunks.front().size(), CSerialPort::kReadSize);
    for (const QByteArray& chunk : owner.chunks)
        EXPECT_LE(chunk.size(), CSerialPort::kReadSize);
}

TEST_F(SerialPortTest, StopReturnsPromptlyWhileAChunkAwaitsTheOwner)
{
    ASSERT_TRUE(Start());
    device.Send("$RTU: waiting\r\n");
    // No events are pumped: the monitor holds a chunk the owner has not taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto stopAt = Clock::now();
    port.EnableMonitoring(false, nullptr);
    EXPECT_LT(MsSince(stopAt), 2000);
    EXPECT_FALSE(port.IsOpen());
    // The chunk read before the stop still reaches the owner, once.
    PumpFor(200);
    EXPECT_EQ(owner.All(), "$RTU: waiting\r\n");
}

TEST_F(SerialPortTest, HandlerThatPumpsEventsIsNotReenteredAndWritesStillLeave)
{
    ASSERT_TRUE(Start());
    QByteArray seenByDevice;
    bool pingLeft = false;
    owner.onChunk = [&](qsizetype chunkNumber) {
        if (chunkNumber != 1)
            return;
        // Like a send-and-wait inside the receive path: write, then pump until
        // the device has the command, while the device sends more meanwhile.
        port.WriteToPort("%PING\r", 6);
        device.Send("second\r\n");
        pingLeft = PumpUntil([&] {
            device.Drain(seenByDevice);
            return seenByDevice.contains("%PING\r");
        });
        PumpFor(200);
    };
    device.Send("first\r\n");
    ASSERT_TRUE(PumpUntil([&] { return owner.All().size() >= 15; }));
    EXPECT_TRUE(pingLeft);
    EXPECT_EQ(owner.maxDepth, 1);
    EXPECT_EQ(owner.chunks.front(), "first\r\n");
    EXPECT_EQ(owner.All(), "first\r\nsecond\r\n");
}

TEST_F(SerialPortTest, HangUpEndsTheThreadWithoutSpinningAndThePortReadsClosed)
{
    ASSERT_TRUE(Start());
    timespec before {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    const auto hungUpAt = Clock::now();
    device.HangUp();
    ASSERT_TRUE(PumpUntil([&] { return !port.IsOpen(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    timespec after {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
    const double cpuMs = (after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) / 1e6;
    // A spinning thread would burn about the whole wall time.
    EXPECT_LT(cpuMs, 0.5 * double(MsSince(hungUpAt)));
    EXPECT_EQ(port.ShowState(), "m_hComm=-1, m_bThreadAlive=0");
    EXPECT_FALSE(port.WriteToPort("%DUMPS\r", 7));
}

TEST_F(SerialPortTest, MissingPortNeverOpensAndALaterStartTriesAgain)
{
    {
        ComPathScope missing("/nonexistent/ttyGWX");
        EXPECT_FALSE(Start());
        QByteArray shown;
        CSerialPort::SetShowStateHook([&](const QByteArray& text) { shown = text; });
        port.ShowState();
        CSerialPort::SetShowStateHook(nullptr);
        EXPECT_EQ(shown, "m_hComm=-1, m_bThreadAlive=0");
        EXPECT_FALSE(port.WriteToPort("%DUMPS\r", 7));
        EXPECT_FALSE(port.StartMonitoring());
    }
    ComPathScope present(device.path);
    EXPECT_TRUE(Start());
    EXPECT_TRUE(port.WriteText("%DUMPS\r"));
    EXPECT_EQ(device.Receive(7), "%DUMPS\r");
}

TEST_F(SerialPortTest, WriteWhileClosedOnlyChangesTheShownCommand)
{
    EXPECT_FALSE(port.WriteToPort("%PW123456\r", 10));
    EXPECT_EQ(g_strLastCommand, "%PW******\r");
    EXPECT_FALSE(port.WriteIfOpen("%DUMPS\r", 7));
    EXPECT_EQ(g_strLastCommand, "%PW******\r");
    const char withNul[] = "%DUMPR\r\0tail";
    EXPECT_FALSE(port.WriteToPort(withNul, sizeof withNul));
    EXPECT_EQ(g_strLastCommand, "%DUMPR\r");

    ASSERT_TRUE(Start());
    QByteArray got;
    PumpFor(300);
    device.Drain(got);
    EXPECT_TRUE(got.isEmpty()) << got.constData();
}

TEST_F(SerialPortTest, OpenSetsRawEightNoneOneAndParityLandsRightAfterStart)
{
    termios found = device.SlaveSettings();
    found.c_iflag |= INPCK;
    ASSERT_EQ(::tcsetattr(device.slave, TCSANOW, &found), 0);
    ASSERT_TRUE(Start(230400));

    const termios opened = device.SlaveSettings();
    EXPECT_EQ(opened.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(opened.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    EXPECT_EQ(opened.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
    EXPECT_EQ(opened.c_oflag & OPOST, tcflag_t(0));
    EXPECT_EQ(opened.c_iflag & (IXON | IXOFF | ICRNL), tcflag_t(0));
    EXPECT_EQ(::cfgetospeed(&opened), speed_t(B230400));

    // A pseudo-terminal always clears PARENB, so on it the odd and stick bits show
    // which parity arrived; ParityFlagsForEachValue covers PARENB itself.
    constexpr tcflag_t kSeen = PARODD | CMSPAR;
    for (int parity : { 1, 2, 3, 0 }) {
        tcflag_t flags = 0;
        ASSERT_TRUE(tty::ParityFlags(parity, flags));
        port.SetParity((unsigned char)parity);
        const termios now = device.SlaveSettings();
        EXPECT_EQ(now.c_cflag & kSeen, flags & kSeen) << parity;
        EXPECT_TRUE(now.c_iflag & INPCK) << "the parity check keeps the driver's setting";
    }
    port.SetParity(3);
    port.SetParity(7); // not a parity the port knows: nothing changes
    EXPECT_EQ(device.SlaveSettings().c_cflag & kSeen, kSeen);
}

TEST_F(SerialPortTest, HandshakeModeTwoUsesRtsCtsAndUnknownSpeedDoesNotOpen)
{
    port.SetFlowMode(2);
    ASSERT_TRUE(Start());
    EXPECT_EQ(device.SlaveSettings().c_cflag & CRTSCTS, tcflag_t(CRTSCTS));
    port.EnableMonitoring(false, nullptr);

    EXPECT_FALSE(Start(12345));
}

TEST_F(SerialPortTest, PortIsNotSharedAndIsFreeAgainAfterStop)
{
    ASSERT_TRUE(Start());
    CSerialPort second;
    second.Configure(&owner, 1, 9600);
    second.EnableMonitoring(true, &owner);
    EXPECT_FALSE(second.IsOpen());

    port.EnableMonitoring(false, nullptr);
    second.EnableMonitoring(true, &owner);
    EXPECT_TRUE(second.IsOpen());
    second.EnableMonitoring(false, nullptr);
}

TEST_F(SerialPortTest, PortTenOpensUnderItsLongName)
{
    ComPathScope ten(device.path, 10);
    port.SetPortNumber(10);
    port.EnableMonitoring(true, &owner);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.PortName(), "\\\\.\\COM10");
}

} // namespace
