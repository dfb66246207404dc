#include "link/SerialPort.h"

#include "link/PortNames.h"
#include "link/Redact.h"
#include "link/Tty.h"

#include <QFile>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

QByteArray g_strLastCommand;

namespace
{

// A slot write gets up to this many attempts before it is given up.
constexpr int kWriteAttempts = 11;
// A write attempt may take 5 s plus 50 ms per byte before it counts as failed.
constexpr int kWriteDeadlineBaseMs = 5000;
constexpr int kWriteDeadlinePerByteMs = 50;

std::atomic<int> g_paceMs { CSerialPort::kPaceMs };

std::function<void(const QByteArray&)>& stateHook()
{
    static std::function<void(const QByteArray&)> hook;
    return hook;
}

bool isGone(short revents)
{
    return revents & (POLLHUP | POLLERR | POLLNVAL);
}

} // namespace

// What a posted chunk needs once it runs on the owner's thread. Shared, so a chunk
// still queued when the port is destroyed finds a live (ownerless) link.
struct CSerialPort::DeliveryLink {
    std::atomic<CSerialOwner*> owner { nullptr };
    std::atomic<std::uint64_t> consumedSeq { 0 };
    int consumedEvent = tty::CreateEvent(false);

    ~DeliveryLink() { tty::CloseFd(consumedEvent); }

    void Consumed(std::uint64_t seq)
    {
        std::uint64_t seen = consumedSeq.load();
        while (seen < seq && !consumedSeq.compare_exchange_weak(seen, seq)) { }
        tty::Signal(consumedEvent);
    }
};

void CSerialPort::SetPaceInterval(std::chrono::milliseconds interval)
{
    g_paceMs = int(std::clamp<std::chrono::milliseconds::rep>(interval.count(), 0, 60000));
}

std::chrono::milliseconds CSerialPort::PaceInterval()
{
    return std::chrono::milliseconds(g_paceMs.load());
}

CSerialPort::CSerialPort()
    : m_link(std::make_shared<DeliveryLink>())
{
    RecreateEvent(m_hShutdownEvent);
    RecreateSemaphore(m_hWriteSemaphore);
}

CSerialPort::~CSerialPort()
{
    StopMonitoring();
    m_link->owner = nullptr;
    if (m_receiver) {
        // Deleting the receiver drops the chunks still queued for it.
        if (m_receiver->thread() == QThread::currentThread())
            delete m_receiver.data();
        else
            m_receiver->deleteLater();
    }
    tty::CloseFd(m_hShutdownEvent);
    tty::CloseFd(m_hWriteSemaphore);
}

void CSerialPort::SetPortNumber(int port)
{
    m_nPortNr = port;
}

void CSerialPort::SetBaudRate(int bitsPerSecond)
{
    m_nBaud = bitsPerSecond;
}

void CSerialPort::SetFlowMode(int mode)
{
    m_nFlowMode = mode;
}

void CSerialPort::Configure(CSerialOwner* owner, int port, int bitsPerSecond)
{
    m_pOwner = owner;
    m_nPortNr = port;
    m_nBaud = bitsPerSecond;
}

void CSerialPort::Reserved(int value)
{
    Q_UNUSED(value);
}

bool CSerialPort::EnableMonitoring(bool start, CSerialOwner* owner)
{
    if (!start) {
        StopMonitoring();
        return true;
    }
    StopMonitoring();
    tty::Take(m_hShutdownEvent);
    m_pOwner = owner;
    StartMonitoring();
    return true;
}

bool CSerialPort::StartMonitoring()
{
    // One monitor per port: an earlier thread ends before the port is opened again.
    if (m_pThread.joinable())
        StopMonitoring();

    if (!m_receiver || m_receiver->thread() != QThread::currentThread()) {
        if (m_receiver)
            m_receiver->deleteLater();
        m_receiver = new QObject;
    }
    m_link->owner = m_pOwner;

    // The open runs here, before the thread starts, so IsOpen() is exact when this
    // returns and a parity set right afterwards lands on the open port.
    m_bThreadAlive = true;
    if (!InitPort()) {
        m_bThreadAlive = false;
        ResetQueue();
        return false;
    }
    m_bPortReady = true;
    try {
        m_pThread = std::thread(&CSerialPort::CommThread, this);
    } catch (const std::system_error&) {
        ClosePort();
        m_bThreadAlive = false;
        m_bPortReady = false;
        ResetQueue();
        return false;
    }
    return true;
}

void CSerialPort::StopMonitoring()
{
    if (m_bThreadAlive)
        tty::Signal(m_hShutdownEvent);
    if (m_pThread.joinable())
        m_pThread.join();
    // Reset here as well: a thread that ended on a hang-up never saw the signal.
    tty::Take(m_hShutdownEvent);
}

