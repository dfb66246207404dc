// The comm tool page on a recording link: the receive view (GBK split between chunks,
// NULs, long chunks, auto-clear), the send box, the hidden test buttons' bytes, the
// test numbers in the settings store, the infrared toggle and the test profiles; then
// the page in the main window against the simulated device.
#include "tools/PageComm.h"

#include "link/Gbk.h"
#include "link/RegSetting.h"
#include "pages/PageTest.h"
#include "pages/SimWindow.h"
#include "platform/ScriptedPrompts.h"
#include "platform/Sound.h"
#include "tools/DebugToolDlg.h"
#include "ui/ListCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gmock/gmock.h>
#include <utility>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{

using P = CPageComm;

// Each test gets a page on a recording link, whose written list holds every write. The destructor
// sets g_bIrNextOn back to 1, because the infrared toggle changes it and the next test's first
// press must switch on.
class CommPage : public pagetest::OnLink<CPageComm>
{
protected:
    ~CommPage() override { g_bIrNextOn = 1; }
    // What the view shows once the page is shown.
    QString view()
    {
        // CatchUp brings the view up to date first, since text received while the page is not
        // shown may not be in the view yet.
        page.CatchUp();
        return page.m_editRecv->toPlainText();
    }
    int lines()
    {
        page.CatchUp();
        return page.m_editRecv->blockCount();
    }
    // Hands bytes to the page as the link delivers them, one chunk per call.
    void feed(const QByteArray& bytes) { page.AppendReceived(bytes.constData(), int(bytes.size())); }
    void send(const QString& text)
    {
        page.m_editSend->setPlainText(text);
        // Send reads the box at the moment of the press, so the box is filled first.
        page.OnCommand(P::kBtnSend);
    }
    // Records the message boxes the page would show, for calls() to check.
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(CommPage, TheTerminalShowsWhatIsVisibleAtStart)
{
    for (int id : { P::kLabelRecv, P::kEditRecv, P::kCheckAutoClear, P::kLabelSend, P::kEditSend, P::kBtnClear,
             P::kBtnSend, P::kBtnWave })
        EXPECT_FALSE(page.GetDlgItem(id)->isHidden()) << id;
    // The test buttons start hidden until a profile shows them.
    for (const P::Test& t : P::Tests())
        EXPECT_TRUE(page.GetDlgItem(t.id)->isHidden()) << t.id;
    for (int id : { P::kBtnText, P::kComboUnused, P::kComboProfile, P::kLabelProfile, P::kGroupDebug, P::kEditSmsNumber,
             P::kEditCallNumber, P::kEditMmsNumber, P::kEditVideoNumber, P::kBtnInfrared, P::kBtnClearHidden,
             P::kBtnAllCommands })
        EXPECT_TRUE(page.GetDlgItem(id)->isHidden()) << id;
    // Auto-clear starts on.
    EXPECT_EQ(page.IsDlgButtonChecked(P::kCheckAutoClear), 1);
    EXPECT_EQ(page.m_strRecvCaption, "Received: ");
    EXPECT_EQ(page.GetDlgItemText(P::kBtnSend), "Send");
    EXPECT_EQ(page.GetDlgItemText(P::kBtnWave), "Upload sound file");
    EXPECT_EQ(page.m_editRecv->accessibleName(), "Received:");
    EXPECT_EQ(page.m_editRecv->font().family(), "Arial");
    EXPECT_NE(page.m_pDebugTool, nullptr);
    EXPECT_FALSE(page.m_pDebugTool->isVisible());
}

TEST_F(CommPage, AGbkCharacterSplitBetweenChunksShowsOnceWhole)
{
    // Six bytes: two characters of two bytes each, then "OK".
    const QByteArray text = gbk::fromUnicode(QStringLiteral("测试OK"));
    ASSERT_EQ(text.size(), 6);
    // One byte alone shows nothing. With bytes 2 and 3 the first character is complete, while byte
    // 3 waits. The rest completes the text.
    feed(text.left(1));
    EXPECT_EQ(view(), "");
    feed(text.mid(1, 2));
    EXPECT_EQ(view(), QStringLiteral("测"));
    feed(text.mid(3));
    EXPECT_EQ(view(), QStringLiteral("测试OK"));
}

TEST_F(CommPage, ChunksShowNulsAsBlanksAndAreCutAt6144Bytes)
{
    // Each NUL shows as a blank.
    feed(QByteArray("A\0B\0", 4));
    EXPECT_EQ(view(), "A B ");
    page.ClearReceiveView();
    feed(QByteArray(6144, 'x'));
    EXPECT_EQ(view().size(), 6144);
    page.ClearReceiveView();
    // A 7000-byte chunk is cut to its first 6144 bytes.
    feed(QByteArray(7000, 'y'));
    EXPECT_EQ(view(), QString(6144, 'y'));
    EXPECT_EQ(view().size(), 6144);
}

TEST_F(CommPage, TheViewEmptiesAt150LinesUnlessAutoClearIsOff)
{
    for (int n = 0; n < 148; ++n)
        feed("line\r\n");
    // blockCount counts the empty block after the last line end, so 148 lines make 149. The next
    // line reaches 150 and empties the view.
    EXPECT_EQ(lines(), 149);
    feed("line\r\n"); // brings the view to 150 lines
    EXPECT_EQ(view(), "");

    page.GetDlgItemAs<QCheckBox>(P::kCheckAutoClear)->click();
    // Clicking the box turns the flag off.
    EXPECT_EQ(page.m_bAutoClear, 0);
    for (int n = 0; n < 151; ++n)
        feed("line\r\n");
    // With auto-clear off, 151 lines stay (152 blocks) and the oldest lines are still first.
    EXPECT_EQ(lines(), 152);
    EXPECT_TRUE(view().startsWith("line\nline\n"));

    page.GetDlgItemAs<QPushButton>(P::kBtnClear)->click();
    // The Clear button empties the view even with auto-clear off.
    EXPECT_EQ(view(), "");
}

namespace
{

// A comm page in a window of its own, shown or not.
struct CommWindow {
    // page.show makes the page visible inside host, so whether it is seen depends on host alone.
    explicit CommWindow(bool shown)
    {
        page.m_pLink = &link;
        page.CreateChild(&host);
        page.show();
        host.resize(600, 400);
        if (shown)
            host.show();
    }
    void feed(const QByteArray& bytes) { page.AppendReceived(bytes.constData(), int(bytes.size())); }
    QWidget host;
    pagetest::RecordingLink link;
    CPageComm page;
};

// Builds count lines "$LINEn,value" ending in CR LF, perChunk lines to a chunk, with the rest in a
// shorter last chunk. For example, 148 lines by 7 give 21 full chunks and one chunk of a single
// line.
QList<QByteArray> numberedLines(int count, int perChunk)
{
    QList<QByteArray> chunks;
    QByteArray chunk;
    for (int n = 0; n < count; ++n) {
        chunk += "$LINE" + QByteArray::number(n) + ",value\r\n";
        if ((n + 1) % perChunk == 0)
            chunks << std::exchange(chunk, {});
    }
    if (!chunk.isEmpty())
        chunks << chunk;
    return chunks;
}

} // namespace

// A view that was hidden while the device talked shows, once shown, what a view shown
// all along shows: the same text, the same cut of long chunks and the same auto-clear.
TEST(CommPageHiddenView, ShownLaterItShowsWhatALiveViewShows)
{
    const QByteArray gbkText = gbk::fromUnicode(QStringLiteral("测试\r\n"));
    // 3000 + 2 + 4000 + 2 = 7004 bytes, past the 6144-byte cut.
    QByteArray longChunk = QByteArray(3000, 'a') + "\r\n" + QByteArray(4000, 'b') + "\r\n";
    const struct {
        const char* name;
        QList<QByteArray> chunks;
        bool autoClear = true;
    } cases[] = {
        { "under the limit",
            { "one\r\n", QByteArray("t\0o\r", 5), "\nthree", " and more\r\n", gbkText.left(1), gbkText.mid(1) } },
        { "a chunk past 6144 bytes", { "before\r\n", longChunk, "after\r\n", longChunk } },
        { "149 lines", numberedLines(148, 7) },
        { "150 lines at the last chunk", numberedLines(149, 149) },
        { "past the clear", numberedLines(400, 11) },
        { "past the clear in one-line chunks", numberedLines(320, 1) },
        { "auto-clear off", numberedLines(400, 13), false },
    };
    // The reference is a window shown from the start and fed every chunk.
    for (const auto& c : cases) {
        CommWindow live(true);
        live.page.m_bAutoClear = c.autoClear;
        for (const QByteArray& chunk : c.chunks)
            live.feed(chunk);
        // Lets queued view updates happen before the reference is read.
        QCoreApplication::processEvents();
        const QString expected = live.page.m_editRecv->toPlainText();
        const int expectedLines = live.page.m_editRecv->blockCount();

        // The page is shown before chunk "shown" and hidden again before chunk "hidden".
        const qsizetype n = c.chunks.size();
        // The four visits are: shown halfway and never hidden (n + 1 is past the last chunk),
        // shown before the last chunk, shown only after all chunks, and shown from a quarter to
        // half of the chunks.
        const struct {
            qsizetype shown, hidden;
        } visits[] = { { n / 2, n + 1 }, { n - 1, n + 1 }, { n, n + 1 }, { n / 4, n / 2 } };
        for (const auto& visit : visits) {
            CommWindow later(false);
            later.page.m_bAutoClear = c.autoClear;
            for (qsizetype i = 0; i < n; ++i) {
                if (i == visit.shown)
                    later.host.show();
                if (i == visit.hidden)
                    later.host.hide();
                later.feed(c.chunks[i]);
            }
            if (visit.shown == n) {
                // Never shown while it was fed, the view still holds its single empty block.
                EXPECT_EQ(later.page.m_editRecv->blockCount(), 1) << c.name << ": a hidden view is left alone";
            }
            // Shown at the end, every visit must match the reference in text, line count and a
            // scroll position at the bottom.
            later.host.show();
            QCoreApplication::processEvents();
            const QPlainTextEdit& view = *later.page.m_editRecv;
            const auto where = [&] {
                return std::string(c.name) + ", shown at " + std::to_string(visit.shown) + ", hidden at "
                    + std::to_string(visit.hidden);
            };
            EXPECT_EQ(view.toPlainText(), expected) << where();
            EXPECT_EQ(view.blockCount(), expectedLines) << where();
            EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum()) << where();
        }
    }
}

