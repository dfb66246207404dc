/*
 * Reads modem details from the modem device class key below the chosen registry root, one
 * four-digit subkey per index from 0 to kMaxModems - 1. Each query by name first maps the name to
 * an index with FindModem. It then reads that index's class key or its Settings subkey; an unknown
 * name gives 0, false or an empty text. listedName hides virtual modems from the listing, the
 * count and the first name, but FindModem and GetModemName still see them.
 */
#include "link/ModemInfo.h"

#include "link/ComInfo.h"
#include "link/Numbers.h"
#include "link/RegistryEx.h"

#include <QByteArray>
#include <QStringList>
#include <QtEndian>
#include <algorithm>

namespace
{

const QString kVirtualModem = QStringLiteral("IP Virtual Modem");

QString fourDigits(int index)
{
    // Zero-padded to four digits, so index 7 gives "0007", the form of the class subkeys.
    return QStringLiteral("%1").arg(index, 4, 10, QLatin1Char('0'));
}

// The decimal number after the first three characters ("COM12" gives 12).
int portNumber(const QString& name)
{
    return DecimalValue(name.mid(3).toLatin1());
}

} // namespace

// An empty root selects the store's default registry root.
CModemInfo::CModemInfo(const QString& rootKey)
    : m_root(rootKey.isEmpty() ? CRegistryEx::LocalMachine() : rootKey)
{
}

// Never the Windows 9x layout here: the class key of the modem device class.
QString CModemInfo::ModemClassKey(int index)
{
    return QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Class\\") + GetModemClassGuid() + u'\\'
        + fourDigits(index);
}

QString CModemInfo::GetModemClassGuid()
{
    return QStringLiteral("{4D36E96D-E325-11CE-BFC1-08002BE10318}");
}

QString CModemInfo::classValue(int index, const QString& valueName) const
{
    return ComInfo::ReadRegString(m_root, ModemClassKey(index), valueName);
}

QString CModemInfo::settingValue(int index, const QString& valueName) const
{
    return ComInfo::ReadRegString(m_root, ModemClassKey(index) + QStringLiteral("\\Settings"), valueName);
}

QString CModemInfo::listedName(int index) const
{
    const QString name = classValue(index, QStringLiteral("FriendlyName"));
    // A virtual modem is reported with an empty name, the same as a missing index, so callers skip
    // both alike.
    return name.contains(kVirtualModem) ? QString() : name;
}