bool CSerialPort::IsOpen() const
{
    return m_hComm.load() >= 0 && m_bThreadAlive && m_bPortReady;
}

void CSerialPort::SetParity(unsigned char parity)
{
    std::lock_guard lock(m_commMutex);
    const int fd = m_hComm;
    if (fd >= 0)
        tty::ApplyParity(fd, parity);
}

bool CSerialPort::InitPort()
{
    if (!m_bThreadAlive)
        return false;
    {
        std::lock_guard lock(m_commMutex);
        tty::CloseExclusive(m_hComm.exchange(-1));
    }
    m_strPortName = ComPortName(m_nPortNr).toLatin1();
    m_strDevicePath = QFile::encodeName(ComPortDevicePath(m_nPortNr));
    m_nOpenError = 0;
    errno = 0;
    const int fd = tty::OpenExclusive(m_strDevicePath);
    if (fd < 0) {
        m_nOpenError = errno ? errno : ENOENT;
        return false;
    }
    if (!tty::ApplyLineSettings(fd, m_nBaud, m_nFlowMode)) {
        m_nOpenError = errno ? errno : EINVAL;
        tty::CloseExclusive(fd);
        return false;
    }
    // A pseudo-terminal has no modem lines; the device answers the same without them.
    tty::SetModemLines(fd, TIOCM_DTR | TIOCM_RTS, true);
    ::tcflush(fd, TCIOFLUSH);
    m_hComm = fd;
    return true;
}

void CSerialPort::ClosePort()
{
    std::lock_guard send(m_sendMutex);
    std::lock_guard comm(m_commMutex);
    const int fd = m_hComm.exchange(-1);
    if (fd < 0)
        return;
    tty::SetModemLines(fd, TIOCM_DTR, false); // RTS keeps its level
    ::tcflush(fd, TCIOFLUSH);
    tty::CloseExclusive(fd);
}

