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

// The name the port is known by in texts and logs: "COM9" for 1 to 9,
// "\\.\COM10" from 10 on.
QString ComPortName(int n);

// Where per-port device paths come from (the settings value COMPATH<n>). A value
// that is not an absolute path is ignored. Pass nullptr to use the table alone.
void SetComPathOverride(std::function<QString(int)> resolver);
