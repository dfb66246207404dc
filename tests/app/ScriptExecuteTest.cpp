// Executing a script against a scripted device: which lines go out and how, the
// acknowledgement of each, and what the user is told.
#include "ScriptTestKit.h"

#include <QLabel>
#include <QTimer>

using namespace scripttest;

namespace
{

class ExecuteScriptTest : public ScriptTest
{
protected:
    // Runs the script held in bytes; the device acknowledges every command.
    QByteArray run(const QByteArray& bytes)
    {
        const QString path = m_files.filePath(QStringLiteral("run.txt"));
        writeFile(path, bytes);
        m_device.clearReceived();
        m_prompts.clear();
        m_prompts.queueOpenFile(path);
        m_dlg->OnExecuteScript();
        return m_device.received();
    }
};

TEST_F(ExecuteScriptTest, SendsTheCommandLinesBetweenStartAndCommit)
{
    m_device.answer("%", { "CMD OK" });
    startWindow();
    struct Case {
        const char* name;
        QByteArray file;
        QByteArray wire; // between "%STARTCMD\r" and "%COMMITCMD\r"
    };
    const Case cases[] = {
        { "LF lines", "%A1\n%B2\n", "%A1\r%B2\r" },
        { "CR LF lines", "%A1\r\n%B2\r\n", "%A1\r%B2\r" },
        { "CR CR LF lines, as saved", "%A1\r\r\n%B2\r\r\n", "%A1\r%B2\r" },
        { "last line without a line end", "%A1\n%B2", "%A1\r%B2\r" },
        { "every CR goes", "%A1\r%B2\n", "%A1%B2\r" },
        { "a repeated line is sent once", "%A1\n%A1\r\n%A1\r\r\n%B2\n", "%A1\r%B2\r" },
        { "again after another line", "%A1\n%B2\n%A1\n", "%A1\r%B2\r%A1\r" },
        { "a comment in between counts as another line", "%A1\n//x\n%A1\n", "%A1\r%A1\r" },
        { "empty lines in between do not", "%A1\n\n\r\n%A1\n", "%A1\r" },
        { "exact comparison", "%a1\n%A1\n", "%a1\r%A1\r" },
        { "blank-prefixed lines are ignored", " %A1\n\t%B2\n%C3\n", "%C3\r" },
        { "notes and one backslash send nothing", "\\\\Note\n\\%A1\n%B2\n", "%B2\r" },
        { "percent signs stay as written", "%%W%d%s\n", "%%W%d%s\r" },
        { "a line ends at a NUL", QByteArray("%A1\0junk\n%B2\n", 13), "%A1\r%B2\r" },
        { "no command lines", "//Page System\r\r\nhello\n", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.file), "%STARTCMD\r" + c.wire + "%COMMITCMD\r") << c.name;
        ASSERT_EQ(boxes().size(), 1) << c.name;
        EXPECT_EQ(boxes()[0].text, sysMsg("EXEC_PROFILE_OK")) << c.name;
        EXPECT_EQ(boxes()[0].icon, Prompts::Icon::Information) << c.name;
        EXPECT_EQ(g_bScriptExecuting, 0) << c.name;
        EXPECT_EQ(m_dlg->m_bScriptRunning, 0) << c.name;
        EXPECT_EQ(m_dlg->WaitDepth(), 0) << c.name;
    }
}

TEST_F(ExecuteScriptTest, ASavedScriptReplaysItsCommandLinesInFileOrder)
{
    m_device.answer("%", { "CMD OK" });
    startWindow();
    // The digital IO block's comment line has no line feed, so its first command shares
    // the comment's line and is passed over with it.
    EXPECT_EQ(run(readAll(fixture(QStringLiteral("three-pages.txt")))),
        QByteArray("%STARTCMD\r%CS0,+8613800000000\r%P00416C696365\r%DOUTTYPE1,0\r%MBUSADDR1\r%MBUSBPS9600\r"
                   "%COMMITCMD\r"));
}

