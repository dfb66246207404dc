// A general registry wrapper: open keys, list subkeys and values, search a key tree for
// a value, read and write typed values. The COM port listing and the modem discovery
// read their keys through it.
//
// On Linux there is no registry, so a root key names an INI file:
// CRegistryEx::LocalMachine() is $XDG_CONFIG_HOME/ZYR7300LINK/registry.ini (beside the
// settings file, owner-only like it), and any INI file path can serve as a root (tests and
// fixtures pass their own). Everything "below the local machine" is below the root the
// object was given. Key paths are written as on the registry, "SYSTEM\ControlSet001\Enum";
// each key is a QSettings group of that file ("SYSTEM/ControlSet001/Enum") and each value a
// value of its group. Key and value names match without regard to case, as on the
// registry, and keep the spelling they were created with. Subkeys and values are listed in
// the order QSettings gives them (sorted by name).
//
// Value types survive the file: a text is a plain INI text; a 32-bit number is the
// two-item list "dword, 0000002a"; binary data, and the point, rectangle and archive
// values built on it, are QSettings byte arrays. An INI file holds no empty group, so a
// key exists once it holds a value or a subkey; a key just created is held by the object
// that created it and can be written at once. A volatile key is removed when the
// application object ends (nothing if there is none).
//
// Every call records its status in m_lResult (0 for success, else a registry error code);
// a failed enumeration also shows the error box, through a hook the UI layer replaces.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QDataStream;

class CRegistryEx
{
public:
    enum : long {
        kSuccess = 0,
        kNotFound = 2,
        kAccessDenied = 5,
        kInvalidHandle = 6,
        kInvalidData = 13,
        kMoreData = 234,
        kNoMoreItems = 259,
    };
    enum : unsigned { kTypeNone = 0, kTypeText = 1, kTypeBinary = 3, kTypeDword = 4 };

    // Shows the enumeration error box: caption, then the "%u %s\n%s %u" text.
    using ErrorBoxHook = std::function<void(const QString& caption, const QString& text)>;
    // Installs the hook (an empty one restores the default, a warning in the log).
    static void SetErrorBoxHook(ErrorBoxHook hook);

    static QString LocalMachine();

    explicit CRegistryEx(const QString& rootKey);
    virtual ~CRegistryEx();
    CRegistryEx(const CRegistryEx&) = delete;
    CRegistryEx& operator=(const CRegistryEx&) = delete;

    // Read access: stores the path and opens the key.
    bool Open(const QString& rootKey, const QString& keyPath);
    void Close();
    // All access: an existing key below a root, or a subkey of the held key (replacing it).
    bool OpenForWrite(const QString& rootKey, const QString& keyPath);
    bool OpenForWrite(const QString& subKey);
    // Creates (or opens) a key with all access; a key this call creates is volatile.
    bool Create(const QString& rootKey, const QString& keyPath);

    // Names of the subkeys, or of the values, of a subkey of the held key ("" for the held
    // key itself), in index order. A name of 200 bytes or more does not fit the name
    // buffer: the error box is shown and the listing stops. True only when all went well.
    bool EnumKeys(const QString& subKey, QStringList& names);
    bool EnumValues(const QString& subKey, QStringList& names);

    // Depth-first search from the subkey start of the held key's path for a key whose
    // value valueName equals wanted without regard to case; returns that key's path
    // relative to the held key, or empty.
    QString SearchKey(const QString& start, const QString& valueName, const QString& wanted);

    bool ValueExists(const QString& valueName);
    bool DeleteValue(const QString& valueName);
    bool DeleteKey(const QString& subKey); // a key with subkeys is not deleted

    bool ReadDword(const QString& valueName, quint32& value);
    bool WriteDword(const QString& valueName, quint32 value);
    bool ReadString(const QString& valueName, QString& text); // at most 254 GBK bytes
    // A text value read into a buffer of bufferSize bytes: fails (kMoreData) when the text
    // and its NUL need more.
    bool ReadString(const QString& valueName, QString& text, unsigned bufferSize);
    bool WriteString(const QString& valueName, const QString& text);
    bool ReadBinary(const QString& valueName, QByteArray& data);
    bool WriteBinary(const QString& valueName, const QByteArray& data);
    bool ReadPoint(const QString& valueName, QPoint& point);
    bool WritePoint(const QString& valueName, const QPoint& point);
    // Archived as top, bottom, left, right.
    bool ReadRect(const QString& valueName, QRect& rect);
    bool WriteRect(const QString& valueName, const QRect& rect);
    // Containers and serialisable objects: the value holds the object's archive, read
    // through a 4096-byte buffer.
    bool ReadStringArray(const QString& valueName, QStringList& items);
    bool WriteStringArray(const QString& valueName, const QStringList& items);
    bool ReadDwordArray(const QString& valueName, QList<quint32>& items);
    bool WriteDwordArray(const QString& valueName, const QList<quint32>& items);
    bool ReadObject(const QString& valueName, const std::function<void(QDataStream&)>& load);
    bool WriteObject(const QString& valueName, const std::function<void(QDataStream&)>& save);

    // The error box for any code, call name, source file and line.
    static void ErrorBox(long code, const char* call, const char* file, int line);

    long m_lResult = kSuccess; // status of the last call
    unsigned m_dwType = kTypeNone; // type of the last value read
    unsigned m_dwSize = 0; // data size of the last value read (texts count their NUL)
    QString m_strKeyPath; // the path given to Open

private:
    struct Key {
        QString root; // the INI file
        QStringList path; // group names as stored
        bool writable = false;
    };

    bool openKey(const QString& rootKey, const QStringList& path, bool writable);
    bool enumerate(const QString& subKey, bool keys, QStringList& names);
    bool readValue(const QString& valueName, QVariant& value, unsigned wantedType, unsigned bufferSize);
    // An archived array of exactly count numbers (points and rectangles).
    bool readNumbers(const QString& valueName, unsigned bufferSize, qsizetype count, QList<qint32>& numbers);
    bool writeValue(const QString& valueName, const QVariant& value);

    std::optional<Key> m_hKey;
    QString m_root; // the root searches run below
};
