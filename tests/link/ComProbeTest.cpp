#include "link/ComProbe.h"

#include "PtyDevice.h"
#include "link/PortNames.h"
#include "link/Tty.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

using linktest::PtyDevice;

// Points port numbers at test devices; every other number at a path that does not
// exist, so no probe here ever touches a real serial port.
class ComProbeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(a.ok() && b.ok());
        SetComPathOverride([this](int n) { return m_paths.value(n, m_dir.filePath("missing")); });
    }
    void TearDown() override { SetComPathOverride(nullptr); }

    QTemporaryDir m_dir;
    QMap<int, QString> m_paths;
    PtyDevice a;
    PtyDevice b;
};

TEST_F(ComProbeTest, FirstPortThatOpensWinsAndIsLeftClosed)
{
    m_paths = { { 3, a.path }, { 12, b.path } };
    EXPECT_EQ(ProbeFirstOpenPort({ 3, 12 }), 3);

    // The probe's line settings: 230400 bits/s, 8N1, no flow control.
    const termios tio = a.SlaveSettings();
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B230400));
    EXPECT_EQ(cfgetispeed(&tio), speed_t(B230400));
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);

    // COM3 in use elsewhere: COM12 is next.
    const int held = tty::OpenExclusive(QFile::encodeName(a.path));
    ASSERT_GE(held, 0);
    EXPECT_EQ(ProbeFirstOpenPort({ 3, 12 }), 12);
    tty::CloseExclusive(held);

    // Both were given back: each opens again.
    for (const QString& path : { a.path, b.path }) {
        const int fd = tty::OpenExclusive(QFile::encodeName(path));
        EXPECT_GE(fd, 0) << path.toStdString();
        tty::CloseExclusive(fd);
    }
}

TEST_F(ComProbeTest, SkipsWhatCannotOpenAndNumbersOutOfRange)
{
    QFile plain(m_dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    m_paths = { { 2, plain.fileName() }, { 7, b.path }, { 2000, a.path }, { 0, a.path } };

    // 1 is missing, 2 is no terminal, 0 and 2000 are outside 1 to 1024.
    EXPECT_EQ(ProbeFirstOpenPort({ 0, 1, 2, 2000, 7 }), 7);
    EXPECT_EQ(ProbeFirstOpenPort({ 2000 }), 0);
}

TEST_F(ComProbeTest, NothingOpensGivesZero)
{
    EXPECT_EQ(ProbeFirstOpenPort({}), 0);
    EXPECT_EQ(ProbeFirstOpenPort({ 1, 33, 65 }), 0);
}

TEST_F(ComProbeTest, SyncComOpensOnlyWithItsLineSettingsAndClosesOnDestruction)
{
    m_paths = { { 5, a.path } };
    const QByteArray path = QFile::encodeName(a.path);
    {
        comprobe::_sync_com com;
        com.m_port = 5;
        EXPECT_FALSE(com.open()); // the block is all zero: no speed, no byte size
        EXPECT_FALSE(com.IsOpen());
        const int probe = tty::OpenExclusive(path); // and the failed open let go of the port
        EXPECT_GE(probe, 0);
        tty::CloseExclusive(probe);

        // A pseudo-terminal keeps 8 bits and no parity whatever it is asked, so the
        // block's speed and stop bits are what shows here.
        com.m_dcb.BaudRate = 9600;
        com.m_dcb.ByteSize = 8;
        com.m_dcb.StopBits = 2;
        ASSERT_TRUE(com.open());
        EXPECT_TRUE(com.open()); // an open port is closed and opened again
        const int other = tty::OpenExclusive(path);
        EXPECT_LT(other, 0); // not shared
        tty::CloseExclusive(other);
        const termios tio = a.SlaveSettings();
        EXPECT_EQ(cfgetospeed(&tio), speed_t(B9600));
        EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | CSTOPB), tcflag_t(CS8 | CSTOPB));

        com.close();
        com.close(); // a second close is harmless
        EXPECT_FALSE(com.IsOpen());
        ASSERT_TRUE(com.open());
    }
    const int fd = tty::OpenExclusive(path);
    EXPECT_GE(fd, 0);
    tty::CloseExclusive(fd);
}

} // namespace
