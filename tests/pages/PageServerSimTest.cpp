// The control phone page in the main window against the simulated device on a
// pseudo-terminal: what a reload fills in, and the exact bytes an edit, a delete and a
// click on the rebind box send.
#include "app/VarnexApp.h"
#include "app/VarnexDlg.h"
#include "link/RegSetting.h"
#include "link/TextCoding.h"
#include "pages/basic/PageServer.h"
#include "platform/ScriptedPrompts.h"
#include "sim/SimDevice.h"
#include "sim/SimTerminal.h"
#include "ui/InputPhone.h"
#include "ui/ListCtrl.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>
#include <gmock/gmock.h>
#include <memory>

using ::testing::ElementsAre;

namespace
{

bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

void pumpFor(int ms)
{
    pumpUntil([] { return false; }, ms);
}

class ServerOnSim : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        setenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit().constData(), 1);
        QString error;
        ASSERT_TRUE(m_terminal.open(&error)) << error.toStdString();
        m_device = std::make_unique<sim::SimDevice>(sim::SimModel::builtIn(&error), "123456");
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        m_device->setBootInterval(1);
        m_device->setSetupWindow(10);
        m_terminal.attach(m_device.get());
        CRegSetting reg;
        reg.SetComPath(1, m_terminal.slavePath());
        reg.SetCommPort(0);
        reg.SetSvrIp(QStringLiteral("123456"));

        PageRegistry::Register<CPageServer>(PageId::Server);
        m_dlg = std::make_unique<CVarnexDlg>();
        theApp.m_pMainWnd = m_dlg.get();
        m_dlg->OnInitDialog();
        ASSERT_TRUE(m_dlg->m_serialPort.IsOpen());
        m_page = static_cast<CPageServer*>(m_dlg->Pages().Dialog(PageId::Server));
        ASSERT_NE(m_page, nullptr);
        // The device boots, the window logs in and reads the whole device.
        m_device->start();
        ASSERT_TRUE(pumpUntil([this] { return m_dlg->m_bLoggedIn && number(1) == "+8613800000001"; }));
        pumpFor(100);
        m_heard = m_device->commands().size();
    }
    void TearDown() override
    {
        theApp.m_pMainWnd = nullptr;
        m_dlg.reset();
        g_bUcsCharset = false;
        setenv("XDG_CONFIG_HOME", m_previousConfig.constData(), 1);
    }

    QString number(int row) const { return m_page ? m_page->m_listPhones->GetItemText(row, 1) : QString(); }
    QString name(int row) const { return m_page->m_listPhones->GetItemText(row, 2); }

    // The lines the device heard since the last call.
    QList<QByteArray> heard()
    {
        const QList<QByteArray>& all = m_device->commands();
        QList<QByteArray> fresh = all.mid(m_heard);
        m_heard = all.size();
        return fresh;
    }
    // Reload's requests have reached the device and been answered.
    bool reloaded()
    {
        return pumpUntil([this] { return m_device->commands().mid(m_heard).contains("%IMEI"); })
            && (pumpFor(300), true);
    }

    static void enterPhone(CDialog& dialog, const QString& phone)
    {
        dialog.SetDlgItemText(CInputPhone::kEditPhone, phone);
        dialog.OnOK();
    }

    QTemporaryDir m_config;
    QByteArray m_previousConfig;
    sim::SimTerminal m_terminal;
    std::unique_ptr<sim::SimDevice> m_device;
    ScriptedPrompts m_prompts;
    std::unique_ptr<CVarnexDlg> m_dlg;
    CPageServer* m_page = nullptr;
    qsizetype m_heard = 0;
};

} // namespace

TEST_F(ServerOnSim, ReloadFillsTheListTheImeiAndTheBox)
{
    // The rebind option on the device, through the box as the user clicks it.
    m_page->m_chkPwdRebind->click();
    EXPECT_THAT(heard(), ElementsAre("%PWDREBIND1"));
    EXPECT_EQ(m_device->storedLine("$SYSPWDBIND"), "$SYSPWDBIND 1");

    m_page->ResetControls();
    m_page->m_editImei->clear();
    EXPECT_EQ(number(0), "");
    EXPECT_FALSE(m_page->m_chkPwdRebind->isChecked());

    m_page->GetDlgItemAs<QAbstractButton>(CPageServer::kBtnReload)->click();
    ASSERT_TRUE(reloaded());
    EXPECT_THAT(heard(), ElementsAre("%DUMP_PHONE", "%DUMPP", "%IMEI"));
    EXPECT_EQ(number(0), "+8613800000000");
    EXPECT_EQ(number(1), "+8613800000001");
    for (int r = 2; r < 10; ++r)
        EXPECT_EQ(number(r), "") << r;
    EXPECT_EQ(name(0), "Admin");
    EXPECT_EQ(name(1), "Duty");
    EXPECT_EQ(m_page->m_editImei->text(), "860000000000001");
    EXPECT_TRUE(m_page->m_chkPwdRebind->isChecked());
    // the router set the box: the page sent nothing back
    EXPECT_TRUE(heard().isEmpty());
}

