#include "link/ComProbe.h"

#include "link/PortNames.h"
#include "link/Tty.h"

#include <QFile>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace
{

constexpr int kFirstProbePort = 1;
constexpr int kLastProbePort = 1024;
constexpr unsigned kProbeBaud = 230400;

bool byteSizeFlags(unsigned char byteSize, tcflag_t& flags)
{
    switch (byteSize) {
    case 5:
        flags = CS5;
        return true;
    case 6:
        flags = CS6;
        return true;
    case 7:
        flags = CS7;
        return true;
    case 8:
        flags = CS8;
        return true;
    default:
        return false;
    }
}

// The device control block as termios settings: raw bytes, the block's speed, byte
// size, parity, stop bits and flow control; modem lines are not asserted.
bool applyDcb(int fd, const comprobe::ProbeDcb& dcb)
{
    const speed_t speed = tty::SpeedFor(int(dcb.BaudRate));
    tcflag_t size = 0;
    tcflag_t parity = 0;
    termios tio {};
    if (speed == 0 || !byteSizeFlags(dcb.ByteSize, size) || !tty::ParityFlags(dcb.Parity, parity)
        || (dcb.StopBits != 0 && dcb.StopBits != 2) || ::tcgetattr(fd, &tio) != 0)
        return false;
    tio.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    if (dcb.fOutX)
        tio.c_iflag |= IXON;
    if (dcb.fInX)
        tio.c_iflag |= IXOFF;
    tio.c_oflag &= ~tcflag_t(OPOST);
    tio.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= size | parity | CLOCAL | CREAD;
    if (dcb.StopBits == 2)
        tio.c_cflag |= CSTOPB;
    if (dcb.fOutxCtsFlow)
        tio.c_cflag |= CRTSCTS;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0 || ::tcsetattr(fd, TCSANOW, &tio) != 0)
        return false;
    // DTR and RTS control are off in the block: both lines stay low. A pseudo-terminal
    // has no modem lines, so the result does not count.
    tty::SetModemLines(fd, TIOCM_DTR | TIOCM_RTS, false);
    return true;
}

// The device was opened non-blocking so that a port waiting for its carrier cannot hang
// the open; with the line local (CLOCAL) from here on, I/O can block as a synchronous
// port does.
bool makeBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

} // namespace

namespace comprobe
{

_base_com::~_base_com()
{
    if (m_handle >= 0)
        _base_com::close();
}

void _base_com::close()
{
    if (m_handle < 0)
        return;
    tty::CloseExclusive(m_handle);
    m_handle = -1;
}

bool _sync_com::open()
{
    if (IsOpen())
        close();
    if (m_port < kFirstProbePort || m_port > kLastProbePort)
        return false;
    m_handle = tty::OpenExclusive(QFile::encodeName(ComPortDevicePath(m_port)));
    if (m_handle < 0)
        return false;
    // The queue sizes and the time-outs have nothing to set here; the line settings,
    // the blocking mode and the purge are all made, and any failure fails the open.
    const bool configured = applyDcb(m_handle, m_dcb);
    const bool blocking = makeBlocking(m_handle);
    const bool purged = ::tcflush(m_handle, TCIOFLUSH) == 0;
    if (!configured || !blocking || !purged) {
        close();
        return false;
    }
    return true;
}

} // namespace comprobe

int ProbeFirstOpenPort(const std::vector<unsigned>& list)
{
    comprobe::_sync_com com;
    com.m_timeouts.ReadTotalTimeoutConstant = 5000;
    for (const unsigned n : list) {
        if (n < unsigned(kFirstProbePort) || n > unsigned(kLastProbePort))
            continue;
        com.m_dcb = comprobe::ProbeDcb {};
        com.m_dcb.BaudRate = kProbeBaud;
        com.m_dcb.ByteSize = 8;
        com.m_dcb.Parity = 0;
        com.m_dcb.StopBits = 0;
        com.m_port = int(n);
        if (com.open()) {
            com.close();
            return int(n);
        }
        com.close();
    }
    return 0;
}
