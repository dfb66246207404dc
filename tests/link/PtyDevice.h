// A fake device on the master side of a pseudo-terminal pair, and helpers that
// pump the Qt event loop while waiting (received chunks are delivered queued to the
// thread that started the port, which in these tests is the test thread).
#pragma once

#include "link/PortNames.h"
#include "link/SerialPort.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace linktest
{

using Clock = std::chrono::steady_clock;

inline qint64 MsSince(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Pumps events until `done` holds or the (generous) deadline passes.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    const auto start = Clock::now();
    while (!done()) {
        if (MsSince(start) > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline void PumpFor(int ms)
{
    PumpUntil([] { return false; }, ms);
}

// The serial layer paces in real time, as the program does, for the scope's life: the
// test main shortens the pace for every other test.
class PacingScope
{
public:
    PacingScope()
        : m_previous(CSerialPort::PaceInterval())
    {
        CSerialPort::SetPaceInterval(std::chrono::milliseconds(CSerialPort::kPaceMs));
    }
    ~PacingScope() { CSerialPort::SetPaceInterval(m_previous); }
    PacingScope(const PacingScope&) = delete;
    PacingScope& operator=(const PacingScope&) = delete;

private:
    std::chrono::milliseconds m_previous;
};

class PtyDevice
{
public:
    PtyDevice()
    {
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
            path = QString::fromLocal8Bit(::ttyname(slave));
            ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~PtyDevice()
    {
        HangUp();
        if (slave >= 0)
            ::close(slave);
    }
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    bool ok() const { return master >= 0 && slave >= 0 && !path.isEmpty(); }

    void Send(const QByteArray& bytes) const
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Appends whatever the port has written so far; true when anything came.
    bool Drain(QByteArray& into) const
    {
        char buf[4096];
        bool any = false;
        for (;;) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                return any;
            into.append(buf, n);
            any = true;
        }
    }

    // Reads, pumping events, until `count` bytes came or the deadline passed.
    QByteArray Receive(qsizetype count, int timeoutMs = 10000) const
    {
        QByteArray got;
        PumpUntil(
            [&] {
                Drain(got);
                return got.size() >= count;
            },
            timeoutMs);
        return got;
    }

    void HangUp()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }

    termios SlaveSettings() const
    {
        termios tio {};
        ::tcgetattr(slave, &tio);
        return tio;
    }

    int master = -1;
    int slave = -1; // kept open so the terminal outlives the port's own handle
    QString path;
};

// Points COM1 (or the given number) at the device for the life of the object.
class ComPathScope
{
public:
    explicit ComPathScope(const QString& path, int port = 1)
    {
        SetComPathOverride([path, port](int n) { return n == port ? path : QString(); });
    }
    ~ComPathScope() { SetComPathOverride(nullptr); }
    ComPathScope(const ComPathScope&) = delete;
    ComPathScope& operator=(const ComPathScope&) = delete;
};

class RecordingOwner : public CSerialOwner
{
public:
    void OnCommData(const char* data, int count) override
    {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        chunks.append(QByteArray(data, count));
        if (onChunk)
            onChunk(chunks.size());
        --depth;
    }
    QByteArray All() const
    {
        QByteArray all;
        for (const QByteArray& c : chunks)
            all += c;
        return all;
    }

    QList<QByteArray> chunks;
    std::function<void(qsizetype chunkNumber)> onChunk;
    int depth = 0;
    int maxDepth = 0;
};

} // namespace linktest
