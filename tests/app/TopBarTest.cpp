// The top bar's commands and the login exchange against a scripted device on a
// pseudo-terminal: the bytes on the wire, the boxes, and what the pages see.
#include "DeviceWindow.h"
#include "RecordingPages.h"
#include "ui/EditPwdDlg.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <termios.h>

namespace
{

using apptest::DeviceWindowTest;
using apptest::HookLog;
using apptest::PumpUntil;
using apptest::RecordingPages;

// Twelve '%' characters with no line end; ScriptedDevice recognises this key only when its pending
// unended bytes equal exactly these twelve, and records it as one line.
const QByteArray kSetupKey(12, '%');

// Message boxes as the real ones behave: each runs an event loop of its own until it is
// closed, so posted commands and received lines are handled while it is open. A box
// closes once closeWhen() holds.
class ModalBoxes final : public Prompts
{
public:
    // Installs itself and keeps what install returned, so the destructor puts that handler back
    // and the fixture's own prompts are in use again once the ModalBoxes goes out of scope.
    ModalBoxes() { m_previous = Prompts::install(this); }
    ~ModalBoxes() override { Prompts::install(m_previous); }

    // Records the text and the nesting depth before blocking; maxDepth above 1 would mean a second
    // box opened while one was still open.
    void message(QWidget*, const QString& text, Icon, const QString&) override
    {
        texts.append(text);
        maxDepth = std::max(maxDepth, ++depth);
        QEventLoop loop;
        QTimer poll;
        // closeWhen is a plain function with no signal to say when it turns true, so a 2 ms timer
        // polls it; depth drops only after the loop has returned.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (closeWhen())
                loop.quit();
        });
        poll.start(2);
        loop.exec();
        --depth;
    }
    // The other prompts answer at once without an event loop: no to every question, no file
    // chosen, and any modal dialog cancelled.
    bool question(QWidget*, const QString&, const QString&) override { return false; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    int runModal(CDialog&) override { return IDCANCEL; }

    // By default a box closes at its first 2 ms poll; tests replace this with a condition on
    // received bytes or posted commands.
    std::function<bool()> closeWhen = [] { return true; };
    QStringList texts;
    int depth = 0;
    int maxDepth = 0;

private:
    Prompts* m_previous = nullptr;
};

class TopBarTest : public DeviceWindowTest
{
protected:
    void SetUp() override
    {
        DeviceWindowTest::SetUp();
        m_pages = std::make_unique<RecordingPages>(QList<PageId> { PageId::AllSms, PageId::Server, PageId::Comm });
    }
    void TearDown() override
    {
        DeviceWindowTest::TearDown();
        m_pages.reset();
    }

    // Starts the window and lets its start-up full read go out.
    CVarnexDlg& startAndRead(bool closedPort = false)
    {
        // The ini file is taken from the source tree named by GWX_SOURCE so the expected texts
        // match the shipped messages; an empty COMM_FAIL text would let the comparisons against it
        // pass without checking anything.
        CVarnexDlg& dlg = start(closedPort);
        // The boxes' texts as the program ships them.
        dlg.m_ini.SetFileName(QString::fromLocal8Bit(qgetenv("GWX_SOURCE")) + QStringLiteral("/res/lang/sysmsg.ini"));
        g_strCommFail = sysMsg("COMM_FAIL");
        EXPECT_FALSE(g_strCommFail.isEmpty());
        // With a closed port no full read goes out, so there is no %DUMPR to wait for.
        if (!closedPort) {
            EXPECT_TRUE(m_device.waitForLine("%DUMPR"));
        }
        settle(50);
        return dlg;
    }
    QStringList boxTexts() const
    {
        QStringList texts;
        // Only message boxes recorded by the fixture's scripted prompts count; boxes shown while a
        // ModalBoxes is installed go to that object instead.
        for (const auto& call : m_prompts.callsOf(ScriptedPrompts::Kind::Message))
            texts.append(call.text);
        return texts;
    }
    QString sysMsg(const char* key) const { return m_dlg->m_ini.GetString(QString::fromLatin1(key), "SYSMSG"); }

    std::unique_ptr<RecordingPages> m_pages;
};