TEST_F(CommPage, TheSendBoxSendsTheTextAsTyped)
{
    // Text starting with % gets CR LF added, and other text goes as typed. An empty box sends
    // nothing, a newline in the box goes out as CR LF, % signs are sent as they are, and the text
    // is encoded in GBK.
    const struct {
        QString typed;
        QList<QByteArray> written;
    } cases[] = {
        { "%DUMPS", { "%DUMPS\r\n" } },
        { "AT", { "AT" } },
        { "", {} },
        { "%MSG 100%s %d%%", { "%MSG 100%s %d%%\r\n" } }, // not a format
        { "AT\nATI", { "AT\r\nATI" } },
        { QStringLiteral("%NAME测"), { "%NAME\xB2\xE2\r\n" } },
    };
    for (const auto& c : cases) {
        link.written.clear();
        send(c.typed);
        EXPECT_EQ(link.written, c.written) << c.typed.toStdString();
        // The box keeps its text after a send.
        EXPECT_EQ(page.m_editSend->toPlainText(), c.typed);
    }
}

TEST_F(CommPage, SendShowsTheReceiveCounters)
{
    // m_counters supplies the three numbers shown after the caption as R, S and t.
    page.m_counters = [] { return P::Counters { 3, 17, 4096 }; };
    // An empty box sends nothing but still updates the label.
    send("");
    EXPECT_EQ(page.GetDlgItemText(P::kLabelRecv), "Received: R3/S17/t4096");
    EXPECT_THAT(link.written, IsEmpty());
}

