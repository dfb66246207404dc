#pragma once
// A fixed ring of packet slots between one writer thread and one reader thread.

#include <array>
#include <mutex>

struct UdpSlot {
    char* payload = nullptr;
    UdpSlot* next = nullptr;
    int length = 0;
    int tag = 0;
    unsigned char address[32] = {};
};

class CUdpBuffer
{
public:
    static constexpr int kSlotCount = 64;
    static constexpr int kPayloadSize = 2048;
    static constexpr int kAddressSize = 32;

    // The locks belong to the owner; the ring only keeps pointers to them.
    CUdpBuffer(std::mutex* writerLock, std::mutex* readerLock);
    virtual ~CUdpBuffer() = default;

    CUdpBuffer(const CUdpBuffer&) = delete;
    CUdpBuffer& operator=(const CUdpBuffer&) = delete;

    void Reset(std::mutex* writerLock, std::mutex* readerLock);

    // Fills the write slot without moving it; a negative length stores nothing and a
    // longer one is cut to the slot's 2048 bytes.
    void Put(const char* payload, int length, int tag, const unsigned char* address);
    void CommitWrite();

    // The oldest packet, without a lock: only the reader thread looks at its own slot.
    const char* Peek(int& length, int& tag, unsigned char* address) const;
    void CommitRead();

    bool IsFull();
    bool IsNextRead();

private:
    UdpSlot* m_pWrite = nullptr;
    UdpSlot* m_pRead = nullptr;
    std::array<UdpSlot, kSlotCount> m_slots;
    char m_payload[kSlotCount][kPayloadSize + 1];
    std::mutex* m_pWriterLock = nullptr;
    std::mutex* m_pReaderLock = nullptr;
};
