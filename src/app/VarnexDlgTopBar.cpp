// The top bar's commands: full read, factory defaults, restart, setup mode, login and
// its automatic resends, password change, and port and speed changes.
#include "app/VarnexDlg.h"
#include "link/Gbk.h"
#include "link/RegSetting.h"
#include "platform/Prompts.h"
#include "ui/EditPwdDlg.h"

#include <QLabel>
#include <QThread>

namespace
{

// Twelve percent signs and no line end.
const QByteArray kSetupKey(12, '%');

// The first two full reads with a closed port still clear the pages.
constexpr int kClosedRefreshesAllowed = 2;
// Automatic password resends after a failed login before the user is told.
constexpr int kLoginRetries = 3;

} // namespace

void CVarnexDlg::OnRefresh()
{
    // A full read posted by a script run or a login that a close has overtaken.
    if (m_bClosing)
        return;
    DeviceTransaction transaction(this);
    if (!transaction)
        return;
    m_dlgProgress.EnablePageButtons(true);
    if (!m_serialPort.IsOpen() && ++g_nClosedRefreshCount > kClosedRefreshesAllowed) {
        Notice(g_strCommFail, Prompts::Icon::Error);
        return;
    }
    m_pages.ForEach(pagetables::kResetOrder, [](PageId, PageHooks& page) { page.ResetControls(); });
    WriteDevice("%DUMPS\r");
    WriteDevice("%DUMPR\r");
}

void CVarnexDlg::OnStatusClick()
{
    OnRefresh();
}

void CVarnexDlg::OnRestoreDefaults()
{
    if (!PortOpenOrWarn())
        return;
    DeviceTransaction transaction(this);
    if (!transaction)
        return;
    WriteDevice("%ATF\r");
    PostCommand(kBtnRefresh);
}

void CVarnexDlg::OnRestart()
{
    if (!PortOpenOrWarn())
        return;
    DeviceTransaction transaction(this);
    if (!transaction)
        return;
    // The comm tool's receive view starts empty with the new boot.
    if (CDialog* comm = m_pages.Dialog(PageId::Comm))
        comm->SetDlgItemText(kCommReceiveView, QString());
    WriteDevice("%RST\r");
    m_bWaitPrompt = 0;
}

void CVarnexDlg::OnSetupMode()
{
    if (!PortOpenOrWarn())
        return;
    DeviceTransaction transaction(this);
    if (!transaction)
        return;
    SaveSettings();
    Prompts::instance().message(this, SysMsgText(m_ini, "SETUP_MODE"), Prompts::Icon::Information);
    m_bWaitPrompt = 1;
    WriteDevice(kSetupKey);
    for (int id : { kProduct, kVersion, kBoard, kCharset, kModeText, kStatus })
        SetDlgItemText(id, QString());
    m_dlgProgress.ShowLine(60, m_strWaitPowup);
}

void CVarnexDlg::OnSendSetupKey()
{
    m_bWaitPrompt = 0;
    WriteDevice(kSetupKey);
}

void CVarnexDlg::OnLogin()
{
    m_nLoginRetry = 0;
    if (m_bLoggedIn) {
        Notice(SysMsgText(m_ini, "HAVE_LOGIN"), Prompts::Icon::Information);
        return;
    }
    UpdateData(true);
    SendPassword();
    UpdateData(true);
    CRegSetting().SetSvrIp(m_strPassword);
    Notice(QStringLiteral("Pwd Saved"), Prompts::Icon::Information);
}

void CVarnexDlg::OnLoginRetry()
{
    if (++m_nLoginRetry <= kLoginRetries) {
        UpdateData(true);
        if (!m_strPassword.isEmpty())
            SendPassword();
        return;
    }
    // The series ends in the notice; with one already open (the device repeating
    // itself while the user reads it) that one says it.
    m_nLoginRetry = 0;
    Notice(SysMsgText(m_ini, "PSD_INVALID"), Prompts::Icon::Information);
}

void CVarnexDlg::OnChangePassword()
{
    // Held from the start, so nobody types a password that then cannot be sent.
    DeviceTransaction transaction(this);
    if (!transaction)
        return;
    CEditPwdDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    // The dialog takes digits only; its two entries are equal.
    const QByteArray line = "%PW" + gbk::fromUnicode(dlg.m_strNewPwd) + "\r";
    // The box (and with it the next login) takes the new password only once the device
    // has taken it.
    if (SendLine(0, line, nullptr, 0) == AckResult::CmdOk)
        SetDlgItemText(kEditPassword, dlg.m_strNewPwd);
    else
        m_stcStatus->setText(SysMsgText(m_ini, "PWD_CHANGE_FAIL"));
}

void CVarnexDlg::OnSelchangePort()
{
    UpdateData(true);
    ApplyPortSettings();
    OnSelchangeParity();
    m_stcStatus->setText(QString());
    m_stcMode->setText(QString());
    // A port that did not open says which and why, rather than nothing.
    if (!m_serialPort.IsOpen())
        m_stcStatus->setText(PortFailText());
}

void CVarnexDlg::OnSelchangeBaud()
{
    UpdateData(true);
    ApplyPortSettings();
    QThread::msleep(1);
    OnSelchangeParity();
}
