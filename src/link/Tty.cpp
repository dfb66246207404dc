#include "link/Tty.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tty
{

speed_t SpeedFor(int bitsPerSecond)
{
    switch (bitsPerSecond) {
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400: // the port probe's speed
        return B230400;
    default:
        return 0;
    }
}

int OpenExclusive(const QByteArray& path)
{
    if (path.isEmpty())
        return -1;
    int fd;
    do {
        fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    if (!::isatty(fd) || ::ioctl(fd, TIOCEXCL) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The caller tells the user why (not a terminal, held by another program).
        const int why = errno;
        ::close(fd);
        errno = why;
        return -1;
    }
    return fd;
}

void CloseExclusive(int fd)
{
    if (fd < 0)
        return;
    // The exclusive mark stays on the terminal while anyone else holds it open;
    // without clearing it our own next open would be refused.
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
}

bool ApplyLineSettings(int fd, int bitsPerSecond, int flowMode)
{
    const speed_t speed = SpeedFor(bitsPerSecond);
    termios tio {};
    if (speed == 0 || ::tcgetattr(fd, &tio) != 0)
        return false;
    // Binary transfer: no byte is translated, stripped or taken as a signal or as
    // software flow control. INPCK is left as the driver has it.
    tio.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    tio.c_oflag &= ~tcflag_t(OPOST);
    tio.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    if (flowMode == 2)
        tio.c_cflag |= CRTSCTS;
    // Reads return at once with what is there. VMIN 1 (the descriptor is
    // non-blocking) makes "nothing yet" an EAGAIN, so a read of 0 means hang-up.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0)
        return false;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        return false;
    if (flowMode == 1)
        SetModemLines(fd, TIOCM_DTR | TIOCM_RTS, false);
    return true;
}

bool ParityFlags(int parity, tcflag_t& flags)
{
    switch (parity) {
    case 0:
        flags = 0;
        return true;
    case 1:
        flags = PARENB | PARODD;
        return true;
    case 2:
        flags = PARENB;
        return true;
    case 3: // mark: stick parity with the bit set
        flags = PARENB | PARODD | CMSPAR;
        return true;
    default:
        return false;
    }
}

bool ApplyParity(int fd, int parity)
{
    tcflag_t flags = 0;
    termios tio {};
    if (!ParityFlags(parity, flags) || ::tcgetattr(fd, &tio) != 0)
        return false;
    tio.c_cflag = (tio.c_cflag & ~tcflag_t(PARENB | PARODD | CMSPAR)) | flags;
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

bool SetModemLines(int fd, int lines, bool raise)
{
    return ::ioctl(fd, raise ? TIOCMBIS : TIOCMBIC, &lines) == 0;
}

int CreateEvent(bool semaphore)
{
    return ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK | (semaphore ? EFD_SEMAPHORE : 0));
}

void Signal(int fd)
{
    const std::uint64_t one = 1;
    while (::write(fd, &one, sizeof one) < 0 && errno == EINTR) { }
}

bool Take(int fd)
{
    std::uint64_t value = 0;
    ssize_t got;
    do {
        got = ::read(fd, &value, sizeof value);
    } while (got < 0 && errno == EINTR);
    return got == sizeof value;
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool SleepUnless(int wakeFd, int ms)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p { wakeFd, POLLIN, 0 };
        const int n = ::poll(&p, 1, left > 0 ? int(left) : 0);
        if (n > 0)
            return true;
        if (n == 0 || (n < 0 && errno != EINTR))
            return false;
    }
}

} // namespace tty
