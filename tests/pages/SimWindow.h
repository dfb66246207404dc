// The main window on the simulated device: COM1 is the simulator's pseudo-terminal, the
// settings live in a temporary folder with the device password saved, the prompts are
// scripted. Set-up registers the pages a test names, starts the window, boots the
// device and waits until the window has logged in and read the whole device.
#pragma once

#include "LanguageFile.h"
#include "app/NavBar.h"
#include "app/PageRegistry.h"
#include "app/VarnexApp.h"
#include "app/VarnexDlg.h"
#include "link/RegSetting.h"
#include "link/TextCoding.h"
#include "platform/ScriptedPrompts.h"
#include "sim/SimDevice.h"
#include "sim/SimTerminal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace pagetest
{

// Pumps events until done() holds or the time is up. done() is asked once a turn and its
// answer is the result: a condition that itself handles events (settled() does) may not
// hold a second time, so asking it again after it held would report a time-out that
// never happened.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (done())
            return true;
        if (timer.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

inline void pumpFor(int ms)
{
    pumpUntil([] { return false; }, ms);
}

class SimWindow : public ::testing::Test
{
protected:
    static constexpr const char* kPassword = "123456";

    // Starts everything; read tells when the start-up full read is over.
    void startOnSim(const std::function<bool()>& read)
    {
        ASSERT_TRUE(m_config.isValid());
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        setenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit().constData(), 1);
        QString error;
        ASSERT_TRUE(m_terminal.open(&error)) << error.toStdString();
        m_device = std::make_unique<sim::SimDevice>(sim::SimModel::builtIn(&error), kPassword);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        m_device->setBootInterval(1);
        m_device->setSetupWindow(10);
        m_terminal.attach(m_device.get());
        CRegSetting reg;
        reg.SetComPath(1, m_terminal.slavePath());
        reg.SetCommPort(0);
        reg.SetSvrIp(QString::fromLatin1(kPassword));

        m_dlg = std::make_unique<CVarnexDlg>();
        theApp.m_pMainWnd = m_dlg.get();
        QObject::connect(m_device.get(), &sim::SimDevice::output, m_dlg.get(),
            [this](const QByteArray& bytes) { m_output += bytes; });
        m_dlg->OnInitDialog();
        ASSERT_TRUE(m_dlg->m_serialPort.IsOpen());
        m_device->start();
        ASSERT_TRUE(pumpUntil([&] { return m_dlg->m_bLoggedIn && read() && settled(); }));
        ASSERT_TRUE(read());
        m_heard = m_device->commands().size();
    }

    // Every login the device granted has been followed by a full read that the window
    // has seen to its end, everything the device sent has reached the window, no send
    // waits, and the events those lines posted have run without sending anything more.
    bool settled()
    {
        const auto complete = [this] {
            return m_output.count("DUMPR END") >= m_output.count("Login Success") && m_output.count("Login Success") > 0
                && m_dlg->m_nRxTotal >= m_output.size() && m_dlg->WaitDepth() == 0 && !m_dlg->InTransaction();
        };
        if (!complete())
            return false;
        const qsizetype heard = m_device->received().size();
        QCoreApplication::processEvents();
        return complete() && m_device->received().size() == heard;
    }

    // startOnSim with the language file as the program ships it (the fragments of
    // res/lang joined) in a folder of its own, the current one until the test ends, where
    // the program finds ./gsm.ini: captions, combo items and type texts as users see them.
    void startWithShippedTexts(const std::function<bool()>& read)
    {
        m_textsFolder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_textsFolder->isValid());
        const QByteArray joined = testkit::joinedLanguageFile();
        ASSERT_FALSE(joined.isEmpty());
        QFile out(m_textsFolder->filePath(QStringLiteral("gsm.ini")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(joined) == joined.size());
        out.close();
        m_previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_textsFolder->path()));
        startOnSim(read);
    }

    // Shows navigation item index as a user chooses it (its folder opened, the item
    // clicked); true once the window has settled.
    bool showNavItem(int index)
    {
        NavBar* bar = m_dlg->NavigationBar();
        bar->setCurrentIndex(pagetables::kNavItems[index].folder);
        bar->ClickItem(index);
        return pumpUntil([&] { return settled(); });
    }

    void TearDown() override
    {
        theApp.m_pMainWnd = nullptr;
        m_dlg.reset();
        if (!m_previousFolder.isEmpty())
            QDir::setCurrent(m_previousFolder);
        g_bUcsCharset = false;
        CVarnexDlg::SetWaitRound(std::chrono::milliseconds(1));
        if (!m_previousConfig.isNull())
            setenv("XDG_CONFIG_HOME", m_previousConfig.constData(), 1);
    }

    // The lines the device heard since the last call.
    QList<QByteArray> heard()
    {
        const QList<QByteArray>& all = m_device->commands();
        QList<QByteArray> fresh = all.mid(m_heard);
        m_heard = all.size();
        return fresh;
    }
    // True once the device has heard a line, and its answer has had time to arrive.
    bool hears(const QByteArray& line)
    {
        return pumpUntil([&] { return m_device->commands().mid(m_heard).contains(line); }) && (pumpFor(300), true);
    }

    QTemporaryDir m_config;
    QByteArray m_previousConfig;
    std::unique_ptr<QTemporaryDir> m_textsFolder;
    QString m_previousFolder;
    sim::SimTerminal m_terminal;
    std::unique_ptr<sim::SimDevice> m_device;
    ScriptedPrompts m_prompts;
    std::unique_ptr<CVarnexDlg> m_dlg;
    qsizetype m_heard = 0;
    QByteArray m_output; // everything the device sent
};

} // namespace pagetest
