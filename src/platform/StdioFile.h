// The text-mode file of configuration scripts. Scripts hold device secrets, so a script
// is written into a temporary file beside its target, owner-only (0600), and replaces
// the target only when everything was written (Commit). On disk the file is the same
// as the device tools on other systems write: every LF written becomes CR LF, so a
// command line that already ends in CR reaches the disk as CR CR LF.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

class QFile;
class QSaveFile;

class CStdioFile
{
public:
    enum class Mode {
        Read, // an existing file, from its start
        Write, // created or emptied; nothing reaches the target before Commit
    };

    CStdioFile();
    // A file opened for writing and never committed leaves its target untouched.
    ~CStdioFile();
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // False when the file cannot be opened (or, for writing, the temporary file cannot
    // be made owner-only). An open file is closed (and a pending write discarded) first.
    bool Open(const QString& path, Mode mode);
    bool IsOpen() const;
    QString GetFilePath() const { return m_path; }

    // Writing: appends text, every LF as CR LF. False once anything failed to write;
    // the failure is remembered and makes Commit fail too.
    bool WriteString(QByteArrayView text);

    // Reading: the next line, split at LF. A CR right before the LF goes with it (text
    // mode); any other CR stays in the line. The last line needs no LF. False at the
    // end of the file, when nothing more was read.
    bool ReadString(QByteArray& line);

    // Positions the file at its end or its start.
    void SeekToEnd();
    void SeekToBegin();

    // Writing: replaces the target with what was written (atomically) and closes the
    // file; true only when every write and the replacement succeeded. Reading: closes.
    bool Commit();
    // Same as Commit; the file is closed afterwards whatever the result.
    bool Close() { return Commit(); }
    // Closes without writing anything to the target.
    void Abort();

    // Every CR and LF taken out of a line, as the script executor reads its lines.
    static QByteArray StripLineEnds(QByteArrayView line);

private:
    QString m_path;
    std::unique_ptr<QSaveFile> m_out;
    std::unique_ptr<QFile> m_in;
    bool m_failed = false;
};
