/*
 * Tests the UDP transfer layer: the CUdpBuffer ring of packet slots, the CUdpSemaphore counter,
 * and the CUDPTrans worker procedures. A FakeEndpoint that the test feeds takes the socket's
 * place, and a RecordingWindow receives what is delivered. Received packets go from the endpoint
 * through ReceiveThreadProc into the receive ring and its semaphore, then through
 * DeliverThreadProc to the window. Sends go from QueueSend into the send ring and its semaphore,
 * then through SendThreadProc to the endpoint. Each worker runs on its own thread and returns once
 * the stop token in its UdpThreadParam is requested.
 */
#include "link/UdpTrans.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{

// Polls every 5 ms and returns false once the limit has passed, so a worker that never gets there
// fails the EXPECT instead of hanging the run.
template<class Pred> bool waitUntil(Pred pred, std::chrono::milliseconds limit = 20s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Peeks without CommitRead, so the slot stays where it is, and passes no address buffer.
std::string payloadOf(const CUdpBuffer& ring)
{
    int length = 0;
    int tag = 0;
    const char* data = ring.Peek(length, tag, nullptr);
    return std::string(data, length);
}

// One packet as the tests see it: payload bytes, sender address text and tag.
struct Datagram {
    std::string data;
    std::string from;
    int tag = 0;
};

// An endpoint fed by the test: received datagrams come from a queue, sends are recorded
// and can be cut to a few bytes per call or refused.
class FakeEndpoint : public CDatagramEndpoint
{
public:
    void push(Datagram d)
    {
        std::lock_guard lock(m_lock);
        m_incoming.push_back(std::move(d));
        m_wake.notify_all();
    }
    // Ignores the timeout argument. Returns 0 when a datagram is queued and 1 after waiting 5 ms
    // with none.
    int WaitReadable(int) override
    {
        std::unique_lock lock(m_lock);
        return m_wake.wait_for(lock, 5ms, [this] { return !m_incoming.empty(); }) ? 0 : 1;
    }
    // Returns -1 on an empty queue. The payload is cut to the caller's capacity. The address is
    // zeroed to kAddressSize and then filled with at most that many bytes, so an address that long
    // has no terminating zero.
    int ReceiveFrom(char* buffer, int capacity, int& received, unsigned char* address, int& tag) override
    {
        std::lock_guard lock(m_lock);
        if (m_incoming.empty())
            return -1;
        // Copied, not referenced, because pop_front destroys the front element.
        Datagram d = m_incoming.front();
        m_incoming.pop_front();
        received = std::min<int>(capacity, d.data.size());
        std::memcpy(buffer, d.data.data(), received);
        std::memset(address, 0, CUdpBuffer::kAddressSize);
        std::memcpy(address, d.from.data(), std::min<size_t>(d.from.size(), CUdpBuffer::kAddressSize));
        tag = d.tag;
        return 0;
    }
    // Counts every call, refused ones too. When it accepts, it takes at most maxPerSend bytes and
    // reports them through sent, so maxPerSend 0 accepts nothing yet still returns 0.
    int SendTo(const char* data, int length, const unsigned char* address, int tag, int& sent) override
    {
        std::lock_guard lock(m_lock);
        ++sendCalls;
        if (refuseSends)
            return -1;
        sent = std::min(length, maxPerSend.load());
        sentBytes.append(data, sent);
        // strnlen stops at 32 bytes when the address has no zero.
        sentAddress.assign(reinterpret_cast<const char*>(address), strnlen((const char*)address, 32));
        sentTag = tag;
        return 0;
    }
    std::string sent()
    {
        std::lock_guard lock(m_lock);
        return sentBytes;
    }
    int calls()
    {
        std::lock_guard lock(m_lock);
        return sendCalls;
    }

    // The default of 1 << 20 = 1048576 bytes takes any payload here in one call. Both switches are
    // atomic because the test changes them while the sender thread reads them.
    std::atomic<int> maxPerSend { 1 << 20 };
    std::atomic<bool> refuseSends { false };
    std::string sentAddress;
    int sentTag = 0;

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Datagram> m_incoming;
    std::string sentBytes;
    int sendCalls = 0;
};

// Locks because the delivering thread appends while the test thread polls count().
class RecordingWindow : public CUdpWindow
{
public:
    void SendUdpMessage(unsigned message, const UdpPacketRecord& record) override
    {
        std::lock_guard lock(m_lock);
        messages.push_back(message);
        packets.push_back({ std::string(record.payload, record.length), record.address, record.tag });
    }
    size_t count()
    {
        std::lock_guard lock(m_lock);
        return packets.size();
    }
    std::mutex m_lock;
    std::vector<unsigned> messages;
    std::vector<Datagram> packets;
};

} // namespace

