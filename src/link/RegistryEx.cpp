/*
 * Emulates a registry on INI files through QSettings: a root key is a file path, subkeys are
 * nested groups, and values are texts, tagged 32-bit numbers or byte arrays. Each operation makes
 * its own QSettings on the held key's root and resolved group, so nothing stays open between
 * calls. openKey and resolvePath turn a backslash path into the stored spelling of its groups, and
 * readValue and writeValue match value names the same way, all without regard to case. Results go
 * to m_lResult as registry-style codes. enumerate reports an over-long name through ErrorBox,
 * which SetErrorBoxHook can redirect. Keys that Create found missing are removed when the
 * application object ends.
 */
#include "link/RegistryEx.h"

#include "link/Gbk.h"
#include "link/PrivateFile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QtDebug>
#include <memory>

namespace
{

// readValue compares these byte limits with a value's size, and a text's size counts a terminating
// NUL, so this default takes texts of at most 254 GBK bytes.
constexpr unsigned kTextBuffer = 255; // 256 bytes with a size of 255
constexpr unsigned kPointBuffer = 20;
constexpr unsigned kRectBuffer = 30;
// Largest serialized value ReadObject accepts.
constexpr unsigned kArchiveBuffer = 4096;
// enumerate refuses names of 200 GBK bytes or more.
constexpr int kNameBuffer = 200;
// Archive and unarchive use one fixed stream version, so data this code writes decodes the same
// way when read back.
constexpr QDataStream::Version kArchiveVersion = QDataStream::Qt_6_0;

// Accepts '/' and '\' alike and drops empty components, so "A\\B/" gives {"A", "B"} and an empty
// path gives no components.
QStringList splitPath(const QString& path)
{
    QString p = path;
    p.replace(u'/', u'\\');
    return p.split(u'\\', Qt::SkipEmptyParts);
}

// Each caller gets its own QSettings, already inside the group for the path.
std::unique_ptr<QSettings> openFile(const QString& root, const QStringList& group = {})
{
    auto settings = std::make_unique<QSettings>(root, QSettings::IniFormat);
    if (!group.isEmpty())
        settings->beginGroup(group.join(u'/'));
    return settings;
}

// Returns the first stored name equal to name without regard to case, or an empty text when there
// is none.
QString matchName(const QStringList& names, const QString& name)
{
    for (const QString& n : names) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    }
    return QString();
}

// Finds each component of path below root without regard to case; the stored spelling
// goes to resolved. Components that do not exist keep the spelling given.
bool resolvePath(const QString& root, const QStringList& base, const QStringList& path, QStringList& resolved)
{
    // True only when every component exists; an empty path counts as existing. With a stored
    // "Ports\Com", the path "ports\com\new" resolves to {"Ports", "Com", "new"} and returns false.
    auto settings = openFile(root, base);
    resolved = base;
    bool exists = true;
    for (const QString& component : path) {
        // Once a component is missing the lookup stops, so the remaining components keep their
        // given spelling.
        const QString stored = exists ? matchName(settings->childGroups(), component) : QString();
        exists = exists && !stored.isEmpty();
        resolved.append(exists ? stored : component);
        if (exists)
            settings->beginGroup(stored);
    }
    return exists;
}

// A 32-bit number is kept as the list {"dword", eight hex digits}; lists come back from
// QSettings only for such values or for texts edited by hand with a comma.
bool isDword(const QVariant& value)
{
    const QStringList list = value.toStringList();
    return value.typeId() == QMetaType::QStringList && list.size() == 2
        && list[0].compare(QLatin1String("dword"), Qt::CaseInsensitive) == 0;
}

unsigned typeOf(const QVariant& value)
{
    // Byte arrays that writeValue stored come back as QByteArray; anything else that is not a
    // dword list counts as text.
    if (value.typeId() == QMetaType::QByteArray)
        return CRegistryEx::kTypeBinary;
    return isDword(value) ? CRegistryEx::kTypeDword : CRegistryEx::kTypeText;
}

QString textOf(const QVariant& value)
{
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString();
}

unsigned sizeOf(const QVariant& value, unsigned type)
{
    switch (type) {
    case CRegistryEx::kTypeBinary:
        return static_cast<unsigned>(value.toByteArray().size());
    case CRegistryEx::kTypeDword:
        return 4;
    default:
        // A text's size is its GBK bytes plus a terminating NUL: "abc" gives 4.
        return static_cast<unsigned>(gbk::fromUnicode(textOf(value)).size()) + 1;
    }
}

