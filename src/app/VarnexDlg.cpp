#include "app/VarnexDlg.h"

#include "app/NavBar.h"
#include "app/Resources.h"
#include "link/PortNames.h"
#include "link/RegSetting.h"
#include "link/TextCoding.h"
#include "platform/LazyIcon.h"
#include "platform/PlainText.h"
#include "platform/Prompts.h"
#include "platform/Sound.h"
#include "ui/Colours.h"
#include "ui/DialogHeader.h"
#include "ui/HiddenLineList.h"
#include "ui/Metrics.h"
#include "ui/MyEdit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QThread>
#include <QToolButton>
#include <algorithm>
#include <cerrno>

QString g_strPwdFail;
QString g_strRtuPoweruping;
QString g_strRtuPoweruped;
QString g_strGprsStart;
QString g_strModemStart;
QString g_strCommFail;
int g_nTimerTicks = 0;
int g_nClosedRefreshCount = 0;
int g_bScriptExecuting = 0;

const char* const CVarnexDlg::kDefaultTitle = "Ravive ZID UZ 4ID 7310-4";

namespace
{

// The eleventh tick (the one that finds the count at 10) checks the port once.
constexpr int kCheckPortTick = 10;
// The longest a close waits for queued writes: a full ring, 50 ms a slot, with room
// for a slow line.
constexpr int kCloseFlushMs = 5000;

QIcon iconFromResource(const QString& name, std::initializer_list<int> sizes)
{
    InitAppResources();
    QList<std::pair<QSize, QString>> files;
    for (int size : sizes) {
        const QString path = QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size);
        if (QFile::exists(path))
            files.append({ QSize(size, size), path });
    }
    return LazyIcon(files);
}

QLabel* bottomLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("bottomText"));
    return label;
}

// The top bar in the palette's colours, so that a dark palette reads as well as a light
// one: the bar on the alternate base with the text drawn on it, the shaded buttons a
// gradient of the button colour with the button text.
QString topBarStyle(const QPalette& palette)
{
    const QColor button = palette.color(QPalette::Button);
    const QColor text = palette.color(QPalette::ButtonText);
    const QColor highlight = palette.color(QPalette::Highlight);
    const auto css = [](const QColor& colour) { return colour.name(); };
    return QStringLiteral("QWidget#topBar { background: %1; }"
                          "QWidget#topBar QLabel { color: %2; }"
                          "QPushButton#shadedButton { padding: 3px 9px; min-height: 20px; color: %3;"
                          "  border: 1px solid %4; border-radius: 4px;"
                          "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %5, stop:1 %6); }"
                          "QPushButton#shadedButton:hover { border-color: %7;"
                          "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %5, stop:1 %8); }"
                          "QPushButton#shadedButton:pressed { background: %8; }"
                          "QPushButton#shadedButton:focus { border-color: %7; }"
                          "QPushButton#shadedButton:disabled { color: %9; }")
        .arg(css(palette.color(QPalette::AlternateBase)), css(palette.color(QPalette::Text)), css(text),
            css(BlendColours(button, text, 0.35)), css(button.lighter(112)), css(button.darker(104)), css(highlight),
            css(BlendColours(button, highlight, 0.2)), css(palette.color(QPalette::Disabled, QPalette::ButtonText)));
}

} // namespace