TEST_F(ExecuteScriptTest, NotesAndCommandsShowInTheProgressPopupWithSecretsMasked)
{
    m_device.answer("%COMMITCMD", { "CMD OK" }, 150);
    m_device.answer("%", { "CMD OK" }, 30);
    CVarnexDlg& dlg = startWindow();
    QStringList shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString text = dlg.m_dlgProgress.m_ctlText->text();
        if (shown.isEmpty() || shown.last() != text)
            shown.append(text);
    });
    watch.start(2);
    run("%PW4321\n\\\\Almost done\n");
    watch.stop();
    EXPECT_TRUE(shown.contains(QStringLiteral("\\\\Almost done"))) << shown.join('|').toStdString();
    EXPECT_FALSE(shown.filter(QStringLiteral("%PW")).isEmpty()) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.filter(QStringLiteral("4321")).isEmpty()) << shown.join('|').toStdString();
    EXPECT_EQ(m_device.received(), QByteArray("%STARTCMD\r%PW4321\r%COMMITCMD\r")) << "the wire is unchanged";
}

TEST_F(ExecuteScriptTest, RefusedOrUnansweredLinesGoOnAndEndInTheErrorSummary)
{
    CVarnexDlg& dlg = startWindow();
    using std::chrono::microseconds;
    struct Case {
        const char* name;
        QByteArray file;
        bool staleAck; // an acknowledgement of something earlier is still recorded
        const char* box;
        microseconds round; // short where a silence has to run out, yet many times an answer's time
    };
    const Case cases[] = {
        { "all answered", "%A\n%B\n", false, "EXEC_PROFILE_OK", microseconds(1000) },
        { "one refused", "%A\n%BAD\n%B\n", false, "EXEC_PROFILE_ERR", microseconds(1000) },
        { "one unanswered", "%A\n%SILENT\n%B\n", false, "EXEC_PROFILE_ERR", microseconds(300) },
        { "a stale answer never stands in for the start line's", "%A\n", true, "EXEC_PROFILE_ERR", microseconds(300) },
    };
    for (const Case& c : cases) {
        CVarnexDlg::SetWaitRound(c.round);
        m_device.clearRules();
        m_device.answer("%BAD", { "CMD ERR" });
        m_device.answer("%SILENT", {});
        if (!c.staleAck)
            m_device.answer("%STARTCMD", { "Please wait", "CMD OK" });
        else
            m_device.answer("%STARTCMD", {});
        m_device.answer("%", { "CMD OK" });
        dlg.m_bAcked = c.staleAck ? 1 : 0;
        const QByteArray wire = run(c.file);
        QByteArray expected = "%STARTCMD\r";
        for (const QByteArray& line : c.file.split('\n'))
            expected += line.isEmpty() ? QByteArray() : line + '\r';
        EXPECT_EQ(wire, expected + "%COMMITCMD\r") << c.name << ": every line goes, nothing is retried";
        ASSERT_EQ(boxes().size(), 1) << c.name;
        EXPECT_EQ(boxes()[0].text, sysMsg(c.box)) << c.name;
    }
}

TEST_F(ExecuteScriptTest, WhatRunsNoScript)
{
    {
        startWindow(false);
        ASSERT_FALSE(m_dlg->m_serialPort.IsOpen());
        EXPECT_EQ(run("%A\n"), QByteArray());
        EXPECT_EQ(m_prompts.count(ScriptedPrompts::Kind::OpenFile), 0) << "a closed port asks for no file";
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_EQ(boxes()[0].text, g_strCommFail);
        EXPECT_EQ(boxes()[0].icon, Prompts::Icon::Error);
    }
    CVarnexDlg& dlg = startWindow();
    ASSERT_TRUE(dlg.m_serialPort.IsOpen());

    // Cancelled, or a file that does not open.
    m_prompts.clear();
    dlg.OnExecuteScript();
    EXPECT_EQ(m_prompts.count(ScriptedPrompts::Kind::OpenFile), 1);
    m_prompts.clear();
    m_prompts.queueOpenFile(m_files.filePath(QStringLiteral("missing.txt")));
    dlg.OnExecuteScript();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].text, sysMsg("OPEN_PROFILE_ERROR"));
    settle(100);
    EXPECT_EQ(m_device.received(), QByteArray());

    // Reached from inside a running script: nothing at all.
    g_bScriptExecuting = 1;
    EXPECT_EQ(run("%A\n"), QByteArray());
    EXPECT_TRUE(m_prompts.calls().isEmpty());
    g_bScriptExecuting = 0;

    // Another device transaction runs: refused with the busy text, no file asked for.
    {
        DeviceTransaction other(&dlg);
        ASSERT_TRUE(other);
        const int beeps = m_beeps;
        EXPECT_EQ(run("%A\n"), QByteArray());
        EXPECT_TRUE(m_prompts.calls().isEmpty());
        EXPECT_EQ(m_beeps, beeps + 1);
        EXPECT_EQ(dlg.m_stcStatus->text(), dlg.m_strDeviceBusy);
    }
}

