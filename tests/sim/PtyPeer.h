// The tool's end of the simulator's pseudo-terminal, opened with plain POSIX calls. It
// keeps the Qt event loop turning while it waits, since the simulated device runs on
// the test's own thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class PtyPeer
{
public:
    PtyPeer() = default;
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;
    ~PtyPeer();

    bool open(const QString& path);
    void write(const QByteArray& bytes);

    // The lines received up to and including the first one holding text (empty lines
    // left out), or nothing when it does not come in time.
    std::optional<QList<QByteArray>> linesUntil(const QByteArray& text, int timeoutMs = 20000);
    // Keeps reading and the event loop turning until done() holds.
    bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000);
    // Every byte read since the last clearRaw(), line ends included.
    const QByteArray& raw() const { return m_raw; }
    void clearRaw() { m_raw.clear(); }
    // True once the other end has closed the line.
    bool waitForHangUp(int timeoutMs = 20000);

private:
    void pump(int waitMs);

    int m_fd = -1;
    QByteArray m_partial;
    QByteArray m_raw;
    QList<QByteArray> m_lines;
    bool m_hungUp = false;
};
