// The port probe: a small synchronous port object that only opens, configures and
// closes a COM port, and the search for the first listed port that opens.
//
// The probe port keeps the shape of the Windows one: a device control block and
// time-outs written by open(), and queue sizes. On Linux the line settings become
// termios settings; the queue sizes and the time-outs have no counterpart and are kept
// only as values, and DSR flow control and DSR sensitivity have no termios flag.
#pragma once

#include <vector>

namespace comprobe
{

// The line settings open() writes. All zero (no speed, no byte size) until set, and a
// port opened with them fails to configure.
struct ProbeDcb {
    unsigned BaudRate = 0;
    unsigned char ByteSize = 0; // 5 to 8
    unsigned char Parity = 0; // 0 none, 1 odd, 2 even, 3 mark
    unsigned char StopBits = 0; // 0 one, 2 two
    bool fOutxCtsFlow = false; // RTS/CTS output flow control
    bool fOutxDsrFlow = false;
    bool fDsrSensitivity = false;
    bool fOutX = false; // XON/XOFF on output
    bool fInX = false; // XON/XOFF on input
};

struct ProbeTimeouts {
    unsigned ReadIntervalTimeout = 0xFFFFFFFFu; // no interval time-out
    unsigned ReadTotalTimeoutMultiplier = 0;
    unsigned ReadTotalTimeoutConstant = 0;
    unsigned WriteTotalTimeoutMultiplier = 0;
    unsigned WriteTotalTimeoutConstant = 5000;
};

class _base_com
{
public:
    _base_com() = default;
    virtual bool open() = 0;
    virtual ~_base_com();
    virtual void close();
    _base_com(const _base_com&) = delete;
    _base_com& operator=(const _base_com&) = delete;

    bool IsOpen() const { return m_handle >= 0; }

    int m_port = 0; // COM port number to open
    int m_handle = -1; // the open port
    ProbeDcb m_dcb;
    unsigned m_inQueue = 8192;
    unsigned m_outQueue = 8192;
    ProbeTimeouts m_timeouts;
};

// Opens COM m_port (its device by the port table or its COMPATH override) for reading
// and writing, not shared, with blocking I/O; then writes the line settings and purges
// both directions. Any failure closes the port again and returns false. Numbers outside
// 1 to 1024 never open.
class _sync_com : public _base_com
{
public:
    bool open() override;
};

} // namespace comprobe

// Tries the ports of the list in order at 230400 bits/s, 8 data bits, no parity, one
// stop bit, no flow control, skipping numbers outside 1 to 1024, and returns the first
// COM number that opens (closed again at once), or 0 when none does.
int ProbeFirstOpenPort(const std::vector<unsigned>& list);
