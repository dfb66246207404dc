// The main window on the offscreen platform: start-up, layout, the one-second timer,
// Enter and Esc, closing and page switching. Settings live in a temporary folder and the
// port is either a path that cannot open or a real pseudo-terminal.
#include "app/NavBar.h"
#include "app/VarnexDlg.h"
#include "link/IniFile.h"
#include "link/RegSetting.h"
#include "platform/ScriptedPrompts.h"
#include "platform/Sound.h"
#include "ui/DialogHeader.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace
{

// A page that records what the main window does to it and when.
class RecordingPage : public CDialog, public PageHooks
{
public:
    explicit RecordingPage(int id)
        : m_id(id)
    {
        auto* save = RegisterControl(3000, new QPushButton(QStringLiteral("Save"), this));
        save->setEnabled(true);
    }
    bool OnInitDialog() override
    {
        // What of the window exists when this page is created.
        auto* main = qobject_cast<CVarnexDlg*>(parentWidget());
        createdLog().append(QStringLiteral("%1 parity=%2 nav=%3 ports=%4")
                                .arg(m_id)
                                .arg(main ? main->ComboGetCount(CVarnexDlg::kComboParity) : -1)
                                .arg(main ? main->NavigationBar()->ItemCount() : -1)
                                .arg(main ? main->ComboGetCount(CVarnexDlg::kComboPort) : -1));
        return CDialog::OnInitDialog();
    }
    void SaveSettings() override { ++savedSettings(); }
    static QStringList& createdLog()
    {
        static QStringList log;
        return log;
    }
    static int& savedSettings()
    {
        static int n = 0;
        return n;
    }
    int m_id;
};

template<int Id> class Page : public RecordingPage
{
public:
    Page()
        : RecordingPage(Id)
    {
    }
};

const PageId kRegistered[] = { PageId::Server, PageId::Comm, PageId::Comm2, PageId::GPIO, PageId::MqttEvents };

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        setenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit().constData(), 1);
        // No test may open a real serial port: COM1 is a path that does not exist.
        CRegSetting().SetComPath(1, m_config.filePath(QStringLiteral("no-such-tty")));

        // Program-wide counters start as in a new program: the start-up full read of
        // every window here meets a closed port, and the third one would say so.
        g_nTimerTicks = 0;
        g_nClosedRefreshCount = 0;
        RecordingPage::createdLog().clear();
        RecordingPage::savedSettings() = 0;
        PageRegistry::Register<Page<1>>(PageId::Server);
        PageRegistry::Register<Page<16>>(PageId::Comm);
        PageRegistry::Register<Page<46>>(PageId::Comm2);
        PageRegistry::Register<Page<5>>(PageId::GPIO);
        PageRegistry::Register<Page<66>>(PageId::MqttEvents);
        SetSoundObserver([this](const QString& name) { m_sounds.append(name); });
    }
    void TearDown() override
    {
        SetSoundObserver({});
        for (PageId id : kRegistered)
            PageRegistry::Unregister(id);
        setenv("XDG_CONFIG_HOME", m_previousConfig.constData(), 1);
    }

    std::unique_ptr<CVarnexDlg> startWindow()
    {
        auto dlg = std::make_unique<CVarnexDlg>();
        dlg->OnInitDialog();
        return dlg;
    }

    static QString setting(const QString& name)
    {
        QSettings file(CRegSetting::SettingsFilePath(), QSettings::IniFormat);
        return file.value(name).toString();
    }

    static void pump()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QTemporaryDir m_config;
    QByteArray m_previousConfig;
    ScriptedPrompts m_prompts;
    QStringList m_sounds;
};