CVarnexDlg::CVarnexDlg(QWidget* parent)
    : CDialog(parent)
    , m_dlgProgress(this)
{
    // 1. The window, its controls, the navigation bar, the pages, the header band and
    // the serial port (a member).
    setObjectName(QStringLiteral("mainWindow"));
    // Boxes and editors opened without a parent belong to this window, and a page's
    // device command waits for no other operation.
    Prompts::setMainWindow(this);
    CDialog::SetCommandGate(&RefuseBusyDeviceCommand);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    buildControls();
    m_pNavBar = new NavBar(this);
    m_pages.Construct(&m_serialPort, &m_pageLink);
    // The device behind a port number may be named in the settings (COMPATH<n>).
    SetComPathOverride([](int n) { return CRegSetting().GetComPath(n); });
    m_pHeader = new CDialogHeader(this);
    m_pHeader->hide(); // attached along the top at start-up

    // 2. The main window's own texts.
    CIniFile ini;
    ini.SetFileName(LanguageFilePath());
    m_strRegisting = SysMsgText(ini, "REGISTING");
    m_strPoweruping = SysMsgText(ini, "POWERUPING");
    m_strStarting = SysMsgText(ini, "STARTING");
    m_strWorkMode = SysMsgText(ini, "WORK_MODE");
    m_strSetupingMode = SysMsgText(ini, "SETUPING_MODE");
    m_strBpsFail = SysMsgText(ini, "BPS_FAIL");
    m_strLoginOk = SysMsgText(ini, "LOGIN_OK");
    m_strReloadOk = SysMsgText(ini, "RELOAD_OK");
    m_strInitCamera = SysMsgText(ini, "INIT_CAMERA");
    m_strWaitPowup = SysMsgText(ini, "WAIT_POWUP");
    m_strDeviceBusy = SysMsgText(ini, "DEVICE_BUSY");
    m_strQueueFull = SysMsgText(ini, "SEND_QUEUE_FULL");

    // 3. The text-coding switch: exactly "UCS", case and all.
    g_bUcsCharset = ini.GetString(QStringLiteral("CHARSET"), QStringLiteral("version")) == QLatin1String("UCS");

    // 4, 5. The saved connection settings. With no password saved the box stays empty:
    // the program knows no password of its own.
    CRegSetting reg;
    m_nPortSel = reg.GetCommPort(0);
    m_nBaudSel = reg.GetBpsSel(kDefaultBaudSel);
    m_strPassword = reg.GetSvrIp();
    m_nParitySel = -1;

    // 6. Icons.
    m_hIcon = iconFromResource(QStringLiteral("app"), { 16, 32, 48, 64, 128, 256 });
    m_hIconPortOpen = iconFromResource(QStringLiteral("port-open"), { 32, 64 });
    m_hIconPortClosed = iconFromResource(QStringLiteral("port-closed"), { 32, 64 });

    // 7, 8: the flags and counters start at 0 (member initialisers); the pages got the
    // serial port when they were constructed.

    MapCommand(kIconPort, &CVarnexDlg::OnDetectPort);
    MapCommand(kBtnSetup, &CVarnexDlg::OnSetupMode);
    MapCommand(kBtnRefresh, &CVarnexDlg::OnRefresh);
    MapCommand(kBtnDefaults, &CVarnexDlg::OnRestoreDefaults);
    MapCommand(kBtnRestart, &CVarnexDlg::OnRestart);
    MapCommand(kModeText, &CVarnexDlg::OnStatusClick);
    MapCommand(kBtnLogin, &CVarnexDlg::OnLogin);
    MapCommand(kBtnChangePassword, &CVarnexDlg::OnChangePassword);
    MapCommand(kBtnSaveScript, &CVarnexDlg::OnSaveScript);
    MapCommand(kBtnExecScript, &CVarnexDlg::OnExecuteScript);
    MapCommand(ID_SEND_SETUP_KEY, &CVarnexDlg::OnSendSetupKey);
    MapCommand(ID_LOGIN_RETRY, &CVarnexDlg::OnLoginRetry);
    MapCommand(ID_PAGE_BUSY, &CVarnexDlg::OnPageBusy);
    MapCommand(ID_CHECK_PORT, &CVarnexDlg::OnCheckPort);
    connect(m_cboPort, &QComboBox::activated, this, [this] { OnSelchangePort(); });
    connect(m_cboBaud, &QComboBox::activated, this, [this] { OnSelchangeBaud(); });
    connect(m_cboParity, &QComboBox::activated, this, [this] { OnSelchangeParity(); });
}

CVarnexDlg::~CVarnexDlg()
{
    // Stop the port before anything of the window goes, so no chunk arrives for it.
    m_serialPort.EnableMonitoring(false, this);
    CDialog::SetCommandGate(nullptr);
}