QString CModemInfo::GetFirstModemName() const
{
    for (int i = 0; i < kMaxModems; ++i) {
        const QString name = listedName(i);
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

int CModemInfo::GetModemCount() const
{
    int count = 0;
    // Walks every index rather than stopping at the first gap, so modems at indexes 0 and 5 count
    // as 2.
    for (int i = 0; i < kMaxModems; ++i)
        count += listedName(i).isEmpty() ? 0 : 1;
    return count;
}

QString CModemInfo::GetModemName(int index) const
{
    return classValue(index, QStringLiteral("FriendlyName"));
}

int CModemInfo::FindModem(const QString& name) const
{
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < kMaxModems; ++i) {
        // The lowest matching index wins when two keys share a name. An empty name was rejected
        // above, so it never matches a missing key.
        if (GetModemName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool CModemInfo::ModemExists(const QString& name) const
{
    return FindModem(name) != -1;
}

int CModemInfo::GetModemPort(const QString& name) const
{
    const int index = FindModem(name);
    if (index == -1)
        return 0;
    // An AttachedTo value such as "COM3" gives port 3.
    const QString attached = classValue(index, QStringLiteral("AttachedTo"));
    if (!attached.isEmpty())
        return portNumber(attached);

    // A plug-and-play modem: its device key names the class key as its driver.
    const QString control = QStringLiteral("SYSTEM\\CurrentControlSet\\");
    // Looks through the Enum tree for a key whose Driver value names this class key; for index 2
    // that is "Modem\0002". The result is appended to control, so it is used as a path below it.
    CRegistryEx reg(m_root);
    if (!reg.Open(m_root, control))
        return 0;
    const QString found = reg.SearchKey(
        QStringLiteral("Enum"), QStringLiteral("Driver"), QStringLiteral("Modem\\") + fourDigits(index));
    if (found.isEmpty())
        return 0;
    return portNumber(ComInfo::ReadRegString(m_root, control + found, QStringLiteral("PORTNAME")));
}

int CModemInfo::GetMaxSpeed(const QString& name) const
{
    const int index = FindModem(name);
    if (index == -1)
        return 0;
    CRegistryEx key(m_root);
    QByteArray dcb;
    // The driver's device control block: its length, then the bits per second.
    if (!key.Open(m_root, ModemClassKey(index)) || !key.ReadBinary(QStringLiteral("DCB"), dcb) || dcb.size() > 255
        || dcb.size() < 8)
        return 0;
    // Bytes 4 to 7 hold the rate in little-endian order: 00 C2 01 00 reads as 115200.
    const int speed = int(qFromLittleEndian<quint32>(dcb.constData() + 4));
    // A rate outside this list, such as 14400, gives 0 rather than the raw value.
    static const int known[] = { 110, 300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400 };
    return std::find(std::begin(known), std::end(known), speed) != std::end(known) ? speed : 0;
}

bool CModemInfo::HasSpeakerControl(const QString& name) const
{
    const int index = FindModem(name);
    // Both strings must exist, since BuildInitString adds SpeakerMode_Dial for any speaker choice
    // and SpeakerMode_OFF for 0.
    return index != -1 && !settingValue(index, QStringLiteral("SpeakerMode_Dial")).isEmpty()
        && !settingValue(index, QStringLiteral("SpeakerMode_OFF")).isEmpty();
}

int CModemInfo::GetSpeakerVolumes(const QString& name) const
{
    const int index = FindModem(name);
    if (index == -1)
        return 0;
    int volumes = 0;
    if (!settingValue(index, QStringLiteral("SpeakerVolume_Low")).isEmpty())
        volumes |= kVolumeLow;
    if (!settingValue(index, QStringLiteral("SpeakerVolume_Med")).isEmpty())
        volumes |= kVolumeMedium;
    if (!settingValue(index, QStringLiteral("SpeakerVolume_High")).isEmpty())
        volumes |= kVolumeHigh;
    return volumes;
}

QString CModemInfo::GetResetCommand(const QString& name) const
{
    const int index = FindModem(name);
    if (index == -1)
        return QString();
    const QString reset = classValue(index, QStringLiteral("Reset"));
    // A driver that stores NONE is reported as having no reset command, the same as a missing
    // value.
    return reset == QLatin1String("NONE") ? QString() : reset;
}

QString CModemInfo::BuildInitString(const QString& name, int speaker) const
{
    const int index = FindModem(name);
    // For an unknown name every setting is empty, so the result is just "AT<cr>".
    const auto setting = [&](const char* valueName) {
        return index == -1 ? QString() : settingValue(index, QString::fromLatin1(valueName));
    };
    QString init = QStringLiteral("AT");
    // The <#> placeholder is filled in: a setting like "S7=<#>" becomes "S7=60", and an empty
    // setting stays empty.
    init += setting("CallSetupFailTimer").replace(QLatin1String("<#>"), QLatin1String("60"));
    init += setting("InactivityTimeout").replace(QLatin1String("<#>"), QLatin1String("0"));
    if (speaker != -1 && HasSpeakerControl(name)) {
        init += setting("SpeakerMode_Dial");
        static const char* const volumes[] = { "SpeakerVolume_Low", "SpeakerVolume_Med", "SpeakerVolume_High" };
        // Dial mode comes first, then either off or the chosen volume. Speaker 2 adds
        // SpeakerVolume_Med, and a value outside -1 to 3 adds only the dial mode.
        if (speaker == 0)
            init += setting("SpeakerMode_OFF");
        else if (speaker >= 1 && speaker <= 3)
            init += setting(volumes[speaker - 1]); // empty when the driver does not offer it
    }
    for (const char* valueName :
        { "ErrorControl_On", "Compression_On", "FlowControl_Hard", "Modulation_CCITT", "Blind_Off" })
        init += setting(valueName);
    // The terminator is the literal four-character text "<cr>", not a carriage return byte.
    init += QLatin1String("<cr>");
    return init;
}

QString CModemInfo::GetFirstSubkey(const QString& keyPath, const QString& subKey) const
{
    CRegistryEx key(m_root);
    QStringList names;
    // A failure to open or enumerate, or a key with no subkeys, gives an empty name; otherwise the
    // first name EnumKeys returned.
    if (!key.Open(m_root, keyPath) || !key.EnumKeys(subKey, names) || names.isEmpty())
        return QString();
    return names.first();
}
