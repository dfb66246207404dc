// The port icon's probe: with the port closed, the first adapter of the device's kind
// that opens becomes the port setting and the serial port opens on it.
#include "app/VarnexDlg.h"
#include "link/PtyDevice.h"
#include "link/RegSetting.h"
#include "link/Tty.h"
#include "platform/ScriptedPrompts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

class PortProbeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid() && m_sysfs.isValid());
        ASSERT_TRUE(m_first.ok() && m_second.ok());
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        setenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit().constData(), 1);
        // No test opens a real port: every number the tests use is a pseudo-terminal or
        // a path that does not exist.
        CRegSetting reg;
        for (int n : { 1, 5, 33, 34, 35 })
            reg.SetComPath(n, m_config.filePath(QStringLiteral("missing")));
    }
    void TearDown() override { setenv("XDG_CONFIG_HOME", m_previousConfig.constData(), 1); }

    // A USB serial adapter in the fake sysfs tree (vendor 067b, product 2303 unless
    // told), seen as /dev/<tty>.
    void adapter(const char* tty, const char* product = "2303")
    {
        const QString dev = m_sysfs.filePath(QStringLiteral("devices/usb1/1-%1").arg(++m_adapters));
        ASSERT_TRUE(QDir().mkpath(dev));
        write(dev + "/idVendor", "067b\n");
        write(dev + "/idProduct", QByteArray(product) + '\n');
        const QString own = dev + "/tty/" + tty;
        ASSERT_TRUE(QDir().mkpath(own));
        ASSERT_TRUE(QFile::link(QStringLiteral("../.."), own + "/device"));
        ASSERT_TRUE(QDir().mkpath(m_sysfs.filePath(QStringLiteral("class/tty"))));
        ASSERT_TRUE(QFile::link(own, m_sysfs.filePath(QStringLiteral("class/tty/")) + tty));
    }
    static void write(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    std::unique_ptr<CVarnexDlg> startWindow()
    {
        auto dlg = std::make_unique<CVarnexDlg>();
        dlg->m_strSysfsRoot = m_sysfs.path();
        dlg->OnInitDialog();
        return dlg;
    }

    QTemporaryDir m_config;
    QTemporaryDir m_sysfs;
    QByteArray m_previousConfig;
    linktest::PtyDevice m_first;
    linktest::PtyDevice m_second;
    ScriptedPrompts m_prompts;
    int m_adapters = 0;
};

TEST_F(PortProbeTest, OpensTheFirstAdapterThatOpensAndSelectsIt)
{
    adapter("ttyUSB0"); // COM33
    adapter("ttyUSB1"); // COM34
    adapter("ttyUSB2", "2304"); // COM35, another product: never tried
    CRegSetting reg;
    reg.SetComPath(33, m_first.path);
    reg.SetComPath(34, m_second.path);
    reg.SetCommPort(4); // COM5, which does not open
    auto dlg = startWindow();
    ASSERT_FALSE(dlg->m_serialPort.IsOpen());

    // COM33 is held by another program: COM34 is next.
    const int held = tty::OpenExclusive(QFile::encodeName(m_first.path));
    ASSERT_GE(held, 0);
    dlg->OnCommand(CVarnexDlg::kIconPort);
    tty::CloseExclusive(held);

    EXPECT_TRUE(dlg->m_serialPort.IsOpen());
    EXPECT_EQ(reg.GetCommPort(), 33);
    EXPECT_EQ(dlg->m_nPortSel, 33);
    EXPECT_EQ(dlg->m_cboPort->currentData(), 34);
    // The serial port holds the second terminal: nobody else can open it now.
    EXPECT_LT(tty::OpenExclusive(QFile::encodeName(m_second.path)), 0);
    EXPECT_EQ(m_prompts.calls().size(), 0);

    // A click while the port is open does nothing at all.
    reg.SetCommPort(7);
    dlg->OnDetectPort();
    EXPECT_EQ(reg.GetCommPort(), 7);
    EXPECT_EQ(dlg->m_cboPort->currentData(), 34);
}

TEST_F(PortProbeTest, FindingNothingChangesNothing)
{
    adapter("ttyUSB0"); // listed, but its device does not open
    CRegSetting reg;
    reg.SetCommPort(4);
    auto dlg = startWindow();
    dlg->OnDetectPort();
    EXPECT_FALSE(dlg->m_serialPort.IsOpen());
    EXPECT_EQ(reg.GetCommPort(), 4);
    EXPECT_EQ(dlg->m_cboPort->currentData(), 5);
    EXPECT_EQ(m_prompts.calls().size(), 0) << "a probe that finds nothing is silent";
    EXPECT_FALSE(dlg->ProbePorts());
}

TEST_F(PortProbeTest, ProbePortsOnlyStoresTheSetting)
{
    adapter("ttyUSB0");
    CRegSetting().SetComPath(33, m_first.path);
    auto dlg = startWindow();
    const QString selected = dlg->m_cboPort->currentText();

    EXPECT_TRUE(dlg->ProbePorts());
    EXPECT_EQ(CRegSetting().GetCommPort(), 32);
    EXPECT_FALSE(dlg->m_serialPort.IsOpen());
    EXPECT_EQ(dlg->m_cboPort->currentText(), selected);
    // The probe gave the terminal back.
    const int fd = tty::OpenExclusive(QFile::encodeName(m_first.path));
    EXPECT_GE(fd, 0);
    tty::CloseExclusive(fd);
}

} // namespace
