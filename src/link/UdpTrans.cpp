/*
 * Moves packets between a datagram endpoint, two packet rings and a window, each ring paired with
 * a semaphore that counts its committed packets. The receive worker fills the receive ring and
 * releases its semaphore, and the delivery worker takes one count per packet, hands a copy to the
 * window and frees the slot. QueueSend fills the send ring for the send worker in the same way.
 * Each worker ends on its stop token and then gives the optional beep.
 */
#include "link/UdpTrans.h"

#include <chrono>
#include <cstring>
#include <thread>

using namespace std::chrono_literals;

CUdpSemaphore::CUdpSemaphore(int initial, int maximum)
    : m_count(initial)
    , m_maximum(maximum)
{
}

bool CUdpSemaphore::Release(int count)
{
    {
        std::lock_guard lock(m_lock);
        // Written as a subtraction so m_count + count cannot overflow; with maximum 64 and a count
        // of 64, releasing 1 more fails, and a count below 1 is refused.
        if (count < 1 || m_count > m_maximum - count)
            return false;
        m_count += count;
    }
    m_wake.notify_all();
    return true;
}

bool CUdpSemaphore::Acquire(std::stop_token stop)
{
    std::unique_lock lock(m_lock);
    if (!m_wake.wait(lock, stop, [this] { return m_count > 0; }))
        return false;
    --m_count;
    return true;
}

int CUdpSemaphore::Count()
{
    std::lock_guard lock(m_lock);
    return m_count;
}

CUDPTrans::CUDPTrans()
{
    // The locks must exist before the rings, which keep raw pointers to them.
    CreateLocks();
    m_pRecvRing = std::make_unique<CUdpBuffer>(m_pRecvWriteLock.get(), m_pRecvReadLock.get());
    m_pSendRing = std::make_unique<CUdpBuffer>(m_pSendWriteLock.get(), m_pSendReadLock.get());
    m_pRecvSem = std::make_unique<CUdpSemaphore>(0, kSemaphoreMax);
    m_pSendSem = std::make_unique<CUdpSemaphore>(0, kSemaphoreMax);
}

CUDPTrans::~CUDPTrans() = default;

void CUDPTrans::CreateLocks()
{
    m_pRecvWriteLock = std::make_unique<std::mutex>();
    m_pRecvReadLock = std::make_unique<std::mutex>();
    m_pSendWriteLock = std::make_unique<std::mutex>();
    m_pSendReadLock = std::make_unique<std::mutex>();
}

void CUDPTrans::Reset()
{
    // The old mutexes are freed here, so the rings are repointed straight after; fresh semaphores
    // start at zero and drop any pending counts.
    CreateLocks();
    m_pRecvRing->Reset(m_pRecvWriteLock.get(), m_pRecvReadLock.get());
    m_pSendRing->Reset(m_pSendWriteLock.get(), m_pSendReadLock.get());
    m_pRecvSem = std::make_unique<CUdpSemaphore>(0, kSemaphoreMax);
    m_pSendSem = std::make_unique<CUdpSemaphore>(0, kSemaphoreMax);
}

bool CUDPTrans::QueueSend(const UdpThreadParam& param)
{
    CUdpBuffer& ring = param.trans->SendRing();
    if (ring.IsFull())
        return false;
    ring.Put(param.payload, param.length, param.tag, param.address);
    ring.CommitWrite();
    param.trans->SendSemaphore().Release();
    return true;
}

static void endBeep(const UdpThreadParam& param)
{
    if (param.beep)
        param.beep();
}

void CUDPTrans::ReceiveThreadProc(const UdpThreadParam& param)
{
    CUdpBuffer& ring = param.trans->ReceiveRing();
    char buffer[CUdpBuffer::kPayloadSize];
    while (!param.stop.stop_requested()) {
        if (param.endpoint->WaitReadable(5) != 0)
            continue;
        int received = 0;
        int tag = 0;
        unsigned char address[CUdpBuffer::kAddressSize] = {};
        if (param.endpoint->ReceiveFrom(buffer, sizeof buffer, received, address, tag) != 0)
            continue;
        // The write slot is never the one the reader looks at, so it can be filled before room
        // exists; only the commit waits for room. A stop during that wait drops this packet.
        ring.Put(buffer, received, tag, address);
        // A reader that has stopped would keep the ring full for ever; stop ends the wait too.
        while (ring.IsFull() && !param.stop.stop_requested())
            std::this_thread::sleep_for(10ms);
        if (param.stop.stop_requested())
            break;
        ring.CommitWrite();
        param.trans->ReceiveSemaphore().Release();
    }
    endBeep(param);
}

void CUDPTrans::DeliverThreadProc(const UdpThreadParam& param)
{
    CUdpBuffer& ring = param.trans->ReceiveRing();
    while (param.trans->ReceiveSemaphore().Acquire(param.stop)) {
        UdpPacketRecord record;
        // Zeroing the record leaves the address text NUL-terminated, since at most 32 bytes land
        // in its 68-byte field.
        std::memset(&record, 0, sizeof record);
        int tag = 0;
        unsigned char address[CUdpBuffer::kAddressSize] = {};
        const char* payload = ring.Peek(record.length, tag, address);
        // All 2048 payload bytes are copied whatever the length; record.length tells the window
        // how many count.
        std::memcpy(record.payload, payload, CUdpBuffer::kPayloadSize);
        // The address block is text up to its first zero byte; it need not hold one.
        const void* end = std::memchr(address, 0, sizeof address);
        const size_t textLength = end ? static_cast<const unsigned char*>(end) - address : sizeof address;
        std::memcpy(record.address, address, textLength);
        record.tag = tag;
        if (param.window)
            param.window->SendUdpMessage(kUdpPacketMessage, record);
        // The slot is freed only after the window returns, and also when there is no window, in
        // which case the packet is dropped.
        ring.CommitRead();
    }
    endBeep(param);
}

void CUDPTrans::SendThreadProc(const UdpThreadParam& param)
{
    CUdpBuffer& ring = param.trans->SendRing();
    while (param.trans->SendSemaphore().Acquire(param.stop)) {
        // Each packet waits 250 ms before it is sent, so this worker sends at most about four
        // packets a second.
        std::this_thread::sleep_for(250ms);
        int length = 0;
        int tag = 0;
        unsigned char address[CUdpBuffer::kAddressSize] = {};
        const char* payload = ring.Peek(length, tag, address);
        if (length > 0 && payload) {
            // Go on with the rest after a partial send; an endpoint that takes nothing
            // counts as a failure, or the loop would never end.
            int offset = 0;
            // For example, a 100-byte packet of which the endpoint takes 60 goes on with the last
            // 40 bytes from offset 60.
            while (offset < length) {
                int sent = 0;
                if (param.endpoint->SendTo(payload + offset, length - offset, address, tag, sent) != 0 || sent <= 0)
                    break;
                offset += sent;
            }
        }
        ring.CommitRead();
    }
    endBeep(param);
}