TEST_F(ExecuteScriptTest, AScriptHoldsTheDeviceAndACloseEndsItAfterTheLineInProgress)
{
    // The start line goes unanswered, so its wait (seconds long) is still running when
    // the user acts.
    m_device.answer("%STARTCMD", {});
    m_device.answer("%", { "CMD OK" });
    CVarnexDlg& dlg = startWindow();
    dlg.show();
    int refusedInside = -1;
    int nestedDialogs = -1;
    QTimer::singleShot(20, &dlg, [&] {
        // Inside the start line's wait: other blocks and a second run are refused, and
        // a close is held until the run has returned.
        DeviceTransaction save(&dlg);
        refusedInside = save ? 0 : 1;
        const int before = m_prompts.count(ScriptedPrompts::Kind::OpenFile);
        dlg.OnExecuteScript();
        nestedDialogs = m_prompts.count(ScriptedPrompts::Kind::OpenFile) - before;
        dlg.close();
    });
    run("%A\n%B\n%C\n");
    EXPECT_TRUE(dlg.isVisible()) << "the close waits for the run to return";
    EXPECT_EQ(refusedInside, 1);
    EXPECT_EQ(nestedDialogs, 0);
    EXPECT_TRUE(boxes().isEmpty()) << "no success text on closing";
    EXPECT_EQ(g_bScriptExecuting, 0);
    settle(300);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(m_device.received(), QByteArray("%STARTCMD\r%COMMITCMD\r")) << "the commit line still goes";
}

// A page that starts something on the first acknowledgement it sees.
class AckWatcher : public CDialog, public PageHooks
{
public:
    void ParseLine(QByteArrayView line) override
    {
        if (line.contains(QByteArrayView("CMD OK")) && onAck) {
            auto run = std::move(onAck);
            onAck = nullptr;
            run();
        }
    }
    static inline std::function<void()> onAck;
};

TEST_F(ExecuteScriptTest, WhatALineSetsGoingRunsBeforeTheNextLineGoesOut)
{
    PageRegistry::Register<AckWatcher>(PageId::MainParams);
    m_registered.append(PageId::MainParams);
    CVarnexDlg& dlg = startWindow();
    m_device.answer("%", { "CMD OK" });
    // The start line's answer sets going something that posts itself on, step by step
    // (as posted commands post others); each step notes whether the commit line has
    // gone out yet.
    int stepsBeforeCommit = 0;
    int steps = 0;
    std::function<void()> step = [&] {
        if (!g_strLastCommand.startsWith("%COMMITCMD"))
            ++stepsBeforeCommit;
        if (++steps < 1500)
            QMetaObject::invokeMethod(&dlg, step, Qt::QueuedConnection);
    };
    AckWatcher::onAck = [&] { QMetaObject::invokeMethod(&dlg, step, Qt::QueuedConnection); };
    // A note sends nothing and waits for nothing: only the passes after it run the steps.
    run("\\\\note\n");
    AckWatcher::onAck = nullptr;
    EXPECT_GE(stepsBeforeCommit, 900) << "a thousand passes over the waiting events after the line";
}

TEST_F(ExecuteScriptTest, ACloseStopsAfterTheLineInProgressAndTheCommitIsStillAnswered)
{
    CVarnexDlg& dlg = startWindow();
    dlg.show();
    // Every line is answered a while after it arrives.
    m_device.answer("%", { "CMD OK" }, 150);
    QList<QByteArray> transcriptAtClose;
    bool closed = false;
    QObject::connect(&dlg, &QDialog::finished, &dlg, [&] {
        closed = true;
        transcriptAtClose = m_device.transcript();
    });
    // The user closes the window while the second line waits for its answer.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &dlg, [&] {
        if (m_device.count("%B") > 0) {
            watch.stop();
            dlg.close();
        }
    });
    watch.start(1);
    run("%A\n%B\n%C\n%D\n");
    EXPECT_TRUE(boxes().isEmpty()) << "no summary on closing";
    ASSERT_TRUE(apptest::PumpUntil([&] { return closed; }));
    const QList<QByteArray> expected { "> %STARTCMD", "< CMD OK", "> %A", "< CMD OK", "> %B", "< CMD OK",
        "> %COMMITCMD", "< CMD OK" };
    EXPECT_EQ(transcriptAtClose, expected) << "B answered before the commit, the commit before the close";
}

} // namespace
