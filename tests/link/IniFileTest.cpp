/*
 * Tests CIniFile against files written into a temporary folder, covering how it reads keys,
 * sections and section names and how it writes values back. The reading rules include case-blind
 * names, trimming, quote pairs and first match wins, a 254-character value limit, a 2000-byte
 * limit on section lists, and UTF-8 with a GBK fallback. Relative file names are looked up in the
 * current folder at each read. Edits on disk are picked up only once a clock, which the test can
 * replace, says the last look is old enough. Writes keep the file's line ends, spelling and
 * encoding, and refuse text that would add lines or sections.
 */
#include "link/IniFile.h"

#include "link/Gbk.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace
{

class IniFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QSaveFile file(path); // a new file each time, as an editor saving it would
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        EXPECT_TRUE(file.commit());
        return path;
    }

    QByteArray read(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Only the file name is set here; the tests below show that reading happens on each GetString,
    // not at this point.
    CIniFile reader(const QString& path)
    {
        CIniFile ini;
        ini.SetFileName(path);
        return ini;
    }

    QTemporaryDir m_dir;
};

TEST_F(IniFileTest, PrivateProfileRules)
{
    const QString path = write("gsm.ini",
        "top=before any section\n"
        "[SYSMSG]\n"
        "COMM_FAIL=Port closed\n"
        "  Spaced Key  =   padded value   \n"
        "QUOTED=\"  quoted, kept blanks \"\n"
        "SINGLE='single'\n"
        "MISMATCH=\"half'\n"
        "LONEQUOTE=\"\n"
        "TWOPAIRS=\"\"x\"\"\n"
        "EMPTY=\n"
        "EQUALS=a=b=c\n"
        "no equals sign here\n"
        ";COMMENTED=hidden\n"
        "  ; indented=comment\n"
        "DUP=first\n"
        "dup=second\n"
        "\n"
        "  [ Buttons ]  \n"
        "DELETE=Delete\n"
        "[sysmsg]\n"
        "LATER=in a repeated section\n");
    CIniFile ini = reader(path);
    // GetString is called without a default, so an empty expected value stands both for a key that
    // is not found and for one whose value is empty.
    const struct {
        const char* key;
        const char* section;
        const char* value;
    } cases[] = {
        { "COMM_FAIL", "SYSMSG", "Port closed" },
        { "comm_fail", "sysmsg", "Port closed" }, // names match without regard to case
        { "Spaced Key", "SYSMSG", "padded value" },
        { " spaced key ", " SYSMSG ", "padded value" },
        { "QUOTED", "SYSMSG", "  quoted, kept blanks " },
        { "SINGLE", "SYSMSG", "single" },
        { "MISMATCH", "SYSMSG", "\"half'" },
        { "LONEQUOTE", "SYSMSG", "\"" },
        { "TWOPAIRS", "SYSMSG", "\"x\"" }, // one pair only
        { "EMPTY", "SYSMSG", "" },
        { "EQUALS", "SYSMSG", "a=b=c" },
        { "no equals sign here", "SYSMSG", "" },
        { ";COMMENTED", "SYSMSG", "" },
        { "DUP", "SYSMSG", "first" }, // the first of two equal keys wins
        { "DELETE", "Buttons", "Delete" },
        { "DELETE", "BUTTONS", "Delete" },
        { "LATER", "SYSMSG", "" }, // the first of two equal sections wins
        { "top", "", "" },
        { "MISSING", "SYSMSG", "" },
        { "COMM_FAIL", "NOSECTION", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.GetString(c.key, c.section), QString(c.value)) << c.key << " in " << c.section;
}

TEST_F(IniFileTest, MissingFileGivesEmptyTexts)
{
    CIniFile ini = reader(m_dir.filePath("absent.ini"));
    EXPECT_EQ(ini.GetString("SysTitle", "version"), QString());
    // A missing file counts as zero characters read, not as a failure code.
    EXPECT_EQ(ini.LastResult(), 0);
    EXPECT_TRUE(ini.GetSectionNames().isEmpty());
    EXPECT_TRUE(ini.GetSection("version").isEmpty());
    EXPECT_FALSE(ini.SectionExists("version"));
    // A reader that was never given a file name acts like one whose file is missing.
    CIniFile unnamed;
    EXPECT_EQ(unnamed.GetString("SysTitle", "version"), QString());
}

TEST_F(IniFileTest, ValuesAreCutAt254Characters)
{
    const QString path = write("long.ini",
        "[s]\nASCII=" + QByteArray(300, 'a') + "\nQUOTED=\"" + QByteArray(260, 'q')
            + "\"\nCHINESE=" + QString(300, QChar(0x4E2D)).toUtf8() + "\nEXACT=" + QByteArray(254, 'e') + "\n");
    CIniFile ini = reader(path);
    EXPECT_EQ(ini.GetString("ASCII", "s"), QString(254, u'a'));
    // LastResult gives the length actually returned, so a value that was cut reports 254 and not
    // 300.
    EXPECT_EQ(ini.LastResult(), 254);
    // No quote mark comes back, so the quotes are removed before the value is cut at 254.
    EXPECT_EQ(ini.GetString("QUOTED", "s"), QString(254, u'q'));
    // This limit counts characters, not GBK bytes, unlike the section lists further down.
    EXPECT_EQ(ini.GetString("CHINESE", "s"), QString(254, QChar(0x4E2D)));
    EXPECT_EQ(ini.GetString("EXACT", "s"), QString(254, u'e'));
}

TEST_F(IniFileTest, DecodesUtf8ElseGbk)
{
    const QString chinese = QString::fromUtf8("删除");
    // One file starts with a UTF-8 byte-order mark and uses CRLF; the other holds the same words
    // as GBK bytes. Both must give the same text.
    const QString utf8 = write("utf8.ini", "\xEF\xBB\xBF[Buttons]\r\nDELETE=" + chinese.toUtf8() + "\r\n");
    const QString gbkFile = write("gbk.ini", "[Buttons]\r\nDELETE=" + gbk::fromUnicode(chinese) + "\r\n");
    EXPECT_EQ(reader(utf8).GetString("DELETE", "Buttons"), chinese);
    EXPECT_EQ(reader(gbkFile).GetString("DELETE", "Buttons"), chinese);
}

TEST_F(IniFileTest, RelativePathFollowsTheCurrentFolder)
{
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("en")));
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("cn")));
    write("en/gsm.ini", "[version]\nSysTitle=Config tool\n");
    write("cn/gsm.ini", "[version]\nSysTitle=" + QString::fromUtf8("配置工具").toUtf8() + "\n");
    const QString previous = QDir::currentPath();
    // The reader is made while the old folder is current. The results below show the relative name
    // being looked up again at each call.
    CIniFile ini = reader("./gsm.ini");
    ASSERT_TRUE(QDir::setCurrent(m_dir.filePath("en")));
    EXPECT_EQ(ini.GetString("SysTitle", "version"), "Config tool");
    ASSERT_TRUE(QDir::setCurrent(m_dir.filePath("cn")));
    EXPECT_EQ(ini.GetString("SysTitle", "version"), QString::fromUtf8("配置工具"));
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    // The top folder holds no gsm.ini of its own, so the result is empty and nothing is kept from
    // the earlier reads.
    EXPECT_EQ(ini.GetString("SysTitle", "version"), QString());
    QDir::setCurrent(previous);
}

