// Send and wait against a scripted device: the acknowledgement flag, the rounds, the
// main window's own waiting send, the transaction guard, the page-busy command and a
// close asked for during a wait.
#include "DeviceWindow.h"
#include "platform/StdioFile.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace
{

using apptest::DeviceWindowTest;
using apptest::PumpUntil;

class SendWaitTest : public DeviceWindowTest
{
protected:
    void SetUp() override
    {
        DeviceWindowTest::SetUp();
        start();
        ASSERT_TRUE(m_dlg->m_serialPort.IsOpen());
        settle(); // the start-up full read goes out and is not answered
        m_device.clearReceived();
    }
};

TEST_F(SendWaitTest, SendLineClearsTheFlagAndEndsOnTheNextAcknowledgement)
{
    m_device.answer("%STARTCMD", { "CMD OK" }, 100);
    m_dlg->m_bAcked = 1; // an acknowledgement of something earlier
    EXPECT_EQ(SendLine(0, "%STARTCMD\r", nullptr, 0), AckResult::CmdOk);
    EXPECT_EQ(m_device.received(), QByteArray("%STARTCMD\r"));
    EXPECT_EQ(m_dlg->m_bAcked, 1);
    EXPECT_EQ(m_dlg->WaitDepth(), 0);
}

TEST_F(SendWaitTest, EveryAcknowledgementLetsTheNextLineGo)
{
    m_device.answer("%A", { "CMD OK" });
    m_device.answer("%B", { "some answer", "CMD ERR" });
    m_device.answer("%C", { "Please wait" });
    QList<AckResult> results;
    for (const char* line : { "%A\r", "%B\r", "%C\r", "%D\r" })
        results.append(SendLine(0, line, nullptr, line[1] == 'D' ? 50 : 0));
    EXPECT_EQ(results,
        (QList<AckResult> { AckResult::CmdOk, AckResult::CmdErr, AckResult::PleaseWait, AckResult::NoAnswer }));
    EXPECT_TRUE(m_device.waitForLine("%D")); // unanswered, so perhaps not out yet
    EXPECT_EQ(m_device.lines(), (QList<QByteArray> { "%A", "%B", "%C", "%D" }));
    EXPECT_EQ(m_dlg->m_bCmdErr, 1);
}

TEST_F(SendWaitTest, ToAFileTheLineGoesAtTheEndWithItsLineFeed)
{
    const QString path = m_config.filePath(QStringLiteral("script.txt"));
    CStdioFile file;
    ASSERT_TRUE(file.Open(path, CStdioFile::Mode::Write));
    file.WriteString("//Page\n");
    file.SeekToBegin();
    SendLine(1, "%A\r", &file, 0);
    ASSERT_TRUE(file.Commit());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("//Page\r\n%A\r\r\n"));
    settle(60);
    EXPECT_TRUE(m_device.received().isEmpty());
}

TEST_F(SendWaitTest, ASilentDeviceEndsTheWaitAfterItsRounds)
{
    CVarnexDlg::SetWaitRound(std::chrono::microseconds(20));
    // 2000 rounds for 0, or the rounds given: the wait runs out either way.
    EXPECT_EQ(SendLine(0, "%X\r", nullptr, 0), AckResult::NoAnswer);
    EXPECT_EQ(m_dlg->m_bAcked, 0);
    // Its acknowledgement comes late, before the next line: that line clears it first
    // and waits for its own, which does not come either.
    m_device.send({ "CMD OK" });
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_bAcked == 1; }));
    EXPECT_EQ(SendLine(0, "%Y\r", nullptr, 500), AckResult::NoAnswer);
    EXPECT_TRUE(m_device.waitForLine("%Y"));
    EXPECT_EQ(m_device.lines(), (QList<QByteArray> { "%X", "%Y" }));
}

TEST_F(SendWaitTest, SendAndWaitKeepsAnAcknowledgementAlreadyRecorded)
{
    m_dlg->m_bAcked = 1;
    EXPECT_EQ(m_dlg->SendAndWait("%STARTCMD\r", 60000), AckResult::CmdOk);
    EXPECT_TRUE(m_device.waitForLine("%STARTCMD"));

    m_dlg->m_bAcked = 0;
    m_device.answer("%DO", { "CMD ERR" }, 50);
    EXPECT_EQ(m_dlg->SendAndWait("%DO\r", 60000), AckResult::CmdErr);
}

