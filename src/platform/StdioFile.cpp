/*
 * CStdioFile holds a QSaveFile for writing or a QFile for reading, and Open aborts whatever was
 * open first. Writes turn each LF into CR LF and go to a temporary file that replaces the target
 * only when Commit follows writes that all succeeded. Abort or destruction discards that file.
 * Reads split lines on LF and drop a CR just before it.
 */
#include "platform/StdioFile.h"

#include <QFile>
#include <QSaveFile>

namespace
{
// Read and write for the owner, nothing for anyone else.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

CStdioFile::CStdioFile() = default;

CStdioFile::~CStdioFile()
{
    Abort();
}

bool CStdioFile::Open(const QString& path, Mode mode)
{
    // Discards any unfinished write first, so reopening never commits it.
    Abort();
    m_path = path;
    if (mode == Mode::Write) {
        auto out = std::make_unique<QSaveFile>(path);
        // Binary mode: the LF translation is ours, the same on every system.
        if (!out->open(QIODevice::WriteOnly))
            return false;
        // The temporary file takes the target's place on commit, so its permissions
        // are the script's: owner-only before a single byte is written.
        if (!out->setPermissions(kOwnerOnly)) {
            out->cancelWriting();
            return false;
        }
        m_out = std::move(out);
        // A new write starts with no failure carried over.
        m_failed = false;
        return true;
    }
    auto in = std::make_unique<QFile>(path);
    if (!in->open(QIODevice::ReadOnly))
        return false;
    m_in = std::move(in);
    return true;
}

bool CStdioFile::IsOpen() const
{
    return m_out || m_in;
}

bool CStdioFile::WriteString(QByteArrayView text)
{
    if (!m_out || m_failed)
        return false;
    QByteArray bytes;
    // Room for one CR per eight bytes plus two: 80 bytes reserve 92; more newlines simply grow the
    // array.
    bytes.reserve(text.size() + text.size() / 8 + 2);
    for (char c : text) {
        if (c == '\n')
            bytes.append('\r');
        bytes.append(c);
    }
    // A short write marks the file failed for good: later writes are refused and Commit cancels.
    if (m_out->write(bytes) != bytes.size())
        m_failed = true;
    return !m_failed;
}

bool CStdioFile::ReadString(QByteArray& line)
{
    line.clear();
    // A last line without an LF still returns true, and the next call finds the end and returns
    // false; an empty file returns false at once.
    if (!m_in || m_in->atEnd())
        return false;
    char c = 0;
    while (m_in->getChar(&c)) {
        if (c == '\n') {
            // Only a CR right before the LF is dropped; a lone CR stays in the line.
            if (line.endsWith('\r'))
                line.chop(1);
            return true;
        }
        line.append(c);
    }
    return true;
}

void CStdioFile::SeekToEnd()
{
    if (m_out)
        m_out->seek(m_out->size());
    else if (m_in)
        m_in->seek(m_in->size());
}

void CStdioFile::SeekToBegin()
{
    if (m_out)
        m_out->seek(0);
    else if (m_in)
        m_in->seek(0);
}

bool CStdioFile::Commit()
{
    if (m_in) {
        m_in.reset();
        return true;
    }
    if (!m_out)
        return false;
    bool ok = false;
    // After a failed write the temporary file is discarded, the target is left as it was, and
    // false is returned.
    if (m_failed)
        m_out->cancelWriting();
    else
        ok = m_out->commit();
    m_out.reset();
    return ok;
}

void CStdioFile::Abort()
{
    if (m_out)
        m_out->cancelWriting();
    m_out.reset();
    m_in.reset();
}

// Removes every CR and LF wherever it is, not only at the end: "a\r\nb\n" gives "ab".
QByteArray CStdioFile::StripLineEnds(QByteArrayView line)
{
    QByteArray out;
    out.reserve(line.size());
    for (char c : line) {
        if (c != '\r' && c != '\n')
            out.append(c);
    }
    return out;
}