QByteArray archive(const std::function<void(QDataStream&)>& save)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kArchiveVersion);
    save(out);
    return bytes;
}

bool unarchive(const QByteArray& bytes, const std::function<void(QDataStream&)>& load)
{
    QDataStream in(bytes);
    in.setVersion(kArchiveVersion);
    load(in);
    return in.status() == QDataStream::Ok;
}

QString messageFor(long code)
{
    switch (code) {
    case CRegistryEx::kSuccess:
        return QStringLiteral("The operation succeeded.");
    case CRegistryEx::kNotFound:
        return QStringLiteral("The key or value does not exist.");
    case CRegistryEx::kAccessDenied:
        return QStringLiteral("The key is not open for writing.");
    case CRegistryEx::kInvalidHandle:
        return QStringLiteral("No key is open.");
    case CRegistryEx::kInvalidData:
        return QStringLiteral("The value has another type.");
    case CRegistryEx::kMoreData:
        return QStringLiteral("The data do not fit the buffer.");
    case CRegistryEx::kNoMoreItems:
        return QStringLiteral("There are no more items.");
    default:
        return QStringLiteral("Error %1.").arg(code);
    }
}

// Guards g_errorBox. ErrorBox copies the hook under this lock and calls the copy after unlocking.
QMutex g_hookLock;
CRegistryEx::ErrorBoxHook g_errorBox;

// Volatile keys: removed when the application object ends.
QMutex g_volatileLock;
// Pairs of root file and group path to remove at shutdown.
QList<QPair<QString, QString>> g_volatileKeys;

void removeVolatileKeys()
{
    QMutexLocker lock(&g_volatileLock);
    // Each pending group is removed from its own file, and the list is then emptied.
    for (const auto& [root, group] : std::as_const(g_volatileKeys)) {
        QSettings settings(root, QSettings::IniFormat);
        settings.remove(group);
    }
    g_volatileKeys.clear();
}

void addVolatileKey(const QString& root, const QString& group)
{
    QMutexLocker lock(&g_volatileLock);
    // The post routine is registered when the list goes from empty to non-empty.
    // removeVolatileKeys empties the list, so a key added after it has run registers the routine
    // again.
    if (g_volatileKeys.isEmpty())
        qAddPostRoutine(removeVolatileKeys);
    g_volatileKeys.append({ root, group });
}

} // namespace

void CRegistryEx::SetErrorBoxHook(ErrorBoxHook hook)
{
    QMutexLocker lock(&g_hookLock);
    g_errorBox = std::move(hook);
}

void CRegistryEx::ErrorBox(long code, const char* call, const char* file, int line)
{
    // The first line holds the code and the call, e.g. "234 RegEnumValue"; the second holds the
    // source file's bare name and the line.
    const QString caption = messageFor(code);
    const QString text = QString::asprintf("%u %s\n%s %u", static_cast<unsigned>(code), call,
        QFileInfo(QString::fromLocal8Bit(file)).fileName().toLocal8Bit().constData(), static_cast<unsigned>(line));
    ErrorBoxHook hook;
    {
        QMutexLocker lock(&g_hookLock);
        hook = g_errorBox;
    }
    // The hook runs outside the lock, so it may itself call SetErrorBoxHook without blocking on
    // g_hookLock.
    if (hook)
        hook(caption, text);
    else
        qWarning().noquote() << caption << text;
}

QString CRegistryEx::LocalMachine()
{
    // writeValue runs privatefile's ensure and protect on this file around each write.
    return privatefile::storeFolder() + QStringLiteral("/registry.ini");
}

// A new instance holds the root key itself, writable, so writes and enumeration work before any
// Open.
CRegistryEx::CRegistryEx(const QString& rootKey)
    : m_hKey(Key { rootKey, {}, true })
    , m_root(rootKey)
{
}

CRegistryEx::~CRegistryEx()
{
    Close();
}

bool CRegistryEx::openKey(const QString& rootKey, const QStringList& path, bool writable)
{
    // The held key is dropped first, so a failed open leaves nothing held, while m_root already
    // names the new root.
    Close();
    m_root = rootKey;
    QStringList resolved;
    if (!resolvePath(rootKey, {}, path, resolved)) {
        m_lResult = kNotFound;
        return false;
    }
    // The key holds the stored spellings, so later calls open groups that exist in the file.
    m_hKey = Key { rootKey, resolved, writable };
    m_lResult = kSuccess;
    return true;
}