TEST_F(TopBarTest, StartUpClearsThePagesAndReadsTheDevice)
{
    startAndRead();
    // Each command ends with CR alone; ScriptedDevice cuts the stream at that CR into the lines
    // %DUMPS and %DUMPR.
    EXPECT_EQ(m_device.received(), QByteArray("%DUMPS\r%DUMPR\r"));
    // Only pages of the reset order are cleared, in that order.
    EXPECT_EQ(HookLog(), (QStringList { "14 reset", "1 reset" }));
}

TEST_F(TopBarTest, ThePromptIsAnsweredWithTheSavedPasswordAndASuccessReadsTheDevice)
{
    // The saved password is stored through SetSvrIp, as the later GetSvrIp checks show.
    CRegSetting().SetSvrIp(QStringLiteral("2468"));
    CVarnexDlg& dlg = startAndRead();
    m_device.clearReceived();
    // An exact match, so only a line equal to the password gets Login Success; the %DUMPR rule
    // then feeds one number line and the end marker the full read waits for.
    m_device.answerExactly("2468", { "Login Success" });
    m_device.answer("%DUMPR", { "$CS1 +8613800000001", "DUMPR END" });
    m_device.send({ "Console started, please login" });
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_bLoggedIn == 1; }));
    // The password goes first, then the full read's two commands in order.
    EXPECT_EQ(m_device.lines(), (QList<QByteArray> { "2468", "%DUMPS", "%DUMPR" }));
    EXPECT_EQ(m_device.received().left(5), QByteArray("2468\r"));
    EXPECT_EQ(dlg.m_stcStatus->text(), dlg.m_strReloadOk);
    EXPECT_TRUE(HookLog().contains(QStringLiteral("1 C29 [+8613800000001] 1")));

    // Logged in: the login button says so and sends nothing.
    m_device.clearReceived();
    dlg.OnLogin();
    EXPECT_EQ(boxTexts(), QStringList { sysMsg("HAVE_LOGIN") });
    settle(100);
    EXPECT_TRUE(m_device.received().isEmpty());
}

TEST_F(TopBarTest, ALineHoldingBothPromptsIsAnsweredForEach)
{
    CRegSetting().SetSvrIp(QStringLiteral("2468"));
    startAndRead();
    m_device.clearReceived();
    m_device.send({ "Console started, please login; please input password" });
    // One line holding both prompts must give two password lines; the settle afterwards shows no
    // third one follows.
    EXPECT_TRUE(m_device.waitForLine("2468", 2));
    settle(200);
    EXPECT_EQ(m_device.received(), QByteArray("2468\r2468\r"));
}

TEST_F(TopBarTest, WithoutAPasswordThePromptWaitsForTheUser)
{
    CVarnexDlg& dlg = startAndRead();
    m_device.clearReceived();
    m_device.send({ "please input password" });
    // With no saved password nothing is sent, however long the prompt waits.
    settle(300);
    EXPECT_TRUE(m_device.received().isEmpty());

    // The user types one and logs in: it goes out and is saved.
    dlg.SetDlgItemText(CVarnexDlg::kEditPassword, QStringLiteral("1357"));
    dlg.OnLogin();
    EXPECT_TRUE(m_device.waitForLine("1357"));
    EXPECT_EQ(m_device.received(), QByteArray("1357\r"));
    EXPECT_EQ(CRegSetting().GetSvrIp(), QStringLiteral("1357"));
    // This text is compared literally, not looked up in the message file.
    EXPECT_EQ(boxTexts(), QStringList { "Pwd Saved" });
}

TEST_F(TopBarTest, FourFailuresGiveThreeResendsAndOneBoxAndAFifthStartsAgain)
{
    CRegSetting().SetSvrIp(QStringLiteral("1111"));
    startAndRead();
    m_device.clearReceived();
    // The rule answers only the first four password lines, each with a failure: prompt answer (1),
    // then resends (2), (3), (4), and the fourth failure shows the box instead of resending.
    m_device.answerExactly("1111", { "Login Failed" }, 0, 4);
    m_device.send({ "please input password" });
    ASSERT_TRUE(PumpUntil([&] { return !boxTexts().isEmpty(); }));
    settle(300);
    EXPECT_EQ(m_device.count("1111"), 4); // the answer to the prompt and three resends
    EXPECT_EQ(boxTexts(), QStringList { sysMsg("PSD_INVALID") });
    EXPECT_EQ(m_prompts.callsOf(ScriptedPrompts::Kind::Message).value(0).icon, Prompts::Icon::Information);

    // A further failure starts a new series and gets one resend, the fifth line; the rule is
    // spent, so nothing more follows and no second box appears.
    m_device.send({ "Login Failed" });
    EXPECT_TRUE(m_device.waitForLine("1111", 5));
    settle(200);
    EXPECT_EQ(m_device.count("1111"), 5);
    EXPECT_EQ(boxTexts().size(), 1);
}

