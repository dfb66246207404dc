#include "link/IniFile.h"

#include "link/Gbk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QStringDecoder>
#include <atomic>
#include <chrono>
#include <memory>
#include <sys/stat.h>

namespace
{

constexpr int kValueChars = 254; // a 255-character buffer and its NUL
constexpr int kProfileBuffer = 2000; // the buffer of the section and section-name lists

struct Entry {
    QString key;
    QString value; // trimmed, quotes kept
};

struct Section {
    QString name;
    QList<Entry> entries;
    QHash<QString, qsizetype> keys; // folded key -> first entry
};

struct Parsed {
    QList<Section> sections;
    QHash<QString, qsizetype> index; // folded name -> first section
    quint64 generation = 0; // 0 for no file; else a number no other parse had
};

std::atomic<quint64> g_lastGeneration { 0 };

// What identifies one version of a file on disk.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    bool operator==(const Stamp&) const = default;
};

bool stampOf(const QString& path, Stamp& stamp)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

QString fold(const QString& name)
{
    return name.toCaseFolded();
}

// UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is dropped), else GBK.
QString decode(const QByteArray& bytes, bool* isUtf8 = nullptr)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    const bool ok = !utf8.hasError();
    if (isUtf8)
        *isUtf8 = ok;
    return ok ? text : gbk::toUnicode(bytes);
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\n' || text[i] == u'\r') {
            if (i < text.size() || start < i)
                lines.append(text.mid(start, i - start));
            if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    return lines;
}

// "[name]" gives name (between "[" and the last "]", trimmed); false for other lines.
bool sectionHeader(const QString& trimmedLine, QString& name)
{
    if (!trimmedLine.startsWith(u'['))
        return false;
    const qsizetype close = trimmedLine.lastIndexOf(u']');
    name = close > 0 ? trimmedLine.mid(1, close - 1).trimmed() : QString();
    return close > 0;
}

std::shared_ptr<const Parsed> parse(const QByteArray& bytes)
{
    auto parsed = std::make_shared<Parsed>();
    parsed->generation = ++g_lastGeneration;
    Section* current = nullptr;
    for (const QString& raw : splitLines(decode(bytes))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        QString name;
        if (sectionHeader(line, name)) {
            parsed->sections.append(Section { name, {}, {} });
            current = &parsed->sections.last();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!current || eq < 0)
            continue; // lines before the first section, and lines without "=", hold nothing
        current->entries.append(Entry { line.left(eq).trimmed(), line.mid(eq + 1).trimmed() });
    }
    // The first of equal names wins: indexing from the end leaves the first in place.
    for (qsizetype s = parsed->sections.size() - 1; s >= 0; --s) {
        Section& section = parsed->sections[s];
        parsed->index.insert(fold(section.name), s);
        for (qsizetype e = section.entries.size() - 1; e >= 0; --e)
            section.keys.insert(fold(section.entries[e].key), e);
    }
    return parsed;
}

struct CacheEntry {
    Stamp stamp;
    bool present = false; // the file was there and read at the last look
    std::shared_ptr<const Parsed> parsed;
    qint64 checkedMs = 0; // when the file was last looked at on disk
};

QMutex g_cacheLock;
QHash<QString, CacheEntry> g_cache;

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CIniFile::Clock g_clock = steadyMs; // guarded by g_cacheLock

// A relative path names a file in the current folder as it is at each call.
QString resolve(const QString& path)
{
    return QDir::isAbsolutePath(path) ? path : QFileInfo(path).absoluteFilePath();
}

std::shared_ptr<const Parsed> parsedFile(const QString& path)
{
    static const auto empty = std::make_shared<const Parsed>();
    if (path.isEmpty())
        return empty;
    const QString absolute = resolve(path);
    QMutexLocker lock(&g_cacheLock);
    const qint64 now = g_clock();
    auto it = g_cache.find(absolute);
    // Every window asks for its texts one by one, hundreds of them while lines arrive;
    // looking at the disk for each would cost more than the lookup itself.
    if (it != g_cache.end() && now - it->checkedMs < CIniFile::kCheckIntervalMs)
        return it->parsed;
    Stamp stamp;
    if (!stampOf(absolute, stamp)) {
        g_cache.insert(absolute, CacheEntry { {}, false, empty, now });
        return empty;
    }
    if (it != g_cache.end() && it->present && it->stamp == stamp) {
        it->checkedMs = now;
        return it->parsed;
    }
    QFile file(absolute);
    if (!file.open(QIODevice::ReadOnly)) {
        g_cache.insert(absolute, CacheEntry { {}, false, empty, now });
        return empty;
    }
    auto parsed = parse(file.readAll());
    g_cache.insert(absolute, CacheEntry { stamp, true, parsed, now });
    return parsed;
}

void forget(const QString& path)
{
    QMutexLocker lock(&g_cacheLock);
    g_cache.remove(resolve(path));
}

const Section* findSection(const Parsed& parsed, const QString& name)
{
    const auto it = parsed.index.constFind(fold(name.trimmed()));
    return it == parsed.index.constEnd() ? nullptr : &parsed.sections[*it];
}