bool CRegistryEx::Open(const QString& rootKey, const QString& keyPath)
{
    // Remembered for SearchKey even when the open fails; OpenForWrite leaves it unchanged.
    m_strKeyPath = keyPath;
    return openKey(rootKey, splitPath(keyPath), false);
}

void CRegistryEx::Close()
{
    m_hKey.reset();
}

bool CRegistryEx::OpenForWrite(const QString& rootKey, const QString& keyPath)
{
    return openKey(rootKey, splitPath(keyPath), true);
}

bool CRegistryEx::OpenForWrite(const QString& subKey)
{
    if (!m_hKey) {
        m_lResult = kInvalidHandle;
        return false;
    }
    // Copied because openKey closes the held key before it uses the root and path. A held {"A"}
    // with "B\C" opens {"A", "B", "C"}.
    const Key held = *m_hKey;
    return openKey(held.root, held.path + splitPath(subKey), true);
}

bool CRegistryEx::Create(const QString& rootKey, const QString& keyPath)
{
    // Never fails: a missing path is held as given and nothing is written, since QSettings creates
    // groups only with the first value written under them.
    Close();
    m_root = rootKey;
    QStringList resolved;
    // A path that did not fully exist is marked volatile as a whole. With "A" stored, creating
    // "A\B" marks "A/B" for removal at shutdown.
    if (!resolvePath(rootKey, {}, splitPath(keyPath), resolved) && !resolved.isEmpty())
        addVolatileKey(rootKey, resolved.join(u'/'));
    m_hKey = Key { rootKey, resolved, true };
    m_lResult = kSuccess;
    return true;
}

bool CRegistryEx::enumerate(const QString& subKey, bool keys, QStringList& names)
{
    if (!m_hKey) {
        m_lResult = kInvalidHandle;
        return false;
    }
    QStringList resolved;
    // The subkey is resolved below the held key; an empty subKey lists the held key itself.
    if (!resolvePath(m_hKey->root, m_hKey->path, splitPath(subKey), resolved)) {
        m_lResult = kNotFound;
        return false;
    }
    auto settings = openFile(m_hKey->root, resolved);
    const QStringList found = keys ? settings->childGroups() : settings->childKeys();
    names.clear();
    for (const QString& name : found) {
        // A name of 200 GBK bytes or more stops the listing with kMoreData and an error box; names
        // then keeps the names found before it.
        if (gbk::fromUnicode(name).size() >= kNameBuffer) {
            m_lResult = kMoreData;
            ErrorBox(m_lResult, keys ? "RegEnumKeyEx" : "RegEnumValue", __FILE__, __LINE__);
            return false;
        }
        names.append(name);
    }
    m_lResult = kSuccess;
    return true;
}

bool CRegistryEx::EnumKeys(const QString& subKey, QStringList& names)
{
    return enumerate(subKey, true, names);
}

bool CRegistryEx::EnumValues(const QString& subKey, QStringList& names)
{
    return enumerate(subKey, false, names);
}

QString CRegistryEx::SearchKey(const QString& start, const QString& valueName, const QString& wanted)
{
    QString value;
    {
        CRegistryEx key(m_root);
        // A separate instance keeps this one's held key, which EnumKeys uses below, as it is.
        // start is appended to m_strKeyPath with no separator, so "A" followed by "B" opens "AB".
        if (key.Open(m_root, m_strKeyPath + start))
            key.ReadString(valueName, value);
    }
    // Compared without regard to case; a value that could not be read compares as an empty text.
    if (value.toUpper() == wanted.toUpper())
        return start;

    // Depth-first: the first subkey whose search returns a path ends the loop, and an empty result
    // means no match below start.
    QString result;
    QStringList subKeys;
    EnumKeys(start, subKeys);
    for (const QString& name : std::as_const(subKeys)) {
        if (!result.isEmpty())
            break;
        const QString path = start + u'\\' + name;
        QStringList below;
        // Only subkeys that can themselves be listed are searched.
        if (EnumKeys(path, below))
            result = SearchKey(path, valueName, wanted);
    }
    return result;
}