TEST_F(TopBarTest, ADeviceRepeatingLoginFailedNeverStacksBoxes)
{
    CRegSetting().SetSvrIp(QStringLiteral("1111"));
    CVarnexDlg& dlg = startAndRead();
    ModalBoxes boxes;
    struct Case {
        int failures;
        int resends; // -1: not counted (more than the write queue holds)
    };
    // Twenty failures: fifteen resends of two writes each fill 30 of the 32 slots.
    for (const Case c : { Case { 20, 15 }, Case { 1000, -1 } }) {
        SCOPED_TRACE(c.failures);
        m_device.clearReceived();
        boxes.texts.clear();
        boxes.maxDepth = 0;
        // The retry count is reset so each case starts a fresh series of failures.
        dlg.m_nLoginRetry = 0;
        QByteArray flood;
        for (int i = 0; i < c.failures; ++i)
            flood += "Login Failed\r\n";
        // The box stays open until the whole flood has been handled.
        const qint64 target = dlg.m_nRxTotal + flood.size();
        // Holding the box open until every flood byte has been counted means every failure arrives
        // while a box is showing.
        boxes.closeWhen = [&] { return dlg.m_nRxTotal >= target; };
        m_device.sendBurst(flood);
        ASSERT_TRUE(
            PumpUntil([&] { return m_device.burstDone() && dlg.m_nRxTotal >= target && boxes.depth == 0; }, 120000));
        settle(100);
        EXPECT_EQ(boxes.maxDepth, 1) << "one notice at a time";
        EXPECT_GE(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts.value(0), sysMsg("PSD_INVALID"));
        if (c.resends >= 0) {
            // Three resends for every four failures, as in a series without a box.
            EXPECT_TRUE(m_device.waitForLine("1111", c.resends));
            settle(200);
            EXPECT_EQ(m_device.count("1111"), c.resends);
        }
        // Even a flood of failures must leave the port open.
        EXPECT_TRUE(dlg.m_serialPort.IsOpen());
    }
}

TEST_F(TopBarTest, ClosedPortBoxesAskedForWhileOneIsOpenAreNotStacked)
{
    CVarnexDlg& dlg = startAndRead(true);
    ModalBoxes boxes;
    int posted = 0;
    // Ten refresh commands are posted 5 ms apart while the first box stays open until all ten have
    // been posted, so each one arrives during an open box.
    boxes.closeWhen = [&] { return posted >= 10; };
    for (int i = 0; i < 10; ++i) {
        QTimer::singleShot(5 * i, &dlg, [&] {
            dlg.PostCommand(CVarnexDlg::kBtnRefresh);
            ++posted;
        });
    }
    ASSERT_TRUE(PumpUntil([&] { return posted >= 10 && boxes.depth == 0; }));
    settle(100);
    EXPECT_EQ(boxes.maxDepth, 1);
    EXPECT_GE(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts.value(0), g_strCommFail);
}

TEST_F(TopBarTest, RefreshWithAClosedPortGoesAheadTwiceThenShowsTheBox)
{
    // The start-up read counts as the first refresh with a closed port.
    CVarnexDlg& dlg = startAndRead(true); // the start-up read is the first
    EXPECT_EQ(HookLog().count(QStringLiteral("1 reset")), 1);
    EXPECT_TRUE(boxTexts().isEmpty());
    dlg.OnCommand(CVarnexDlg::kBtnRefresh);
    // The first click also goes ahead and clears page 1 again; every later click only shows a box.
    EXPECT_EQ(HookLog().count(QStringLiteral("1 reset")), 2);
    EXPECT_TRUE(boxTexts().isEmpty());
    for (int more = 1; more <= 2; ++more) {
        dlg.OnCommand(CVarnexDlg::kBtnRefresh);
        EXPECT_EQ(HookLog().count(QStringLiteral("1 reset")), 2);
        EXPECT_EQ(boxTexts().size(), more);
    }
    EXPECT_EQ(m_prompts.callsOf(ScriptedPrompts::Kind::Message).value(0).icon, Prompts::Icon::Error);
    // Four closed-port refreshes in all: the start-up read and three clicks.
    EXPECT_EQ(g_nClosedRefreshCount, 4);
}

