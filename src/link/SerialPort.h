// The serial link to the device: one port, one monitor thread, a ring of queued
// command writes and the delivery of received chunks to the owner.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Receives what the device sends. OnCommData runs on the thread that started the
// port, one chunk (1 to 2048 bytes) at a time, in order; the data is valid only
// during the call. The next chunk is not read from the port before the call returns.
class CSerialOwner
{
public:
    virtual ~CSerialOwner() = default;
    virtual void OnCommData(const char* data, int count) = 0;
    // The port went away by itself (the other end hung up, an adapter was pulled): the
    // monitor thread has ended and the port reads closed. After the last chunk, on the
    // same thread. A stop asked for by the program does not count.
    virtual void OnPortLost() { }
};

// The bytes of the last write call up to their first NUL, with secrets masked: it
// is only ever shown, never sent.
extern QByteArray g_strLastCommand;

class CSerialPort
{
public:
    static constexpr int kSlotCount = 32;
    static constexpr int kSlotSize = 1024;
    static constexpr int kReadSize = 2048;
    static constexpr int kPaceMs = 50; // after each written slot, and before each read

    // The pause that kPaceMs gives, for every port of the process. The program never
    // changes it; test programs shorten it so that only the tests about the pacing wait
    // it out in real time (a script of hundreds of lines otherwise takes over a minute).
    static void SetPaceInterval(std::chrono::milliseconds interval);
    static std::chrono::milliseconds PaceInterval();

    CSerialPort();
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    void SetPortNumber(int port);
    void SetBaudRate(int bitsPerSecond);
    void SetFlowMode(int mode);
    void Configure(CSerialOwner* owner, int port, int bitsPerSecond);

    // Start (true): opens the port on the calling thread and starts the monitor
    // thread; received chunks go to `owner` on the calling thread. Stop (false):
    // ends the monitor thread and waits for it. Returns true either way; whether
    // the port opened shows in IsOpen().
    bool EnableMonitoring(bool start, CSerialOwner* owner);
    bool StartMonitoring();
    void StopMonitoring();

    bool IsOpen() const;
    void SetParity(unsigned char parity);
    // Why the last open failed: an errno value (ENOENT missing, EBUSY or EWOULDBLOCK
    // held by another program, EACCES no permission, ENOTTY not a terminal); 0 when
    // it opened.
    int LastOpenError() const { return m_nOpenError; }
    // The device the last open tried.
    QByteArray DevicePath() const { return m_strDevicePath; }
    // Waits until every queued write is on the wire, the port stops, or timeoutMs has
    // passed; true when nothing is left queued.
    bool Flush(int timeoutMs);

    // Queues the bytes for the monitor thread; more than 1024 bytes take several
    // slots in order. False when the port is not running or the ring has no room
    // for all of it (nothing is queued then); never waits.
    bool WriteToPort(const char* data, unsigned length);
    bool WriteText(const QByteArray& text);
    bool WriteIfOpen(const char* data, unsigned length);

    // One write attempt of the slot at the head of the ring; true (and the head
    // advanced) once all its bytes are out.
    bool WriteNextSlot();
    // Waits 50 ms for data to gather, then reads what is waiting, at most 2048
    // bytes; true when the read returned all it asked for. This is the monitor
    // thread's read step: called while the monitor runs, it takes data from it.
    bool ReadAvailable(int& count, char* buffer);

    // The text "m_hComm=%d, m_bThreadAlive=%d", handed to the state hook and returned.
    QByteArray ShowState() const;
    static void SetShowStateHook(std::function<void(const QByteArray&)> hook);

    static bool RecreateEvent(int& handle);
    static bool RecreateSemaphore(int& handle);

    // Kept for the class's interface; it has nothing to do.
    void Reserved(int value);

    // The name the last open used for the port ("COM9", "\\.\COM10").
    QByteArray PortName() const { return m_strPortName; }

private:
    enum class ReadResult { Nothing, Partial, Full, HangUp };
    enum class SendResult { Done, Failed, Empty, Shutdown, HangUp };

    bool InitPort();
    void CommThread();
    ReadResult ReadChunk(int& count, char* buffer);
    bool Deliver(int count); // false when the thread must end
    bool DrainWrites(bool yieldToReads); // false when the thread must end
    SendResult SendSlot();
    SendResult WriteWithDeadline(int fd, const char* data, int length, int& written);
    void ClosePort();
    void ResetQueue();
    bool PortHasData() const;

    std::thread m_pThread;
    std::atomic<bool> m_bThreadAlive { false };
    std::atomic<bool> m_bPortReady { false };
    int m_hShutdownEvent = -1;
    std::atomic<int> m_hComm { -1 };
    int m_hWriteSemaphore = -1;
    CSerialOwner* m_pOwner = nullptr;
    char m_WriteRing[kSlotCount][kSlotSize] {};
    char m_ReadBuffer[kReadSize] {};
    int m_nSlotLength[kSlotCount] {};
    int m_nSendIndex = 0;
    int m_nQueueIndex = 0;
    int m_nPortNr = 1;
    int m_nBaud = 9600;
    int m_nFlowMode = 0;

    // Guards the ring (indices, lengths, contents, count) and the semaphore handle.
    std::mutex m_ringMutex;
    int m_nQueued = 0; // unsent slots
    int m_nHeadSent = 0; // bytes of the head slot already written
    std::mutex m_sendMutex; // one slot writer at a time
    // Guards closing m_hComm against the calls of other threads that use it.
    mutable std::mutex m_commMutex;

    // Delivery: chunks are posted to m_receiver (living on the starting thread);
    // the posted call reaches the port only through m_link, which outlives the
    // port for calls still queued when it is destroyed.
    struct DeliveryLink;
    QPointer<QObject> m_receiver;
    std::shared_ptr<DeliveryLink> m_link;
    std::uint64_t m_nPostedSeq = 0;

    QByteArray m_strPortName;
    QByteArray m_strDevicePath;
    int m_nOpenError = 0;
    std::condition_variable m_sentCondition; // the ring got shorter, or the thread ended
};
