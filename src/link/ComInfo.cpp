/*
 * Lists the COM numbers that belong to the USB serial adapter by walking a sysfs tree, and
 * supplies the text helpers for registry keys. adapterPorts canonicalises the root, scans
 * class/tty, maps each name to a port number, resolves the entry's device link and climbs it with
 * isAdapterDevice; the sorted result lets portNameIn use a binary search. GetComList, GetPortName
 * and FillComboBox each call adapterPorts afresh, so each call reads sysfs again. The registry
 * helpers share no state with the listing.
 */
#include "link/ComInfo.h"

#include "link/PortNames.h"
#include "link/RegistryEx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace
{

constexpr const char* kVendorId = "067b";
constexpr const char* kProductId = "2303";
constexpr unsigned kRegTextBuffer = 259; // "under 260 bytes", the NUL counted
constexpr qint64 kAttributeBytes = 32; // an id attribute is four hex digits and a newline

QString readAttribute(const QString& path)
{
    QFile file(path);
    // An unreadable attribute gives an empty string, which never equals an id, so the device does
    // not match.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.read(kAttributeBytes)).trimmed();
}

// Walks up from a device directory to the first one that holds both USB ids and compares
// them; the walk never leaves the sysfs tree.
bool isAdapterDevice(QString dir, const QString& root)
{
    // The slash keeps a sibling such as "/sysfs" outside "/sys". For root "/sys", the climb stops
    // once dir reaches "/sys" itself.
    const QString inside = root.endsWith(u'/') ? root : root + u'/';
    while (dir.startsWith(inside)) {
        const QString vendor = dir + QStringLiteral("/idVendor");
        const QString product = dir + QStringLiteral("/idProduct");
        // The first directory holding both files decides the result; the walk does not climb past
        // a mismatch.
        if (QFileInfo::exists(vendor) && QFileInfo::exists(product)) {
            return readAttribute(vendor).compare(QLatin1String(kVendorId), Qt::CaseInsensitive) == 0
                && readAttribute(product).compare(QLatin1String(kProductId), Qt::CaseInsensitive) == 0;
        }
        dir = QFileInfo(dir).path();
    }
    return false;
}

} // namespace

ComInfo::ComInfo(QString sysfsRoot)
    : m_sysfsRoot(std::move(sysfsRoot))
{
}

QList<int> ComInfo::adapterPorts() const
{
    QList<int> ports;
    // The device paths are canonical too, so the prefix test in isAdapterDevice needs a canonical
    // root. A missing root gives an empty path and no ports.
    const QString root = QFileInfo(m_sysfsRoot).canonicalFilePath();
    if (root.isEmpty())
        return ports;
    const QDir classDir(root + QStringLiteral("/class/tty"));
    const QStringList entries = classDir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        // The name is checked before anything else is made of it; a name outside the
        // port table never becomes a port number or a device path.
        const int n = ComPortForTtyName(name);
        if (n == 0)
            continue;
        // An entry without a device link resolves to an empty path and is skipped.
        const QString device = QFileInfo(classDir.filePath(name) + QStringLiteral("/device")).canonicalFilePath();
        if (!device.isEmpty() && isAdapterDevice(device, root))
            ports.append(n);
    }
    // portNameIn's binary_search needs the sort; unique keeps a number once when two entries map
    // to it.
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

QString ComInfo::portNameIn(const QList<int>& ports, int n)
{
    return std::binary_search(ports.begin(), ports.end(), n) ? QStringLiteral("COM%1").arg(n) : QString();
}

void ComInfo::GetComList(std::vector<unsigned>& list) const
{
    list.clear();
    const QList<int> ports = adapterPorts();
    for (int n = 1; n <= kLastPort; ++n) {
        const QString name = portNameIn(ports, n);
        if (name.isEmpty() || name.contains(QLatin1String(kVirtualModem)))
            continue;
        // Strips "COM": "COM7" becomes 7.
        list.push_back(name.mid(3).toUInt());
    }
}

QString ComInfo::GetPortName(int n) const
{
    return portNameIn(adapterPorts(), n);
}

QString ComInfo::ReadRegString(
    const QString& rootKey, const QString& keyPath, const QString& valueName, const QString& def)
{
    CRegistryEx key(rootKey);
    QString text;
    // A failed open or read leaves the default; Close runs either way.
    if (!key.Open(rootKey, keyPath) || !key.ReadString(valueName, text, kRegTextBuffer))
        text = def;
    key.Close();
    return text;
}

QString ComInfo::GetPortsClassGuid()
{
    return QStringLiteral("{4D36E978-E325-11CE-BFC1-08002BE10318}");
}

QString ComInfo::GetModemClassKey(int index, bool windows9x)
{
    if (windows9x)
        return QStringLiteral("SYSTEM\\CurrentControlSet\\Services\\Class\\Modem\\") + FormatIndex(index);
    return QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Class\\") + GetPortsClassGuid() + u'\\'
        + FormatIndex(index);
}

QString ComInfo::FormatIndex(int index)
{
    const QString digits = QString::number(index);
    // For index 42, digits is "42", so "00" is prepended to give "0042".
    return QStringLiteral("0000").left(std::max<qsizetype>(0, 4 - digits.size())) + digits;
}