// Fake milliseconds for the clock installed below; the test moves this value forward by hand.
qint64 g_testNowMs = 0;

TEST_F(IniFileTest, AnEditIsTakenUpOnceTheLastLookAtTheDiskIsASecondOld)
{
    CIniFile::SetClock([] { return g_testNowMs; });
    // Clears the installed clock however the test ends, so later tests do not read g_testNowMs.
    const auto restore = qScopeGuard([] { CIniFile::SetClock(nullptr); });
    const QString path = write("gsm.ini", "[s]\nK=one\n");
    CIniFile ini = reader(path);
    CIniFile other = reader(path);
    EXPECT_EQ(ini.GetString("K", "s"), "one");
    // The clock keeps adding up across edits. The last look is the one made by the final reads of
    // the previous edit, so each edit again needs a full interval. For example, from 0 to the
    // interval minus 1 the cached text stays, and at exactly the interval the new text shows.
    const auto edit = [&](const std::function<void()>& change, const QString& expected) {
        change();
        // Until the last look is a second old the file is not looked at, by any reader.
        g_testNowMs += CIniFile::kCheckIntervalMs - 1;
        EXPECT_EQ(other.GetString("K", "s"), ini.GetString("K", "s"));
        EXPECT_NE(ini.GetString("K", "s"), expected);
        g_testNowMs += 1;
        EXPECT_EQ(ini.GetString("K", "s"), expected);
        EXPECT_EQ(other.GetString("K", "s"), expected);
    };
    // QSaveFile replaces the file with a new one of the same length, so the change has to be
    // noticed even though the size stays the same.
    edit([&] { write("gsm.ini", "[s]\nK=two\n"); }, "two"); // same size, replaced
    edit(
        [&] {
            QFile file(path); // rewritten in place, other size
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("[s]\nK=three\n");
        },
        "three");
    // A deleted file reads as empty text once it is looked at again.
    edit([&] { QFile::remove(path); }, QString());
    edit([&] { write("gsm.ini", "[s]\nK=back\n"); }, "back");
}