// The fill loop stops at the first IsFull, which gives the 63-packet capacity checked below. The
// tag passed is written after the increment, so tags run from 1 to 63.
TEST(UdpBufferTest, HoldsAtMostSixtyThreePacketsAndWrapsInOrder)
{
    std::mutex w, r;
    CUdpBuffer ring(&w, &r);
    EXPECT_FALSE(ring.IsFull());
    EXPECT_FALSE(ring.IsNextRead()); // empty

    int written = 0;
    while (!ring.IsFull()) {
        const std::string p = "p" + std::to_string(written++);
        ring.Put(p.data(), p.size(), written, nullptr);
        ring.CommitWrite();
    }
    EXPECT_EQ(written, 63);

    int read = 0;
    for (; read < 10; ++read) {
        EXPECT_EQ(payloadOf(ring), "p" + std::to_string(read));
        ring.CommitRead();
    }
    EXPECT_FALSE(ring.IsFull());
    // Ten more go round the end of the ring; the order stays.
    for (int i = 0; i < 10; ++i) {
        const std::string p = "p" + std::to_string(written++);
        ring.Put(p.data(), p.size(), 0, nullptr);
        ring.CommitWrite();
    }
    EXPECT_TRUE(ring.IsFull());
    // With p0 to p72 written, reading stops before p72 and leaves that one packet in the ring.
    while (read < written - 1) {
        EXPECT_EQ(payloadOf(ring), "p" + std::to_string(read++));
        ring.CommitRead();
    }
    EXPECT_TRUE(ring.IsNextRead()); // exactly one left
    EXPECT_EQ(payloadOf(ring), "p" + std::to_string(read));
    ring.CommitRead();
    EXPECT_FALSE(ring.IsNextRead());

    // After Reset the ring reads as empty and a peek yields an empty payload.
    ring.Reset(&w, &r);
    EXPECT_FALSE(ring.IsNextRead());
    EXPECT_EQ(payloadOf(ring), "");
}

TEST(UdpBufferTest, PutKeepsWithinTheSlot)
{
    std::mutex w, r;
    CUdpBuffer ring(&w, &r);
    const std::string big(3000, 'x');
    unsigned char address[32];
    // A full 32-byte address with no zero shows that Put copies by size.
    std::memset(address, 'a', sizeof address); // no terminating zero
    ring.Put(big.data(), big.size(), 7, address);
    ring.Put("short", 5, 8, nullptr); // the slot is refilled: old bytes are zeroed
    int length = 0, tag = 0;
    unsigned char out[32] = {};
    const char* data = ring.Peek(length, tag, out);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(tag, 8);
    // Reading up to the first NUL proves that none of the 3000 'x' bytes survive after the five
    // new ones.
    EXPECT_EQ(std::string(data), "short");
    EXPECT_EQ(std::memcmp(out, address, 32), 0); // kept when none is given

    // An oversize payload is cut to kPayloadSize and followed by a NUL, so the slot holds one byte
    // more than the payload.
    ring.Put(big.data(), big.size(), 0, nullptr);
    data = ring.Peek(length, tag, nullptr);
    EXPECT_EQ(length, CUdpBuffer::kPayloadSize);
    EXPECT_EQ(data[CUdpBuffer::kPayloadSize], '\0');

    // A negative length is stored as 0.
    ring.Put(big.data(), -5, 0, nullptr);
    ring.Peek(length, tag, nullptr);
    EXPECT_EQ(length, 0);
}

