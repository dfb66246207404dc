// The control phone page in the main window against the simulated device on a
// pseudo-terminal: what a reload fills in, and the exact bytes an edit, a delete and a
// click on the rebind box send.
#include "SimWindow.h"
#include "pages/basic/PageServer.h"
#include "ui/InputPhone.h"
#include "ui/ListCtrl.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

using pagetest::pumpFor;

class ServerOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        // The page is registered before startOnSim because the lambda below looks it up under this
        // same id.
        PageRegistry::Register<CPageServer>(PageId::Server);
        // This condition stores the page pointer and holds only once row 1 shows the number the
        // simulated device answers with. Setup therefore goes on with the first reload already
        // applied.
        startOnSim([this] {
            m_page = static_cast<CPageServer*>(m_dlg->Pages().Dialog(PageId::Server));
            return number(1) == "+8613800000001";
        });
        // If the lookup never found the page, every test would dereference null, so setup stops
        // here.
        ASSERT_NE(m_page, nullptr);
    }

    // The null guard is needed because the startOnSim lambda calls this right after the lookup,
    // before the ASSERT has checked the pointer. Column 1 holds numbers and column 2 holds names.
    QString number(int row) const { return m_page ? m_page->m_listPhones->GetItemText(row, 1) : QString(); }
    // Unlike number, this has no guard; it is only used after SetUp has succeeded.
    QString name(int row) const { return m_page->m_listPhones->GetItemText(row, 2); }
    // Reload's requests have reached the device and been answered.
    bool reloaded() { return hears("%IMEI"); }

    // This scripted answer for the modal phone editor types into the editor's phone field and
    // confirms, as a user would.
    static void enterPhone(CDialog& dialog, const QString& phone)
    {
        dialog.SetDlgItemText(CInputPhone::kEditPhone, phone);
        dialog.OnOK();
    }

    CPageServer* m_page = nullptr;
};

} // namespace

// The box is clicked first so the device stores 1. The reload later has to read that back, rather
// than see the page's own state.
TEST_F(ServerOnSim, ReloadFillsTheListTheImeiAndTheBox)
{
    // The rebind option on the device, through the box as the user clicks it.
    m_page->m_chkPwdRebind->click();
    EXPECT_THAT(heard(), ElementsAre("%PWDREBIND1"));
    // The simulator keeps the option as a stored line, and the later reload asks for it again.
    EXPECT_EQ(m_device->storedLine("$SYSPWDBIND"), "$SYSPWDBIND 1");

    // ResetControls leaves the IMEI field alone, so it is cleared by hand to prove the reload
    // refills it.
    m_page->ResetControls();
    m_page->m_editImei->clear();
    EXPECT_EQ(number(0), "");
    EXPECT_FALSE(m_page->m_chkPwdRebind->isChecked());

    m_page->GetDlgItemAs<QAbstractButton>(CPageServer::kBtnReload)->click();
    ASSERT_TRUE(reloaded());
    // A reload issues exactly these three requests, in this order.
    EXPECT_THAT(heard(), ElementsAre("%DUMP_PHONE", "%DUMPP", "%IMEI"));
    EXPECT_EQ(number(0), "+8613800000000");
    EXPECT_EQ(number(1), "+8613800000001");
    for (int r = 2; r < 10; ++r)
        EXPECT_EQ(number(r), "") << r;
    EXPECT_EQ(name(0), "Admin");
    EXPECT_EQ(name(1), "Duty");
    EXPECT_EQ(m_page->m_editImei->text(), "860000000000001");
    // The box is checked only because the device still holds the 1 from the click above.
    EXPECT_TRUE(m_page->m_chkPwdRebind->isChecked());
    // the router set the box: the page sent nothing back
    EXPECT_TRUE(heard().isEmpty());
}

TEST_F(ServerOnSim, EditOfRowThreeWithAnEmptyNumberSendsTheDeleteFormAndTheName)
{
    // This snapshot of everything received so far lets mid(before.size()) isolate this edit's
    // bytes.
    const QByteArray before = m_device->received();
    m_page->m_listPhones->SelectItem(3);
    m_prompts.queueModal([](CDialog& dialog) { enterPhone(dialog, QString()); });
    // This goes through the posted row command rather than OnEditPhone, covering the dispatch
    // path.
    m_page->PostCommand(pagectl::kRowEdit);
    ASSERT_TRUE(reloaded());
    // Each command reaches the wire ended by a single carriage return. The empty number gives a
    // bare %CS3, and row 3's blank name gives a bare %P03.
    EXPECT_EQ(m_device->received().mid(before.size()), QByteArray("%CS3\r%P03\r%DUMP_PHONE\r%DUMPP\r%IMEI\r"));
    ASSERT_EQ(m_prompts.count(ScriptedPrompts::Kind::Modal), 1);
    EXPECT_EQ(m_prompts.calls()[0].text, "No.3"); // the editor's title is the row label
}

