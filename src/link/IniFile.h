// The language file reader. Nearly every text the user sees comes from "gsm.ini": a
// window names a section and a key and gets the text, or an empty text when the file,
// the section or the key is missing.
//
// The rules are those of the Windows private-profile reader the file was written for:
// section and key names are trimmed and match without regard to case; the first of two
// equal sections or keys wins; lines without "=" and lines starting with ";" are
// ignored; a value is trimmed, then loses one pair of matching surrounding quotes, then
// is cut to 254 characters. The bytes are UTF-8 when they are valid UTF-8, else GBK.
//
// Each file is parsed once and shared by every reader (53 pages read hundreds of keys).
// The file on disk is looked at again at most once every kCheckIntervalMs: the parse is
// dropped when its modification time, size or identity has changed by then, and at once
// when WriteString writes it. A relative path is resolved against the current folder at
// each call, so changing the folder changes the file read.
#pragma once

#include <QString>
#include <QStringList>

class CIniFile
{
public:
    static constexpr qint64 kCheckIntervalMs = 1000;

    CIniFile();
    ~CIniFile();

    void SetFileName(const QString& path);

    // Which reading of the file the texts come from now: it changes whenever they may
    // have (the file was read again, appeared or went), so a window can keep the texts
    // it looks up and look them up again only then.
    quint64 Generation();

    // At most 254 characters; empty when the file, section or key is missing.
    QString GetString(const QString& key, const QString& section);

    // The section's "key=value" lines in file order, as far as they fit a 2000-byte
    // profile buffer (bytes as in GBK; the line that straddles its end is cut).
    const QStringList& GetSection(const QString& section);

    // Every section name in file order (a repeated section is listed again), as far as
    // the names fit a 2000-byte profile buffer.
    const QStringList& GetSectionNames();

    // True when the section exists and holds at least one key.
    bool SectionExists(const QString& section);

    // Sets the key in the section, adding the key or the section at need, and rewrites
    // the file atomically in its own encoding and line ends. A text holding a line break
    // or NUL, or a key holding "=" or starting with "[" or ";", is refused: it would
    // change the file's structure.
    bool WriteString(const QString& value, const QString& key, const QString& section);

    // What the last call reported: the number of characters copied, or for WriteString
    // 1 on success and 0 on failure.
    int LastResult() const { return m_nResult; }

    // The clock of the looks at the disk, in milliseconds; tests set their own. Null
    // sets the steady clock back.
    using Clock = qint64 (*)();
    static void SetClock(Clock clock);

private:
    QStringList m_sectionLines;
    QStringList m_sectionNames;
    int m_nResult = 0;
    QString m_strPath;
};

// The language file, resolved once for the whole run: "./gsm.ini" when it is present in
// the folder the program started in, else "gsm.ini" beside the program. Absolute.
QString LanguageFilePath();

// The rule of LanguageFilePath for given folders.
QString ResolveLanguageFilePath(const QString& currentFolder, const QString& programFolder);