TEST_F(TopBarTest, CommandsThatNeedThePortSendNothingWhenItIsClosed)
{
    CVarnexDlg& dlg = startAndRead(true);
    for (int id : { CVarnexDlg::kBtnDefaults, CVarnexDlg::kBtnRestart, CVarnexDlg::kBtnSetup })
        dlg.OnCommand(id);
    // Each of the three commands shows the COMM_FAIL box, and setup does not start waiting for the
    // prompt.
    EXPECT_EQ(boxTexts(), QStringList(3, g_strCommFail));
    EXPECT_EQ(dlg.m_bWaitPrompt, 0);
}

TEST_F(TopBarTest, FactoryDefaultsWriteTheirBytesThenAFullRead)
{
    CVarnexDlg& dlg = startAndRead();
    m_device.clearReceived();
    HookLog().clear();
    dlg.OnCommand(CVarnexDlg::kBtnDefaults);
    ASSERT_TRUE(m_device.waitForLine("%DUMPR"));
    // The defaults command goes out before the full read, and the pages are cleared in the same
    // order as at start-up.
    EXPECT_EQ(m_device.received(), QByteArray("%ATF\r%DUMPS\r%DUMPR\r"));
    EXPECT_EQ(HookLog(), (QStringList { "14 reset", "1 reset" }));
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(TopBarTest, RestartEmptiesTheCommViewAndStopsWaitingForThePrompt)
{
    CVarnexDlg& dlg = startAndRead();
    CDialog* comm = dlg.Pages().Dialog(PageId::Comm);
    comm->SetDlgItemText(CVarnexDlg::kCommReceiveView, QStringLiteral("old text"));
    dlg.m_bWaitPrompt = 1;
    m_device.clearReceived();
    dlg.OnCommand(CVarnexDlg::kBtnRestart);
    EXPECT_TRUE(m_device.waitForLine("%RST"));
    EXPECT_EQ(m_device.received(), QByteArray("%RST\r"));
    EXPECT_EQ(comm->GetDlgItemText(CVarnexDlg::kCommReceiveView), QString());
    EXPECT_EQ(dlg.m_bWaitPrompt, 0);
}

TEST_F(TopBarTest, SetupModeSendsTheKeyAndOnceMoreOnTheBootPrompt)
{
    CVarnexDlg& dlg = startAndRead();
    for (int id : { CVarnexDlg::kVersion, CVarnexDlg::kStatus, CVarnexDlg::kModeText })
        dlg.SetDlgItemText(id, QStringLiteral("old"));
    dlg.ComboSetCurSel(CVarnexDlg::kComboParity, 3);
    m_device.clearReceived();
    // A rule with no replies matches the key and sends nothing, so the tool hears no answer to its
    // first key.
    m_device.answerExactly(kSetupKey, {}); // the first key: the device just restarts
    dlg.OnCommand(CVarnexDlg::kBtnSetup);
    EXPECT_EQ(boxTexts(), QStringList { sysMsg("SETUP_MODE") });
    EXPECT_EQ(CRegSetting().GetFlowCtrl(0), 3); // the settings were saved first
    EXPECT_EQ(dlg.m_bWaitPrompt, 1);
    for (int id : { CVarnexDlg::kVersion, CVarnexDlg::kStatus, CVarnexDlg::kModeText })
        EXPECT_EQ(dlg.GetDlgItemText(id), QString()) << id;
    ASSERT_TRUE(m_device.waitForLine(kSetupKey));

    m_device.answerExactly(kSetupKey, { "System come in setup mode" });
    // Only the boot prompt should make the tool send the key a second time; the first line of this
    // pair must not.
    m_device.send({ "Waiting module...", "Press '%%%%%%%%%%%%' to enter setup mode" });
    ASSERT_TRUE(m_device.waitForLine(kSetupKey, 2));
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_stcMode->text() == dlg.m_strSetupingMode; }));
    // Exactly two keys and nothing between them: the key carries no line end.
    EXPECT_EQ(m_device.received(), kSetupKey + kSetupKey);
    EXPECT_EQ(dlg.m_bWaitPrompt, 0);

    // A later prompt is not answered.
    m_device.send({ "Press '%%%%%%%%%%%%' to enter setup mode" });
    settle(200);
    EXPECT_EQ(m_device.count(kSetupKey), 2);
}