void CVarnexDlg::buildControls()
{
    // The top bar: connection settings, login, port state, then the device commands.
    m_topBar = new QWidget(this);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    m_topBar->setAttribute(Qt::WA_StyledBackground);
    m_topBar->setStyleSheet(topBarStyle(palette()));
    // Two groups, the connection on the left and the commands on the right; a window
    // too narrow for both in one row (a large font) puts the commands on a second.
    auto* rows = new QGridLayout(m_topBar);
    rows->setContentsMargins(8, 6, 8, 6);
    rows->setHorizontalSpacing(12);
    rows->setVerticalSpacing(4);
    m_topBarConnection = new QWidget(m_topBar);
    m_topBarCommands = new QWidget(m_topBar);
    auto* bar = new QHBoxLayout(m_topBarConnection);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(5);

    auto addLabel = [&](int id) {
        auto* label = RegisterControl(id, new QLabel(m_topBar));
        bar->addWidget(label);
        return label;
    };
    auto addCombo = [&](int id, int minWidth) {
        auto* combo = RegisterControl(id, new QComboBox(m_topBar));
        combo->setMinimumContentsLength(minWidth);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        bar->addWidget(combo);
        return combo;
    };

    m_btnPortState = RegisterControl(kIconPort, new QToolButton(m_topBar));
    m_btnPortState->setAutoRaise(true);
    m_btnPortState->setIconSize(QSize(24, 24));
    bar->addWidget(m_btnPortState);
    addLabel(kLabelPort);
    m_cboPort = addCombo(kComboPort, 6);
    bar->addSpacing(6);
    addLabel(kLabelBaud);
    m_cboBaud = addCombo(kComboBaud, 6);
    for (const char* speed : { "300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200" })
        m_cboBaud->addItem(QString::fromLatin1(speed));
    bar->addSpacing(6);
    addLabel(kLabelParity);
    m_cboParity = addCombo(kComboParity, 5);
    SetDlgItemBuddy(kLabelPort, kComboPort);
    SetDlgItemBuddy(kLabelBaud, kComboBaud);
    SetDlgItemBuddy(kLabelParity, kComboParity);

    bar->addSpacing(12);
    addLabel(kLabelPassword);
    m_editPassword = RegisterControl(kEditPassword, new CMyEdit(m_topBar));
    m_editPassword->SetCommandTarget(this);
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_editPassword->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_editPassword));
    m_editPassword->setFixedWidth(m_editPassword->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12 + 12);
    bar->addWidget(m_editPassword);
    SetDlgItemBuddy(kLabelPassword, kEditPassword);
    m_btnLogin = RegisterControl(kBtnLogin, new QToolButton(m_topBar));
    m_btnChangePassword = RegisterControl(kBtnChangePassword, new QToolButton(m_topBar));
    for (QToolButton* button : { m_btnLogin, m_btnChangePassword }) {
        button->setAutoRaise(true);
        button->setIconSize(QSize(22, 22));
        bar->addWidget(button);
    }

    auto* commands = new QHBoxLayout(m_topBarCommands);
    commands->setContentsMargins(0, 0, 0, 0);
    commands->setSpacing(5);
    auto addButton = [&](int id) {
        auto* button = RegisterControl(id, new QPushButton(m_topBar));
        button->setObjectName(QStringLiteral("shadedButton"));
        commands->addWidget(button);
        return button;
    };
    addButton(kBtnRefresh);
    addButton(kBtnSetup);
    addButton(kBtnRestart);
    addButton(kBtnDefaults);
    commands->addSpacing(12);
    addButton(kBtnSaveScript);
    addButton(kBtnExecScript);
    rows->addWidget(m_topBarConnection, 0, 0, Qt::AlignLeft);
    rows->addWidget(m_topBarCommands, 0, 1, Qt::AlignRight);

    // The line under the top bar; its top edge is the top of the page area.
    m_lineSeparator = RegisterControl(kSeparator, new QFrame(this));
    m_lineSeparator->setFrameShape(QFrame::HLine);
    m_lineSeparator->setFrameShadow(QFrame::Sunken);

    // The bottom row.
    m_stcMode = RegisterControl(kModeText, bottomLabel(this));
    RegisterControl(kCharset, bottomLabel(this));
    RegisterControl(kBoard, bottomLabel(this));
    RegisterControl(kVersion, bottomLabel(this));
    RegisterControl(kProduct, bottomLabel(this));
    m_stcStatus = RegisterControl(kStatus, bottomLabel(this));

    m_listLines = RegisterControl(kLineList, new CHiddenLineList(this));
    m_listLines->hide();
}