TEST_F(CommPage, EachTestButtonWritesItsFixedBytes)
{
    // The numbered tests insert these numbers; the video number stays empty.
    page.SetDlgItemText(P::kEditSmsNumber, "13800000000");
    page.SetDlgItemText(P::kEditCallNumber, "10086");
    page.SetDlgItemText(P::kEditMmsNumber, "13900000000");
    // clears says whether the view is emptied before the bytes go out.
    const struct {
        int id;
        QList<QByteArray> written;
        bool clears;
    } cases[] = {
        { 1009, { "%ATF\r" }, true },
        { 1010, { "%SM1\r" }, true },
        { 1012, { "%TESTADC\r" }, true },
        { 1013, { "%TMPC\r" }, true },
        { 1014, { "%CNMMSC\r" }, true },
        { 1015, { "%RFDECODER0\r" }, false },
        { 1016, { "%RFDECODER1\r" }, false },
        { 1017, { "%ATAT+CSQ\r" }, false },
        { 1018, { "%VOLTAGE\r" }, false },
        { 1019, { "%ETMPC\r" }, false },
        { 1021, { "%SYSSDMOUNT1\r%SYSSDMEM\r" }, false },
        { 1022, { "%UNI3GMMSC\r" }, false },
        { 1030, { "%TMMSMS13800000000\r" }, true },
        { 1031, { "%TEST\r" }, true },
        { 1032, { "%ATATD10086;\r" }, true },
        { 1033, { "%TMODEM\r" }, true },
        { 1034, { "%LKEY\r" }, true },
        { 1035, { "%EKEY\r" }, true },
        { 1036, { "%MSEND\"13900000000\"\r" }, true },
        { 1037, { "%TMOFF\r" }, true },
        { 1038, { "%MINIT\r" }, true },
        { 1039, { "%MECHO1\r", "%MMEXP1\r", "%ATATE1\r" }, true },
        { 1040, { "%ATATH\r" }, true },
        { 1041, { "%MECHO0\r", "%MMEXP0\r" }, true },
        { 1042, { "%TESTPOW\r" }, true },
        { 1043, { "%TESTDSC\r" }, true },
        { 1044, {}, false },
        { 1045, { "%GSMPDU1\r" }, false },
        { 1046, { "%GSMPDU0\r" }, false },
        { 1047, {}, false },
        { 1048, { "%IICTESTFLASH\r" }, false },
        { 1050, { "%SHUTM\r" }, false },
        { 1051, { "%STARTM\r" }, false },
        { 1052, { "%VCALL\r" }, false }, // an empty video number goes out too
        { 1053, { "%LSIREN\r" }, true },
        { 1449, {}, false },
        { P::kBtnAllCommands, {}, false },
    };
    for (const auto& c : cases) {
        page.ClearReceiveView();
        // "before" shows whether the press emptied the view.
        feed("before");
        link.written.clear();
        page.OnCommand(c.id);
        EXPECT_EQ(link.written, c.written) << c.id;
        EXPECT_EQ(view().startsWith("before"), !c.clears) << c.id;
    }
    // None of the presses brings up a message box.
    EXPECT_TRUE(prompts.calls().isEmpty());
}

TEST_F(CommPage, ANumberedTestWithoutItsNumberAsksForItAndSendsNothing)
{
    // The SMS, call and MMS tests each need their number.
    for (int id : { 1030, 1032, 1036 }) {
        page.SetDlgItemText(P::kEditSmsNumber, "");
        page.SetDlgItemText(P::kEditCallNumber, "");
        page.SetDlgItemText(P::kEditMmsNumber, "");
        page.ClearReceiveView();
        feed("kept");
        prompts.clear();
        page.OnCommand(id);
        EXPECT_THAT(link.written, IsEmpty()) << id;
        // The view is not cleared either, though these tests clear it when they do send.
        EXPECT_EQ(view(), "kept") << id;
        ASSERT_EQ(prompts.calls().size(), 1) << id;
        EXPECT_EQ(prompts.calls()[0].text, QStringLiteral("请输入测试号!"));
    }
}

TEST_F(CommPage, TheFlashTestNotesItselfAndRestoreDefaultsClearsTheConsole)
{
    // This test writes its command and also adds a line of its own to the view.
    page.OnCommand(1048);
    EXPECT_EQ(view(), QStringLiteral("测试Flash\n"));
    page.m_pDebugTool->m_list->InsertItem(0, "item");
    // Restore defaults also empties the debug console's list.
    page.OnCommand(P::kBtnAtf);
    EXPECT_EQ(page.m_pDebugTool->m_list->GetItemCount(), 0);
}

