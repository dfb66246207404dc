/*
 * Sends a page's lines either to the device link or, in script mode, to a file. PageSender uses
 * the page's own link, falling back to the main one, and fills in its default wait rounds.
 * SettingBlock wraps a batch in a device transaction framed by the STARTCMD and COMMITCMD lines.
 * It sends nothing once the transaction is refused or after Commit.
 */
#include "pages/kit/PageSender.h"

#include "app/PageHooks.h"
#include "app/PageLink.h"
#include "pages/kit/Wire.h"
#include "platform/StdioFile.h"

namespace kit
{

// Rounds of zero or less fall back to kDefaultWaitRounds.
PageSender::PageSender(PageHooks& page, int defaultRounds, FileBranch branch)
    : m_page(page)
    , m_nDefaultRounds(defaultRounds > 0 ? defaultRounds : kDefaultWaitRounds)
    , m_branch(branch)
{
}

PageLink* PageSender::Link() const
{
    return m_page.m_pLink ? m_page.m_pLink : MainPageLink();
}

AckResult PageSender::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds) const
{
    // Script mode never waits for an answer, and with the Ignore branch or no file the line is
    // dropped.
    if (toFile) {
        if (m_branch == FileBranch::Ignore || !file)
            return AckResult::NoAnswer;
        WriteScriptLine(*file, line);
        return AckResult::NoAnswer;
    }
    PageLink* link = Link();
    // With no link the result is NoAnswer, and rounds of zero or less use the page default.
    return link ? link->SendLine(line, rounds > 0 ? rounds : m_nDefaultRounds) : AckResult::NoAnswer;
}

bool PageSender::Write(QByteArrayView bytes) const
{
    PageLink* link = Link();
    return link && link->Write(bytes);
}

void PageSender::WriteScript(CStdioFile& file, QByteArrayView text)
{
    file.WriteString(text);
}

void PageSender::PostPageBusy() const
{
    if (PageLink* link = Link())
        link->PostPageBusy();
}

void PageSender::RequestFullRead() const
{
    if (PageLink* link = Link())
        link->RequestFullRead();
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
    m_transaction.emplace(sender.Link(), &sender);
    // When the transaction is refused the block stays closed, so each later Line and Commit does
    // nothing.
    if (!*m_transaction)
        return;
    m_bOpen = true;
    m_sender.SendLine(0, wire::format("%%STARTCMD\r"), nullptr, frameRounds);
}

SettingBlock::~SettingBlock()
{
    // A device block still open is committed here so that its frame is closed.
    if (m_bOpen && !m_toFile) {
        Q_ASSERT_X(false, "SettingBlock", "a block to the device ended without Commit");
        Commit();
    }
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
