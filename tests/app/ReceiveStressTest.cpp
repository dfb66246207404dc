// The frame under load and faults, against a scripted device on a pseudo-terminal: a
// burst far larger than the screen can show line by line, a device that goes away, a
// port that does not open, and the popup's place over the window.
#include "DeviceWindow.h"
#include "ScriptTestKit.h"
#include "link/PortNames.h"
#include "ui/HiddenLineList.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <cerrno>

namespace
{

using apptest::DeviceWindowTest;
using apptest::PumpUntil;
using scripttest::writeFile;

// The comm tool page's place, counting the chunks the port hands over.
class ChunkCounter : public CDialog, public PageHooks
{
public:
    void AppendReceived(const char*, int) override { ++chunks(); }
    static int& chunks()
    {
        static int n = 0;
        return n;
    }
};

class ReceiveStressTest : public scripttest::ScriptTest
{
protected:
    void SetUp() override
    {
        scripttest::ScriptTest::SetUp();
        PageRegistry::Register<ChunkCounter>(PageId::Comm);
        ChunkCounter::chunks() = 0;
    }
    void TearDown() override
    {
        scripttest::ScriptTest::TearDown();
        PageRegistry::Unregister(PageId::Comm);
    }
};

TEST_F(ReceiveStressTest, ABurstIsHandledWholeOncePerTurnAndThePromptAfterItIsAnswered)
{
    CRegSetting().SetSvrIp(QStringLiteral("2468"));
    CVarnexDlg& dlg = startWindow();
    dlg.show();
    // Shown, so that its widget takes the lines (a hidden one leaves them gathered).
    dlg.m_listLines->show();
    int listBatches = 0;
    QObject::connect(dlg.m_listLines->model(), &QAbstractItemModel::rowsInserted, [&] { ++listBatches; });
    const int chunksBefore = ChunkCounter::chunks();

    // Short settings, noise of every byte value but the line ends, the longest lines,
    // then the prompt.
    QByteArray burst;
    int lines = 0;
    for (int i = 0; lines < 6000; ++i, ++lines)
        burst += "$CS" + QByteArray::number(i % 10) + " +86138000000" + QByteArray::number(i % 100) + "\r\n";
    std::uint32_t seed = 7;
    for (int i = 0; i < 40000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const char c = char(seed >> 24);
        burst += (c == '\r' || c == '\n') ? ' ' : c;
        if (i % 97 == 96)
            burst += "\r\n";
    }
    for (int i = 0; i < 6; ++i)
        burst += "$SMS01 " + QByteArray(6141 - 7, 'A') + "\r\n";
    burst += "$CS9 +8613800000099\r\nplease input password\r\n";
    m_device.sendBurst(burst);

    ASSERT_TRUE(m_device.waitForLine("2468", 1, 120000)) << "the prompt after the burst";
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_nRxTotal >= m_device.sentBytes(); }));
    settle(50);
    // Every line reached the displays, and the screen took them once per turn at most.
    const QStringList kept = dlg.m_listLines->Lines();
    ASSERT_EQ(kept.size(), CHiddenLineList::kMaxLines);
    EXPECT_EQ(kept.constLast(), "please input password");
    EXPECT_EQ(kept.value(kept.size() - 2), "$CS9 +8613800000099");
    const int chunks = ChunkCounter::chunks() - chunksBefore;
    EXPECT_GE(chunks, burst.size() / CSerialPort::kReadSize);
    EXPECT_LE(listBatches, chunks) << "the hidden list is laid out once per turn at most, not per line";
    EXPECT_EQ(dlg.m_listLines->count(), CHiddenLineList::kMaxLines);
}

