/*
 * Talks to a pseudo-terminal from the far side. It opens the path without blocking, writes bytes
 * with retries, and pump reads whatever has arrived into a raw buffer and splits it into non-empty
 * lines at CR or LF. linesUntil, waitFor and waitForHangUp each loop over pump with a time limit,
 * so Qt events keep running while they wait. A zero-byte read, a hard read error or POLLHUP marks
 * the peer hung up, after which pump stops reading.
 */
#include "PtyPeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

PtyPeer::~PtyPeer()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool PtyPeer::open(const QString& path)
{
    // O_NOCTTY keeps the terminal from becoming the process's controlling terminal; O_NONBLOCK
    // makes read and write return at once, so waiting happens in poll instead.
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    return m_fd >= 0;
}

void PtyPeer::write(const QByteArray& bytes)
{
    qsizetype done = 0;
    QElapsedTimer timer;
    timer.start();
    // Gives up after 20 seconds, even with bytes unwritten; a failed or empty write pumps for 5 ms
    // so the other side can drain.
    while (done < bytes.size() && timer.elapsed() < 20000) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else {
            pump(5);
        }
    }
    // Let the device hear it before the caller goes on.
    QCoreApplication::processEvents();
}

void PtyPeer::pump(int waitMs)
{
    // Events run before the hang-up check, so the device side still makes progress after the peer
    // is gone.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (m_fd < 0 || m_hungUp) {
        return;
    }
    pollfd p { m_fd, POLLIN, 0 };
    if (::poll(&p, 1, waitMs) <= 0) {
        return;
    }
    char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n > 0) {
        m_raw.append(buffer, n);
        m_partial.append(buffer, n);
        for (;;) {
            qsizetype end = 0;
            // Either CR or LF ends a line, so "OK\r\n" yields "OK" plus an empty line, which is
            // dropped below.
            while (end < m_partial.size() && m_partial[end] != '\r' && m_partial[end] != '\n') {
                ++end;
            }
            // An unterminated tail stays in m_partial until a later read completes it.
            if (end == m_partial.size()) {
                break;
            }
            const QByteArray line = m_partial.left(end);
            m_partial.remove(0, end + 1);
            if (!line.isEmpty()) {
                m_lines.append(line);
            }
        }
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR) || (p.revents & POLLHUP)) {
        m_hungUp = true;
    }
}

std::optional<QList<QByteArray>> PtyPeer::linesUntil(const QByteArray& text, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].contains(text)) {
                // Every line up to and including the first match is returned and removed, so the
                // next call starts after the match.
                QList<QByteArray> lines = m_lines.mid(0, i + 1);
                m_lines.remove(0, i + 1);
                return lines;
            }
        }
        if (m_hungUp || timer.elapsed() > timeoutMs) {
            return std::nullopt;
        }
        pump(10);
    }
}

bool PtyPeer::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) {
        pump(5);
    }
    // Checks once more so that a condition met right at the deadline still counts.
    return done();
}

bool PtyPeer::waitForHangUp(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_hungUp && timer.elapsed() < timeoutMs) {
        pump(10);
    }
    return m_hungUp;
}