TEST(UdpSemaphoreTest, CountsUpToItsMaximumAndWakesOnStop)
{
    // Starts at 0 with a maximum of 2. A Release beyond the maximum returns false and leaves the
    // count at 2.
    CUdpSemaphore sem(0, 2);
    EXPECT_TRUE(sem.Release());
    EXPECT_TRUE(sem.Release());
    EXPECT_FALSE(sem.Release());
    EXPECT_EQ(sem.Count(), 2);

    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(sem.Acquire(stop.get_token())); // a packet that is ready wins over stop
    EXPECT_TRUE(sem.Acquire(stop.get_token()));
    // With the count at 0 and stop already requested, Acquire returns false at once instead of
    // blocking.
    EXPECT_FALSE(sem.Acquire(stop.get_token()));

    std::stop_source later;
    std::atomic<int> result { -1 };
    // This waiter blocks on a zero count until the stop request 20 ms later wakes it with false.
    std::thread waiter([&] { result = sem.Acquire(later.get_token()) ? 1 : 0; });
    std::this_thread::sleep_for(20ms);
    later.request_stop();
    waiter.join();
    EXPECT_EQ(result, 0);
}

// QueueSend is static and reaches the transfer through param.trans. 63 packets fill the send ring
// and are counted on the semaphore, and the 64th is refused. Reset empties both.
TEST(UdpTransTest, QueueSendRefusesWhenTheSendRingIsFull)
{
    CUDPTrans trans;
    UdpThreadParam param;
    param.trans = &trans;
    param.payload = "abc";
    param.length = 3;
    for (int i = 0; i < 63; ++i)
        ASSERT_TRUE(CUDPTrans::QueueSend(param)) << i;
    EXPECT_FALSE(CUDPTrans::QueueSend(param));
    EXPECT_EQ(trans.SendSemaphore().Count(), 63);

    trans.Reset();
    EXPECT_EQ(trans.SendSemaphore().Count(), 0);
    EXPECT_FALSE(trans.SendRing().IsFull());
    EXPECT_TRUE(CUDPTrans::QueueSend(param));
}

TEST(UdpTransTest, ReceivedPacketsReachTheWindowInOrder)
{
    CUDPTrans trans;
    FakeEndpoint endpoint;
    RecordingWindow window;
    std::atomic<int> beeps { 0 };
    std::stop_source stop;
    UdpThreadParam param;
    param.trans = &trans;
    param.endpoint = &endpoint;
    param.stop = stop.get_token();
    param.window = &window;
    param.beep = [&] { ++beeps; };

    endpoint.push({ "one", "10.0.0.1:5000", 1 });
    endpoint.push({ std::string(2100, 'z'), std::string(40, 'h'), 2 }); // cut to the slot and block
    endpoint.push({ std::string("a\0b", 3), "", 3 });

    std::thread receiver(CUDPTrans::ReceiveThreadProc, param);
    std::thread deliverer(CUDPTrans::DeliverThreadProc, param);
    EXPECT_TRUE(waitUntil([&] { return window.count() == 3; }));
    // Stop is requested only after all three packets have arrived. Both joins finish before
    // window.packets is read without its lock.
    stop.request_stop();
    receiver.join();
    deliverer.join();

    EXPECT_EQ(beeps, 2);
    ASSERT_EQ(window.packets.size(), 3u);
    EXPECT_EQ(window.messages, std::vector<unsigned>(3, 1044u));
    EXPECT_EQ(window.packets[0].data, "one");
    EXPECT_EQ(window.packets[0].from, "10.0.0.1:5000");
    EXPECT_EQ(window.packets[0].tag, 1);
    // The 2100-byte datagram arrives as 2048 bytes and its 40-byte address as 32.
    EXPECT_EQ(window.packets[1].data, std::string(2048, 'z'));
    EXPECT_EQ(window.packets[1].from, std::string(32, 'h'));
    // The embedded NUL survives because the length, not a terminator, carries the payload.
    EXPECT_EQ(window.packets[2].data, std::string("a\0b", 3));
}

