// Send and wait: the page send routine, the main window's own waiting send, the wait
// itself and the device transaction guard.
#include "app/PageHooks.h"
#include "app/PageLink.h"
#include "app/PagePattern.h"
#include "app/VarnexApp.h"
#include "app/VarnexDlg.h"
#include "platform/Sound.h"
#include "platform/StdioFile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QThread>
#include <QTimer>

namespace
{

std::chrono::microseconds g_waitRound { 1000 };

} // namespace

void WriteScriptLine(CStdioFile& file, QByteArrayView line)
{
    // The text-mode file writes the line feed as CR LF, so a command ending in CR
    // reaches the disk as CR CR LF, as scripts always have.
    file.SeekToEnd();
    file.WriteString(line);
    file.WriteString("\n");
}

AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds)
{
    if (CVarnexDlg* main = theApp.m_pMainWnd)
        return main->SendLine(toFile, line, file, waitRounds);
    return AckResult::NoAnswer;
}

void CVarnexDlg::SetWaitRound(std::chrono::microseconds round)
{
    g_waitRound = round.count() > 0 ? round : std::chrono::microseconds(1);
}

std::chrono::microseconds CVarnexDlg::WaitRound()
{
    return g_waitRound;
}

AckResult CVarnexDlg::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds)
{
    if (toFile) {
        if (file)
            WriteScriptLine(*file, line);
        return AckResult::NoAnswer;
    }
    // A late acknowledgement of an earlier line must not end this line's wait.
    m_bAcked = 0;
    m_ackKind = AckResult::NoAnswer;
    WriteDevice(line);
    return WaitForAck(waitRounds > 0 ? waitRounds : kDefaultWaitRounds);
}

AckResult CVarnexDlg::SendAndWait(QByteArrayView line, int rounds)
{
    WriteDevice(line);
    return WaitForAck(rounds);
}

bool CVarnexDlg::WriteDevice(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return true;
    if (m_serialPort.WriteToPort(bytes.data(), unsigned(bytes.size())))
        return true;
    // A closed port drops the write silently: the wait then runs out, as it always has.
    if (m_serialPort.IsOpen())
        m_stcStatus->setText(m_strQueueFull);
    return false;
}

AckResult CVarnexDlg::WaitForAck(int rounds)
{
    EnterWait();
    // A close asked for meanwhile does not end the wait (the operation finishes first),
    // a port that is not open does: no acknowledgement can come through it.
    auto ending = [this] { return m_bAcked || !m_serialPort.IsOpen() || QCoreApplication::closingDown(); };
    if (ending()) {
        // An acknowledgement already recorded still costs one round of events.
        QCoreApplication::processEvents();
    } else {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        const auto total = g_waitRound * std::max(rounds, 1);
        deadline.start(std::max<qint64>(
            1, std::chrono::duration_cast<std::chrono::milliseconds>(total + std::chrono::microseconds(999)).count()));
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Woken by an acknowledgement or a lost port; a wake for another reason (an
        // inner wait's acknowledgement already taken) goes on waiting.
        QObject::connect(this, &CVarnexDlg::waitWoken, &loop, [&] {
            if (ending())
                loop.quit();
        });
        // quit() of the application ends every event loop of the thread, this one too.
        loop.exec();
    }
    const bool acked = m_bAcked != 0;
    LeaveWait();
    if (!acked)
        return AckResult::NoAnswer;
    // A flag set by other code than the receive path counts as a plain acknowledgement.
    return m_ackKind == AckResult::NoAnswer ? AckResult::CmdOk : m_ackKind;
}

void CVarnexDlg::SetAcked(AckResult kind)
{
    m_bAcked = 1;
    m_ackKind = kind;
    emit waitWoken();
}

int CVarnexDlg::NestingLevel() const
{
    // Waits count on their own: one whose acknowledgement was already recorded handles
    // the queued events without an event loop of its own.
    return m_nWaitDepth + QThread::currentThread()->loopLevel();
}

bool CVarnexDlg::BeginTransaction(const void* owner)
{
    if (m_nTransactionDepth > 0) {
        if (owner && owner == m_pTransactionOwner && NestingLevel() == m_nTransactionNesting) {
            ++m_nTransactionDepth;
            return true;
        }
        m_stcStatus->setText(m_strDeviceBusy);
        MessageBeep();
        return false;
    }
    m_pTransactionOwner = owner;
    m_nTransactionNesting = NestingLevel();
    ++m_nTransactionDepth;
    return true;
}

void CVarnexDlg::EndTransaction()
{
    if (m_nTransactionDepth > 0 && --m_nTransactionDepth == 0)
        m_pTransactionOwner = nullptr;
}

DeviceTransaction::DeviceTransaction(CVarnexDlg* mainWindow)
    : DeviceTransaction(mainWindow ? &mainWindow->PageLinkOf() : nullptr, nullptr)
{
}

DeviceTransaction::DeviceTransaction(PageLink* link, const void* owner)
{
    if (!link)
        link = MainPageLink();
    if (link && link->BeginTransaction(owner))
        m_pLink = link;
}

DeviceTransaction::~DeviceTransaction()
{
    if (m_pLink)
        m_pLink->EndTransaction();
}

bool RefuseBusyDeviceCommand(CDialog& dialog, int id)
{
    const auto* page = dynamic_cast<const PageHooks*>(&dialog);
    if (!page || !page->IsDeviceCommand(id))
        return true;
    // Taken and given back at once: while another operation holds the device this is
    // refused, and says so (the busy text, the sound).
    const DeviceTransaction probe(page->m_pLink);
    return bool(probe);
}

void CVarnexDlg::OnPageBusy()
{
    m_dlgProgress.EnablePageButtons(false);
}
