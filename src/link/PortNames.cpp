#include "link/PortNames.h"

#include <QRegularExpression>
#include <algorithm>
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

int ComPortForTtyName(const QString& name)
{
    // Anchored as a whole: a plain "$" would also let a name through that ends in a newline.
    static const QRegularExpression valid(
        QRegularExpression::anchoredPattern(QStringLiteral("tty(USB|ACM|S)([0-9]+)")));
    const QRegularExpressionMatch match = valid.match(name);
    if (!match.hasMatch())
        return 0;
    const QString prefix = QStringLiteral("/dev/tty") + match.captured(1);
    const QString digits = match.captured(2);
    bool ok = false;
    const int index = digits.toInt(&ok);
    // The number must be written as the table writes it: "ttyS01" is no name of ttyS1.
    if (!ok || index >= kBlockSize || QString::number(index) != digits)
        return 0;
    for (const DeviceBlock& block : kBlocks) {
        if (prefix == QLatin1String(block.prefix))
            return block.firstPort + index;
    }
    return 0;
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

QString ComPortNodeLabel(const QString& path)
{
    const QLatin1String dev("/dev/");
    const QString label = path.startsWith(dev) ? path.mid(dev.size()) : path;
    const qsizetype slash = label.lastIndexOf(u'/');
    if (label.size() <= kMaxNodeLabel || slash <= 0)
        return label;
    // The file name is what the user recognises a port by (a link they made, an adapter's
    // "...-if00-port0"), so only the folders give way; a name longer than the room still
    // shows whole.
    const QString name = label.mid(slash);
    const qsizetype room = std::max<qsizetype>(0, kMaxNodeLabel - name.size() - 1);
    return label.left(room) + QChar(0x2026) + name;
}

QString ComPortListText(int n, const QString& path)
{
    const QString number = QStringLiteral("COM%1").arg(n);
    const QString label = ComPortNodeLabel(path);
    return label.isEmpty() ? number : number + u' ' + label;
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