TEST(UdpTransTest, ReceiverWaitsWhileTheRingIsFullAndStillStops)
{
    CUDPTrans trans;
    FakeEndpoint endpoint;
    std::stop_source stop;
    UdpThreadParam param;
    param.trans = &trans;
    param.endpoint = &endpoint;
    param.stop = stop.get_token();
    for (int i = 0; i < 70; ++i)
        endpoint.push({ "p" + std::to_string(i), "", i });

    std::thread receiver(CUDPTrans::ReceiveThreadProc, param);
    // Of the 70 queued datagrams only 63 get committed. The 50 ms pause shows the count does not
    // grow past that.
    EXPECT_TRUE(waitUntil([&] { return trans.ReceiveSemaphore().Count() == 63; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(trans.ReceiveSemaphore().Count(), 63); // the 64th waits, uncommitted
    EXPECT_TRUE(trans.ReceiveRing().IsFull());
    stop.request_stop();
    receiver.join(); // with no reader the ring never drains; stop still ends the worker
    // Nothing was read, so the oldest packet is still at the read position.
    EXPECT_EQ(payloadOf(trans.ReceiveRing()), "p0");
}

TEST(UdpTransTest, SenderSendsTheRestOfAPartialSend)
{
    CUDPTrans trans;
    FakeEndpoint endpoint;
    endpoint.maxPerSend = 1000;
    std::stop_source stop;
    UdpThreadParam param;
    param.trans = &trans;
    param.endpoint = &endpoint;
    param.stop = stop.get_token();

    std::string big;
    // An alphabet pattern makes a repeated or skipped chunk show up in the comparison.
    for (int i = 0; i < 2500; ++i)
        big += char('a' + i % 26);
    // The rest of the array is zero, so SendTo records exactly this text.
    unsigned char address[32] = "192.168.1.9:7000";
    param.payload = big.data();
    param.length = big.size();
    param.tag = 42;
    param.address = address;
    ASSERT_TRUE(CUDPTrans::QueueSend(param));
    param.payload = "tail";
    param.length = 4;
    ASSERT_TRUE(CUDPTrans::QueueSend(param));

    std::thread sender(CUDPTrans::SendThreadProc, param);
    // Only 2048 of the 2500 bytes fit in the send slot, so the last 452 are never sent.
    const std::string expected = big.substr(0, 2048) + "tail";
    EXPECT_TRUE(waitUntil([&] { return endpoint.sent() == expected; }));
    stop.request_stop();
    sender.join();
    EXPECT_EQ(endpoint.sent(), expected);
    EXPECT_EQ(endpoint.calls(), 4); // 1000 + 1000 + 48, then 4
    EXPECT_EQ(endpoint.sentAddress, "192.168.1.9:7000");
    EXPECT_EQ(endpoint.sentTag, 42);
}

TEST(UdpTransTest, SenderDropsAPacketTheEndpointRefuses)
{
    CUDPTrans trans;
    FakeEndpoint endpoint;
    // The first call takes 0 bytes and reports success.
    endpoint.maxPerSend = 0; // takes nothing and reports success
    std::stop_source stop;
    UdpThreadParam param;
    param.trans = &trans;
    param.endpoint = &endpoint;
    param.stop = stop.get_token();
    param.payload = "first";
    param.length = 5;
    ASSERT_TRUE(CUDPTrans::QueueSend(param));

    std::thread sender(CUDPTrans::SendThreadProc, param);
    EXPECT_TRUE(waitUntil([&] { return endpoint.calls() == 1; }));
    // The sender is idle here, so the switches change between packets, not during one.
    endpoint.maxPerSend = 1 << 20;
    endpoint.refuseSends = true;
    param.payload = "second";
    param.length = 6;
    ASSERT_TRUE(CUDPTrans::QueueSend(param));
    EXPECT_TRUE(waitUntil([&] { return endpoint.calls() == 2; }));
    endpoint.refuseSends = false;
    param.payload = "third";
    param.length = 5;
    ASSERT_TRUE(CUDPTrans::QueueSend(param));
    EXPECT_TRUE(waitUntil([&] { return endpoint.sent() == "third"; }));
    stop.request_stop();
    sender.join();
    // "first" and "second" were each tried once and dropped, and only "third" went out.
    EXPECT_EQ(endpoint.calls(), 3);
}
