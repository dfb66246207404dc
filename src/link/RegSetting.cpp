/*
 * Stores the program's settings as text values in one INI file through QSettings, and maps
 * registry-style key paths to groups in that file. The named accessors go through GetStringValue
 * or SetStringValue, which open the file with OpenKey, touch one value and close it again with
 * CloseKey, so no handle outlives a call. QueryValue and SetValue work on a key the caller opened,
 * and convert between the stored text and GBK bytes. They share m_hKey and m_group with the
 * accessors. CloseKey syncs the file and reapplies privatefile::protect after every open.
 */
#include "link/RegSetting.h"

#include "link/Gbk.h"
#include "link/Numbers.h"
#include "link/PrivateFile.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <cstring>

// groupOf compares this path without regard to case, so any spelling of it reaches the file's top
// level.
const char* const CRegSetting::kKeyPath = "SOFTWARE\\ZYR7300LINK";

namespace
{

// Maps a key path to a QSettings group: the program key gives the top level, and any other path
// gives its components joined by '/'. For example, "\SOFTWARE\Other\" becomes "SOFTWARE/Other".
QString groupOf(const QString& keyPath)
{
    if (keyPath.compare(QLatin1String(CRegSetting::kKeyPath), Qt::CaseInsensitive) == 0)
        return QString();
    QString group = keyPath;
    group.replace(u'\\', u'/');
    while (group.startsWith(u'/'))
        group.remove(0, 1);
    while (group.endsWith(u'/'))
        group.chop(1);
    return group;
}

// A value edited by hand as "a, b" comes back from QSettings as a list; it is still
// one text to us.
QString textOf(const QVariant& value)
{
    QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString();
    // Cut at the first NUL, so "ab\0c" gives "ab".
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

} // namespace

CRegSetting::CRegSetting() = default;

CRegSetting::~CRegSetting()
{
    CloseKey();
}

QString CRegSetting::SettingsFilePath()
{
    return privatefile::storeFolder() + QStringLiteral("/settings.ini");
}

long CRegSetting::OpenKey(const QString& keyPath)
{
    // The reset is needed because CloseKey keeps the QSettings object when its status reports an
    // error.
    CloseKey();
    m_hKey.reset();
    const QString path = SettingsFilePath();
    // Opening creates the key, as the registry's open-or-create does; a file we may
    // only read still gives its values.
    if (!privatefile::ensure(path) && !QFileInfo(path).isReadable())
        return kAccessDenied;
    m_hKey = std::make_unique<QSettings>(path, QSettings::IniFormat);
    // QueryValue, SetValue and the accessors build their value names from this group.
    m_group = groupOf(keyPath);
    return kSuccess;
}

void CRegSetting::CloseKey()
{
    if (!m_hKey)
        return;
    // sync writes pending changes before the protection is reapplied; a file that does not exist
    // afterwards is left alone.
    m_hKey->sync();
    const QString file = m_hKey->fileName();
    if (QFileInfo::exists(file))
        privatefile::protect(file);
    // On an error status the handle stays held, and the next OpenKey drops it.
    if (m_hKey->status() == QSettings::NoError)
        m_hKey.reset();
}

long CRegSetting::QueryValue(const QString& valueName, unsigned& type, char* buffer, unsigned& size)
{
    if (!m_hKey)
        return kInvalidHandle;
    // The value name goes under the open key's group; with the program key it is the bare name.
    const QString key = m_group.isEmpty() ? valueName : m_group + u'/' + valueName;
    if (!m_hKey->contains(key))
        return kNotFound;
    const QByteArray data = gbk::fromUnicode(textOf(m_hKey->value(key)));
    type = kTypeText;
    const unsigned needed = static_cast<unsigned>(data.size());
    // A null buffer asks only for the size: the call succeeds and leaves the byte count in size.
    // With "abc" and a size of 2, size becomes 3 and kMoreData is returned with nothing copied.
    if (buffer && size < needed) {
        size = needed;
        return kMoreData;
    }
    if (buffer && needed > 0)
        std::memcpy(buffer, data.constData(), needed);
    size = needed;
    return kSuccess;
}

long CRegSetting::SetValue(const QString& valueName, const char* buffer, unsigned size)
{
    if (!m_hKey)
        return kInvalidHandle;
    const QString key = m_group.isEmpty() ? valueName : m_group + u'/' + valueName;
    // A null buffer writes an empty text, and bytes from the first NUL on are dropped, so "ab\0"
    // with size 3 stores "ab".
    QByteArrayView data(buffer, buffer ? static_cast<qsizetype>(size) : 0);
    const qsizetype nul = data.indexOf('\0');
    if (nul >= 0)
        data = data.first(nul);
    // Nothing reaches the file until CloseKey syncs it.
    m_hKey->setValue(key, gbk::toUnicode(data));
    return kSuccess;
}

QString CRegSetting::GetStringValue(const QString& keyPath, const QString& valueName)
{
    QString text;
    // A key that cannot be opened reads as an empty text, which the typed readers turn into their
    // defaults.
    if (OpenKey(keyPath) == kSuccess) {
        const QString key = m_group.isEmpty() ? valueName : m_group + u'/' + valueName;
        // A missing value gives an invalid QVariant, whose text is empty.
        text = textOf(m_hKey->value(key));
    }
    // Called whether or not the open succeeded; after a failed open nothing is held, and the call
    // does nothing.
    CloseKey();
    return text;
}

int CRegSetting::GetIntValue(const QString& keyPath, const QString& valueName, int def)
{
    const QString text = GetStringValue(keyPath, valueName);
    // A saved empty text reads as def, just like a missing value; any other text goes through
    // DecimalValue on its UTF-8 bytes.
    if (text.isEmpty())
        return def;
    return DecimalValue(text.toUtf8());
}

void CRegSetting::SetStringValue(const QString& text, const QString& keyPath, const QString& valueName)
{
    // A failed open drops the write without any report.
    if (OpenKey(keyPath) == kSuccess) {
        const QString key = m_group.isEmpty() ? valueName : m_group + u'/' + valueName;
        m_hKey->setValue(key, text);
    }
    // CloseKey's sync is what writes the value to the file.
    CloseKey();
}

void CRegSetting::SetIntValue(int value, const QString& keyPath, const QString& valueName)
{
    // Numbers are stored as decimal text, e.g. -5 as "-5".
    SetStringValue(QString::number(value), keyPath, valueName);
}

QString CRegSetting::textOr(const char* valueName, const char* def)
{
    const QString text = GetStringValue(QLatin1String(kKeyPath), QLatin1String(valueName));
    // An empty saved text is treated like a missing one and gives def.
    return text.isEmpty() ? QLatin1String(def) : text;
}

int CRegSetting::numberOr(const QString& valueName, int def)
{
    return GetIntValue(QLatin1String(kKeyPath), valueName, def);
}

// clang-format off
#define GWX_NUMBER_INDEXED(Get, Set, fmt)                                                                              \
    int CRegSetting::Get(int def, int index) { return numberOr(QString::asprintf(fmt, index), def); }                 \
    void CRegSetting::Set(int value, int index)                                                                        \
    {                                                                                                                  \
        SetIntValue(value, QLatin1String(kKeyPath), QString::asprintf(fmt, index));                                    \
    }
// Unindexed number values read 0 when missing or empty. The indexed ones above put the index into
// the name, e.g. "BPSSEL%d" with index 1 gives "BPSSEL1".
#define GWX_NUMBER(Get, Set, name)                                                                                     \
    int CRegSetting::Get() { return numberOr(QStringLiteral(name), 0); }                                               \
    void CRegSetting::Set(int value) { SetIntValue(value, QLatin1String(kKeyPath), QStringLiteral(name)); }
// Text values fall back to def when missing or empty.
#define GWX_TEXT(Get, Set, name, def)                                                                                  \
    QString CRegSetting::Get() { return textOr(name, def); }                                                           \
    void CRegSetting::Set(const QString& text) { SetStringValue(text, QLatin1String(kKeyPath), QStringLiteral(name)); }
// clang-format on

GWX_NUMBER_INDEXED(GetCommPort, SetCommPort, "COMMPORT%d")
GWX_NUMBER_INDEXED(GetBpsSel, SetBpsSel, "BPSSEL%d")
GWX_NUMBER_INDEXED(GetFlowCtrl, SetFlowCtrl, "FLOWCTRL%d")
GWX_NUMBER_INDEXED(GetConnectMethod, SetConnectMethod, "CONNECTMOTHOD%d")
GWX_NUMBER(GetForceNoSc, SetForceNoSc, "FORCENOSC")
GWX_NUMBER(GetRrp, SetRrp, "RRP")
GWX_NUMBER(GetRsr, SetRsr, "RSR")
GWX_NUMBER(GetLongValid, SetLongValid, "LONGVALID")
GWX_NUMBER(GetSkipSmsc, SetSkipSmsc, "SKIPSMSC")
GWX_NUMBER(GetAutoEcho, SetAutoEcho, "AUTOECHO")
GWX_NUMBER(GetCodecSms, SetCodecSms, "CODECSMS")
GWX_NUMBER(GetLanguage, SetLanguage, "LANGUAGE")

// No password is built in: with nothing saved the password reads empty.
GWX_TEXT(GetSvrIp, SetSvrIp, "SVRIP", "")
GWX_TEXT(GetLocalNum, SetLocalNum, "LOCALNUM", "")
GWX_TEXT(GetSvrPort, SetSvrPort, "SVRPORT", "8008")
GWX_TEXT(GetIpAddress, SetIpAddress, "IPADDRESS", "")
GWX_TEXT(GetBlocker, SetBlocker, "BLOCKER", "")
GWX_TEXT(GetCountryCode, SetCountryCode, "CONTURYCODE", "")
GWX_TEXT(GetDefMsg, SetDefMsg, "DEFMSG", "")
GWX_TEXT(GetDefaultMsg, SetDefaultMsg, "DEFAULTMSG", "")
GWX_TEXT(GetLsms, SetLsms, "LSMS", "")
GWX_TEXT(GetSmsPath, SetSmsPath, "SMSPATH", "")
GWX_TEXT(GetSmsSvrNum, SetSmsSvrNum, "SMSSVRNUM", "")

#undef GWX_NUMBER_INDEXED
#undef GWX_NUMBER
#undef GWX_TEXT

int CRegSetting::GetSerial(int def)
{
    // Unlike the macro-made unindexed readers, this one takes the caller's default.
    return numberOr(QStringLiteral("SERIAL"), def);
}

void CRegSetting::SetSerial(int value)
{
    SetIntValue(value, QLatin1String(kKeyPath), QStringLiteral("SERIAL"));
}

QString CRegSetting::GetSpeed(int index)
{
    const QString text = GetStringValue(QLatin1String(kKeyPath), QString::asprintf("SPEED%d", index));
    // Index 2 reads the value "SPEED2"; an empty or missing text gives "115200".
    return text.isEmpty() ? QStringLiteral("115200") : text;
}

void CRegSetting::SetSpeed(const QString& text, int index)
{
    SetStringValue(text, QLatin1String(kKeyPath), QString::asprintf("SPEED%d", index));
}

QString CRegSetting::GetComPath(int n)
{
    const QString path = GetStringValue(QLatin1String(kKeyPath), QStringLiteral("COMPATH%1").arg(n));
    // Only a text starting with '/' counts, so "COM3" or "dev/ttyS0" read as empty.
    return path.startsWith(u'/') ? path : QString();
}

QStringList CRegSetting::GetComPaths(int last)
{
    QStringList paths;
    // One open serves every port; when it fails, every entry is empty.
    const bool open = OpenKey(QLatin1String(kKeyPath)) == kSuccess;
    // The list always has last entries, and none when last is below 1.
    for (int n = 1; n <= last; ++n) {
        const QString path = open ? textOf(m_hKey->value(QStringLiteral("COMPATH%1").arg(n))) : QString();
        paths.append(path.startsWith(u'/') ? path : QString());
    }
    CloseKey();
    return paths;
}

void CRegSetting::SetComPath(int n, const QString& path)
{
    // The path is stored as given; GetComPath filters it when reading.
    SetStringValue(path, QLatin1String(kKeyPath), QStringLiteral("COMPATH%1").arg(n));
}