TEST_F(ServerOnSim, EditOfRowThreeWithAnEmptyNumberSendsTheDeleteFormAndTheName)
{
    const QByteArray before = m_device->received();
    m_page->m_listPhones->SelectItem(3);
    m_prompts.queueModal([](CDialog& dialog) { enterPhone(dialog, QString()); });
    m_page->PostCommand(pagectl::kRowEdit);
    ASSERT_TRUE(reloaded());
    EXPECT_EQ(m_device->received().mid(before.size()), QByteArray("%CS3\r%P03\r%DUMP_PHONE\r%DUMPP\r%IMEI\r"));
    ASSERT_EQ(m_prompts.count(ScriptedPrompts::Kind::Modal), 1);
    EXPECT_EQ(m_prompts.calls()[0].text, "No.3"); // the editor's title is the row label
}

TEST_F(ServerOnSim, EditSendsNumberAndNameAndTheReloadShowsThem)
{
    m_page->m_listPhones->SelectItem(1);
    m_prompts.queueModal([](CDialog& dialog) { enterPhone(dialog, QStringLiteral("+8613911112222\r\n%ATF")); });
    m_page->OnEditPhone();
    ASSERT_TRUE(reloaded());
    // a typed line break never ends the command early
    EXPECT_THAT(heard(), ElementsAre("%CS1+8613911112222%ATF", "%P01Duty", "%DUMP_PHONE", "%DUMPP", "%IMEI"));
    EXPECT_EQ(number(1), "+8613911112222%ATF");
    EXPECT_EQ(name(1), "Duty");
}

TEST_F(ServerOnSim, UcsNamesGoBackAsTheSameHex)
{
    g_bUcsCharset = true;
    m_device->receive("%P02004100420043\r"); // the device holds ABC for phone 2
    pumpFor(200);
    heard();
    m_page->Reload();
    ASSERT_TRUE(reloaded());
    EXPECT_EQ(name(2), "ABC");

    m_page->m_listPhones->SelectItem(2);
    m_prompts.queueModal([](CDialog& dialog) { enterPhone(dialog, QStringLiteral("13800000002")); });
    const QByteArray before = m_device->received();
    m_page->OnEditPhone();
    ASSERT_TRUE(reloaded());
    EXPECT_TRUE(m_device->received().mid(before.size()).startsWith("%CS213800000002\r%P02004100420043\r"));
    EXPECT_EQ(name(2), "ABC");
}

TEST_F(ServerOnSim, DeleteSendsBothDeleteFormsThenReloads)
{
    m_page->m_listPhones->SelectItem(1);
    m_page->PostCommand(pagectl::kRowDelete);
    ASSERT_TRUE(reloaded());
    EXPECT_THAT(heard(), ElementsAre("%CS1", "%P01", "%DUMP_PHONE", "%DUMPP", "%IMEI"));
    EXPECT_EQ(number(1), "");
    EXPECT_EQ(name(1), "");
}

TEST_F(ServerOnSim, NoSelectedRowOrCancelSendsNothing)
{
    m_page->m_listPhones->SelectItem(-1);
    m_page->PostCommand(pagectl::kRowEdit);
    m_page->PostCommand(pagectl::kRowDelete);
    pumpFor(300);
    EXPECT_EQ(m_prompts.count(ScriptedPrompts::Kind::Modal), 0);

    m_page->m_listPhones->SelectItem(0);
    m_prompts.queueModal(IDCANCEL);
    m_page->OnEditPhone();
    pumpFor(300);
    EXPECT_EQ(m_prompts.count(ScriptedPrompts::Kind::Modal), 1);
    EXPECT_TRUE(heard().isEmpty());
    EXPECT_EQ(number(0), "+8613800000000");
}

TEST_F(ServerOnSim, ARowCommandWaitsForNoOtherTransaction)
{
    // While another device transaction runs (a framed block elsewhere), the page sends
    // nothing and its box shows what the device was last told.
    DeviceTransaction other;
    ASSERT_TRUE(other);
    m_page->m_listPhones->SelectItem(1);
    m_page->OnDeletePhone();
    m_page->m_chkPwdRebind->click();
    pumpFor(200);
    EXPECT_TRUE(heard().isEmpty());
    EXPECT_FALSE(m_page->m_chkPwdRebind->isChecked());
}