TEST_F(SendWaitTest, ASecondTransactionIsRefusedWhileOneWaits)
{
    m_device.answer("%STARTCMD", { "CMD OK" }, 300);
    bool innerStarted = true;
    QTimer::singleShot(20, m_dlg.get(), [&] {
        DeviceTransaction inner;
        innerStarted = bool(inner);
        if (inner)
            SendLine(0, "%INNER\r", nullptr, 0);
    });
    {
        DeviceTransaction outer;
        ASSERT_TRUE(outer);
        EXPECT_EQ(SendLine(0, "%STARTCMD\r", nullptr, 0), AckResult::CmdOk);
        EXPECT_TRUE(m_dlg->InTransaction());
    }
    EXPECT_FALSE(innerStarted);
    EXPECT_EQ(m_dlg->m_stcStatus->text(), m_dlg->m_strDeviceBusy);
    EXPECT_EQ(m_beeps, 1);
    EXPECT_EQ(m_device.lines(), QList<QByteArray> { "%STARTCMD" });

    EXPECT_FALSE(m_dlg->InTransaction());
    DeviceTransaction next;
    EXPECT_TRUE(next);
}

TEST_F(SendWaitTest, ACloseDuringAnOperationLetsItFinishAndItsQueuedLinesOutFirst)
{
    // A row edit: its command, acknowledged a while later, then its reload written
    // without waiting. The user closes the window while the command waits.
    m_device.answer("%ROW", { "CMD OK" }, 200);
    m_dlg->show();
    bool closed = false;
    QObject::connect(m_dlg.get(), &QDialog::finished, m_dlg.get(), [&] {
        closed = true;
        // The program ends with the window: its port closes right away, and the device
        // has what was on the line by then.
        m_device.readNow();
        m_dlg->m_serialPort.EnableMonitoring(false, m_dlg.get());
    });
    QTimer::singleShot(30, m_dlg.get(), [&] { m_dlg->close(); });

    EXPECT_EQ(SendLine(0, "%ROW1\r", nullptr, 60000), AckResult::CmdOk) << "the wait runs to its answer";
    EXPECT_EQ(m_dlg->m_bClosing, 1);
    EXPECT_TRUE(m_dlg->isVisible());
    // Later waits of the same operation wait too.
    EXPECT_EQ(SendLine(0, "%ROW2\r", nullptr, 60000), AckResult::CmdOk);
    m_dlg->WriteDevice("%DUMP_ROWS\r");
    m_dlg->WriteDevice("%DUMP_MORE\r");
    EXPECT_FALSE(closed);

    ASSERT_TRUE(PumpUntil([&] { return closed; }));
    EXPECT_EQ(m_dlg->result(), IDOK);
    EXPECT_EQ(m_device.count("%DUMP_MORE"), 1) << "the reload reached the wire before the port closed";
    EXPECT_EQ(m_device.lines(), (QList<QByteArray> { "%ROW1", "%ROW2", "%DUMP_ROWS", "%DUMP_MORE" }));
}

TEST_F(SendWaitTest, PageBusyDisablesTheShownPagesSaveButtonsAndTables)
{
    // A page of the window, made current as navigation does.
    auto* page = new CDialog(m_dlg.get());
    auto* save = page->RegisterControl(pagectl::kSave, new QPushButton(page));
    auto* table = page->RegisterControl(pagectl::kTable, new QPushButton(page));
    auto* reload = page->RegisterControl(pagectl::kReload, new QPushButton(page));
    m_dlg->m_pCurrentPage = page;
    m_dlg->m_nPageId = 1;
    m_dlg->PostCommand(CVarnexDlg::ID_PAGE_BUSY);
    settle(20);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(table->isEnabled());
    EXPECT_TRUE(reload->isEnabled());
    for (int tick = 0; tick < CSysProgress::kPageBusyTicks; ++tick)
        m_dlg->m_dlgProgress.OnTimer(CSysProgress::kTimerId);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(table->isEnabled());
}

} // namespace
