// Configuration scripts: saving the pages' setting lines into a text file and replaying
// such a file into the device as one setting block.
#include "app/VarnexDlg.h"
#include "platform/Prompts.h"
#include "platform/StdioFile.h"

namespace
{

// Both dialogs offer text files first, then every file.
const QString kScriptFilter = QStringLiteral("(*.txt) (*.txt);;(*.*) (*)");

QString sysMsg(CIniFile& ini, const char* key)
{
    return ini.GetString(QString::fromLatin1(key), QStringLiteral("SYSMSG"));
}

} // namespace

void CVarnexDlg::OnSaveScript()
{
    if (!m_serialPort.IsOpen()) {
        Prompts::instance().message(this, g_strCommFail, Prompts::Icon::Error);
        return;
    }
    // A save dialog, so replacing an existing script is asked first.
    const QString path = Prompts::instance().saveFileName(this, QString(), kScriptFilter);
    if (path.isEmpty())
        return;
    CStdioFile file;
    if (!file.Open(path, CStdioFile::Mode::Write)) {
        Prompts::instance().message(this, sysMsg(m_ini, "OPEN_PROFILE_ERROR"), Prompts::Icon::Information);
        return;
    }
    WriteScript(file);
    // Only a script that reached the disk whole is reported as saved.
    const bool saved = file.Commit();
    Prompts::instance().message(
        this, sysMsg(m_ini, saved ? "SAVE_PROFILE_OK" : "OPEN_PROFILE_ERROR"), Prompts::Icon::Information);
}

void CVarnexDlg::WriteScript(CStdioFile& file)
{
    m_pages.ForEach(pagetables::kScriptOrder, [&file](PageId, PageHooks& page) { page.ExportScript(file); });
}

void CVarnexDlg::OnExecuteScript() { }
