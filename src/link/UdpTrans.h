#pragma once
// Two packet rings (received, to send) with the worker bodies that move packets between
// them, a datagram endpoint and a window. No socket is opened here: the endpoint is an
// interface its owner supplies, and nothing in the tool supplies one.

#include "link/UdpBuffer.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>

class CDatagramEndpoint
{
public:
    virtual ~CDatagramEndpoint() = default;
    // 0 when a datagram can be read within the time-out.
    virtual int WaitReadable(int timeout) = 0;
    // 0 on success; received is the byte count (at most capacity), address the sender's
    // 32-byte block.
    virtual int ReceiveFrom(char* buffer, int capacity, int& received, unsigned char* address, int& tag) = 0;
    // 0 on success; sent is the byte count the endpoint took.
    virtual int SendTo(const char* data, int length, const unsigned char* address, int tag, int& sent) = 0;
};

// The record a window receives for each packet; valid only during the call.
struct UdpPacketRecord {
    char payload[CUdpBuffer::kPayloadSize];
    int length;
    char address[68]; // the sender's address text, NUL-terminated
    int tag;
};
static_assert(sizeof(UdpPacketRecord) == 2124);

constexpr unsigned kUdpPacketMessage = 1024 + 20;

class CUdpWindow
{
public:
    virtual ~CUdpWindow() = default;
    // Called on the delivery thread, one packet at a time, in order.
    virtual void SendUdpMessage(unsigned message, const UdpPacketRecord& record) = 0;
};

// A counting semaphore that a stop request can also wake, so a worker waits on "a packet
// or stop" at once. A packet that is ready wins over a stop.
class CUdpSemaphore
{
public:
    CUdpSemaphore(int initial, int maximum);
    // False, and the count unchanged, when it would pass the maximum.
    bool Release(int count = 1);
    // True when one was taken; false when stop was requested and none is available.
    bool Acquire(std::stop_token stop);
    int Count();

private:
    std::mutex m_lock;
    std::condition_variable_any m_wake;
    int m_count;
    int m_maximum;
};

class CUDPTrans;

struct UdpThreadParam {
    CUDPTrans* trans = nullptr;
    CDatagramEndpoint* endpoint = nullptr;
    std::stop_token stop;
    CUdpWindow* window = nullptr;
    // The default message beep a worker gives when it ends; none when empty.
    std::function<void()> beep;
    // The packet for QueueSend.
    const char* payload = nullptr;
    int length = 0;
    int tag = 0;
    const unsigned char* address = nullptr;
};

class CUDPTrans
{
public:
    static constexpr int kSemaphoreMax = 64;

    CUDPTrans();
    virtual ~CUDPTrans();

    CUDPTrans(const CUDPTrans&) = delete;
    CUDPTrans& operator=(const CUDPTrans&) = delete;

    // Only while no worker runs.
    void Reset();

    // Each ring has one writer thread: QueueSend is the send ring's writer.
    static bool QueueSend(const UdpThreadParam& param);

    // Worker bodies; each returns when the stop token is requested.
    static void ReceiveThreadProc(const UdpThreadParam& param);
    static void DeliverThreadProc(const UdpThreadParam& param);
    static void SendThreadProc(const UdpThreadParam& param);

    CUdpBuffer& ReceiveRing() { return *m_pRecvRing; }
    CUdpBuffer& SendRing() { return *m_pSendRing; }
    CUdpSemaphore& ReceiveSemaphore() { return *m_pRecvSem; }
    CUdpSemaphore& SendSemaphore() { return *m_pSendSem; }

private:
    void CreateLocks();

    std::unique_ptr<CUdpBuffer> m_pRecvRing;
    std::unique_ptr<CUdpBuffer> m_pSendRing;
    std::unique_ptr<CUdpSemaphore> m_pRecvSem;
    std::unique_ptr<CUdpSemaphore> m_pSendSem;
    std::unique_ptr<std::mutex> m_pRecvWriteLock;
    std::unique_ptr<std::mutex> m_pRecvReadLock;
    std::unique_ptr<std::mutex> m_pSendWriteLock;
    std::unique_ptr<std::mutex> m_pSendReadLock;
};