QString unquote(const QString& value)
{
    if (value.size() > 1 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

QString cutChars(const QString& text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    if (text[count - 1].isHighSurrogate())
        --count; // never leave half a character
    return text.left(count);
}

int gbkBytes(QChar c)
{
    return c.unicode() < 0x80 ? 1 : 2;
}

// Fills a profile buffer of the given size: each text and its NUL, then one more NUL.
// The text that straddles the end is cut, later ones are dropped. Returns the bytes
// copied, not counting the final NUL.
int fillProfileBuffer(const QStringList& texts, int size, QStringList& out)
{
    out.clear();
    int used = 0;
    for (const QString& text : texts) {
        if (text.isEmpty())
            continue;
        int bytes = 0;
        for (const QChar c : text)
            bytes += gbkBytes(c);
        if (used + bytes + 2 <= size) {
            out.append(text);
            used += bytes + 1;
            continue;
        }
        const int room = size - used - 2;
        QString part;
        int partBytes = 0;
        for (const QChar c : text) {
            if (partBytes + gbkBytes(c) > room)
                break;
            part.append(c);
            partBytes += gbkBytes(c);
        }
        if (!part.isEmpty()) {
            out.append(part);
            used += partBytes + 1;
        }
        break;
    }
    return used;
}

bool hasLineBreakOrNul(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

} // namespace

CIniFile::CIniFile() = default;
CIniFile::~CIniFile() = default;

void CIniFile::SetFileName(const QString& path)
{
    m_strPath = path;
}

quint64 CIniFile::Generation()
{
    return parsedFile(m_strPath)->generation;
}

QString CIniFile::GetString(const QString& key, const QString& section)
{
    QString value;
    const auto parsed = parsedFile(m_strPath);
    if (const Section* s = findSection(*parsed, section)) {
        const auto it = s->keys.constFind(fold(key.trimmed()));
        if (it != s->keys.constEnd())
            value = cutChars(unquote(s->entries[*it].value), kValueChars);
    }
    m_nResult = static_cast<int>(value.size());
    return value;
}

const QStringList& CIniFile::GetSection(const QString& section)
{
    QStringList lines;
    const auto parsed = parsedFile(m_strPath);
    if (const Section* s = findSection(*parsed, section)) {
        for (const Entry& e : s->entries)
            lines.append(e.key + u'=' + e.value);
    }
    m_nResult = fillProfileBuffer(lines, kProfileBuffer, m_sectionLines);
    return m_sectionLines;
}

const QStringList& CIniFile::GetSectionNames()
{
    QStringList names;
    const auto parsed = parsedFile(m_strPath);
    for (const Section& s : parsed->sections)
        names.append(s.name);
    m_nResult = fillProfileBuffer(names, kProfileBuffer, m_sectionNames);
    return m_sectionNames;
}

bool CIniFile::SectionExists(const QString& section)
{
    const auto parsed = parsedFile(m_strPath);
    const Section* s = findSection(*parsed, section);
    m_nResult = s ? static_cast<int>(s->entries.size()) : 0;
    return m_nResult > 0;
}

bool CIniFile::WriteString(const QString& value, const QString& key, const QString& section)
{
    m_nResult = 0;
    const QString keyName = key.trimmed();
    const QString sectionName = section.trimmed();
    if (hasLineBreakOrNul(value) || hasLineBreakOrNul(keyName) || hasLineBreakOrNul(sectionName)
        || keyName.contains(u'=') || keyName.startsWith(u'[') || keyName.startsWith(u';'))
        return false;

    QByteArray bytes;
    QFile in(m_strPath);
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly))
            return false;
        bytes = in.readAll();
        in.close();
    }
    bool utf8 = true;
    QStringList lines = splitLines(decode(bytes, &utf8));
    const QString eol = bytes.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QString entry = keyName + u'=' + value;

    // Find the first matching section, its first matching key, and where it ends.
    qsizetype header = -1, keyLine = -1, lastInSection = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        QString name;
        if (sectionHeader(line, name)) {
            if (header >= 0)
                break;
            if (fold(name) == fold(sectionName)) {
                header = i;
                lastInSection = i;
            }
            continue;
        }
        if (header < 0 || line.isEmpty())
            continue;
        lastInSection = i;
        const qsizetype eq = line.indexOf(u'=');
        if (!line.startsWith(u';') && eq >= 0 && fold(line.left(eq).trimmed()) == fold(keyName)) {
            keyLine = i;
            break;
        }
    }
    if (keyLine >= 0) {
        const QString line = lines[keyLine].trimmed();
        lines[keyLine] = line.left(line.indexOf(u'=')).trimmed() + u'=' + value; // the key keeps its spelling
    } else if (header >= 0) {
        lines.insert(lastInSection + 1, entry);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(u'[' + sectionName + u']');
        lines.append(entry);
    }

    const QString text = lines.join(eol) + eol;
    QSaveFile out(m_strPath);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(utf8 ? text.toUtf8() : gbk::fromUnicode(text));
    const bool ok = out.commit();
    forget(m_strPath);
    m_nResult = ok ? 1 : 0;
    return ok;
}

void CIniFile::SetClock(Clock clock)
{
    QMutexLocker lock(&g_cacheLock);
    g_clock = clock ? clock : steadyMs;
}

QString ResolveLanguageFilePath(const QString& currentFolder, const QString& programFolder)
{
    const QFileInfo local(QDir(currentFolder).filePath(QStringLiteral("gsm.ini")));
    if (local.isFile())
        return local.absoluteFilePath();
    return QFileInfo(QDir(programFolder).filePath(QStringLiteral("gsm.ini"))).absoluteFilePath();
}

QString LanguageFilePath()
{
    static const QString path = [] {
        // applicationDirPath needs the application object; without one the program's
        // own folder still comes from the running executable.
        const QString programFolder = QCoreApplication::instance()
            ? QCoreApplication::applicationDirPath()
            : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
        return ResolveLanguageFilePath(QDir::currentPath(), programFolder);
    }();
    return path;
}