void CVarnexDlg::DoDataExchange(DataExchange& dx)
{
    dx.comboIndex(kComboPort, m_nPortSel);
    dx.comboIndex(kComboBaud, m_nBaudSel);
    dx.text(kEditPassword, m_strPassword);
    dx.comboIndex(kComboParity, m_nParitySel);
}

bool CVarnexDlg::OnInitDialog()
{
    // 1. The controls take the members (the port list is still empty).
    CDialog::OnInitDialog();

    // 2. The language file and the program-wide texts.
    m_ini.SetFileName(LanguageFilePath());
    g_strPwdFail = SysMsgText(m_ini, "PWD_FAIL");
    g_strRtuPoweruping = SysMsgText(m_ini, "RTU_POWERUPING");
    g_strRtuPoweruped = SysMsgText(m_ini, "RTU_POWERUPED");
    g_strGprsStart = SysMsgText(m_ini, "GPRS_START");
    g_strModemStart = SysMsgText(m_ini, "MODEM_START");
    g_strCommFail = SysMsgText(m_ini, "COMM_FAIL");

    // 4, 5. Icon and the one-second timer.
    setWindowIcon(m_hIcon);
    SetTimer(kMainTimer, kMainTimerMs);

    // 6. The caption, even when empty.
    setWindowTitle(m_ini.GetString(QStringLiteral("Sysheader"), QStringLiteral("version")));

    // 7. Parity names.
    ComboResetContent(kComboParity);
    for (int i = 0; i < 4; ++i)
        ComboAddString(kComboParity, m_ini.GetString(QStringLiteral("PARITY%1").arg(i), QStringLiteral("SYSCHAR")));

    // 8. The header band along the top.
    m_pHeader->SetTitle(QString::fromLatin1(kDefaultTitle));
    const QString title = m_ini.GetString(QStringLiteral("SysTitle"), QStringLiteral("version"));
    if (!title.isEmpty())
        m_pHeader->SetTitle(title);
    m_pHeader->SetHeaderHeight(kHeaderHeight);
    m_pHeader->SetIcon(m_hIcon);
    m_pHeader->CreateInDialog(this);
    m_pHeader->MoveDialogControls(this);

    // 9. The six command buttons share one look (the style sheet of the program).

    // 10. The auxiliary windows, hidden, centred on the main window. (The test-result
    // console comes with the comm tool page and is created here with it.)
    m_dlgProgress.Create(this);
    m_dlgProgress.CenterWindow(this);
    m_dlgShowCmds.Create(this);
    m_dlgShowCmds.CenterWindow(this);

    // 11. Every page, hidden, as a child; CPageServer is shown.
    m_pages.CreateAll(this);

    // 12, 13. Captions and the navigation bar.
    LoadButtonTexts();
    m_pNavBar->Fill([this](const QString& key) { return m_ini.GetString(key, QStringLiteral("TABS")); });
    connect(m_pNavBar, &NavBar::notify, this, [this](int kind, int argument) { OnOutbarNotify(kind, argument); });

    // The window is at least as wide as the wider of the top bar's two groups needs.
    const QMargins barMargins = m_topBar->layout()->contentsMargins();
    setMinimumSize(
        std::max(800,
            std::max(m_topBarConnection->minimumSizeHint().width(), m_topBarCommands->minimumSizeHint().width())
                + barMargins.left() + barMargins.right()),
        560);

    // 14. The port list.
    FillPortList();

    // 15. Icons of the login and change-password buttons.
    m_btnChangePassword->setIcon(iconFromResource(QStringLiteral("password"), { 32, 64 }));
    m_btnLogin->setIcon(iconFromResource(QStringLiteral("login"), { 32, 64 }));

    // 16. The saved port and parity.
    CRegSetting reg;
    ComboSetCurSel(kComboPort, reg.GetCommPort(0));
    ComboSetCurSel(kComboParity, reg.GetFlowCtrl(0));

    // 17 to 19. Layout, a full read once start-up is over, maximised.
    LayoutChildren();
    PostCommand(kBtnRefresh);
    // Without a window manager a state is only a wish: take the screen's room first.
    if (const QScreen* screen = this->screen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);

    // 20. Open the port, then give it the chosen parity.
    ApplyPortSettings();
    OnSelchangeParity();
    // The port state shows at once rather than at the first tick.
    m_btnPortState->setIcon(m_serialPort.IsOpen() ? m_hIconPortOpen : m_hIconPortClosed);
    EnableDlgItem(kBtnChangePassword, m_serialPort.IsOpen());
    return true;
}

