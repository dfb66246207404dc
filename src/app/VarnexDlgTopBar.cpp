// The top bar's commands: full read, factory defaults, restart, setup mode, login and
// its automatic resends, password change, and port and speed changes.
#include "app/VarnexDlg.h"
#include "link/Gbk.h"
#include "link/PortNames.h"
#include "link/RegSetting.h"
#include "platform/Prompts.h"
#include "ui/EditPwdDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QThread>

namespace
{

// Twelve percent signs and no line end.
const QByteArray kSetupKey(12, '%');

// The first two full reads with a closed port still clear the pages.
constexpr int kClosedRefreshesAllowed = 2;
// Automatic password resends after a failed login before the user is told.
constexpr int kLoginRetries = 3;

// The device path behind a port list item.
constexpr int kPortPathRole = Qt::UserRole + 1;

// The mark of a port whose device node exists now: a green dot. The other ports get a
// blank picture of the same size, so every caption starts at the same place.
QIcon portMark(bool present, QSize size, qreal pixelRatio)
{
    QPixmap picture(size * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    if (present) {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(0x1d, 0x5e, 0x29));
        painter.setBrush(QColor(0x2e, 0x8b, 0x3d));
        const qreal d = size.height() * 0.55;
        painter.drawEllipse(QRectF((size.width() - d) / 2, (size.height() - d) / 2, d, d));
    }
    return QIcon(picture);
}

// Runs a callback each time the watched widget is shown: the port list's drop-down.
class ShowWatch : public QObject
{
public:
    ShowWatch(QObject* parent, std::function<void()> shown)
        : QObject(parent)
        , m_shown(std::move(shown))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            m_shown();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_shown;
};

} // namespace

void CVarnexDlg::FillPortList()
{
    ComboResetContent(kComboPort);
    // The device path of each port as ComPortDevicePath gives it, the settings read once
    // for all of them rather than once a port.
    const QStringList setPaths = CRegSetting().GetComPaths(kPortCount);
    for (int n = 1; n <= kPortCount; ++n) {
        const QString& setPath = setPaths.at(n - 1);
        const QString path = setPath.isEmpty() ? ComPortTablePath(n) : setPath;
        // The list's index stays the port number - 1; the number goes with the item too,
        // so nobody has to take it from the caption.
        const int index = ComboAddString(kComboPort, ComPortListText(n, path));
        m_cboPort->setItemData(index, n);
        m_cboPort->setItemData(index, path, kPortPathRole);
        m_cboPort->setItemData(index, path, Qt::ToolTipRole);
    }
    RefreshPortMarks();
    // The captions with their nodes widen the list, and with it the connection group,
    // which never folds (the commands move to a second row instead).
    const QMargins barMargins = m_topBar->layout()->contentsMargins();
    setMinimumWidth(std::max(
        minimumWidth(), m_topBarConnection->minimumSizeHint().width() + barMargins.left() + barMargins.right()));
    // The view's frame is what appears when the list drops down.
    QWidget* popup = m_cboPort->view()->parentWidget();
    const QString watchName = QStringLiteral("portListWatch");
    if (popup && !m_cboPort->findChild<QObject*>(watchName, Qt::FindDirectChildrenOnly)) {
        auto* watch = new ShowWatch(m_cboPort, [this] { RefreshPortMarks(); });
        watch->setObjectName(watchName);
        popup->installEventFilter(watch);
    }
}

void CVarnexDlg::RefreshPortMarks()
{
    const QSize size = m_cboPort->iconSize();
    const QIcon present = portMark(true, size, m_cboPort->devicePixelRatioF());
    const QIcon absent = portMark(false, size, m_cboPort->devicePixelRatioF());
    for (int index = 0; index < m_cboPort->count(); ++index) {
        const QString path = m_cboPort->itemData(index, kPortPathRole).toString();
        m_cboPort->setItemIcon(index, !path.isEmpty() && QFileInfo::exists(path) ? present : absent);
    }
}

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
