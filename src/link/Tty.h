// The small POSIX layer under CSerialPort: terminal settings, modem lines, eventfd
// objects and interruptible waits. It stands where the Windows build used the comm
// and event functions, so CSerialPort can keep the same shape of open, wait and write.
#pragma once

#include <QByteArray>
#include <termios.h>

namespace tty
{

// Bits per second to a termios speed; 0 when the speed is not one the port offers.
speed_t SpeedFor(int bitsPerSecond);

// Opens a terminal device for reading and writing, non-blocking, not as the
// controlling terminal, and not shared: TIOCEXCL keeps other openers out and a
// non-blocking exclusive flock keeps out other openers that TIOCEXCL lets pass
// (privileged ones, or a second port object of this process). -1 on failure.
int OpenExclusive(const QByteArray& path);

// Gives up the exclusive hold and closes the device.
void CloseExclusive(int fd);

// The port's line settings: raw bytes, 8 data bits, one stop bit, no parity, the
// given speed and handshake mode (0: no flow control, 1: DTR and RTS dropped,
// 2: RTS/CTS flow control). The parity-check flag keeps the driver's value.
bool ApplyLineSettings(int fd, int bitsPerSecond, int flowMode);

// The c_cflag parity bits for parity 0 none, 1 odd, 2 even, 3 mark (PARENB,
// PARODD, CMSPAR); false for another value.
bool ParityFlags(int parity, tcflag_t& flags);

// Sets the port's parity; false for an unknown value or a failing call.
bool ApplyParity(int fd, int parity);

// Raises or drops the given modem lines (TIOCM_DTR, TIOCM_RTS). A pseudo-terminal
// has no modem lines, so the result is only advisory.
bool SetModemLines(int fd, int lines, bool raise);

// An eventfd object: a counter that poll() sees as readable while it is non-zero.
// In semaphore mode each take decrements by one; otherwise a take clears it.
int CreateEvent(bool semaphore);
void Signal(int fd);
bool Take(int fd); // true when the object was signalled (and is now taken)
void CloseFd(int& fd);

// Sleeps up to `ms` milliseconds, returning early (true) when `wakeFd` becomes readable.
bool SleepUnless(int wakeFd, int ms);

} // namespace tty