bool CRegistryEx::readValue(const QString& valueName, QVariant& value, unsigned wantedType, unsigned bufferSize)
{
    // Type and size are reset first, so a failed lookup leaves kTypeNone and 0.
    m_dwType = kTypeNone;
    m_dwSize = 0;
    if (!m_hKey) {
        m_lResult = kInvalidHandle;
        return false;
    }
    auto settings = openFile(m_hKey->root, m_hKey->path);
    const QString stored = matchName(settings->childKeys(), valueName);
    if (stored.isEmpty()) {
        m_lResult = kNotFound;
        return false;
    }
    value = settings->value(stored);
    m_dwType = typeOf(value);
    m_dwSize = sizeOf(value, m_dwType);
    // Size is checked before type, so a value too big for the buffer reports kMoreData even when
    // its type is also wrong. A text of 255 GBK bytes has size 256 and fails ReadString's default
    // buffer of 255. Type and size stay set on either failure.
    if (m_dwSize > bufferSize)
        m_lResult = kMoreData;
    else if (wantedType != kTypeNone && m_dwType != wantedType)
        m_lResult = kInvalidData;
    else
        m_lResult = kSuccess;
    return m_lResult == kSuccess;
}

bool CRegistryEx::writeValue(const QString& valueName, const QVariant& value)
{
    if (!m_hKey) {
        m_lResult = kInvalidHandle;
        return false;
    }
    // A key opened with Open is read-only here.
    if (!m_hKey->writable) {
        m_lResult = kAccessDenied;
        return false;
    }
    if (m_hKey->root == LocalMachine())
        privatefile::ensure(m_hKey->root);
    auto settings = openFile(m_hKey->root, m_hKey->path);
    // An existing name is rewritten under its stored spelling, so a write that differs only in
    // case replaces the value instead of adding a second one.
    const QString stored = matchName(settings->childKeys(), valueName);
    settings->setValue(stored.isEmpty() ? valueName : stored, value);
    settings->sync();
    if (m_hKey->root == LocalMachine())
        privatefile::protect(m_hKey->root);
    // The status after sync decides the result, and any error reports as kAccessDenied.
    m_lResult = settings->status() == QSettings::NoError ? kSuccess : kAccessDenied;
    return m_lResult == kSuccess;
}

bool CRegistryEx::ValueExists(const QString& valueName)
{
    QVariant value;
    // Any type and any size count, since no type is wanted and the buffer is unlimited.
    return readValue(valueName, value, kTypeNone, ~0u);
}

bool CRegistryEx::DeleteValue(const QString& valueName)
{
    if (!m_hKey || !m_hKey->writable) {
        // A held read-only key gives kAccessDenied; no held key gives kInvalidHandle.
        m_lResult = m_hKey ? kAccessDenied : kInvalidHandle;
        return false;
    }
    auto settings = openFile(m_hKey->root, m_hKey->path);
    const QString stored = matchName(settings->childKeys(), valueName);
    if (stored.isEmpty()) {
        m_lResult = kNotFound;
        return false;
    }
    settings->remove(stored);
    settings->sync();
    m_lResult = kSuccess;
    return true;
}

bool CRegistryEx::DeleteKey(const QString& subKey)
{
    if (!m_hKey || !m_hKey->writable) {
        m_lResult = m_hKey ? kAccessDenied : kInvalidHandle;
        return false;
    }
    QStringList resolved;
    // An empty subKey is refused, so this call cannot delete the held key itself.
    if (splitPath(subKey).isEmpty() || !resolvePath(m_hKey->root, m_hKey->path, splitPath(subKey), resolved)) {
        m_lResult = kNotFound;
        return false;
    }
    auto settings = openFile(m_hKey->root, resolved);
    // Only a key without subkeys is removed.
    if (!settings->childGroups().isEmpty()) {
        m_lResult = kAccessDenied;
        return false;
    }
    // Leaves the group that openFile entered, so the remove below takes the full path from the
    // file's top level.
    settings->endGroup();
    settings->remove(resolved.join(u'/'));
    settings->sync();
    m_lResult = kSuccess;
    return true;
}

bool CRegistryEx::ReadDword(const QString& valueName, quint32& value)
{
    QVariant stored;
    if (!readValue(valueName, stored, kTypeDword, 4))
        return false;
    // The second element is read as hex, so "000000ff" gives 255.
    value = stored.toStringList()[1].toUInt(nullptr, 16);
    return true;
}

