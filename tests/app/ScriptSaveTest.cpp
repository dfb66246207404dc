// Saving a script: the pages' blocks in the script order, the bytes on disk, and what
// the user is told.
#include "ScriptTestKit.h"

#include <QDir>
#include <sys/stat.h>

using namespace scripttest;

namespace
{

using SaveScriptTest = ScriptTest;

TEST_F(SaveScriptTest, WritesTheBlocksInScriptOrderByteForByte)
{
    // Registered out of order, and one page (GPIO) that is not in the script order.
    addPage<PageId::MbusParams>("\r\n//Page Modbus Params\r\n", { "%MBUSADDR1\r\n", "%MBUSBPS9600\r" });
    // Registered before the Server page, yet the fixture shows the blocks in script order, not
    // registration order.
    addPage<PageId::DinSetup>("\r\n//Page digital IO\r", { "%DINTYPE1,2\r", "%DOUTTYPE1,0\r" });
    // GPIO is outside the script order: its block and "%NEVER" must not reach the file, which the
    // export count of 3 below confirms.
    addPage<PageId::GPIO>("\r\n//Page never\r\n", { "%NEVER\r" });
    addPage<PageId::Server>(
        "\r\n//Page Device Control phones\r\n", { "%CS0,+8613800000000\r", "%P00416C696365\r", "\\\\Phones done\r" });
    CVarnexDlg& dlg = startWindow();
    ASSERT_TRUE(dlg.m_serialPort.IsOpen());

    const QString path = m_files.filePath(QStringLiteral("profile.txt"));
    // An existing file at the path, so the byte-for-byte match below shows it was replaced, not
    // appended to.
    writeFile(path, "an older script\r\n");
    m_prompts.queueSaveFile(path);
    dlg.OnSaveScript();

    EXPECT_EQ(readAll(path), readAll(fixture(QStringLiteral("three-pages.txt"))));
    EXPECT_EQ(BlockPage::exports(), 3);
    struct stat st {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Only the owner's read and write bits may be set.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "scripts hold device secrets";

    const auto dialogs = m_prompts.callsOf(ScriptedPrompts::Kind::SaveFile);
    ASSERT_EQ(dialogs.size(), 1) << "a save dialog, which asks before replacing a file";
    EXPECT_EQ(dialogs[0].caption, QStringLiteral("(*.txt) (*.txt);;(*.*) (*)"));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].text, sysMsg("SAVE_PROFILE_OK"));
    EXPECT_EQ(boxes()[0].icon, Prompts::Icon::Information);

    // Gives any stray send time to reach the device before checking that none arrived.
    settle(200);
    EXPECT_EQ(m_device.received(), QByteArray()) << "saving a script sends nothing";
}

TEST_F(SaveScriptTest, WithNoPagesTheFileIsEmpty)
{
    CVarnexDlg& dlg = startWindow();
    const QString path = m_files.filePath(QStringLiteral("empty.txt"));
    m_prompts.queueSaveFile(path);
    dlg.OnSaveScript();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(readAll(path), QByteArray());
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].text, sysMsg("SAVE_PROFILE_OK"));
}

TEST_F(SaveScriptTest, ClosedPortCancelAndFailuresSaveNothing)
{
    // The Server page's after-hook deletes this folder once its block is written, so the script
    // cannot be put in place at the end of the save.
    const QString folder = m_files.filePath(QStringLiteral("vanishing"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder goes away while the pages write: the script cannot take its place.
    addPage<PageId::Server>(
        "\r\n//Page Device Control phones\r\n", { "%CS0,1\r" }, [folder] { QDir(folder).removeRecursively(); });

    {
        CVarnexDlg& dlg = startWindow(false);
        ASSERT_FALSE(dlg.m_serialPort.IsOpen());
        m_prompts.queueSaveFile(m_files.filePath(QStringLiteral("never.txt")));
        dlg.OnSaveScript();
        // The closed port is refused before any file is asked for, so nothing is created.
        EXPECT_EQ(m_prompts.count(ScriptedPrompts::Kind::SaveFile), 0) << "no file dialog on a closed port";
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_EQ(boxes()[0].text, g_strCommFail);
        EXPECT_EQ(boxes()[0].icon, Prompts::Icon::Error);
        EXPECT_FALSE(QFile::exists(m_files.filePath(QStringLiteral("never.txt"))));
    }
    m_prompts.clear();

    CVarnexDlg& dlg = startWindow();
    ASSERT_TRUE(dlg.m_serialPort.IsOpen());
    struct Case {
        const char* name;
        QString path; // empty: the dialog is cancelled
        const char* box; // nullptr: none
    };
    const Case cases[] = {
        { "cancelled", QString(), nullptr },
        { "folder missing", m_files.filePath(QStringLiteral("no/such/folder/x.txt")), "OPEN_PROFILE_ERROR" },
        { "lost before the commit", folder + QStringLiteral("/x.txt"), "OPEN_PROFILE_ERROR" },
    };
    for (const Case& c : cases) {
        m_prompts.clear();
        // Reset per case so that the cancelled case can show no page was asked to export.
        BlockPage::exports() = 0;
        m_prompts.queueSaveFile(c.path);
        dlg.OnSaveScript();
        const auto shown = boxes();
        // A null box means the dialog was cancelled: no message and no page export.
        if (!c.box) {
            EXPECT_TRUE(shown.isEmpty()) << c.name;
            EXPECT_EQ(BlockPage::exports(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(shown.size(), 1) << c.name;
        EXPECT_EQ(shown[0].text, sysMsg(c.box)) << c.name << ": never reported as saved";
        // Failures come with the same information icon as success; only the text differs.
        EXPECT_EQ(shown[0].icon, Prompts::Icon::Information) << c.name;
        // No partial file is left at the chosen path.
        EXPECT_FALSE(QFile::exists(c.path)) << c.name;
    }
}

} // namespace
