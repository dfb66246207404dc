/*
 * Keeps a ring of 64 packet slots whose payload buffers live inside the object. Put fills the slot
 * at the write pointer and CommitWrite publishes it; Peek reads the slot at the read pointer and
 * CommitRead frees it. Equal pointers mean empty, and full still leaves one slot free, so at most
 * 63 packets wait at once.
 */
#include "link/UdpBuffer.h"

#include <algorithm>
#include <cstring>

CUdpBuffer::CUdpBuffer(std::mutex* writerLock, std::mutex* readerLock)
{
    Reset(writerLock, readerLock);
}

void CUdpBuffer::Reset(std::mutex* writerLock, std::mutex* readerLock)
{
    std::memset(m_payload, 0, sizeof m_payload);
    for (int i = 0; i < kSlotCount; ++i) {
        UdpSlot& slot = m_slots[i];
        slot = UdpSlot {};
        slot.payload = m_payload[i];
        // Slot 63 links back to slot 0, closing the ring.
        slot.next = &m_slots[(i + 1) % kSlotCount];
    }
    m_pWriterLock = writerLock;
    m_pReaderLock = readerLock;
    m_pWrite = m_pRead = &m_slots[0];
}

void CUdpBuffer::Put(const char* payload, int length, int tag, const unsigned char* address)
{
    std::lock_guard lock(*m_pWriterLock);
    // Clearing kPayloadSize + 1 bytes keeps the spare last byte zero, so even a 2048-byte payload
    // is followed by a NUL.
    std::memset(m_pWrite->payload, 0, kPayloadSize + 1);
    const int count = std::clamp(length, 0, kPayloadSize);
    if (payload && count > 0)
        std::memcpy(m_pWrite->payload, payload, count);
    if (address)
        std::memcpy(m_pWrite->address, address, kAddressSize);
    m_pWrite->tag = tag;
    // The stored length is what the slot holds, so a reader never runs past the payload.
    m_pWrite->length = payload ? count : 0;
}

void CUdpBuffer::CommitWrite()
{
    std::lock_guard lock(*m_pWriterLock);
    m_pWrite = m_pWrite->next;
}

const char* CUdpBuffer::Peek(int& length, int& tag, unsigned char* address) const
{
    // On an empty ring this is the slot the writer is filling, so a reader peeks only once it
    // knows a packet was committed.
    length = m_pRead->length;
    tag = m_pRead->tag;
    if (address)
        std::memcpy(address, m_pRead->address, kAddressSize);
    return m_pRead->payload;
}

void CUdpBuffer::CommitRead()
{
    std::lock_guard lock(*m_pReaderLock);
    m_pRead = m_pRead->next;
}

// Both tests take the writer lock first, always in the same order.
bool CUdpBuffer::IsFull()
{
    std::lock_guard writer(*m_pWriterLock);
    std::lock_guard reader(*m_pReaderLock);
    return m_pWrite->next == m_pRead;
}

bool CUdpBuffer::IsNextRead()
{
    std::lock_guard writer(*m_pWriterLock);
    std::lock_guard reader(*m_pReaderLock);
    return m_pRead->next == m_pWrite;
}