TEST_F(MainWindowTest, StartsUpInOrderWithTheSavedSettings)
{
    CRegSetting reg;
    reg.SetCommPort(5);
    reg.SetFlowCtrl(2);
    auto dlg = startWindow();

    // Pages are created in their order, after the parity list and the header band and
    // before the navigation bar and the port list are filled.
    EXPECT_EQ(RecordingPage::createdLog(),
        (QStringList { "66 parity=4 nav=0 ports=0", "16 parity=4 nav=0 ports=0", "1 parity=4 nav=0 ports=0",
            "5 parity=4 nav=0 ports=0", "46 parity=4 nav=0 ports=0" }));
    EXPECT_EQ(dlg->Header()->parentWidget(), dlg.get());

    // Only CPageServer shows, and it is not the current page until an item is chosen.
    EXPECT_FALSE(dlg->Pages().Dialog(PageId::Server)->isHidden());
    for (PageId id : { PageId::Comm, PageId::Comm2, PageId::GPIO, PageId::MqttEvents })
        EXPECT_TRUE(dlg->Pages().Dialog(id)->isHidden());
    EXPECT_EQ(dlg->m_nPageId, 0);
    EXPECT_EQ(dlg->GetCurrentPage(), nullptr);

    // The lists and the saved selections: index 5 is COM6, no saved speed is 9600.
    EXPECT_EQ(dlg->ComboGetCount(CVarnexDlg::kComboPort), 199);
    EXPECT_EQ(dlg->ComboGetLBText(CVarnexDlg::kComboPort, 198), QStringLiteral("COM199"));
    EXPECT_EQ(dlg->m_cboPort->currentText(), QStringLiteral("COM6 ttyS5"));
    EXPECT_EQ(dlg->m_cboBaud->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(dlg->ComboGetCurSel(CVarnexDlg::kComboParity), 2);
    EXPECT_EQ(dlg->NavigationBar()->ItemCount(), 26);

    EXPECT_TRUE(dlg->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(dlg->m_dlgProgress.IsCreated());
    EXPECT_TRUE(dlg->m_dlgProgress.isHidden());
    EXPECT_TRUE(dlg->m_dlgShowCmds.IsCreated());
    EXPECT_TRUE(dlg->m_dlgShowCmds.isHidden());
    EXPECT_FALSE(dlg->m_serialPort.IsOpen()); // COM6 has no device here
    EXPECT_EQ(m_prompts.calls().size(), 0); // and says nothing about it yet
}

TEST_F(MainWindowTest, OpensThePortAndAppliesTheSavedParity)
{
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const QString path = QString::fromLocal8Bit(ttyname(slave));
    CRegSetting reg;
    reg.SetComPath(3, path);
    reg.SetCommPort(2);
    reg.SetBpsSel(9); // 115200
    reg.SetFlowCtrl(1); // odd
    {
        auto dlg = startWindow();
        ASSERT_TRUE(dlg->m_serialPort.IsOpen());
        termios tio {};
        ASSERT_EQ(tcgetattr(slave, &tio), 0);
        EXPECT_TRUE(tio.c_cflag & PARODD); // a pseudo-terminal drops PARENB itself
        EXPECT_EQ(cfgetospeed(&tio), speed_t(B115200));

        // With the port open the timer enables the password change and never complains.
        for (int tick = 0; tick < 15; ++tick) {
            dlg->OnTimer(CVarnexDlg::kMainTimer);
            pump();
        }
        EXPECT_TRUE(dlg->IsDlgItemEnabled(CVarnexDlg::kBtnChangePassword));
        EXPECT_EQ(m_prompts.count(ScriptedPrompts::Kind::Message), 0);
    }
    close(slave);
    close(master);
}

TEST_F(MainWindowTest, PortListNamesEachNumbersDeviceAndMarksTheOnesThatExistWhenItDropsDown)
{
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const QString pty = QString::fromLocal8Bit(ttyname(slave));
    // A link of the user's own, deep in a folder; not there yet.
    const QString adapter = m_config.filePath(QStringLiteral("gwx-hc-devport7"));
    CRegSetting reg;
    reg.SetComPath(2, pty);
    reg.SetComPath(3, adapter);
    reg.SetComPath(4, QStringLiteral("relative/tty")); // ignored: the table's node
    auto dlg = startWindow();
    dlg->show();
    QComboBox* ports = dlg->m_cboPort;
    const auto marked = [&](int n) {
        const QImage mark = ports->itemIcon(n - 1).pixmap(ports->iconSize()).toImage();
        for (int y = 0; y < mark.height(); ++y) {
            for (int x = 0; x < mark.width(); ++x) {
                if (qAlpha(mark.pixel(x, y)) > 0)
                    return true;
            }
        }
        return false;
    };

    // The order, the number as data and the "COMn" at the start of every item stay.
    ASSERT_EQ(ports->count(), 199);
    for (int n = 1; n <= 199; ++n) {
        const QString text = ports->itemText(n - 1);
        EXPECT_TRUE(text == QStringLiteral("COM%1").arg(n) || text.startsWith(QStringLiteral("COM%1 ").arg(n))) << n;
        EXPECT_EQ(ports->itemData(n - 1), n);
    }
    const struct {
        int n;
        QString text;
    } named[] = {
        { 2, QStringLiteral("COM2 ") + pty.mid(5) },
        { 4, QStringLiteral("COM4 ttyS3") },
        { 33, QStringLiteral("COM33 ttyUSB0") },
        { 96, QStringLiteral("COM96 ttyACM31") },
        { 97, QStringLiteral("COM97") },
        { 199, QStringLiteral("COM199") },
    };
    for (const auto& item : named)
        EXPECT_EQ(ports->itemText(item.n - 1), item.text);
    EXPECT_TRUE(ports->itemText(2).startsWith(QStringLiteral("COM3 ")));
    EXPECT_TRUE(ports->itemText(2).endsWith(QStringLiteral("/gwx-hc-devport7"))) << ports->itemText(2).toStdString();
    EXPECT_EQ(ports->itemData(2, Qt::ToolTipRole), adapter); // the whole path
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(1)); // an override that does not exist
    EXPECT_FALSE(marked(3));
    EXPECT_FALSE(marked(97)); // no device at all

    // Plugged in and gone again: each drop-down shows the state of that moment.
    ASSERT_TRUE(QFile::link(pty, adapter));
    ports->showPopup();
    pump();
    EXPECT_TRUE(marked(3));
    ports->hidePopup();
    ASSERT_TRUE(QFile::remove(adapter));
    close(slave);
    close(master);
    // A closed terminal's number goes to the next terminal opened anywhere on the
    // machine (another test, under load), so its mark is checked only where its node
    // stayed gone all through the drop-down.
    const bool goneBefore = !QFile::exists(pty);
    ports->showPopup();
    pump();
    const bool goneAfter = !QFile::exists(pty);
    EXPECT_FALSE(marked(3));
    if (goneBefore && goneAfter) {
        EXPECT_FALSE(marked(2)) << "the closed pseudo-terminal's node is gone";
    }
    ports->hidePopup();

    // The setting is the index, as before.
    dlg->ComboSetCurSel(CVarnexDlg::kComboPort, 32);
    dlg->SaveSettings();
    EXPECT_EQ(setting("COMMPORT0"), QStringLiteral("32"));
}

TEST_F(MainWindowTest, TheEleventhTickReportsAClosedPortExactlyOnce)
{
    auto dlg = startWindow();
    // The test ticks the window itself; the real timer would add ticks of its own on a
    // slow run.
    dlg->KillTimer(CVarnexDlg::kMainTimer);
    for (int tick = 1; tick <= 40; ++tick) {
        dlg->OnTimer(CVarnexDlg::kMainTimer);
        pump();
        const int boxes = m_prompts.count(ScriptedPrompts::Kind::Message);
        EXPECT_EQ(boxes, tick >= 11 ? 1 : 0) << "tick " << tick;
    }
    const auto box = m_prompts.callsOf(ScriptedPrompts::Kind::Message).value(0);
    EXPECT_EQ(box.text, g_strCommFail);
    EXPECT_EQ(box.icon, Prompts::Icon::Error);
    EXPECT_FALSE(dlg->IsDlgItemEnabled(CVarnexDlg::kBtnChangePassword));
    // Other timers are not the main window's.
    dlg->OnTimer(7);
}

TEST_F(MainWindowTest, EnterAndEscSaveTheFourConnectionSettingsAndKeepTheWindowOpen)
{
    auto dlg = startWindow();
    dlg->show();
    struct Case {
        Qt::Key key;
        int port, baud, parity;
        const char* password;
    };
    for (const Case& c : { Case { Qt::Key_Return, 7, 9, 1, "4321" }, Case { Qt::Key_Escape, 2, 3, 3, "" } }) {
        dlg->ComboSetCurSel(CVarnexDlg::kComboPort, c.port);
        dlg->ComboSetCurSel(CVarnexDlg::kComboBaud, c.baud);
        dlg->ComboSetCurSel(CVarnexDlg::kComboParity, c.parity);
        dlg->SetDlgItemText(CVarnexDlg::kEditPassword, QString::fromLatin1(c.password));
        dlg->setFocus();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg.get(), &press);
        pump();

        EXPECT_TRUE(dlg->isVisible()) << c.key;
        EXPECT_EQ(setting("COMMPORT0"), QString::number(c.port));
        EXPECT_EQ(setting("BPSSEL0"), QString::number(c.baud));
        EXPECT_EQ(setting("FLOWCTRL0"), QString::number(c.parity));
        EXPECT_EQ(CRegSetting().GetSvrIp(), QString::fromLatin1(c.password));
    }
    EXPECT_EQ(RecordingPage::savedSettings(), 0); // the comm page saves only on close
}

