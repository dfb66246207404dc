/*
 * Adapts the main dialog to the PageLink interface its pages use. Send, wait, write, transaction
 * and posted-command calls are forwarded to the dialog's own methods, while the receive flags,
 * progress popup and status label are read or set directly through its members. Receive hands back
 * a copy of the flags, which ClearReceiveFlags then zeroes in the dialog itself.
 */
#include "app/MainWindowLink.h"

#include "app/VarnexApp.h"
#include "app/VarnexDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>

// Forwarded with a fixed 0 and nullptr for the dialog's first and third parameters.
AckResult MainWindowLink::SendLine(QByteArrayView line, int rounds)
{
    return m_window.SendLine(0, line, nullptr, rounds);
}

// A count of 0 or less falls back to kDefaultWaitRounds, so WaitForAck(0) waits the default number
// of rounds.
AckResult MainWindowLink::WaitForAck(int rounds)
{
    return m_window.WaitForAck(rounds > 0 ? rounds : kDefaultWaitRounds);
}

bool MainWindowLink::Write(QByteArrayView bytes)
{
    return m_window.WriteDevice(bytes);
}

bool MainWindowLink::IsPortOpen() const
{
    return m_window.m_serialPort.IsOpen();
}

bool MainWindowLink::BeginTransaction(const void* owner)
{
    return m_window.BeginTransaction(owner);
}

void MainWindowLink::EndTransaction()
{
    m_window.EndTransaction();
}

void MainWindowLink::PostPageBusy()
{
    m_window.PostCommand(CVarnexDlg::ID_PAGE_BUSY);
}

void MainWindowLink::RequestFullRead()
{
    m_window.PostCommand(CVarnexDlg::kBtnRefresh);
}

// A snapshot: flags the dialog sets later do not show in the returned state.
ReceiveState MainWindowLink::Receive() const
{
    ReceiveState state;
    state.m_bConnected = m_window.m_bConnected;
    state.m_bUploadOk = m_window.m_bUploadOk;
    state.m_bCmdErr = m_window.m_bCmdErr;
    state.m_bRecvOk = m_window.m_bRecvOk;
    state.m_bAcked = m_window.m_bAcked;
    state.m_nRxTotal = m_window.m_nRxTotal;
    return state;
}

// The received byte total is left as it is; only the flags are reset.
void MainWindowLink::ClearReceiveFlags()
{
    m_window.m_bConnected = 0;
    m_window.m_bUploadOk = 0;
    m_window.m_bCmdErr = 0;
    m_window.m_bRecvOk = 0;
    m_window.m_bAcked = 0;
}

void MainWindowLink::ShowProgress(int maximum, int position)
{
    CSysProgress& popup = m_window.m_dlgProgress;
    popup.m_ctlProgress->setRange(0, maximum);
    popup.m_ctlProgress->setValue(position);
    // Shown as the popup shows itself (centred on the window as it is now) and for as
    // many ticks as a received line: it hides on its own count once the transfer stops
    // showing it.
    constexpr int kShowTicks = 4;
    // Taking the larger value keeps a longer remaining count: 7 stays 7, while 1 is raised to 4.
    popup.m_nShowTicks = std::max(popup.m_nShowTicks, kShowTicks);
    popup.m_bHideWhenIdle = 0;
    // Centred only when it first appears, so a visible popup is not moved on every update.
    if (!popup.isVisible()) {
        popup.adjustSize();
        popup.CenterWindow(&m_window);
        popup.show();
    }
}

void MainWindowLink::EndProgress()
{
    CSysProgress& popup = m_window.m_dlgProgress;
    // Resets the bar without hiding the popup, which goes away on its own tick count.
    popup.m_ctlProgress->setRange(1, 100);
    popup.m_ctlProgress->setValue(1);
}

void MainWindowLink::SetStatusText(const QString& text)
{
    m_window.m_stcStatus->setText(text);
}

// Gives null while no main dialog exists.
PageLink* MainPageLink()
{
    CVarnexDlg* main = theApp.m_pMainWnd;
    return main ? &main->PageLinkOf() : nullptr;
}
