// What the script tests share: a main window on a pseudo-terminal with its settings in a
// temporary folder, the real texts of section "SYSMSG", and pages that write a given
// block into a script the way the page writers do.
#pragma once

#include "app/VarnexDlg.h"
#include "link/PtyDevice.h"
#include "link/RegSetting.h"
#include "platform/ScriptedPrompts.h"
#include "platform/StdioFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace scripttest
{

// A page whose script block is its comment line, written as text, and its lines, each
// written the way the page send routine writes to a file (at the end, LF appended).
class BlockPage : public CDialog, public PageHooks
{
public:
    void ExportScript(CStdioFile& file) override
    {
        ++exports();
        const Block& block = blocks()[m_id];
        file.WriteString(block.comment);
        for (const QByteArray& line : block.lines) {
            file.SeekToEnd();
            file.WriteString(line + '\n');
        }
        if (block.after)
            block.after();
    }

    struct Block {
        QByteArray comment;
        QList<QByteArray> lines;
        std::function<void()> after;
    };
    static QHash<PageId, Block>& blocks()
    {
        static QHash<PageId, Block> table;
        return table;
    }
    static int& exports()
    {
        static int n = 0;
        return n;
    }

protected:
    explicit BlockPage(PageId id)
        : m_id(id)
    {
    }

private:
    PageId m_id;
};

template<PageId Id> class Page : public BlockPage
{
public:
    Page()
        : BlockPage(Id)
    {
    }
};

inline QString fixture(const QString& name)
{
    return QString::fromLocal8Bit(qgetenv("GWX_FIXTURES")) + QStringLiteral("/scripts/") + name;
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class ScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        ASSERT_TRUE(m_device.ok());
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        setenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit().constData(), 1);
        BlockPage::blocks().clear();
        BlockPage::exports() = 0;
        g_bScriptExecuting = 0;
    }
    void TearDown() override
    {
        m_dlg.reset();
        for (PageId id : m_registered)
            PageRegistry::Unregister(id);
        setenv("XDG_CONFIG_HOME", m_previousConfig.constData(), 1);
    }

    template<PageId Id> void addPage(QByteArray comment, QList<QByteArray> lines, std::function<void()> after = {})
    {
        BlockPage::blocks().insert(Id, { std::move(comment), std::move(lines), std::move(after) });
        PageRegistry::Register<Page<Id>>(Id);
        m_registered.append(Id);
    }

    // The main window on COM1, which is the pseudo-terminal when portOpen, else a path
    // that never opens.
    CVarnexDlg& startWindow(bool portOpen = true)
    {
        CRegSetting().SetComPath(1, portOpen ? m_device.path : m_config.filePath(QStringLiteral("no-such-tty")));
        m_dlg = std::make_unique<CVarnexDlg>();
        m_dlg->OnInitDialog();
        // The texts as the program ships them.
        m_dlg->m_ini.SetFileName(
            QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../res/lang/sysmsg.ini"));
        g_strCommFail = sysMsg("COMM_FAIL");
        return *m_dlg;
    }

    QString sysMsg(const char* key)
    {
        return m_dlg->m_ini.GetString(QString::fromLatin1(key), QStringLiteral("SYSMSG"));
    }

    QList<ScriptedPrompts::Call> boxes() const { return m_prompts.callsOf(ScriptedPrompts::Kind::Message); }

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    QByteArray m_previousConfig;
    linktest::PtyDevice m_device;
    ScriptedPrompts m_prompts;
    QList<PageId> m_registered;
    std::unique_ptr<CVarnexDlg> m_dlg;
};

} // namespace scripttest