// The first press switches on and changes the caption; the second switches off and brings the
// first caption back.
TEST_F(CommPage, TheInfraredToggleSwitchesOnThenOff)
{
    page.OnCommand(P::kBtnInfrared);
    EXPECT_EQ(page.GetDlgItemText(P::kBtnInfrared), QStringLiteral("关红外"));
    page.OnCommand(P::kBtnInfrared);
    EXPECT_THAT(link.written, ElementsAre("%IFLEDON\r", "%IFLEDOFF\r"));
    EXPECT_EQ(page.GetDlgItemText(P::kBtnInfrared), QStringLiteral("开红外"));
}

TEST_F(CommPage, ProfilesShowTheirTests)
{
    // Returns the visible ids among those given, in the given order.
    const auto shown = [&](std::initializer_list<int> ids) {
        QList<int> out;
        for (int id : ids)
            if (!page.GetDlgItem(id)->isHidden())
                out << id;
        return out;
    };
    auto* combo = page.GetDlgItemAs<QComboBox>(P::kComboProfile);
    ASSERT_EQ(combo->count(), P::kProfileCount);
    const std::initializer_list<int> voice = { 1031, 1032, 1037, 1040, 1042, 1044, 1047, 1252 };
    const std::initializer_list<int> remote = { 1034, 1035, 1053, 1015, 1016 };

    // Each profile index shows its own set of test buttons and hides the rest, as the checks below
    // show.
    combo->setCurrentIndex(3);
    page.OnProfile();
    EXPECT_THAT(shown(voice), IsEmpty());
    EXPECT_THAT(shown({ 1012, 1013, 1530, 1048 }), IsEmpty());
    EXPECT_EQ(shown({ 1036, 1253, 1009, 1442 }), QList<int>({ 1036, 1253, 1009, 1442 }));

    combo->setCurrentIndex(2);
    page.OnProfile();
    EXPECT_EQ(shown(voice), QList<int>(voice));

    combo->setCurrentIndex(4);
    page.OnProfile();
    EXPECT_THAT(shown(remote), IsEmpty());
    EXPECT_EQ(shown({ 1012, 1019 }), QList<int>({ 1012, 1019 }));

    combo->setCurrentIndex(5);
    page.OnProfile();
    EXPECT_EQ(shown(remote), QList<int>(remote));
    EXPECT_THAT(shown({ 1012, 1036, 1442 }), IsEmpty());
    // Buttons of no profile stay hidden.
    EXPECT_THAT(shown({ 1011, 1038, 1039, 1041, 1045, 1046, 1048, 1050, 1051, 1449, 1499, 1318, 1530 }), IsEmpty());
}

// The SMS, call and MMS numbers are kept under LocalNum, SvrPort and IpAddress. They are emptied
// first so an earlier run cannot decide the result. An empty call number shows as 8008.
TEST(CommPageSettings, TheTestNumbersComeFromTheSettingsStoreAndGoBack)
{
    CRegSetting reg;
    reg.SetLocalNum("");
    reg.SetSvrPort("");
    reg.SetIpAddress("");
    {
        QWidget host;
        CPageComm page;
        page.CreateChild(&host);
        EXPECT_EQ(page.GetDlgItemText(P::kEditSmsNumber), "");
        EXPECT_EQ(page.GetDlgItemText(P::kEditCallNumber), "8008");
        page.SetDlgItemText(P::kEditSmsNumber, "111");
        page.SetDlgItemText(P::kEditCallNumber, "222");
        page.SetDlgItemText(P::kEditMmsNumber, "333");
        page.SetDlgItemText(P::kEditVideoNumber, "444");
        // SaveSettings writes the numbers; the page goes away at the block's end, before the store
        // is read.
        page.SaveSettings();
    }
    EXPECT_EQ(reg.GetLocalNum(), "111");
    EXPECT_EQ(reg.GetSvrPort(), "222");
    EXPECT_EQ(reg.GetIpAddress(), "333");
    QWidget host;
    CPageComm page;
    page.CreateChild(&host);
    EXPECT_EQ(page.GetDlgItemText(P::kEditMmsNumber), "333");
    // The video number is not kept from one page to the next.
    EXPECT_EQ(page.GetDlgItemText(P::kEditVideoNumber), "");
}

namespace
{

class CommOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        // Registered before startOnSim so the main window creates the page; the callback looks the
        // page up once it exists.
        PageRegistry::Register<CPageComm>(PageId::Comm);
        startOnSim([this] {
            m_page = static_cast<CPageComm*>(m_dlg->Pages().Dialog(PageId::Comm));
            return m_page != nullptr;
        });
        ASSERT_NE(m_page, nullptr);
    }
    // The window on screen with the comm tool page in front, as the user works with it.
    void showPage()
    {
        m_dlg->show();
        m_dlg->ShowPage(int(PageId::Comm));
        ASSERT_TRUE(m_page->m_editRecv->isVisible());
    }
    void TearDown() override
    {
        // The observer captures this, so it is removed before the fixture goes away.
        SetSoundObserver({});
        g_bIrNextOn = 1;
        pagetest::SimWindow::TearDown();
    }
    // Counts the beeps from now on.
    void countBeeps()
    {
        // An empty sound name counts as a beep.
        SetSoundObserver([this](const QString& name) {
            if (name.isEmpty())
                ++m_beeps;
        });
    }
    void sendTyped(const QString& text)
    {
        m_page->m_editSend->setPlainText(text);
        m_page->OnCommand(P::kBtnSend);
    }
    CPageComm* m_page = nullptr;
    int m_beeps = 0;
};

} // namespace

