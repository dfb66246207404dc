// The kit's page sender and framed setting block, through the main window's send and
// wait, against the simulated device; and their script-file side byte for byte.
#include "SimWindow.h"
#include "app/PageHooks.h"
#include "pages/kit/PageSender.h"
#include "pages/kit/Wire.h"
#include "platform/Dialog.h"
#include "platform/StdioFile.h"

#include <QFile>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

struct PlainPage : CDialog, PageHooks {
};

class SenderOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        startOnSim([] { return true; });
        m_page.m_pSerialPort = &m_dlg->m_serialPort;
    }
    PlainPage m_page;
};

QByteArray written(const std::function<void(CStdioFile&)>& write)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.txt"));
    CStdioFile file;
    EXPECT_TRUE(file.Open(path, CStdioFile::Mode::Write));
    write(file);
    EXPECT_TRUE(file.Commit());
    QFile in(path);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return in.readAll();
}

} // namespace

TEST_F(SenderOnSim, ABlockIsFramedAndEveryLineWaitsEvenARefusedOne)
{
    kit::PageSender sender(m_page, 3000);
    m_device->setFault(sim::SimDevice::Fault::CmdErr, true, QStringLiteral("^DAS"));
    {
        kit::SettingBlock block(sender, 0, nullptr);
        ASSERT_TRUE(block);
        block.Line(wire::format("%%DAS%d\r", 1));
        block.DeviceOnly(wire::format("%%PWDREBIND%d\r", 1));
        block.FileOnly(wire::format("%%I%2.2d%s\r", 0, "Door"));
        block.Commit();
        block.Line(wire::format("%%DAS%d\r", 0)); // after the commit nothing goes
    }
    // Each line went out only once the one before was answered ("CMD ERR" too), so the
    // device heard them in order and applied the rebind at the commit.
    EXPECT_THAT(heard(), ElementsAre("%STARTCMD", "%DAS1", "%PWDREBIND1", "%COMMITCMD"));
    EXPECT_EQ(m_device->storedLine("$SYSPWDBIND"), "$SYSPWDBIND 1");
}

TEST_F(SenderOnSim, ABlockIsRefusedWhileAnotherTransactionRuns)
{
    kit::PageSender sender(m_page);
    DeviceTransaction other;
    ASSERT_TRUE(other);
    kit::SettingBlock block(sender, 0, nullptr);
    EXPECT_FALSE(block);
    block.Line("%DAS1\r");
    block.Commit();
    pagetest::pumpFor(200);
    EXPECT_TRUE(heard().isEmpty());
}

TEST_F(SenderOnSim, PlainWritesGoWithoutWaitingAndSendLineReportsTheAnswer)
{
    kit::PageSender sender(m_page, 2000);
    EXPECT_TRUE(sender.Write(wire::format("%%DUMP_PHONE\r%%IMEI\r")));
    EXPECT_TRUE(heard().isEmpty()); // queued, not yet heard: no wait
    EXPECT_TRUE(hears("%IMEI"));
    EXPECT_THAT(heard(), ElementsAre("%DUMP_PHONE", "%IMEI"));
    EXPECT_EQ(sender.SendLine(0, "%PWDREBIND0\r"), AckResult::CmdOk);
    m_device->setFault(sim::SimDevice::Fault::CmdErr, true);
    EXPECT_EQ(sender.SendLine(0, "%PWDREBIND0\r"), AckResult::CmdErr);
    m_device->setFault(sim::SimDevice::Fault::Silent, true);
    CVarnexDlg::SetWaitRound(std::chrono::microseconds(50));
    EXPECT_EQ(sender.SendLine(0, "%PWDREBIND0\r", nullptr, 200), AckResult::NoAnswer);
}

TEST(KitSenderFileTest, ScriptLinesGetALineFeedAndNoFrame)
{
    PlainPage page;
    const kit::PageSender sender(page, 3000);
    const QByteArray bytes = written([&](CStdioFile& file) {
        sender.SendLine(1, wire::format("\r\n//Page System Main Params\r\n"), &file);
        kit::SettingBlock block(sender, 1, &file);
        ASSERT_TRUE(block); // a script is no device transaction
        block.Line(wire::format("%%DAS%d\r", 1));
        block.DeviceOnly("%NOTINSCRIPT\r");
        block.FileOnly(wire::format("%%DOUTTIMER%d,%s,%s,0,1\r\n", 2, "30", "60"));
        block.Commit();
    });
    EXPECT_EQ(bytes, QByteArray("\r\r\n//Page System Main Params\r\r\n\r\n%DAS1\r\r\n%DOUTTIMER2,30,60,0,1\r\r\n\r\n"));

    const kit::PageSender ignoring(page, 2000, kit::PageSender::FileBranch::Ignore);
    EXPECT_EQ(written([&](CStdioFile& file) {
        ignoring.SendLine(1, "%CS0\r", &file);
        kit::PageSender::WriteScript(file, "%CS1\r\n");
    }),
        QByteArray("%CS1\r\r\n"));
    // no file given: nothing, and nothing goes to the device either
    EXPECT_EQ(sender.SendLine(1, "%DAS1\r", nullptr), AckResult::NoAnswer);
}