TEST_F(TopBarTest, ThePasswordBoxTakesANewPasswordOnlyWhenTheDeviceDoes)
{
    CRegSetting().SetSvrIp(QStringLiteral("1111"));
    CVarnexDlg& dlg = startAndRead();
    // Each change queues a script for the password dialog that fills both fields and presses OK,
    // then opens the dialog through OnChangePassword.
    auto change = [&](const char* password) {
        m_prompts.queueModal([password](CDialog& d) {
            d.SetDlgItemText(CEditPwdDlg::kEditNewPwd, QString::fromLatin1(password));
            d.SetDlgItemText(CEditPwdDlg::kEditConfirmPwd, QString::fromLatin1(password));
            d.OnOK();
        });
        dlg.OnChangePassword();
    };
    m_device.clearReceived();
    // The acknowledgement comes 50 ms later, so the new password is taken only after the wait for
    // the device's answer.
    m_device.answerExactly("%PW2222", { "CMD OK" }, 50);
    change("2222");
    EXPECT_EQ(m_device.received(), QByteArray("%PW2222\r"));
    EXPECT_EQ(dlg.GetDlgItemText(CVarnexDlg::kEditPassword), QStringLiteral("2222"));
    EXPECT_EQ(CRegSetting().GetSvrIp(), QStringLiteral("1111")); // saved only with the settings

    m_device.answerExactly("%PW3333", { "CMD ERR" }, 50);
    change("3333");
    // After CMD ERR the field keeps the previously accepted password and the status shows the
    // failure text.
    EXPECT_EQ(dlg.GetDlgItemText(CVarnexDlg::kEditPassword), QStringLiteral("2222"));
    EXPECT_EQ(dlg.m_stcStatus->text(), sysMsg("PWD_CHANGE_FAIL"));
}

TEST_F(TopBarTest, SpeedAndPortChangesReopenThePortAndApplyTheParity)
{
    CVarnexDlg& dlg = startAndRead();
    dlg.SetDlgItemText(CVarnexDlg::kStatus, QStringLiteral("status"));
    dlg.ComboSetCurSel(CVarnexDlg::kComboParity, 1); // odd
    // Index 9 in the speed box is expected to give 115200 baud on the line.
    dlg.ComboSetCurSel(CVarnexDlg::kComboBaud, 9);
    dlg.OnSelchangeBaud();
    ASSERT_TRUE(dlg.m_serialPort.IsOpen());
    // The settings are read from the slave side that ScriptedDevice keeps open; it is the same
    // terminal the tool configured.
    termios tio {};
    ASSERT_EQ(tcgetattr(m_device.slave(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B115200));
    EXPECT_TRUE(tio.c_cflag & PARODD);
    // A successful reopen leaves the status text as it was.
    EXPECT_EQ(dlg.m_stcStatus->text(), QStringLiteral("status"));

    dlg.ComboSetCurSel(CVarnexDlg::kComboPort, 1); // COM2 cannot open
    dlg.OnSelchangePort();
    EXPECT_FALSE(dlg.m_serialPort.IsOpen());
    // The old status goes; in its place, which device did not open and why.
    EXPECT_EQ(dlg.m_stcStatus->text(), dlg.PortFailText());
    EXPECT_TRUE(dlg.m_stcStatus->text().endsWith(sysMsg("PORT_MISSING")));
    EXPECT_EQ(dlg.m_stcMode->text(), QString());
    dlg.ComboSetCurSel(CVarnexDlg::kComboPort, 0);
    // Going back to the first port reopens it and clears the failure text.
    dlg.OnSelchangePort();
    EXPECT_TRUE(dlg.m_serialPort.IsOpen());
    EXPECT_EQ(dlg.m_stcStatus->text(), QString());
}

} // namespace