void CVarnexDlg::LoadButtonTexts()
{
    const QString section = QStringLiteral("SYSBTN");
    const std::pair<int, const char*> captions[] = {
        { kBtnSetup, "SETUP" },
        { kBtnRefresh, "RELOAD" },
        { kBtnRestart, "RESTART" },
        { kBtnSaveScript, "SAVE" },
        { kBtnExecScript, "EXEC" },
        { kBtnDefaults, "DEFAULTS" },
        { kLabelPort, "RS232" },
        { kLabelBaud, "BPS" },
        { kLabelPassword, "PWD" },
        { kLabelParity, "PARITY" },
    };
    for (const auto& [id, key] : captions)
        SetDlgItemText(id, m_ini.GetString(QString::fromLatin1(key), section));
    // The icon buttons are named by their tips for assistive tools.
    SetDlgItemToolTip(kBtnLogin, m_ini.GetString(QStringLiteral("LOGIN"), section));
    SetDlgItemToolTip(kBtnChangePassword, m_ini.GetString(QStringLiteral("SetupPwd"), section));
    SetDlgItemToolTip(kIconPort, m_ini.GetString(QStringLiteral("RS232"), section));
}

void CVarnexDlg::LayoutChildren()
{
    // Until the pages exist there is nothing to place.
    if (!m_pages.IsCreated())
        return;
    const int L = 0;
    const int R = width();
    const int B = height();

    // 1. The header band follows the width; the top bar and its line sit under it.
    m_pHeader->FitToDialog(this);
    const int top = m_pHeader->parentWidget() == this ? m_pHeader->geometry().bottom() + 1 : 0;
    placeTopBarGroups(R - L);
    const int barHeight = m_topBar->sizeHint().height();
    m_topBar->setGeometry(L, top, R - L, barHeight);
    m_lineSeparator->setGeometry(L, top + barHeight, R - L, 2);
    const int T = m_lineSeparator->y() + 2;

    // The template's sizes are the least; a larger font takes more (the bar's captions,
    // the bottom row's line).
    const int navWidth = std::max(kPageLeft - 6, m_pNavBar->NeededWidth());
    const int pageLeft = 6 + navWidth;
    const int rowHeight = std::max(kBottomRowHeight, m_stcStatus->fontMetrics().height());
    const int bottomGap = std::max(kPageBottomGap, rowHeight + 4);

    // 2. Every page shares one rectangle to the right of the navigation bar.
    const QRect pageArea(L + pageLeft, T, R - (L + pageLeft) - kPageRightGap, B - T - bottomGap);
    m_pages.ForEachDialog([&pageArea](PageId, CDialog& page) { page.setGeometry(pageArea); });

    // 3. The navigation bar.
    m_pNavBar->setGeometry(L + 6, T, navWidth, B - T - bottomGap);

    // 4. The bottom row: each field as wide as the template made it, or as its text
    // needs, so no field runs into the next; the status line takes what is left.
    const int y = B - rowHeight - 2;
    struct Field {
        int id;
        int width; // the template's
        int gapAfter;
    };
    constexpr Field kFields[]
        = { { kModeText, 200, 0 }, { kCharset, 98, 2 }, { kBoard, 98, 2 }, { kVersion, 98, 2 }, { kProduct, 238, 2 } };
    constexpr int kTextRoom = 6; // between a text and the next field
    int x = L + 6;
    for (const Field& f : kFields) {
        auto* label = static_cast<QLabel*>(GetDlgItem(f.id));
        const int needed = label->text().isEmpty() ? 0 : metrics::textWidth(label->font(), label->text()) + kTextRoom;
        const int width = std::max(f.width, needed);
        label->setGeometry(x, y, width, rowHeight);
        x += width + f.gapAfter;
    }
    m_stcStatus->setGeometry(x, y, std::max(0, R - 6 - x), rowHeight);
}