void CSerialPort::CommThread()
{
    pthread_setname_np(pthread_self(), "gwx-serial");
    const int fd = m_hComm;
    bool stopped = false; // asked to stop, as against the port going away
    for (;;) {
        // Shutdown first, then received data, then queued writes.
        pollfd waits[3] = {
            { m_hShutdownEvent, POLLIN, 0 },
            { fd, POLLIN, 0 },
            { m_hWriteSemaphore, POLLIN, 0 },
        };
        if (::poll(waits, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (waits[0].revents) {
            stopped = true;
            break;
        }
        if (waits[1].revents) {
            // A hang-up keeps the port "ready" for ever, so anything but data ends
            // the thread rather than letting it spin.
            if (!(waits[1].revents & POLLIN))
                break;
            int count = 0;
            if (ReadChunk(count, m_ReadBuffer) == ReadResult::HangUp)
                break;
            if (count > 0 && !Deliver(count))
                break;
            continue;
        }
        if (waits[2].revents & POLLIN) {
            tty::Take(m_hWriteSemaphore);
            if (!DrainWrites(true))
                break;
            continue;
        }
        if (waits[2].revents)
            break;
    }
    stopped = stopped || tty::SleepUnless(m_hShutdownEvent, 0);
    ClosePort();
    {
        std::lock_guard lock(m_ringMutex);
        m_bThreadAlive = false;
        m_bPortReady = false;
    }
    ResetQueue();
    m_sentCondition.notify_all();
    if (!stopped && m_receiver) {
        // Queued behind the chunks already posted, so the owner hears of it after them.
        QMetaObject::invokeMethod(
            m_receiver.data(),
            [shared = m_link] {
                if (CSerialOwner* owner = shared->owner.load())
                    owner->OnPortLost();
            },
            Qt::QueuedConnection);
    }
}

bool CSerialPort::Flush(int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    {
        std::unique_lock lock(m_ringMutex);
        if (!m_sentCondition.wait_until(lock, deadline, [this] { return m_nQueued == 0 || !m_bThreadAlive; })
            || m_nQueued != 0)
            return false;
    }
    // Out of the ring is not yet on the wire: the driver may still hold the last bytes,
    // and closing the port purges them.
    std::lock_guard lock(m_commMutex);
    const int fd = m_hComm;
    while (fd >= 0 && Clock::now() < deadline) {
        int pending = 0;
        if (::ioctl(fd, TIOCOUTQ, &pending) != 0 || pending <= 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

CSerialPort::ReadResult CSerialPort::ReadChunk(int& count, char* buffer)
{
    count = 0;
    std::memset(buffer, 0, kReadSize);
    // Let a line arrive whole before reading; a stop cuts the wait short.
    if (tty::SleepUnless(m_hShutdownEvent, g_paceMs))
        return ReadResult::Nothing;
    const int fd = m_hComm;
    if (fd < 0)
        return ReadResult::HangUp;
    int waiting = 0;
    if (::ioctl(fd, FIONREAD, &waiting) != 0)
        waiting = 0;
    // With nothing counted, a read still tells data (racing in) from a hang-up.
    const int want = waiting > 0 ? std::min(waiting, int(kReadSize)) : int(kReadSize);
    ssize_t got;
    do {
        got = ::read(fd, buffer, size_t(want));
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        count = int(got);
        return count == want ? ReadResult::Full : ReadResult::Partial;
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return ReadResult::Nothing;
    // End of file, EIO (the other end closed, a USB adapter unplugged) or worse.
    return ReadResult::HangUp;
}

bool CSerialPort::ReadAvailable(int& count, char* buffer)
{
    return ReadChunk(count, buffer) == ReadResult::Full;
}

bool CSerialPort::Deliver(int count)
{
    DeliveryLink* link = m_link.get();
    if (!link->owner.load() || !m_receiver)
        return true;
    const std::uint64_t seq = ++m_nPostedSeq;
    // The owner's thread gets a copy; this thread reads nothing more until the owner
    // has handled it, without blocking on the owner's thread: the wait also sees a
    // stop, and queued writes keep going out meanwhile.
    QMetaObject::invokeMethod(
        m_receiver.data(),
        [shared = m_link, chunk = QByteArray(m_ReadBuffer, count), seq] {
            if (CSerialOwner* owner = shared->owner.load())
                owner->OnCommData(chunk.constData(), int(chunk.size()));
            shared->Consumed(seq);
        },
        Qt::QueuedConnection);
    for (;;) {
        if (link->consumedSeq.load() >= seq)
            return true;
        pollfd waits[3] = {
            { m_hShutdownEvent, POLLIN, 0 },
            { link->consumedEvent, POLLIN, 0 },
            { m_hWriteSemaphore, POLLIN, 0 },
        };
        if (::poll(waits, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (waits[0].revents)
            return false;
        if (waits[1].revents & POLLIN) {
            tty::Take(link->consumedEvent);
            continue;
        }
        if (waits[2].revents & POLLIN) {
            tty::Take(m_hWriteSemaphore);
            if (!DrainWrites(false))
                return false;
            continue;
        }
        if (isGone(waits[1].revents) || isGone(waits[2].revents))
            return false;
    }
}

bool CSerialPort::PortHasData() const
{
    pollfd p { m_hComm, POLLIN, 0 };
    return ::poll(&p, 1, 0) > 0 && p.revents != 0;
}

bool CSerialPort::DrainWrites(bool yieldToReads)
{
    // Every queued slot goes out on this wake-up, 50 ms apart. A slot that still
    // fails after all its attempts is given up so later commands are not held
    // behind it. Between slots received data may go first: the slots left each
    // still hold a semaphore count, so the loop comes back to them.
    for (;;) {
        {
            std::lock_guard lock(m_ringMutex);
            if (m_nQueued == 0)
                return true;
        }
        SendResult result = SendResult::Failed;
        for (int attempt = 0; attempt < kWriteAttempts && result == SendResult::Failed; ++attempt)
            result = SendSlot();
        if (result == SendResult::Shutdown || result == SendResult::HangUp)
            return false;
        if (result == SendResult::Failed) {
            {
                std::lock_guard lock(m_ringMutex);
                m_nSlotLength[m_nSendIndex] = 0;
                m_nSendIndex = (m_nSendIndex + 1) % kSlotCount;
                --m_nQueued;
                m_nHeadSent = 0;
            }
            m_sentCondition.notify_all();
        } else if (result == SendResult::Done && tty::SleepUnless(m_hShutdownEvent, g_paceMs)) {
            return false;
        }
        if (yieldToReads && PortHasData())
            return true;
    }
}

bool CSerialPort::WriteNextSlot()
{
    return SendSlot() == SendResult::Done;
}

CSerialPort::SendResult CSerialPort::SendSlot()
{
    std::lock_guard send(m_sendMutex);
    char bytes[kSlotSize];
    int length;
    int sent;
    {
        std::lock_guard lock(m_ringMutex);
        if (m_nQueued == 0)
            return SendResult::Empty;
        length = m_nSlotLength[m_nSendIndex];
        sent = m_nHeadSent;
        std::memcpy(bytes, m_WriteRing[m_nSendIndex], size_t(length));
    }
    const int fd = m_hComm;
    if (fd < 0)
        return SendResult::HangUp;
    // A partial write goes on with the rest: sending the slot again from its start
    // would put a duplicated prefix on the wire.
    int written = 0;
    const SendResult result = WriteWithDeadline(fd, bytes + sent, length - sent, written);
    {
        std::lock_guard lock(m_ringMutex);
        if (result == SendResult::Done) {
            m_nSlotLength[m_nSendIndex] = 0;
            m_nSendIndex = (m_nSendIndex + 1) % kSlotCount;
            --m_nQueued;
            m_nHeadSent = 0;
        } else {
            m_nHeadSent += written;
        }
    }
    if (result == SendResult::Done)
        m_sentCondition.notify_all();
    return result;
}

CSerialPort::SendResult CSerialPort::WriteWithDeadline(int fd, const char* data, int length, int& written)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline
        = Clock::now() + std::chrono::milliseconds(kWriteDeadlineBaseMs + kWriteDeadlinePerByteMs * length);
    written = 0;
    while (written < length) {
        const ssize_t n = ::write(fd, data + written, size_t(length - written));
        if (n > 0) {
            written += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return (errno == EIO || errno == ENXIO || errno == EPIPE) ? SendResult::HangUp : SendResult::Failed;
        // The driver is full (flow control, a slow line): wait for room, but never
        // past the deadline and never through a stop.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return SendResult::Failed;
        pollfd waits[2] = { { m_hShutdownEvent, POLLIN, 0 }, { fd, POLLOUT, 0 } };
        if (::poll(waits, 2, int(left)) < 0) {
            if (errno == EINTR)
                continue;
            return SendResult::Failed;
        }
        if (waits[0].revents)
            return SendResult::Shutdown;
        if (isGone(waits[1].revents))
            return SendResult::HangUp;
    }
    return SendResult::Done;
}

bool CSerialPort::WriteToPort(const char* data, unsigned length)
{
    if (data && length) {
        const void* nul = std::memchr(data, 0, length);
        const qsizetype textLength = nul ? static_cast<const char*>(nul) - data : qsizetype(length);
        g_strLastCommand = RedactForDisplay(QByteArrayView(data, textLength));
    }
    if (!data || !length)
        return false;
    std::lock_guard lock(m_ringMutex);
    if (!m_bThreadAlive)
        return false;
    // All or nothing: a command cut short would run into the next one on the device.
    const std::size_t slotsNeeded = (std::size_t(length) + kSlotSize - 1) / kSlotSize;
    if (slotsNeeded > std::size_t(kSlotCount - m_nQueued))
        return false;
    for (std::size_t offset = 0; offset < length; offset += kSlotSize) {
        const int n = int(std::min<std::size_t>(length - offset, kSlotSize));
        char* slot = m_WriteRing[m_nQueueIndex];
        std::memset(slot, 0, kSlotSize);
        std::memcpy(slot, data + offset, size_t(n));
        m_nSlotLength[m_nQueueIndex] = n;
        m_nQueueIndex = (m_nQueueIndex + 1) % kSlotCount;
        ++m_nQueued;
        tty::Signal(m_hWriteSemaphore);
    }
    return true;
}

bool CSerialPort::WriteText(const QByteArray& text)
{
    return IsOpen() && WriteToPort(text.constData(), unsigned(text.size()));
}

bool CSerialPort::WriteIfOpen(const char* data, unsigned length)
{
    return IsOpen() && WriteToPort(data, length);
}

void CSerialPort::ResetQueue()
{
    std::lock_guard lock(m_ringMutex);
    m_nSendIndex = 0;
    m_nQueueIndex = 0;
    m_nQueued = 0;
    m_nHeadSent = 0;
    // Commands still queued are lost; the new semaphore starts with no count.
    RecreateSemaphore(m_hWriteSemaphore);
    std::fill(std::begin(m_nSlotLength), std::end(m_nSlotLength), 0);
}

QByteArray CSerialPort::ShowState() const
{
    const QByteArray text = "m_hComm=" + QByteArray::number(m_hComm.load())
        + ", m_bThreadAlive=" + QByteArray::number(m_bThreadAlive ? 1 : 0);
    if (const auto& hook = stateHook())
        hook(text);
    return text;
}

void CSerialPort::SetShowStateHook(std::function<void(const QByteArray&)> hook)
{
    stateHook() = std::move(hook);
}

bool CSerialPort::RecreateEvent(int& handle)
{
    if (handle >= 0 && ::close(handle) != 0)
        return false;
    handle = tty::CreateEvent(false);
    return handle >= 0;
}

bool CSerialPort::RecreateSemaphore(int& handle)
{
    if (handle >= 0 && ::close(handle) != 0)
        return false;
    handle = tty::CreateEvent(true);
    return handle >= 0;
}