TEST_F(MainWindowTest, ClosingSavesTheSettingsAndWaitsForARunningSend)
{
    auto dlg = startWindow();
    dlg->show();
    dlg->ComboSetCurSel(CVarnexDlg::kComboPort, 4);

    dlg->EnterWait();
    dlg->close();
    EXPECT_TRUE(dlg->isVisible()); // held open while the send waits
    EXPECT_EQ(dlg->m_bClosing, 1); // which ends the wait
    EXPECT_EQ(RecordingPage::savedSettings(), 0);

    dlg->LeaveWait();
    pump();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_EQ(setting("COMMPORT0"), QStringLiteral("4"));
    EXPECT_EQ(RecordingPage::savedSettings(), 1);
}

TEST_F(MainWindowTest, PagesKeepTheirPlaceAfterAResize)
{
    auto dlg = startWindow();
    dlg->setWindowState(Qt::WindowNoState);
    dlg->show();
    for (QSize size : { QSize(1280, 800), QSize(1000, 640), QSize(1600, 1000) }) {
        dlg->resize(size);
        pump();
        const int W = dlg->width(), H = dlg->height();
        const int top = dlg->GetDlgItem(CVarnexDlg::kSeparator)->y() + 2;
        dlg->Pages().ForEachDialog([&](PageId id, CDialog& page) {
            const QRect r = page.geometry();
            EXPECT_EQ(r.left(), 120) << int(id);
            EXPECT_EQ(W - (r.x() + r.width()), 2) << int(id);
            EXPECT_EQ(H - (r.y() + r.height()), 20) << int(id);
            EXPECT_EQ(r.top(), top) << int(id);
        });
        const QRect nav = dlg->NavigationBar()->geometry();
        EXPECT_EQ(nav, QRect(6, top, 114, H - top - 20));
        EXPECT_EQ(dlg->GetDlgItem(CVarnexDlg::kStatus)->geometry(), QRect(746, H - 18, W - 752, 16));
        EXPECT_EQ(dlg->Header()->width(), W + 2);
        EXPECT_GE(top, dlg->Header()->geometry().bottom());
    }
}

