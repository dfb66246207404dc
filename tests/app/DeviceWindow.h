// The main window on COM1, with COM1 a scripted device on a pseudo-terminal (or a path
// that cannot open), its settings in a temporary folder, its prompts scripted and its
// sounds counted. The window is the application's main window for the test's life.
#pragma once

#include "ScriptedDevice.h"
#include "app/VarnexApp.h"
#include "app/VarnexDlg.h"
#include "link/RegSetting.h"
#include "platform/ScriptedPrompts.h"
#include "platform/Sound.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace apptest
{

class DeviceWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        ASSERT_TRUE(m_device.ok());
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        setenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit().constData(), 1);
        CRegSetting().SetComPath(1, m_device.path());
        CRegSetting().SetComPath(2, m_config.filePath(QStringLiteral("no-such-tty")));
        CRegSetting().SetCommPort(0);
        g_nClosedRefreshCount = 0;
        g_nTimerTicks = 0;
        SetSoundObserver([this](const QString& name) {
            if (name.isEmpty())
                ++m_beeps;
        });
    }
    void TearDown() override
    {
        theApp.m_pMainWnd = nullptr;
        m_dlg.reset();
        SetSoundObserver({});
        CVarnexDlg::SetWaitRound(std::chrono::milliseconds(1));
        setenv("XDG_CONFIG_HOME", m_previousConfig.constData(), 1);
    }

    // Starts the window; closedPort puts it on COM2, which cannot open. With the port
    // open it returns once the start-up full read has reached the device (its two
    // writes leave one pause apart, later on a loaded machine) and the device's answers to
    // it have been handled, so what a test clears afterwards stays clear; with the port
    // closed that read is posted, not yet handled.
    CVarnexDlg& start(bool closedPort = false)
    {
        if (closedPort)
            CRegSetting().SetCommPort(1);
        m_dlg = std::make_unique<CVarnexDlg>();
        theApp.m_pMainWnd = m_dlg.get();
        m_dlg->OnInitDialog();
        if (m_dlg->m_serialPort.IsOpen()) {
            EXPECT_TRUE(m_device.waitForLine("%DUMPR")) << "the start-up full read";
            // ... and whatever the device answered has been handled, so no late
            // acknowledgement ends a test's first wait.
            EXPECT_TRUE(PumpUntil([this] { return m_dlg->m_nRxTotal >= m_device.sentBytes(); }));
        }
        return *m_dlg;
    }

    // Lets posted commands and received chunks run.
    static void settle(int ms = 150) { PumpFor(ms); }

    QTemporaryDir m_config;
    QByteArray m_previousConfig;
    ScriptedDevice m_device;
    ScriptedPrompts m_prompts;
    int m_beeps = 0;
    std::unique_ptr<CVarnexDlg> m_dlg;
};

} // namespace apptest