void CVarnexDlg::placeTopBarGroups(int width)
{
    auto* rows = static_cast<QGridLayout*>(m_topBar->layout());
    const QMargins margins = rows->contentsMargins();
    const int oneRow = m_topBarConnection->sizeHint().width() + rows->horizontalSpacing()
        + m_topBarCommands->sizeHint().width() + margins.left() + margins.right();
    const bool wrap = oneRow > width;
    const bool wrapped = rows->itemAtPosition(1, 0) != nullptr;
    if (wrap == wrapped)
        return;
    rows->removeWidget(m_topBarCommands);
    if (wrap)
        rows->addWidget(m_topBarCommands, 1, 0, 1, 2, Qt::AlignRight);
    else
        rows->addWidget(m_topBarCommands, 0, 1, Qt::AlignRight);
}

void CVarnexDlg::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    LayoutChildren();
}

bool CVarnexDlg::event(QEvent* event)
{
    // A child placed by hand asks for room anew when its text or font changes (a field
    // of the bottom row got the device's version, the top bar a longer caption).
    if (event->type() == QEvent::LayoutRequest)
        LayoutChildren();
    return CDialog::event(event);
}

void CVarnexDlg::OnTimer(int id)
{
    if (id != kMainTimer) {
        CDialog::OnTimer(id);
        return;
    }
    const bool open = m_serialPort.IsOpen();
    m_btnPortState->setIcon(open ? m_hIconPortOpen : m_hIconPortClosed);
    EnableDlgItem(kBtnChangePassword, open);
    if (g_nTimerTicks == kCheckPortTick)
        PostCommand(ID_CHECK_PORT);
    // The count stops once past the check, so the check comes exactly once per run.
    if (g_nTimerTicks <= kCheckPortTick)
        ++g_nTimerTicks;
}

void CVarnexDlg::OnCheckPort()
{
    PortOpenOrWarn();
}

bool CVarnexDlg::PortOpenOrWarn()
{
    if (m_serialPort.IsOpen())
        return true;
    Notice(g_strCommFail, Prompts::Icon::Error);
    return false;
}

void CVarnexDlg::Notice(const QString& text, Prompts::Icon icon)
{
    // A box runs an event loop of its own, in which posted commands and received lines
    // go on being handled; one of them asking for a box again must not open a second.
    if (m_bNoticeOpen)
        return;
    m_bNoticeOpen = true;
    Prompts::instance().message(this, text, icon);
    m_bNoticeOpen = false;
}

QString CVarnexDlg::PortFailText() const
{
    const char* reason = "PORT_FAILED";
    switch (m_serialPort.LastOpenError()) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        reason = "PORT_MISSING";
        break;
    case EBUSY:
    case EWOULDBLOCK:
        reason = "PORT_BUSY";
        break;
    case EACCES:
    case EPERM:
        reason = "PORT_DENIED";
        break;
    case ENOTTY:
        reason = "PORT_NOT_TTY";
        break;
    default:
        break;
    }
    CIniFile& ini = const_cast<CIniFile&>(m_ini);
    return SysMsgText(ini, "PORT_OPEN_FAIL") + QLatin1Char(' ') + QFile::decodeName(m_serialPort.DevicePath())
        + QStringLiteral(": ") + SysMsgText(ini, reason);
}

void CVarnexDlg::OnPortLost()
{
    m_btnPortState->setIcon(m_hIconPortClosed);
    EnableDlgItem(kBtnChangePassword, false);
    m_stcStatus->setText(
        SysMsgText(m_ini, "PORT_LOST") + QLatin1Char(' ') + QFile::decodeName(m_serialPort.DevicePath()));
    // Waits for an acknowledgement end now: none can come.
    emit waitWoken();
}

