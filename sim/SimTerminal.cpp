#include "sim/SimTerminal.h"

#include "sim/SimDevice.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace sim
{

namespace
{

// What may wait for a tool that does not read; beyond it new output is dropped, as a
// line with nobody listening loses it.
constexpr qsizetype kMaxPending = 1 << 20;
// A paced line is topped up about this often; bytes due meanwhile leave together, as a
// serial driver hands them over in bursts too.
constexpr int kPaceBurstsPerSecond = 500;

} // namespace

SimTerminal::SimTerminal(QObject* parent)
    : QObject(parent)
{
    m_paceTimer.setSingleShot(true);
    m_paceTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_paceTimer, &QTimer::timeout, this, &SimTerminal::flush);
}

SimTerminal::~SimTerminal()
{
    hangUp();
}

bool SimTerminal::open(QString* error)
{
    const auto fail = [this, error](const char* what) {
        *error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
        hangUp();
        return false;
    };
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0) {
        return fail("posix_openpt");
    }
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        return fail("grantpt/unlockpt");
    }
    const char* name = ptsname(m_master);
    if (!name) {
        return fail("ptsname");
    }
    m_path = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        return fail("open slave");
    }
    // A serial line passes bytes unchanged: no echo, no line editing, no CR/LF mapping.
    termios tio {};
    if (tcgetattr(m_slave, &tio) != 0) {
        return fail("tcgetattr");
    }
    cfmakeraw(&tio);
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    if (tcsetattr(m_slave, TCSANOW, &tio) != 0) {
        return fail("tcsetattr");
    }
    const int flags = fcntl(m_master, F_GETFL);
    if (flags < 0 || fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0 || fcntl(m_master, F_SETFD, FD_CLOEXEC) != 0) {
        return fail("fcntl");
    }
    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &SimTerminal::onReadable);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &SimTerminal::onWritable);
    return true;
}

void SimTerminal::attach(SimDevice* device)
{
    connect(device, &SimDevice::output, this, &SimTerminal::write);
    connect(this, &SimTerminal::received, device, &SimDevice::receive);
    connect(device, &SimDevice::hangUpRequested, this, &SimTerminal::hangUp);
    connect(this, &SimTerminal::hungUp, device, &SimDevice::stop);
}

void SimTerminal::write(const QByteArray& bytes)
{
    if (m_master < 0) {
        return;
    }
    if (m_pending.size() + bytes.size() > kMaxPending) {
        return;
    }
    // An idle line banks no time: the first byte of new output starts its own clock.
    if (m_pace > 0 && m_pending.isEmpty()) {
        m_lineClock = Clock::now();
    }
    m_pending += bytes;
    flush();
}

void SimTerminal::setPace(int bytesPerSecond)
{
    m_pace = std::max(bytesPerSecond, 0);
    m_lineClock = Clock::now();
    m_paceTimer.stop();
    flush();
}

qsizetype SimTerminal::paceAllowance()
{
    const std::chrono::duration<double> elapsed = Clock::now() - m_lineClock;
    return static_cast<qsizetype>(std::floor(elapsed.count() * m_pace));
}

void SimTerminal::flush()
{
    bool full = false;
    while (!m_pending.isEmpty()) {
        qsizetype take = m_pending.size();
        if (m_pace > 0) {
            take = std::min(take, paceAllowance());
            if (take == 0) {
                break;
            }
        }
        const ssize_t n = ::write(m_master, m_pending.constData(), static_cast<size_t>(take));
        if (n > 0) {
            m_pending.remove(0, n);
            if (m_pace > 0) {
                m_lineClock += std::chrono::ceil<Clock::duration>(
                    std::chrono::duration<double>(static_cast<double>(n) / m_pace));
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Full (nobody reads yet): go on when the line has room again.
        full = true;
        break;
    }
    if (m_writeNotifier) {
        m_writeNotifier->setEnabled(full && !m_pending.isEmpty());
    }
    if (m_pace > 0 && !full && !m_pending.isEmpty() && m_master >= 0) {
        // Wake when the next burst is due (or the rest, when less is left).
        const qsizetype burst = std::min<qsizetype>(m_pending.size(), std::max(1, m_pace / kPaceBurstsPerSecond));
        const std::chrono::duration<double> due = m_lineClock
            + std::chrono::ceil<Clock::duration>(std::chrono::duration<double>(static_cast<double>(burst) / m_pace))
            - Clock::now();
        m_paceTimer.start(std::max(1, static_cast<int>(std::ceil(due.count() * 1000.0))));
    }
}

void SimTerminal::onWritable()
{
    // A line held up by a full terminal carried nothing meanwhile: no time to catch up.
    if (m_pace > 0) {
        m_lineClock = Clock::now();
    }
    flush();
}

void SimTerminal::onReadable()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            emit received(QByteArray(buffer, static_cast<qsizetype>(n)));
            if (m_master < 0) {
                return; // the device hung up while handling it
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return;
    }
}

void SimTerminal::hangUp()
{
    const bool wasOpen = m_master >= 0;
    // A hang-up may come from inside the read notifier's own signal.
    for (QSocketNotifier* notifier : { m_readNotifier, m_writeNotifier }) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    m_readNotifier = nullptr;
    m_writeNotifier = nullptr;
    m_paceTimer.stop();
    if (m_slave >= 0) {
        ::close(m_slave);
        m_slave = -1;
    }
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
    m_pending.clear();
    if (wasOpen) {
        emit hungUp();
    }
}

} // namespace sim