TEST_F(MainWindowTest, ShowPageFollowsTheIdTable)
{
    auto dlg = startWindow();
    CDialog* server = dlg->Pages().Dialog(PageId::Server);
    CDialog* gpio = dlg->Pages().Dialog(PageId::GPIO);
    auto shown = [&] {
        QList<int> ids;
        dlg->Pages().ForEachDialog([&](PageId id, CDialog& page) {
            if (!page.isHidden())
                ids.append(int(id));
        });
        return ids;
    };

    dlg->ShowPage(5); // a page without a navigation item still shows through its id
    EXPECT_EQ(shown(), QList<int> { 5 });
    EXPECT_EQ(dlg->GetCurrentPage(), gpio);

    // Its Save button was disabled by a busy count; showing it again enables it at once.
    ASSERT_TRUE(dlg->m_dlgProgress.EnablePageButtons(false));
    EXPECT_FALSE(gpio->IsDlgItemEnabled(3000));
    dlg->ShowPage(5);
    EXPECT_TRUE(gpio->IsDlgItemEnabled(3000));
    EXPECT_EQ(shown(), QList<int> { 5 });

    for (int id : { 16, 46 }) { // the two communication pages make no page current
        dlg->ShowPage(id);
        EXPECT_EQ(shown(), QList<int> { id });
        EXPECT_EQ(dlg->m_nPageId, id);
        EXPECT_EQ(dlg->GetCurrentPage(), nullptr);
    }

    dlg->ShowPage(1);
    EXPECT_EQ(dlg->GetCurrentPage(), server);
    for (int id : { 12, 44, 67, 62 }) { // no such page, or one not built: all hidden, current kept
        dlg->ShowPage(id);
        EXPECT_TRUE(shown().isEmpty()) << id;
        EXPECT_EQ(dlg->m_nPageId, id);
        EXPECT_EQ(dlg->GetCurrentPage(), server);
    }

    dlg->ShowPage(1);
    dlg->ShowPage(-3); // nothing is hidden
    EXPECT_EQ(dlg->m_nPageId, -1);
    EXPECT_EQ(shown(), QList<int> { 1 });
    EXPECT_EQ(dlg->GetCurrentPage(), server);
    dlg->ShowPage(0);
    EXPECT_EQ(dlg->GetCurrentPage(), nullptr); // id 0 is "no page chosen"
}