TEST_F(CommOnSim, TheTerminalShowsTheDeviceAndSendsTypedLines)
{
    showPage();
    // The full read's answers reached the view (unless it emptied itself at 150 lines).
    m_page->ClearReceiveView();
    // The view was emptied just before, so the IMEI answer found below belongs to this send.
    m_page->m_editSend->setPlainText("%IMEI");
    m_page->OnCommand(P::kBtnSend);
    ASSERT_TRUE(hears("%IMEI"));
    ASSERT_TRUE(pagetest::pumpUntil([&] { return m_page->m_editRecv->toPlainText().contains("$IMEI"); }));
    // The label ends with the receive counters.
    EXPECT_TRUE(m_page->GetDlgItemText(P::kLabelRecv).contains(QRegularExpression("R\\d+/S\\d+/t\\d+$")));
}

// The file uploads.

namespace
{

// Uses EXPECT rather than ASSERT because it returns a value. The QFile closes when the function
// returns, so the bytes are in the file before the path is used.
QString writeFile(QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray pattern(int size)
{
    // A pattern with a period of 256 rather than a fill, so a lost, doubled or reordered piece
    // changes the bytes.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 1);
    return bytes;
}

} // namespace

TEST_F(CommPage, AWaveFileGoesOutIn256ByteBlocksOf32BytePieces)
{
    QTemporaryDir dir;
    const QByteArray data = pattern(300);
    // The name, the size and 5 are announced in one command; false selects a wave upload, true a
    // text upload.
    page.StartUpload(writeFile(dir, "tone.wav", data), false);
    ASSERT_TRUE(page.IsUploading());
    EXPECT_TRUE(link.InTransaction());
    EXPECT_THAT(link.written, ElementsAre("%mdfile=tone.wav,300,5\r"));

    link.receive.m_bConnected = 1;
    // Once the device says it is connected, the first 256-byte block goes out as eight pieces of
    // 32: nine writes with the announcement.
    ASSERT_TRUE(pagetest::pumpUntil([&] { return link.written.size() == 9; }));
    // Another send waits its turn: the page's own and any other page's.
    send("%IMEI");
    // During the upload the page's Send writes nothing, and another owner cannot begin a
    // transaction.
    EXPECT_FALSE(link.BeginTransaction(&link));
    EXPECT_EQ(link.written.size(), 9);

    link.receive.m_bRecvOk = 1;
    // The receipt releases the second block: the remaining 44 bytes go as 32 and 12, for eleven
    // writes in all.
    ASSERT_TRUE(pagetest::pumpUntil([&] { return link.written.size() == 11; }));
    // Completion needs a receipt for the last block, then m_bUploadOk.
    link.receive.m_bRecvOk = 1;
    link.receive.m_bUploadOk = 1;
    ASSERT_TRUE(pagetest::pumpUntil([&] { return !page.IsUploading(); }));

    QList<qsizetype> pieces;
    QByteArray sent;
    for (const QByteArray& w : link.written.mid(1)) {
        pieces << w.size();
        sent += w;
    }
    EXPECT_EQ(pieces, (QList<qsizetype> { 32, 32, 32, 32, 32, 32, 32, 32, 32, 12 }));
    EXPECT_EQ(sent, data);
    // The view notes each block's size.
    EXPECT_TRUE(view().contains("Write 256Bytes\nWrite 44Bytes\n"));
    // progress and status are the main window's
    EXPECT_EQ(link.progressMaximum, 300);
    EXPECT_EQ(link.progressPosition, 300);
    EXPECT_EQ(link.progressEnded, 1);
    EXPECT_EQ(link.status, "File upload Ok");
    ASSERT_EQ(prompts.calls().size(), 1);
    EXPECT_EQ(prompts.calls()[0].text, "The sound file is on the device.");
    EXPECT_FALSE(link.InTransaction());
}

TEST_F(CommPage, EveryPieceIsFollowedByAPause)
{
    QTemporaryDir dir;
    page.StartUpload(writeFile(dir, "tone.wav", pattern(256)), false);
    link.receive.m_bConnected = 1;
    ASSERT_TRUE(pagetest::pumpUntil([&] { return view().contains("Write 256Bytes"); }));
    // One announcement and eight pieces.
    ASSERT_EQ(link.writtenAt.size(), 9);
    // Index 0 is the announcement, so the gaps are checked from the second piece on.
    for (qsizetype i = 2; i < link.writtenAt.size(); ++i)
        EXPECT_GE(link.writtenAt[i] - link.writtenAt[i - 1], std::chrono::milliseconds(2)) << i;
}

// The receipt wait ends on "+RECV:", on any acknowledgement or on "CMD ERR"; the flags
// are cleared before each block, so only an answer that came after it counts.
TEST_F(CommPage, AnyAnswerToABlockEndsItsReceiptWait)
{
    QTemporaryDir dir;
    page.m_nReceiptRoundMs = 10;
    page.StartUpload(writeFile(dir, "tone.wav", pattern(600)), false);
    link.receive.m_bAcked = 1; // the opening command's "CMD OK"
    link.receive.m_bConnected = 1;
    ASSERT_TRUE(pagetest::pumpUntil([&] { return link.written.size() == 9; }));
    pagetest::pumpFor(50);
    EXPECT_EQ(link.written.size(), 9); // the old acknowledgement is no receipt

    link.receive.m_bAcked = 1; // a block answered by "CMD OK" alone
    // 600 bytes make blocks of 256, 256 and 88. The writes 9, 17 and 20 are the announcement plus
    // 8, 16 and 19 pieces, the last block going out as 32, 32 and 24.
    ASSERT_TRUE(pagetest::pumpUntil([&] { return link.written.size() == 17; }));
    EXPECT_EQ(link.status, "Sent 256");
    link.receive.m_bRecvOk = 1;
    ASSERT_TRUE(pagetest::pumpUntil([&] { return link.written.size() == 20; }));
    EXPECT_EQ(link.status, "Sent 512");
    link.receive.m_bCmdErr = 1;
    // CMD ERR after the last block still ends in failure, though all 600 bytes count as sent.
    ASSERT_TRUE(pagetest::pumpUntil([&] { return !page.IsUploading(); }));
    EXPECT_EQ(link.status, "Sent 600");
    ASSERT_EQ(prompts.calls().size(), 1);
    EXPECT_EQ(prompts.calls()[0].text, "The device did not take the file.");
}

// After the last line the text upload fails at once on an acknowledgement (or "CMD
// ERR") that comes before "FILEUPL OK".
TEST_F(CommPage, TheTextUploadsFinalWaitFailsOnAnAcknowledgement)
{
    QTemporaryDir dir;
    page.m_nReceiptRoundMs = 20;
    // A text file goes line by line: "one\n" is one write, with a CR after it.
    page.StartUpload(writeFile(dir, "texts.txt", "one\n"), true);
    link.receive.m_bConnected = 1;
    ASSERT_TRUE(pagetest::pumpUntil([&] { return link.written.size() == 2; }));
    link.receive.m_bRecvOk = 1;
    ASSERT_TRUE(pagetest::pumpUntil([&] { return link.written.size() == 3; }));
    // A lone CR ends the text after its last line.
    EXPECT_EQ(link.written.last(), "\r");
    link.receive.m_bAcked = 1;
    // a completion long after the acknowledgement is too late
    QTimer::singleShot(1500, &page, [this] { link.receive.m_bUploadOk = 1; });
    ASSERT_TRUE(pagetest::pumpUntil([&] { return !page.IsUploading(); }));
    ASSERT_EQ(prompts.calls().size(), 1);
    EXPECT_EQ(prompts.calls()[0].text, "The text file upload failed.");
    // The line went with its own LF and a CR.
    EXPECT_EQ(link.written.value(1), "one\n\r");
}

TEST_F(CommPage, UnsafeFileNamesAreRefusedBeforeAnythingIsSent)
{
    QTemporaryDir dir;
    // A comma, a %, a CR, a tab or a non-ASCII character makes a name that cannot be announced;
    // each is refused with one prompt.
    for (const QString& name : QStringList { "a,b.wav", "50%.wav", "x\ry.wav", "tab\t.wav", "声音.wav", "é.wav" }) {
        prompts.clear();
        page.StartUpload(writeFile(dir, name, "RIFF"), false);
        EXPECT_FALSE(page.IsUploading()) << name.toStdString();
        ASSERT_EQ(prompts.calls().size(), 1) << name.toStdString();
        EXPECT_EQ(
            prompts.calls()[0].text, "The file cannot be opened, or its name or size cannot be sent to the device.");
    }
    prompts.clear();
    // A file that does not exist also gets a prompt; nothing is written and no transaction is left
    // open.
    page.StartUpload(dir.filePath("missing.wav"), false);
    EXPECT_EQ(prompts.calls().size(), 1);
    EXPECT_THAT(link.written, IsEmpty());
    EXPECT_FALSE(link.InTransaction());
}

TEST_F(CommPage, ACloseDuringAnUploadEndsItQuietly)
{
    QTemporaryDir dir;
    auto* other = new CPageComm;
    other->m_pLink = &link;
    other->CreateChild(&host);
    // The upload runs on a second page of its own, which is deleted while it waits.
    other->StartUpload(writeFile(dir, "tone.wav", pattern(600)), false);
    link.receive.m_bConnected = 1;
    ASSERT_TRUE(pagetest::pumpUntil([&] { return link.written.size() > 1; }));
    delete other;
    // Gives any pending timer of the deleted page time to fire; no prompt may appear.
    pagetest::pumpFor(300);
    EXPECT_TRUE(prompts.calls().isEmpty());
}

// No answer can come through a port that closed or went away, so whichever wait the
// upload is in ends at once (its rounds here are far longer than the test waits), with
// the text it shows when that wait runs out, and the line is free again.
TEST_F(CommPage, AClosedPortEndsEachWaitOfTheUploadAtOnce)
{
    QTemporaryDir dir;
    const QString wave = writeFile(dir, "tone.wav", pattern(300));
    const QString text = writeFile(dir, "texts.txt", "one\ntwo\n");
    const QString emptyText = writeFile(dir, "empty.txt", {});
    const QString syncFail = "The device did not take the file.";
    const QString textFail = "The text file upload failed.";
    const auto viewHas = [&](const char* note) { return [this, note] { return view().contains(note); }; };
    const auto wrote = [&](const char* bytes) { return [this, bytes] { return link.written.contains(bytes); }; };
    const struct {
        const char* wait;
        QString path;
        bool text;
        bool closedBefore; // the port is closed when the upload starts
        bool connected; // the device says it is ready
        std::function<bool()> reached;
        QString message;
    } cases[] = {
        { "connect, port closed before", wave, false, true, false, [] { return true; }, syncFail },
        { "connect", wave, false, false, false, wrote("%mdfile=tone.wav,300,5\r"), syncFail },
        { "connect, text", text, true, false, false, wrote("%FSPLOAD\r"), syncFail },
        { "receipt", wave, false, false, true, viewHas("Write 256Bytes"), syncFail },
        { "receipt, text", text, true, false, true, viewHas("Write 4Bytes"), textFail },
        { "final, text", emptyText, true, false, true, wrote("\r"), textFail },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        // The link is reset for each case.
        link = {};
        prompts.clear();
        page.ClearReceiveView();
        // A short connect round is used only where the device says it is ready, so that wait
        // passes at once. Elsewhere, 300 keeps every wait far longer than the test.
        page.m_nConnectRoundMs = c.connected ? 5 : 300;
        page.m_nReceiptRoundMs = 300;
        link.portOpen = !c.closedBefore;
        page.StartUpload(c.path, c.text);
        ASSERT_TRUE(page.IsUploading());
        link.receive.m_bConnected = c.connected;
        // Each case waits until its upload is inside the wait under test before the port closes.
        ASSERT_TRUE(pagetest::pumpUntil(c.reached));
        link.portOpen = false;
        ASSERT_TRUE(pagetest::pumpUntil([&] { return !page.IsUploading(); }));
        EXPECT_FALSE(link.InTransaction());
        ASSERT_EQ(prompts.calls().size(), 1);
        EXPECT_EQ(prompts.calls()[0].text, c.message);
        // The closed port ends the wait without it timing out.
        EXPECT_NE(link.status, "timeouts");
    }
}

namespace
{

class UploadOnSim : public CommOnSim
{
protected:
    // Returns the single prompt's text, or "N messages", so a wrong count shows in the failure.
    QString run(const QString& path, bool text)
    {
        m_prompts.clear();
        m_page->StartUpload(path, text);
        EXPECT_TRUE(pagetest::pumpUntil([&] { return !m_page->IsUploading(); }, 60000));
        const auto calls = m_prompts.calls();
        return calls.size() == 1 ? calls[0].text : QStringLiteral("%1 messages").arg(calls.size());
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(UploadOnSim, AWaveFileReachesTheDevice)
{
    showPage();
    // the main window's popup shows the bytes sent
    QList<std::pair<int, int>> shownProgress;
    QProgressBar* bar = m_dlg->m_dlgProgress.m_ctlProgress;
    // Values are recorded only while the popup is visible.
    const QMetaObject::Connection watch = QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        if (m_dlg->m_dlgProgress.isVisible())
            shownProgress.append({ bar->maximum(), value });
    });
    const QByteArray data = pattern(700);
    EXPECT_EQ(run(writeFile(m_dir, "alarm 1.wav", data), false), "The sound file is on the device.");
    EXPECT_TRUE(m_device->commands().contains("%mdfile=alarm 1.wav,700,5"));
    EXPECT_EQ(m_device->uploaded(), data);
    EXPECT_EQ(m_dlg->m_stcStatus->text(), "File upload Ok");
    QObject::disconnect(watch);
    // The popup showed 700 of 700.
    EXPECT_TRUE(shownProgress.contains(std::pair(700, 700)));
    const QString view = m_page->m_editRecv->toPlainText();
    // 700 bytes make blocks of 256, 256 and 188, each with its receipt.
    EXPECT_EQ(view.count("Write 256Bytes\n"), 2);
    EXPECT_EQ(view.count("Write 188Bytes\n"), 1);
    EXPECT_EQ(view.count("+RECV:"), 3);

