/*
 * Tests CStdioFile. In write mode nothing reaches the target until Commit or Close succeeds, each
 * LF is written as CR LF, and the result gets mode 0600. Dropping the object, aborting, or a
 * failed replacement leaves the target as it was. Read mode splits lines as a text-mode file
 * would, and StripLineEnds drops every CR and LF.
 */
#include "platform/StdioFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <sys/stat.h>

namespace
{

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // A missing file reads as a marker that no expected content equals.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // As an ASSERT in a void helper, a failure returns only from put, and the calling test goes
    // on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

mode_t modeOf(const QString& path)
{
    struct stat st {
    };
    // Keeps the permission bits together with setuid, setgid and sticky; gives 0 when stat fails.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

TEST(StdioFileTest, WritesEveryLineFeedAsCrLfAndReplacesTheTargetOnlyOnCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("profile.txt");
    put(path, "old contents\n");
    ::chmod(QFile::encodeName(path).constData(), 0644);

    CStdioFile file;
    ASSERT_TRUE(file.Open(path, CStdioFile::Mode::Write));
    // LF is expanded even after an existing CR, so this \r\n ends up as \r\r\n.
    EXPECT_TRUE(file.WriteString("\r\n//Page Device Control phones\r\n"));
    file.SeekToEnd();
    EXPECT_TRUE(file.WriteString("%CS0,13800000000\r\n"));
    EXPECT_TRUE(file.WriteString("plain\nLF\n\n"));
    EXPECT_EQ(bytesOf(path), "old contents\n") << "nothing reaches the target before the commit";
    EXPECT_TRUE(file.Commit());
    EXPECT_FALSE(file.IsOpen());

    EXPECT_EQ(
        bytesOf(path), QByteArray("\r\r\n//Page Device Control phones\r\r\n%CS0,13800000000\r\r\nplain\r\nLF\r\n\r\n"));
    EXPECT_EQ(modeOf(path), 0600u) << "a script holds device secrets, whatever the file it replaced";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { "profile.txt" }) << "no temporary left";
}

TEST(StdioFileTest, AnUncommittedOrFailedWriteLeavesTheTargetAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    put(path, "keep\n");
    {
        CStdioFile file;
        ASSERT_TRUE(file.Open(path, CStdioFile::Mode::Write));
        file.WriteString("%HALF\r\n");
    } // destroyed without a commit
    EXPECT_EQ(bytesOf(path), "keep\n");

    CStdioFile aborted;
    ASSERT_TRUE(aborted.Open(path, CStdioFile::Mode::Write));
    aborted.WriteString("%X\r\n");
    aborted.Abort();
    EXPECT_EQ(bytesOf(path), "keep\n");
    EXPECT_FALSE(aborted.Commit()) << "nothing open to commit";

    // The folder vanishes under an open write: the replacement cannot happen.
    QTemporaryDir gone;
    const QString lost = gone.filePath("lost.txt");
    CStdioFile file;
    ASSERT_TRUE(file.Open(lost, CStdioFile::Mode::Write));
    file.WriteString("%X\r\n");
    ASSERT_TRUE(QDir(gone.path()).removeRecursively());
    // Close on an open write attempts the replacement and reports its failure; no file appears.
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(QFile::exists(lost));

    CStdioFile nowhere;
    EXPECT_FALSE(nowhere.Open(dir.filePath("no/such/folder/x.txt"), CStdioFile::Mode::Write));
    EXPECT_FALSE(nowhere.Open(dir.filePath("missing.txt"), CStdioFile::Mode::Read));
    EXPECT_FALSE(nowhere.WriteString("x"));
}

TEST(StdioFileTest, ReadsLinesAsATextModeFile)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QList<QByteArray> lines;
    };
    // Reading removes at most one CR before each LF. "%A\r\r\n", which is what the writer makes of
    // "%A\r\n", reads back as "%A\r". A CR not followed by LF stays, and a last line without LF
    // still counts.
    const QList<Case> cases = {
        { "empty file", "", {} },
        { "LF", "%A\n%B\n", { "%A", "%B" } },
        { "CR LF", "%A\r\n%B\r\n", { "%A", "%B" } },
        { "CR CR LF keeps one CR", "%A\r\r\n", { "%A\r" } },
        { "lone CR stays in the line", "%A\r%B\n", { "%A\r%B" } },
        { "last line without LF", "%A\n%B", { "%A", "%B" } },
        { "empty lines", "\n\r\n\n", { "", "", "" } },
        { "NUL and high bytes kept", QByteArray("%N\0x\xB0\xA1\n", 7), { QByteArray("%N\0x\xB0\xA1", 6) } },
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath("in.txt");
        put(path, c.bytes);
        CStdioFile file;
        ASSERT_TRUE(file.Open(path, CStdioFile::Mode::Read)) << c.name;
        QList<QByteArray> lines;
        QByteArray line;
        while (file.ReadString(line))
            lines.append(line);
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_FALSE(file.ReadString(line)) << c.name;
        // A failed read at the end also empties the line buffer.
        EXPECT_TRUE(line.isEmpty()) << c.name;

        // SeekToBegin rewinds the read so the first line can be read again; an empty file has
        // nothing to check.
        file.SeekToBegin();
        if (!c.lines.isEmpty()) {
            ASSERT_TRUE(file.ReadString(line)) << c.name;
            EXPECT_EQ(line, c.lines.first()) << c.name << ": read again from the start";
        }
        EXPECT_TRUE(file.Close());
    }
}

TEST(StdioFileTest, StripLineEndsRemovesEveryCrAndLf)
{
    EXPECT_EQ(CStdioFile::StripLineEnds("%A\r"), "%A");
    // CR and LF are removed wherever they stand, not only at the ends.
    EXPECT_EQ(CStdioFile::StripLineEnds("\r%A\rB\n\r"), "%AB");
    EXPECT_EQ(CStdioFile::StripLineEnds("\r\r"), "");
    EXPECT_EQ(CStdioFile::StripLineEnds(""), "");
}