bool CRegistryEx::WriteDword(const QString& valueName, quint32 value)
{
    // Stored as {"dword", eight zero-padded hex digits}, e.g. 255 as {"dword", "000000ff"}, which
    // isDword recognises when reading.
    return writeValue(
        valueName, QStringList { QStringLiteral("dword"), QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')) });
}

bool CRegistryEx::ReadString(const QString& valueName, QString& text)
{
    QVariant stored;
    if (!readValue(valueName, stored, kTypeText, kTextBuffer))
        return false;
    text = textOf(stored);
    return true;
}

bool CRegistryEx::ReadString(const QString& valueName, QString& text, unsigned bufferSize)
{
    QVariant stored;
    // bufferSize counts the terminating NUL, so a text of n GBK bytes needs at least n + 1.
    if (!readValue(valueName, stored, kTypeText, bufferSize))
        return false;
    text = textOf(stored);
    return true;
}

bool CRegistryEx::WriteString(const QString& valueName, const QString& text)
{
    return writeValue(valueName, text);
}

bool CRegistryEx::ReadBinary(const QString& valueName, QByteArray& data)
{
    QVariant stored;
    if (!readValue(valueName, stored, kTypeBinary, ~0u))
        return false;
    data = stored.toByteArray();
    return true;
}

bool CRegistryEx::WriteBinary(const QString& valueName, const QByteArray& data)
{
    return writeValue(valueName, data);
}

bool CRegistryEx::readNumbers(const QString& valueName, unsigned bufferSize, qsizetype count, QList<qint32>& numbers)
{
    QVariant stored;
    // At stream version Qt_6_0 a list is written as a 32-bit count followed by its numbers. A
    // point therefore takes 12 bytes and a rect 20, both within their buffers.
    if (!readValue(valueName, stored, kTypeBinary, bufferSize)
        || !unarchive(stored.toByteArray(), [&](QDataStream& in) { in >> numbers; }) || numbers.size() != count) {
        // A failure in readValue keeps its own code; a failed decode or a wrong count becomes
        // kInvalidData.
        if (m_lResult == kSuccess)
            m_lResult = kInvalidData;
        return false;
    }
    return true;
}

bool CRegistryEx::ReadPoint(const QString& valueName, QPoint& point)
{
    QList<qint32> numbers;
    if (!readNumbers(valueName, kPointBuffer, 2, numbers))
        return false;
    point = QPoint(numbers[0], numbers[1]);
    return true;
}

bool CRegistryEx::WritePoint(const QString& valueName, const QPoint& point)
{
    const QList<qint32> numbers { point.x(), point.y() };
    // A point is stored as the archived list {x, y}.
    return writeValue(valueName, archive([&](QDataStream& out) { out << numbers; }));
}

bool CRegistryEx::ReadRect(const QString& valueName, QRect& rect)
{
    QList<qint32> numbers;
    if (!readNumbers(valueName, kRectBuffer, 4, numbers))
        return false;
    // The stored order is top, bottom, left, right: {20, 40, 10, 30} gives the rectangle from (10,
    // 20) to (30, 40).
    rect = QRect(QPoint(numbers[2], numbers[0]), QPoint(numbers[3], numbers[1]));
    return true;
}

bool CRegistryEx::WriteRect(const QString& valueName, const QRect& rect)
{
    const QList<qint32> numbers { rect.top(), rect.bottom(), rect.left(), rect.right() };
    return writeValue(valueName, archive([&](QDataStream& out) { out << numbers; }));
}

bool CRegistryEx::ReadObject(const QString& valueName, const std::function<void(QDataStream&)>& load)
{
    QVariant stored;
    if (!readValue(valueName, stored, kTypeBinary, kArchiveBuffer))
        return false;
    // A stream that fails while loading gives kInvalidData, even though the value was found.
    if (!unarchive(stored.toByteArray(), load)) {
        m_lResult = kInvalidData;
        return false;
    }
    return true;
}

bool CRegistryEx::WriteObject(const QString& valueName, const std::function<void(QDataStream&)>& save)
{
    return writeValue(valueName, archive(save));
}

bool CRegistryEx::ReadStringArray(const QString& valueName, QStringList& items)
{
    QStringList read;
    // Read into a local list, so items is untouched when reading fails.
    if (!ReadObject(valueName, [&](QDataStream& in) { in >> read; }))
        return false;
    items = read;
    return true;
}

bool CRegistryEx::WriteStringArray(const QString& valueName, const QStringList& items)
{
    // Written as one serialized list, which reads back only while it stays within ReadObject's
    // 4096-byte limit.
    return WriteObject(valueName, [&](QDataStream& out) { out << items; });
}

bool CRegistryEx::ReadDwordArray(const QString& valueName, QList<quint32>& items)
{
    QList<quint32> read;
    // Read into a local list, so items is untouched when reading fails.
    if (!ReadObject(valueName, [&](QDataStream& in) { in >> read; }))
        return false;
    items = read;
    return true;
}

bool CRegistryEx::WriteDwordArray(const QString& valueName, const QList<quint32>& items)
{
    return WriteObject(valueName, [&](QDataStream& out) { out << items; });
}