TEST_F(IniFileTest, SectionsAndSectionNames)
{
    const QString path = write("gsm.ini",
        "[version]\nCHARSET = UCS\nSysTitle=\"T\"\nnoequals\n;c=1\n[Empty]\n[TABS]\nF0=Basic\n[version]\nX=1\n");
    CIniFile ini = reader(path);
    // Only the first [version] counts. Spaces around '=' are dropped while quotes are kept, and
    // the line without '=' and the comment line are left out.
    EXPECT_EQ(ini.GetSection("VERSION"), QStringList({ "CHARSET=UCS", "SysTitle=\"T\"" }));
    // Every header is listed in file order, repeats included, even though lookups use only the
    // first.
    EXPECT_EQ(ini.GetSectionNames(), QStringList({ "version", "Empty", "TABS", "version" }));
    EXPECT_TRUE(ini.SectionExists("tabs"));
    // SectionExists depends on the section having at least one key, not on its header being
    // present.
    EXPECT_FALSE(ini.SectionExists("Empty")); // no key came back
    EXPECT_FALSE(ini.SectionExists("Nothing"));
}

TEST_F(IniFileTest, SectionListsStopAtTheirBuffer)
{
    // 300 lines "Kxxxx=value" of 11 bytes and a NUL each: only what fits 2000 bytes comes
    // back (166 lines use 1992 bytes), and the line that straddles the end is cut to the 6
    // bytes left before its own NUL and the final one.
    QByteArray text = "[big]\n";
    QStringList all;
    for (int i = 0; i < 300; ++i) {
        const QByteArray line = "K" + QByteArray::number(1000 + i) + "=value";
        text += line + "\n";
        all.append(QString::fromLatin1(line));
    }
    CIniFile ini = reader(write("big.ini", text));
    const QStringList lines = ini.GetSection("big");
    ASSERT_EQ(lines.size(), 167);
    EXPECT_EQ(lines.mid(0, 166), all.mid(0, 166));
    EXPECT_EQ(lines.last(), "K1166=");
    // 1992 bytes of whole lines, plus the 6 cut bytes and their NUL, give 1999. The final NUL
    // fills the 2000th byte and is not counted.
    EXPECT_EQ(ini.LastResult(), 1999);

    // Names of 10 bytes and a NUL: 181 whole names, then 7 bytes of the next.
    QByteArray names;
    for (int i = 0; i < 250; ++i)
        names += "[Section" + QByteArray::number(i).rightJustified(3, '0') + "]\nk=v\n";
    const QStringList sectionNames = reader(write("names.ini", names)).GetSectionNames();
    // 181 × 11 = 1991 bytes, which leaves 9. Taking away the name's own NUL and the final NUL
    // leaves 7 bytes, which is "Section".
    ASSERT_EQ(sectionNames.size(), 182);
    EXPECT_EQ(sectionNames[180], "Section180");
    EXPECT_EQ(sectionNames.last(), "Section");

    // Chinese text counts two bytes a character, as in GBK: "K000=" and six characters
    // are 17 bytes and a NUL, so 111 lines fill the buffer exactly.
    QByteArray wide = "[w]\n";
    for (int i = 0; i < 150; ++i)
        wide += "K" + QByteArray::number(i).rightJustified(3, '0') + "=" + QString(6, QChar(0x4E2D)).toUtf8() + "\n";
    CIniFile wideIni = reader(write("wide.ini", wide));
    // 111 × 18 = 1998. The 2 bytes left hold only the two NULs, so no empty 112th line appears.
    EXPECT_EQ(wideIni.GetSection("w").size(), 111);
    EXPECT_EQ(wideIni.LastResult(), 1998);
}

