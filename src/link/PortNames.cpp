#include "link/PortNames.h"

#include <mutex>

namespace
{

// One block of 32 numbers per kind of serial device, in this order.
struct DeviceBlock {
    int firstPort;
    const char* prefix;
};
constexpr DeviceBlock kBlocks[] = {
    { 1, "/dev/ttyS" },
    { 33, "/dev/ttyUSB" },
    { 65, "/dev/ttyACM" },
};
constexpr int kBlockSize = 32;

std::mutex& overrideMutex()
{
    static std::mutex m;
    return m;
}

std::function<QString(int)>& overrideResolver()
{
    static std::function<QString(int)> f;
    return f;
}

} // namespace

QString ComPortTablePath(int n)
{
    for (const DeviceBlock& block : kBlocks) {
        if (n >= block.firstPort && n < block.firstPort + kBlockSize)
            return QString::fromLatin1(block.prefix) + QString::number(n - block.firstPort);
    }
    return {};
}

QString ComPortDevicePath(int n)
{
    std::function<QString(int)> resolver;
    {
        std::lock_guard lock(overrideMutex());
        resolver = overrideResolver();
    }
    if (resolver) {
        const QString path = resolver(n);
        if (path.startsWith(u'/'))
            return path;
    }
    return ComPortTablePath(n);
}

QString ComPortName(int n)
{
    if (n < 10)
        return QStringLiteral("COM%1").arg(n);
    return QStringLiteral("\\\\.\\COM%1").arg(n);
}

void SetComPathOverride(std::function<QString(int)> resolver)
{
    std::lock_guard lock(overrideMutex());
    overrideResolver() = std::move(resolver);
}