void CVarnexDlg::OnOK()
{
    SaveSettings();
}

void CVarnexDlg::OnCancel()
{
    SaveSettings();
}

void CVarnexDlg::SaveSettings()
{
    UpdateData(true);
    CRegSetting reg;
    reg.SetCommPort(m_nPortSel);
    reg.SetBpsSel(m_nBaudSel);
    reg.SetSvrIp(m_strPassword);
    reg.SetFlowCtrl(m_nParitySel);
}

void CVarnexDlg::ApplyPortSettings()
{
    if (m_serialPort.IsOpen()) {
        // Stopping joins the monitor thread; the pause lets the device side settle.
        m_serialPort.EnableMonitoring(false, this);
        QThread::msleep(500);
    }
    m_serialPort.SetPortNumber(m_nPortSel + 1);
    m_serialPort.SetBaudRate(m_cboBaud->currentText().toInt());
    m_serialPort.EnableMonitoring(true, this);
    // Which device did not open, and why, at once; the closed-port box still waits for
    // its tick.
    if (!m_serialPort.IsOpen())
        m_stcStatus->setText(PortFailText());
}

void CVarnexDlg::OnSelchangeParity()
{
    const int index = ComboGetCurSel(kComboParity);
    UpdateData(true);
    if (m_serialPort.IsOpen() && index >= 0 && index <= 3)
        m_serialPort.SetParity(static_cast<unsigned char>(index));
}

void CVarnexDlg::closeEvent(QCloseEvent* event)
{
    if (m_nWaitDepth > 0) {
        // A send is waiting on the stack: the operation in progress finishes first (its
        // waits run to their acknowledgement or their rounds; a script stops after the
        // line in progress, m_bClosing), and the window closes once it has returned.
        m_bClosing = 1;
        m_bCloseDeferred = true;
        event->ignore();
        return;
    }
    OnClose();
    event->accept();
}

void CVarnexDlg::OnClose()
{
    m_bClosing = 1;
    SaveSettings();
    if (PageHooks* comm = m_pages.Hooks(PageId::Comm))
        comm->SaveSettings();
    // What was queued for the device (a reload after a row edit, the last line of a
    // block) reaches it before the port closes with the window.
    m_serialPort.Flush(kCloseFlushMs);
    EndDialog(IDOK);
}

void CVarnexDlg::EnterWait()
{
    ++m_nWaitDepth;
}

void CVarnexDlg::LeaveWait()
{
    if (m_nWaitDepth > 0)
        --m_nWaitDepth;
    if (m_nWaitDepth == 0 && m_bCloseDeferred) {
        m_bCloseDeferred = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

// ---- Page switching ----

CDialog* CVarnexDlg::GetCurrentPage() const
{
    return m_nPageId != 0 ? m_pCurrentPage : nullptr;
}

void CVarnexDlg::ShowPage(int id)
{
    if (id <= -1) {
        m_nPageId = -1;
        return;
    }
    m_nPageId = id;
    m_pages.ForEachDialog([](PageId, CDialog& page) { page.hide(); });
    // A page left during its busy count-down is usable again at once.
    m_dlgProgress.EnablePageButtons(true);
    const PageInfo* info = FindPageInfo(id);
    CDialog* page = info ? m_pages.Dialog(info->id) : nullptr;
    if (!page)
        return; // an id that names no page (or one not built): all hidden, current unchanged
    page->show();
    m_pCurrentPage = info->setsCurrentPage ? page : nullptr;
}

int CVarnexDlg::OnOutbarNotify(int kind, int argument)
{
    if (kind == NavBar::kItemClicked) {
        ShowPage(m_pNavBar->ItemPageId(argument));
        PlayWaveSound(QStringLiteral("WNSWITCH"));
        return 1;
    }
    if (kind == NavBar::kFolderChanged) {
        PlayWaveSound(QStringLiteral("FOLDER"));
        return 1;
    }
    return 0;
}