TEST_F(ServerOnSim, EditSendsNumberAndNameAndTheReloadShowsThem)
{
    m_page->m_listPhones->SelectItem(1);
    // The typed CR LF is stripped, not split, so %ATF stays glued to the number and never becomes
    // a separate command.
    m_prompts.queueModal([](CDialog& dialog) { enterPhone(dialog, QStringLiteral("+8613911112222\r\n%ATF")); });
    m_page->OnEditPhone();
    ASSERT_TRUE(reloaded());
    // a typed line break never ends the command early
    EXPECT_THAT(heard(), ElementsAre("%CS1+8613911112222%ATF", "%P01Duty", "%DUMP_PHONE", "%DUMPP", "%IMEI"));
    EXPECT_EQ(number(1), "+8613911112222%ATF");
    // The existing name is re-sent with %P01 alongside the new number.
    EXPECT_EQ(name(1), "Duty");
}

TEST_F(ServerOnSim, UcsNamesGoBackAsTheSameHex)
{
    g_bUcsCharset = true;
    // A name line is fed straight into the device, as UCS hex at four digits per character.
    m_device->receive("%P02004100420043\r"); // the device holds ABC for phone 2
    pumpFor(200);
    // The result is dropped; the call only empties what was recorded before the reload.
    heard();
    m_page->Reload();
    ASSERT_TRUE(reloaded());
    EXPECT_EQ(name(2), "ABC");

    m_page->m_listPhones->SelectItem(2);
    m_prompts.queueModal([](CDialog& dialog) { enterPhone(dialog, QStringLiteral("13800000002")); });
    const QByteArray before = m_device->received();
    m_page->OnEditPhone();
    ASSERT_TRUE(reloaded());
    // The name goes back as the same hex it arrived in. The check uses startsWith because the
    // reload's requests follow.
    EXPECT_TRUE(m_device->received().mid(before.size()).startsWith("%CS213800000002\r%P02004100420043\r"));
    EXPECT_EQ(name(2), "ABC");
}

TEST_F(ServerOnSim, DeleteSendsBothDeleteFormsThenReloads)
{
    // Deleting sends both forms with nothing after the index: %CS1 for the number and %P01 for the
    // name.
    m_page->m_listPhones->SelectItem(1);
    m_page->PostCommand(pagectl::kRowDelete);
    ASSERT_TRUE(reloaded());
    EXPECT_THAT(heard(), ElementsAre("%CS1", "%P01", "%DUMP_PHONE", "%DUMPP", "%IMEI"));
    EXPECT_EQ(number(1), "");
    EXPECT_EQ(name(1), "");
}

TEST_F(ServerOnSim, NoSelectedRowOrCancelSendsNothing)
{
    // An index of -1 clears the selection, so neither posted command should open the editor.
    m_page->m_listPhones->SelectItem(-1);
    m_page->PostCommand(pagectl::kRowEdit);
    m_page->PostCommand(pagectl::kRowDelete);
    // Pumping the event loop lets the posted commands actually run before the count is checked.
    pumpFor(300);
    EXPECT_EQ(m_prompts.count(ScriptedPrompts::Kind::Modal), 0);

    m_page->m_listPhones->SelectItem(0);
    // The editor is answered with Cancel. It is opened once, but nothing is sent and row 0 keeps
    // its number.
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
    // The click is undone: the box stays as the earlier reload left it.
    EXPECT_FALSE(m_page->m_chkPwdRebind->isChecked());
}

TEST_F(ServerOnSim, ASavedScriptExecutedAgainSendsTheSameLines)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("device.txt"));
    // This answers the save-file prompt with a path inside the temporary folder.
    m_prompts.queueSaveFile(path);
    m_dlg->OnSaveScript();
    ASSERT_EQ(m_prompts.callsOf(ScriptedPrompts::Kind::Message).size(), 1);
    EXPECT_EQ(
        m_prompts.callsOf(ScriptedPrompts::Kind::Message)[0].text, m_dlg->m_ini.GetString("SAVE_PROFILE_OK", "SYSMSG"));
    EXPECT_TRUE(heard().isEmpty()); // saving asks the device nothing

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> scripted;
    // Carriage returns are dropped, and only lines starting with % are kept, which skips comment
    // lines such as the page header.
    for (QByteArray line : file.readAll().split('\n')) {
        line.replace('\r', QByteArray());
        if (line.startsWith('%'))
            scripted << line;
    }
    // The saved script carries row 1's number in its %CS form.
    ASSERT_THAT(scripted, ::testing::Contains(QByteArray("%CS1+8613800000001")));

    m_prompts.queueOpenFile(path);
    m_dlg->OnExecuteScript();
    const QList<QByteArray> sent = heard();
    // Executing frames the script's lines between %STARTCMD and %COMMITCMD, so at least two more
    // lines are sent than were scripted.
    ASSERT_GE(sent.size(), scripted.size() + 2);
    EXPECT_EQ(sent.first(), "%STARTCMD");
    EXPECT_EQ(sent.mid(1, scripted.size()), scripted);
    EXPECT_EQ(sent[scripted.size() + 1], "%COMMITCMD");
    const QList<ScriptedPrompts::Call> boxes = m_prompts.callsOf(ScriptedPrompts::Kind::Message);
    // The first message box came from the save; the second must be the execute success text.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1].text, m_dlg->m_ini.GetString("EXEC_PROFILE_OK", "SYSMSG"));
}
