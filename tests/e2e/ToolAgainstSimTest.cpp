// The tool against the simulated device program, as ./run starts them: the device boots
// once the tool speaks, the tool answers its password prompt with the saved password,
// and the login ends in a full read.
#include "app/RecordingPages.h"
#include "app/ScriptedDevice.h"
#include "app/VarnexApp.h"
#include "app/VarnexDlg.h"
#include "link/RegSetting.h"
#include "platform/ScriptedPrompts.h"

#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

TEST(ToolAgainstSimTest, LogsInAndCompletesAFullRead)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    ScriptedPrompts prompts;
    apptest::RecordingPages pages({ PageId::Server });

    QProcess device;
    device.start(QStringLiteral(GWX_SIM_PROGRAM),
        { QStringLiteral("--password"), QStringLiteral("97531"), QStringLiteral("--boot-interval"), QStringLiteral("5"),
            QStringLiteral("--boot-on-input") });
    ASSERT_TRUE(device.waitForStarted(20000));
    ASSERT_TRUE(device.waitForReadyRead(20000));
    const QString path = QString::fromLocal8Bit(device.readLine()).trimmed();
    ASSERT_TRUE(path.startsWith(QStringLiteral("/dev/"))) << qPrintable(path);

    CRegSetting reg;
    reg.SetComPath(1, path);
    reg.SetCommPort(0);
    reg.SetSvrIp(QStringLiteral("97531"));
    {
        CVarnexDlg dlg;
        theApp.m_pMainWnd = &dlg;
        dlg.OnInitDialog();
        ASSERT_TRUE(dlg.m_serialPort.IsOpen());
        dlg.m_strReloadOk = QStringLiteral("read");

        EXPECT_TRUE(apptest::PumpUntil([&] { return dlg.m_bLoggedIn == 1; }, 60000)) << "no full read";
        EXPECT_EQ(dlg.m_stcStatus->text(), QStringLiteral("read"));
        EXPECT_EQ(dlg.GetDlgItemText(CVarnexDlg::kVersion), QStringLiteral("V7.3.0-sim"));
        EXPECT_EQ(dlg.GetDlgItemText(CVarnexDlg::kBoard), QStringLiteral("GWX7300-SIM"));
        EXPECT_EQ(dlg.GetDlgItemText(CVarnexDlg::kProduct), QStringLiteral("GWX7300"));
        EXPECT_EQ(dlg.m_nLoginRetry, 0);
        EXPECT_TRUE(apptest::HookLog().contains(QStringLiteral("1 C29 [+8613800000001] 1")));
        EXPECT_EQ(prompts.calls().size(), 0);
        theApp.m_pMainWnd = nullptr;
    }

    device.terminate();
    EXPECT_TRUE(device.waitForFinished(20000));
    setenv("XDG_CONFIG_HOME", previousConfig.constData(), 1);
}

// The program as a user starts it, on a platform without a screen: it opens its port
// and reads the device, and no prompt of the test harness stands in its way.
TEST(ToolProgramTest, RunsHeadlessOpensItsPortAndReadsTheDevice)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    apptest::ScriptedDevice device;
    ASSERT_TRUE(device.ok());
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    CRegSetting().SetComPath(1, device.path());
    CRegSetting().SetCommPort(0);
    setenv("XDG_CONFIG_HOME", previousConfig.constData(), 1);

    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The install check runs this test on the installed command instead.
    const QString program = qEnvironmentVariableIsSet("GWX_TOOL_PROGRAM") ? qEnvironmentVariable("GWX_TOOL_PROGRAM")
                                                                          : QStringLiteral(GWX_TOOL_PROGRAM);
    tool.start(program, {});
    ASSERT_TRUE(tool.waitForStarted(20000));
    EXPECT_TRUE(device.waitForLine("%DUMPR", 1, 60000)) << "the program did not read the device";
    EXPECT_EQ(tool.state(), QProcess::Running) << "exit code " << tool.exitCode();
    tool.terminate();
    EXPECT_TRUE(tool.waitForFinished(20000));
}

} // namespace