TEST_F(ReceiveStressTest, ALostPortIsReportedAtOnceAndStopsARunningScript)
{
    CVarnexDlg& dlg = startWindow();
    m_device.answer("%", { "CMD OK" });
    // The device goes away while the second command line is on its way.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &dlg, [&] {
        if (m_device.count("%B") > 0) {
            watch.stop();
            m_device.hangUp();
        }
    });
    watch.start(1);
    const QString path = m_files.filePath(QStringLiteral("lost.txt"));
    writeFile(path, "%A\n%B\n%C\n%D\n%E\n");
    m_prompts.queueOpenFile(path);
    dlg.OnExecuteScript();

    EXPECT_FALSE(dlg.m_serialPort.IsOpen());
    EXPECT_FALSE(m_device.lines().contains("%C")) << "nothing is sent after the port closed";
    EXPECT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes().value(0).text, sysMsg("EXEC_PROFILE_PORT")) << "the summary says the port closed";
    // The port's end reaches the window as a notice queued behind what it received, so
    // it may land just after the script has given up on the closed port (in the program,
    // while the summary box is up).
    EXPECT_TRUE(PumpUntil([&] { return dlg.m_stcStatus->text().startsWith(sysMsg("PORT_LOST")); }, 5000));
    EXPECT_TRUE(dlg.m_stcStatus->text().contains(m_device.path()));
    EXPECT_FALSE(dlg.IsDlgItemEnabled(CVarnexDlg::kBtnChangePassword));

    // Nothing waits on the closed port: a page's command returns at once, unanswered.
    EXPECT_EQ(SendLine(0, "%X\r", nullptr, 600000), AckResult::NoAnswer);
}

TEST_F(ReceiveStressTest, AHangUpWithNothingRunningShowsInTheStatusLineAtOnce)
{
    CVarnexDlg& dlg = startWindow();
    dlg.m_stcStatus->setText(QStringLiteral("Logged in"));
    m_device.hangUp();
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_stcStatus->text() != QStringLiteral("Logged in"); }));
    EXPECT_EQ(dlg.m_stcStatus->text(), sysMsg("PORT_LOST") + QLatin1Char(' ') + m_device.path());
    EXPECT_FALSE(dlg.m_serialPort.IsOpen());
}

TEST_F(ReceiveStressTest, APortThatDoesNotOpenSaysWhichDeviceAndWhy)
{
    // A terminal another program holds.
    CSerialPort holder;
    SetComPathOverride([this](int n) { return n == 1 ? m_device.path() : QString(); });
    holder.SetPortNumber(1);
    holder.EnableMonitoring(true, nullptr);
    ASSERT_TRUE(holder.IsOpen());
    SetComPathOverride([](int n) { return CRegSetting().GetComPath(n); });
    const QString plainFile = m_files.filePath(QStringLiteral("not-a-terminal"));
    writeFile(plainFile, "x");

    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        { m_files.filePath(QStringLiteral("no-such-tty")), "PORT_MISSING" },
        { m_device.path(), "PORT_BUSY" },
        { plainFile, "PORT_NOT_TTY" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        CRegSetting().SetComPath(2, c.path);
        g_nClosedRefreshCount = 0;
        m_prompts.clear();
        CVarnexDlg& dlg = startWindow(false);
        EXPECT_FALSE(dlg.m_serialPort.IsOpen());
        EXPECT_TRUE(dlg.m_stcStatus->text().contains(c.path)) << "at start-up";
        // Once more with the program's texts, as choosing the port again does.
        dlg.OnSelchangePort();
        EXPECT_TRUE(dlg.m_stcStatus->text().contains(c.path));
        EXPECT_TRUE(dlg.m_stcStatus->text().endsWith(sysMsg(c.reason))) << dlg.m_stcStatus->text().toStdString();
        EXPECT_TRUE(boxes().isEmpty()) << "the eleventh tick still has the box";
        theApp.m_pMainWnd = nullptr;
        m_dlg.reset();
    }
}

TEST_F(ReceiveStressTest, TheProgressPopupAppearsCentredOnTheWindowClearOfTheTopBar)
{
    CVarnexDlg& dlg = startWindow();
    dlg.show();
    settle(50);
    m_device.send({ "$CS1 +8613800000001" });
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_dlgProgress.isVisible(); }));
    const QRect popup = dlg.m_dlgProgress.frameGeometry();
    const QRect window = dlg.frameGeometry();
    EXPECT_LE((popup.center() - window.center()).manhattanLength(), 4)
        << "popup at " << popup.x() << "," << popup.y() << " window " << window.width() << "x" << window.height();
    for (int id : { CVarnexDlg::kComboPort, CVarnexDlg::kComboBaud, CVarnexDlg::kComboParity }) {
        QWidget* list = dlg.GetDlgItem(id);
        const QRect onScreen(list->mapToGlobal(QPoint(0, 0)), list->size());
        EXPECT_FALSE(popup.intersects(onScreen)) << id;
    }
}

} // namespace