TEST_F(MainWindowTest, NavigationNoticesShowPagesAndPlayTheirSounds)
{
    auto dlg = startWindow();
    NavBar* bar = dlg->NavigationBar();
    bar->ClickItem(23); // "PAGE_COMM_TOOL"
    EXPECT_FALSE(dlg->Pages().Dialog(PageId::Comm)->isHidden());
    EXPECT_EQ(dlg->m_nPageId, 16);
    EXPECT_EQ(dlg->GetCurrentPage(), nullptr);
    bar->ClickItem(1); // "PAGE_MODEM": not built, so nothing shows
    EXPECT_TRUE(dlg->Pages().Dialog(PageId::Comm)->isHidden());
    EXPECT_EQ(dlg->m_nPageId, 62);
    bar->setCurrentIndex(3);
    EXPECT_EQ(dlg->OnOutbarNotify(3, 0), 0);
    EXPECT_EQ(m_sounds, (QStringList { "WNSWITCH", "WNSWITCH", "FOLDER" }));
}

TEST_F(MainWindowTest, WithoutALanguageFileCaptionsAreEmptyAndEverythingStillWorks)
{
    ASSERT_FALSE(QFile::exists(LanguageFilePath())) << "the test folder holds no gsm.ini";
    auto dlg = startWindow();
    EXPECT_EQ(dlg->windowTitle(), QString());
    EXPECT_EQ(dlg->GetDlgItemText(CVarnexDlg::kBtnRefresh), QString());
    EXPECT_EQ(dlg->GetDlgItemText(CVarnexDlg::kLabelPort), QString());
    EXPECT_EQ(dlg->ComboGetCount(CVarnexDlg::kComboParity), 4);
    EXPECT_EQ(dlg->ComboGetLBText(CVarnexDlg::kComboParity, 0), QString());
    EXPECT_EQ(dlg->Header()->m_strTitle, QString::fromLatin1(CVarnexDlg::kDefaultTitle));
    EXPECT_EQ(dlg->NavigationBar()->ItemCaption(0), QString());
    EXPECT_EQ(g_strCommFail, QString());
    dlg->NavigationBar()->ClickItem(0);
    EXPECT_FALSE(dlg->Pages().Dialog(PageId::Server)->isHidden());
    EXPECT_EQ(dlg->GetCurrentPage(), dlg->Pages().Dialog(PageId::Server));
}

TEST_F(MainWindowTest, ButtonCaptionsComeFromTheLanguageFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gsm.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[SYSBTN]\nRELOAD=Refresh\nRS232=Port\nPWD = \"Password \"\nSetupPwd=Device password\n");
    file.close();
    auto dlg = startWindow();
    dlg->m_ini.SetFileName(path);
    dlg->LoadButtonTexts();
    EXPECT_EQ(dlg->GetDlgItemText(CVarnexDlg::kBtnRefresh), QStringLiteral("Refresh"));
    EXPECT_EQ(dlg->GetDlgItemText(CVarnexDlg::kLabelPort), QStringLiteral("Port"));
    EXPECT_EQ(dlg->GetDlgItemText(CVarnexDlg::kLabelPassword), QStringLiteral("Password "));
    EXPECT_EQ(dlg->GetDlgItemText(CVarnexDlg::kBtnRestart), QString());
    EXPECT_EQ(dlg->m_btnChangePassword->accessibleName(), QStringLiteral("Device password"));
}

} // namespace