TEST_F(IniFileTest, WriteStringUpdatesAddsAndIsReadBack)
{
    const QString path = write("gsm.ini", "[SYSMSG]\r\nComm_Fail=old\r\nOTHER=x\r\n\r\n[Buttons]\r\nDELETE=Delete\r\n");
    CIniFile ini = reader(path);
    EXPECT_EQ(ini.GetString("COMM_FAIL", "SYSMSG"), "old");
    // Key and section match without regard to case, and LastResult reports 1 for a successful
    // write.
    EXPECT_TRUE(ini.WriteString("new text", "COMM_FAIL", "sysmsg"));
    EXPECT_EQ(ini.LastResult(), 1);
    EXPECT_EQ(ini.GetString("COMM_FAIL", "SYSMSG"), "new text");
    EXPECT_TRUE(ini.WriteString("added", "NEWKEY", "SYSMSG"));
    EXPECT_TRUE(ini.WriteString(QString::fromUtf8("是"), "YES", "SYSCHAR"));
    // The stored key keeps its spelling "Comm_Fail". NEWKEY goes after the section's last key,
    // before the blank line, and the new section comes after a blank line. All of them use the
    // file's CRLF ends, and the ASCII-only file takes the new text as UTF-8.
    EXPECT_EQ(read(path),
        QByteArray("[SYSMSG]\r\nComm_Fail=new text\r\nOTHER=x\r\nNEWKEY=added\r\n\r\n[Buttons]\r\nDELETE=Delete\r\n"
                   "\r\n[SYSCHAR]\r\nYES=")
            + QString::fromUtf8("是").toUtf8() + "\r\n");
    EXPECT_EQ(ini.GetString("yes", "syschar"), QString::fromUtf8("是"));

    // A new file is created.
    CIniFile fresh = reader(m_dir.filePath("new.ini"));
    EXPECT_TRUE(fresh.WriteString("1", "K", "S"));
    // A new file gets plain LF ends and no blank line before its first section.
    EXPECT_EQ(read(m_dir.filePath("new.ini")), QByteArray("[S]\nK=1\n"));
}

TEST_F(IniFileTest, WriteStringKeepsAGbkFileGbk)
{
    const QString path = write("gbk.ini", "[s]\nA=" + gbk::fromUnicode(QString::fromUtf8("中文")) + "\n");
    CIniFile ini = reader(path);
    // The existing bytes are not UTF-8, so the file is treated as GBK and the new value is written
    // as GBK bytes.
    EXPECT_TRUE(ini.WriteString(QString::fromUtf8("新"), "B", "s"));
    EXPECT_EQ(read(path),
        "[s]\nA=" + gbk::fromUnicode(QString::fromUtf8("中文")) + "\nB=" + gbk::fromUnicode(QString::fromUtf8("新"))
            + "\n");
    EXPECT_EQ(ini.GetString("A", "s"), QString::fromUtf8("中文"));
}

TEST_F(IniFileTest, WriteStringRefusesTextsThatWouldChangeTheFileStructure)
{
    const QByteArray original = "[s]\nK=v\n";
    const QString path = write("gsm.ini", original);
    CIniFile ini = reader(path);
    // Line breaks in the value, '=' or a leading ';' in the key, and ']' or a line break in the
    // section are each refused. LastResult then reads 0 and the file's bytes stay the same.
    EXPECT_FALSE(ini.WriteString("v\r\n[evil]\r\nK=x", "K", "s"));
    EXPECT_FALSE(ini.WriteString("v", "K=x", "s"));
    EXPECT_FALSE(ini.WriteString("v", ";K", "s"));
    EXPECT_FALSE(ini.WriteString("v", "K", "s]\n[t"));
    EXPECT_EQ(ini.LastResult(), 0);
    EXPECT_EQ(read(path), original);
}

TEST(LanguageFilePathTest, CurrentFolderFirstThenBesideTheProgram)
{
    QTemporaryDir cwd, program;
    ASSERT_TRUE(cwd.isValid() && program.isValid());
    // If the current folder has no gsm.ini, the path beside the program is returned even though no
    // file exists there.
    EXPECT_EQ(ResolveLanguageFilePath(cwd.path(), program.path()), program.filePath("gsm.ini"));
    QFile local(cwd.filePath("gsm.ini"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.close();
    EXPECT_EQ(ResolveLanguageFilePath(cwd.path(), program.path()), cwd.filePath("gsm.ini"));
    // Resolved once: the answer does not move with the current folder.
    const QString first = LanguageFilePath();
    EXPECT_TRUE(QDir::isAbsolutePath(first));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    EXPECT_EQ(LanguageFilePath(), first);
    QDir::setCurrent(previous);
}

} // namespace
