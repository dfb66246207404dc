// COM port numbers and the devices behind them. The rest of the tool speaks of
// ports as "COM1" to "COM199"; on Linux each number maps to a device node by one
// fixed table, unless the settings name a device path for that number.
#pragma once

#include <QString>
#include <functional>

// The device path for COM port n: the override when it gives an absolute path,
// else the fixed table (COM1-32: /dev/ttyS0-31, COM33-64: /dev/ttyUSB0-31,
// COM65-96: /dev/ttyACM0-31); empty when n has no device.
QString ComPortDevicePath(int n);

// The path of COM port n by the fixed table alone; empty outside the table.
QString ComPortTablePath(int n);

// The inverse of the fixed table: the COM number of a kernel tty name ("ttyUSB0" is
// 33), or 0 when the name does not match ^tty(USB|ACM|S)[0-9]+$ exactly or has no place
// in the table. Names from outside (sysfs) pass through here before they mean a device.
int ComPortForTtyName(const QString& name);

// The device node as the port list shows it beside the number: the path without its
// leading "/dev/" ("ttyUSB0", "pts/4"), any other path whole. A name longer than
// kMaxNodeLabel characters keeps its file name whole and as much of the start of its
// folders as fits before it, cut with "…" ("serial/by-p…/usb-a-port0"); a file name too
// long for that room shows whole after "…/". Empty for no path.
constexpr int kMaxNodeLabel = 24;
QString ComPortNodeLabel(const QString& path);

// The port list's item for COM port n opening path: "COM33 ttyUSB0"; "COM97" alone
// when no device is behind the number. The item always starts with "COM<n>".
QString ComPortListText(int n, const QString& path);

// The name the port is known by in texts and logs: "COM9" for 1 to 9,
// "\\.\COM10" from 10 on.
QString ComPortName(int n);

// Where per-port device paths come from (the settings value COMPATH<n>). A value
// that is not an absolute path is ignored. Pass nullptr to use the table alone.
void SetComPathOverride(std::function<QString(int)> resolver);