    // An empty file: announced with length 0, nothing sent after it.
    EXPECT_EQ(run(writeFile(m_dir, "empty.wav", {}), false), "The sound file is on the device.");
    EXPECT_TRUE(m_device->commands().contains("%mdfile=empty.wav,0,5"));
}

TEST_F(UploadOnSim, ATextFileGoesLineByLine)
{
    // The file's CR LF reaches the device as LF, the blank line is kept, and a last line without a
    // line end still goes.
    EXPECT_EQ(run(writeFile(m_dir, "texts.txt", "first\r\nsecond\n\nlast"), true), "The text file is on the device.");
    EXPECT_TRUE(m_device->commands().contains("%FSPLOAD"));
    EXPECT_EQ(m_device->uploaded(), "first\nsecond\n\nlast");
    EXPECT_EQ(m_dlg->m_stcStatus->text(), "File upload Ok");
}

TEST_F(UploadOnSim, DeviceFaultsEndTheUploadWithItsMessage)
{
    const QByteArray data = pattern(1000);
    const QString path = writeFile(m_dir, "tone.wav", data);

    // Short rounds only where the awaited line never comes, so a slow machine cannot
    // miss one that does.
    m_page->m_nConnectRoundMs = 5;
    // With noConnected the device never says it is ready, and nothing is uploaded.
    m_device->uploadFaults = { .noConnected = true };
    EXPECT_EQ(run(path, false), "The device did not take the file.");
    EXPECT_EQ(m_device->uploaded(), "");
    m_page->m_nConnectRoundMs = 60;

    // With cmdErrAfter = 1 the device stores two blocks, 512 bytes, before it refuses.
    m_device->uploadFaults = { .cmdErrAfter = 1 };
    EXPECT_EQ(run(path, false), "The device did not take the file.");
    EXPECT_EQ(m_dlg->m_stcStatus->text(), "Sent 512");
    EXPECT_EQ(m_device->uploaded(), data.left(512));

    m_device->uploadFaults = { .cmdErrAfter = 0 };
    EXPECT_EQ(run(writeFile(m_dir, "t.txt", "a\nb\n"), true), "The text file upload failed.");

    // Last: the device is left waiting for the rest of the file.
    m_page->m_nReceiptRoundMs = 10;
    // With lostReceipt = 0 the first block's receipt never comes: the status reads "timeouts" and
    // the line is freed.
    m_device->uploadFaults = { .lostReceipt = 0 };
    EXPECT_EQ(run(path, false), "The device did not take the file.");
    EXPECT_EQ(m_dlg->m_stcStatus->text(), "timeouts");
    EXPECT_FALSE(m_dlg->InTransaction());
}

// The device goes away while the upload waits for it: the upload ends with its
// failure text at once, and the other pages may use the line again.
TEST_F(UploadOnSim, AHangUpEndsTheUploadAndFreesTheLine)
{
    m_page->m_nConnectRoundMs = 300; // the whole wait would take minutes
    m_device->uploadFaults = { .noConnected = true };
    m_page->StartUpload(writeFile(m_dir, "tone.wav", pattern(300)), false);
    ASSERT_TRUE(hears("%mdfile=tone.wav,300,5"));
    ASSERT_TRUE(m_page->IsUploading());
    // The device goes away while the upload waits for it to be ready.
    m_terminal.hangUp();
    ASSERT_TRUE(pagetest::pumpUntil([&] { return !m_page->IsUploading(); }));
    EXPECT_FALSE(m_dlg->InTransaction());
    ASSERT_EQ(m_prompts.calls().size(), 1);
    EXPECT_EQ(m_prompts.calls()[0].text, "The device did not take the file.");
    // The status line goes on telling of the port.
    EXPECT_TRUE(pagetest::pumpUntil(
        [&] { return m_dlg->m_stcStatus->text().startsWith(SysMsgText(m_dlg->m_ini, "PORT_LOST")); }));
}

// The terminal stands outside the busy mechanics: another page's block does not hold
// up Send or the test buttons. An upload needs the line to itself, so it asks for it
// before the file dialog opens, and is refused as every operation is.
TEST_F(CommOnSim, WhileAnotherBlockHoldsTheLineTheTerminalWritesAndTheUploadsAreRefusedBeforeTheirDialog)
{
    countBeeps();
    {
        // Another page's transaction holds the line for the rest of this block.
        DeviceTransaction other(m_dlg.get()); // another page's block
        ASSERT_TRUE(other);
        sendTyped("%IMEI");
        m_page->OnCommand(1017); // the signal test
        // Send and the signal test went out without a beep.
        EXPECT_EQ(m_beeps, 0);
        const struct {
            const char* what;
            std::function<void()> press;
        } uploads[] = {
            { "wave upload button", [&] { m_page->OnCommand(P::kBtnWave); } },
            { "text upload button", [&] { m_page->OnCommand(P::kBtnText); } },
            { "wave upload called", [&] { m_page->OnDownloadWav(); } },
            { "text upload called", [&] { m_page->OnDownloadFsp(); } },
        };
        int beeps = 0;
        for (const auto& upload : uploads) {
            m_dlg->m_stcStatus->clear();
            // Each way into an upload is refused before its file dialog, with the busy text and
            // one beep.
            upload.press();
            EXPECT_EQ(m_dlg->m_stcStatus->text(), m_dlg->m_strDeviceBusy) << upload.what;
            EXPECT_EQ(m_beeps, ++beeps) << upload.what;
        }
        EXPECT_EQ(m_prompts.count(ScriptedPrompts::Kind::OpenFile), 0);
    }
    // After the other block ends, the device has heard both writes made while that block held the
    // line.
    ASSERT_TRUE(hears("%IMEI"));
    ASSERT_TRUE(hears("%ATAT+CSQ"));
}

// Its own upload holds the line, so the terminal's writes are refused meanwhile, with
// the busy text and the sound, and leave the page as it was.
TEST_F(CommOnSim, ItsOwnUploadRefusesSendAndTheTestButtonsWithTheBusyText)
{
    QTemporaryDir dir;
    countBeeps();
    m_page->SetDlgItemText(P::kEditSmsNumber, "13800000000");
    m_page->m_nConnectRoundMs = 5;
    m_device->uploadFaults = { .noConnected = true };
    m_page->StartUpload(writeFile(dir, "tone.wav", pattern(300)), false);
    // The device never says it is ready, so the upload keeps waiting in short rounds.
    ASSERT_TRUE(m_page->IsUploading());
    // No event is handled from here to the end of the table, so the upload still waits
    // for the device at every press.
    const QString view = m_page->m_editRecv->toPlainText();
    const struct {
        const char* what;
        int id;
    } presses[] = {
        { "Send", P::kBtnSend },
        { "signal test", 1017 },
        { "SIM test, which empties the view first", 1010 },
        { "SMS test", 1030 },
        { "infrared toggle", P::kBtnInfrared },
        { "wave upload", P::kBtnWave },
        { "text upload", P::kBtnText },
    };
    m_page->m_editSend->setPlainText("%IMEI");
    int beeps = 0;
    for (const auto& press : presses) {
        m_dlg->m_stcStatus->clear();
        m_page->OnCommand(press.id);
        EXPECT_EQ(m_dlg->m_stcStatus->text(), m_dlg->m_strDeviceBusy) << press.what;
        EXPECT_EQ(m_beeps, ++beeps) << press.what;
        // Refused presses leave the view alone, even the SIM test that would otherwise empty it.
        EXPECT_EQ(m_page->m_editRecv->toPlainText(), view) << press.what;
    }
    // The infrared press is refused before it toggles, so the caption keeps its first state.
    EXPECT_EQ(m_page->GetDlgItemText(P::kBtnInfrared), QStringLiteral("开红外"));
    EXPECT_TRUE(m_prompts.calls().isEmpty());

    // The device never says it is ready: the upload ends, and the line is the
    // terminal's again.
    ASSERT_TRUE(pagetest::pumpUntil([&] { return !m_page->IsUploading(); }));
    sendTyped("%VER");
    ASSERT_TRUE(hears("%VER"));
    const QList<QByteArray> lines = heard();
    // None of the refused writes reached the device.
    for (const char* refused : { "%IMEI", "%ATAT+CSQ", "%SM1", "%TMMSMS13800000000", "%IFLEDON" })
        EXPECT_FALSE(lines.contains(refused)) << refused;
}
