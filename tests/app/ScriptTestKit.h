// What the script tests share: the main window on a scripted device (DeviceWindow.h)
// with the texts of section "SYSMSG" as the program ships them, and pages that write a
// given block into a script the way the page writers do.
#pragma once

#include "DeviceWindow.h"
#include "platform/StdioFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <functional>

namespace scripttest
{

// A page whose script block is its comment line, written as text, and its setting lines
// written through the page send routine.
class BlockPage : public CDialog, public PageHooks
{
public:
    void ExportScript(CStdioFile& file) override
    {
        ++exports();
        const Block& block = blocks()[m_id];
        file.WriteString(block.comment);
        for (const QByteArray& line : block.lines)
            SendLine(1, line, &file, 0);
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

class ScriptTest : public apptest::DeviceWindowTest
{
protected:
    void SetUp() override
    {
        DeviceWindowTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
        BlockPage::blocks().clear();
        BlockPage::exports() = 0;
        g_bScriptExecuting = 0;
    }
    void TearDown() override
    {
        DeviceWindowTest::TearDown();
        for (PageId id : m_registered)
            PageRegistry::Unregister(id);
    }

    template<PageId Id> void addPage(QByteArray comment, QList<QByteArray> lines, std::function<void()> after = {})
    {
        BlockPage::blocks().insert(Id, { std::move(comment), std::move(lines), std::move(after) });
        PageRegistry::Register<Page<Id>>(Id);
        m_registered.append(Id);
    }

    // The main window on the scripted device (or on a port that cannot open), once its
    // start-up commands have gone out.
    CVarnexDlg& startWindow(bool portOpen = true)
    {
        CRegSetting().SetCommPort(0);
        CVarnexDlg& dlg = start(!portOpen);
        dlg.m_ini.SetFileName(QString::fromLocal8Bit(qgetenv("GWX_SOURCE")) + QStringLiteral("/res/lang/sysmsg.ini"));
        g_strCommFail = sysMsg("COMM_FAIL");
        settle();
        m_device.clearReceived();
        return dlg;
    }

    QString sysMsg(const char* key)
    {
        return m_dlg->m_ini.GetString(QString::fromLatin1(key), QStringLiteral("SYSMSG"));
    }

    QList<ScriptedPrompts::Call> boxes() const { return m_prompts.callsOf(ScriptedPrompts::Kind::Message); }

    QTemporaryDir m_files;
    QList<PageId> m_registered;
};

} // namespace scripttest
