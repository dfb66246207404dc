// Configuration scripts: saving the pages' setting lines into a text file and replaying
// such a file into the device as one setting block.
#include "app/ScriptLines.h"
#include "app/VarnexDlg.h"
#include "platform/Prompts.h"
#include "platform/StdioFile.h"

#include <QCoreApplication>

namespace
{

// Both dialogs offer text files first, then every file ("*" is every file here, where
// "*.*" would miss names without a dot).
const QString kScriptFilter = QStringLiteral("(*.txt);;(*)");

// Rounds of the start and commit lines, and of each command line of a script.
constexpr int kFrameRounds = 3000;
constexpr int kLineRounds = 9000;
// Passes over the waiting events after each script line.
constexpr int kPumpsAfterLine = 1000;

} // namespace

void CVarnexDlg::OnSaveScript()
{
    if (!PortOpenOrWarn())
        return;
    // A save dialog, so replacing an existing script is asked first.
    const QString path = Prompts::instance().saveFileName(this, QString(), kScriptFilter);
    if (path.isEmpty())
        return;
    CStdioFile file;
    if (!file.Open(path, CStdioFile::Mode::Write)) {
        Prompts::instance().message(this, SysMsgText(m_ini, "OPEN_PROFILE_ERROR"), Prompts::Icon::Information);
        return;
    }
    WriteScript(file);
    // Only a script that reached the disk whole is reported as saved.
    const bool saved = file.Commit();
    Prompts::instance().message(
        this, SysMsgText(m_ini, saved ? "SAVE_PROFILE_OK" : "OPEN_PROFILE_ERROR"), Prompts::Icon::Information);
}

void CVarnexDlg::WriteScript(CStdioFile& file)
{
    m_pages.ForEach(pagetables::kScriptOrder, [&file](PageId, PageHooks& page) { page.ExportScript(file); });
}

void CVarnexDlg::OnExecuteScript()
{
    // Reached again from inside a running script's waits: nothing at all.
    if (g_bScriptExecuting)
        return;
    if (!PortOpenOrWarn())
        return;
    // A script is one setting block: no other block may interleave with it on the wire.
    DeviceTransaction transaction(this);
    if (!transaction)
        return;
    const QString path = Prompts::instance().openFileName(this, QString(), kScriptFilter);
    if (path.isEmpty())
        return;
    CStdioFile file;
    if (!file.Open(path, CStdioFile::Mode::Read)) {
        Prompts::instance().message(this, SysMsgText(m_ini, "OPEN_PROFILE_ERROR"), Prompts::Icon::Information);
        return;
    }

    g_bScriptExecuting = 1;
    m_bScriptRunning = 1;
    // The run holds the window open between its waits too: a close asked for meanwhile
    // ends it after the line in progress and happens once it has returned.
    EnterWait();
    file.SeekToBegin();

    // Every line gets a fresh acknowledgement of its own, the framing lines too, so an
    // answer left over from before never stands in for one. A refusal or no answer at
    // all lets the next line go, and is reported at the end.
    int failures = 0;
    auto sendAndCount = [&](QByteArrayView line, int rounds) {
        m_bAcked = 0;
        const AckResult result = SendAndWait(line, rounds);
        if (result == AckResult::CmdErr || result == AckResult::NoAnswer)
            ++failures;
    };

    sendAndCount("%STARTCMD\r", kFrameRounds);
    ScriptLines rules;
    QByteArray raw;
    // A lost port ends the run too: nothing more can reach the device.
    while (!m_bClosing && m_serialPort.IsOpen() && file.ReadString(raw)) {
        const ScriptLines::Step step = rules.Take(raw);
        if (step.kind == ScriptLines::Kind::Skipped)
            continue;
        if (step.kind == ScriptLines::Kind::Note) {
            m_dlgProgress.ShowLine(3, step.text);
        } else if (step.kind == ScriptLines::Kind::Command) {
            m_dlgProgress.ShowLine(3, step.text);
            // The line goes out as it stands: two percent signs in it stay two.
            sendAndCount(step.text + '\r', kLineRounds);
        }
        // What the line set going (posted commands, and what they post in turn) runs
        // before the next line.
        for (int i = 0; i < kPumpsAfterLine; ++i)
            PumpWaitingMessages();
    }
    sendAndCount("%COMMITCMD\r", kFrameRounds);

    if (!m_bClosing) {
        const char* summary = failures == 0 ? "EXEC_PROFILE_OK" : "EXEC_PROFILE_ERR";
        if (!m_serialPort.IsOpen())
            summary = "EXEC_PROFILE_PORT";
        Prompts::instance().message(this, SysMsgText(m_ini, summary), Prompts::Icon::Information);
    }
    // A full read shows what the device holds now, after a close asked for too.
    PostCommand(kBtnRefresh);
    g_bScriptExecuting = 0;
    m_bScriptRunning = 0;
    file.Close();
    LeaveWait();
}

void CVarnexDlg::PumpWaitingMessages()
{
    // Everything waiting is handled; the loop does not wait for more.
    QCoreApplication::processEvents();
}
