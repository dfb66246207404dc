#include "pages/kit/PageSender.h"

#include "app/PageHooks.h"
#include "app/VarnexApp.h"
#include "app/VarnexDlg.h"
#include "link/SerialPort.h"
#include "pages/kit/Wire.h"
#include "platform/StdioFile.h"

namespace kit
{

PageSender::PageSender(PageHooks& page, int defaultRounds, FileBranch branch)
    : m_page(page)
    , m_nDefaultRounds(defaultRounds > 0 ? defaultRounds : kDefaultWaitRounds)
    , m_branch(branch)
{
}

AckResult PageSender::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds) const
{
    if (toFile) {
        if (m_branch == FileBranch::Ignore || !file)
            return AckResult::NoAnswer;
        WriteScriptLine(*file, line);
        return AckResult::NoAnswer;
    }
    return ::SendLine(0, line, nullptr, rounds > 0 ? rounds : m_nDefaultRounds);
}

bool PageSender::Write(QByteArrayView bytes) const
{
    // Through the main window when it owns the page's port, so a full write queue is
    // reported like every other refused write.
    if (CVarnexDlg* main = theApp.m_pMainWnd; main && &main->m_serialPort == m_page.m_pSerialPort)
        return main->WriteDevice(bytes);
    if (m_page.m_pSerialPort && !bytes.isEmpty())
        return m_page.m_pSerialPort->WriteToPort(bytes.data(), unsigned(bytes.size()));
    return false;
}

void PageSender::WriteScript(CStdioFile& file, QByteArrayView text)
{
    file.WriteString(text);
}

void PageSender::PostPageBusy()
{
    if (CVarnexDlg* main = theApp.m_pMainWnd)
        main->PostCommand(CVarnexDlg::ID_PAGE_BUSY);
}

SettingBlock::SettingBlock(const PageSender& sender, int toFile, CStdioFile* file, int frameRounds)
    : m_sender(sender)
    , m_toFile(toFile)
    , m_pFile(file)
{
    if (toFile) {
        m_bOpen = true;
        return;
    }
    m_transaction.emplace();
    if (!*m_transaction)
        return;
    m_bOpen = true;
    m_sender.SendLine(0, wire::format("%%STARTCMD\r"), nullptr, frameRounds);
}

void SettingBlock::Line(QByteArrayView line, int rounds)
{
    if (m_bOpen)
        m_sender.SendLine(m_toFile, line, m_pFile, rounds);
}

void SettingBlock::DeviceOnly(QByteArrayView line, int rounds)
{
    if (m_bOpen && !m_toFile)
        m_sender.SendLine(0, line, nullptr, rounds);
}

void SettingBlock::FileOnly(QByteArrayView line)
{
    if (m_bOpen && m_toFile)
        m_sender.SendLine(m_toFile, line, m_pFile, 0);
}

void SettingBlock::Commit(int frameRounds)
{
    if (!m_bOpen)
        return;
    if (!m_toFile)
        m_sender.SendLine(0, wire::format("%%COMMITCMD\r"), nullptr, frameRounds);
    m_bOpen = false;
    m_transaction.reset();
}

} // namespace kit
