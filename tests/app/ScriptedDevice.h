// A scripted device on the master side of a pseudo-terminal. It answers from inside the
// Qt event loop (a socket notifier), so it keeps answering while the tool waits in a
// nested loop of its own. Rules are tried in order on every received line (CR or LF
// ends one) and on the setup key; the first rule whose text the line holds answers.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <pty.h>
#include <thread>
#include <unistd.h>

namespace apptest
{

// Pumps events until done() holds or the (generous) deadline passes.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline void PumpFor(int ms)
{
    PumpUntil([] { return false; }, ms);
}

class ScriptedDevice
{
public:
    struct Rule {
        QByteArray trigger; // a line holding it (or, for an exact match, equal to it)
        QList<QByteArray> replies; // sent in turn, each ending with CR LF
        int delayMs = 0;
        int times = -1; // how many lines it answers; -1 for all
        bool exact = false;
    };

    ScriptedDevice()
    {
        if (::openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0)
            return;
        m_path = QString::fromLocal8Bit(::ttyname(m_slave));
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readSome(); });
    }
    ~ScriptedDevice()
    {
        m_stopBurst = true;
        joinBurst();
        m_notifier.reset();
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
    }
    ScriptedDevice(const ScriptedDevice&) = delete;
    ScriptedDevice& operator=(const ScriptedDevice&) = delete;

    bool ok() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    int slave() const { return m_slave; } // for the line settings the tool gave it

    void answer(const QByteArray& trigger, QList<QByteArray> replies, int delayMs = 0, int times = -1)
    {
        m_rules.append(Rule { trigger, std::move(replies), delayMs, times, false });
    }
    void answerExactly(const QByteArray& line, QList<QByteArray> replies, int delayMs = 0, int times = -1)
    {
        m_rules.append(Rule { line, std::move(replies), delayMs, times, true });
    }
    void clearRules() { m_rules.clear(); }

    // Sends lines now, each with CR LF.
    void send(const QList<QByteArray>& lines)
    {
        QByteArray bytes;
        for (const QByteArray& line : lines)
            bytes += line + "\r\n";
        sendRaw(bytes);
    }
    void sendRaw(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0) {
                done += n;
                m_sentBytes += n;
            } else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Sends bytes from a thread of its own, so a burst larger than the terminal's
    // buffer flows while the tool's event loop runs; burstDone() tells when it is out.
    void sendBurst(QByteArray bytes)
    {
        joinBurst();
        m_burstDone = false;
        m_burst = std::thread([this, bytes = std::move(bytes)] {
            qsizetype done = 0;
            while (done < bytes.size() && !m_stopBurst) {
                const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
                if (n > 0)
                    done += n;
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            m_burstBytes += done;
            m_burstDone = true;
        });
    }
    bool burstDone() const { return m_burstDone; }

    // Reads what is on the line now, without waiting for the event loop.
    void readNow() { readSome(); }

    // The device goes away (a cable pulled): the tool's side of the terminal hangs up.
    void hangUp()
    {
        m_stopBurst = true;
        joinBurst();
        m_notifier.reset();
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

    // Bytes written to the tool so far (a burst counts once it is out).
    qint64 sentBytes() const { return m_sentBytes + m_burstBytes; }

    // What passed on the line in order: "> line" for a line the tool wrote, "< reply"
    // for each line a rule answered with, when it went out.
    const QList<QByteArray>& transcript() const { return m_transcript; }

    // Everything the tool wrote, and the lines cut from it (the setup key counts as one).
    const QByteArray& received() const { return m_received; }
    const QList<QByteArray>& lines() const { return m_lines; }
    int count(const QByteArray& line) const { return int(m_lines.count(line)); }
    void clearReceived()
    {
        m_received.clear();
        m_lines.clear();
        m_transcript.clear();
    }
    bool waitForLine(const QByteArray& line, int times = 1, int timeoutMs = 20000)
    {
        return PumpUntil([&] { return count(line) >= times; }, timeoutMs);
    }

private:
    void joinBurst()
    {
        if (m_burst.joinable())
            m_burst.join();
    }

    void readSome()
    {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            m_received.append(buf, n);
            m_partial.append(buf, n);
        }
        for (;;) {
            qsizetype end = -1;
            for (qsizetype i = 0; i < m_partial.size(); ++i) {
                if (m_partial[i] == '\r' || m_partial[i] == '\n') {
                    end = i;
                    break;
                }
            }
            if (end < 0) {
                // The setup key has no line end.
                if (m_partial == QByteArray(12, '%')) {
                    m_partial.clear();
                    onLine(QByteArray(12, '%'));
                }
                return;
            }
            const QByteArray line = m_partial.left(end);
            m_partial.remove(0, end + 1);
            if (!line.isEmpty())
                onLine(line);
        }
    }

    void onLine(const QByteArray& line)
    {
        m_lines.append(line);
        m_transcript.append("> " + line);
        for (Rule& rule : m_rules) {
            if (rule.times == 0)
                continue;
            if (rule.exact ? line != rule.trigger : !line.contains(rule.trigger))
                continue;
            if (rule.times > 0)
                --rule.times;
            QByteArray bytes;
            for (const QByteArray& reply : rule.replies)
                bytes += reply + "\r\n";
            auto answer = [this, bytes, replies = rule.replies] {
                for (const QByteArray& reply : replies)
                    m_transcript.append("< " + reply);
                sendRaw(bytes);
            };
            if (rule.delayMs > 0)
                QTimer::singleShot(rule.delayMs, m_notifier.get(), answer);
            else
                answer();
            return;
        }
    }

    int m_master = -1;
    int m_slave = -1; // kept open so the terminal outlives the tool's handle
    QString m_path;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QList<Rule> m_rules;
    QByteArray m_received;
    QByteArray m_partial;
    QList<QByteArray> m_lines;
    QList<QByteArray> m_transcript;
    qint64 m_sentBytes = 0;
    std::thread m_burst;
    std::atomic<bool> m_stopBurst { false };
    std::atomic<bool> m_burstDone { true };
    std::atomic<qint64> m_burstBytes { 0 };
};

} // namespace apptest
