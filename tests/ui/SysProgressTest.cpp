/*
 * Tests CSysProgress, a popup that shows device lines and command progress for a counted number of
 * ticks and hides when the count runs out. It can also disable the Save buttons and the table of
 * the page the main window shows, for fifteen ticks. The fixture stops the popup's own timer, so
 * each test calls OnTimer to tick it, and processEvents lets queued updates reach the widgets.
 * Captions, the icon and the text depend on the line. Lines arrive as bytes or QString, and what
 * follows %PW must be masked, in CHiddenLineList as well.
 */
#include "ui/SysProgress.h"

#include "link/SerialPort.h"
#include "ui/HiddenLineList.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QWindow>
#include <gmock/gmock.h>

namespace
{

// Returns whatever page the test sets, or null when no page is shown.
struct FakeMainWindow : CurrentPageProvider {
    CDialog* GetCurrentPage() const override { return current; }
    CDialog* current = nullptr;
};

// A page with two Save buttons, a main table and a Reload button.
struct FakePage : CDialog {
    // Ids 3000 and 3001 are the Save buttons, 1420 is Reload and 4001 is the main table.
    FakePage()
    {
        for (int id : { 3000, 3001, 1420 })
            RegisterControl(id, new QPushButton(this));
        RegisterControl(4001, new QWidget(this));
    }
    // busy and free are not opposites: a page with only some of the three controls disabled is
    // neither.
    bool busy() const { return !IsDlgItemEnabled(3000) && !IsDlgItemEnabled(3001) && !IsDlgItemEnabled(4001); }
    bool free() const { return IsDlgItemEnabled(3000) && IsDlgItemEnabled(3001) && IsDlgItemEnabled(4001); }
};

class SysProgressTest : public ::testing::Test
{
protected:
    SysProgressTest()
        : popup(&mainWindow)
    {
        popup.Create(nullptr);
        // The tests tick the popup themselves.
        popup.KillTimer(CSysProgress::kTimerId);
        popup.m_strReading = QStringLiteral("Reading");
        popup.m_strProcessing = QStringLiteral("Processing");
        popup.m_strProgress = QStringLiteral("Progress: ");
        // The Wait and Done text is built from this global, so each test starts with a known
        // command.
        g_strLastCommand = QByteArrayLiteral("%DUMPS\r");
    }
    // One turn of the event loop: what the calls asked for reaches the screen.
    static void turn() { QCoreApplication::processEvents(); }
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            popup.OnTimer(CSysProgress::kTimerId);
    }

    FakeMainWindow mainWindow;
    CSysProgress popup;
};

} // namespace

TEST_F(SysProgressTest, ShowLineCaptionsByLineKindAndHidesWhenItsCountEnds)
{
    struct Case {
        QByteArray line;
        QString caption;
        bool icon;
    };
    // Only a line starting with $ gets the Reading caption and the icon. Any other line, even an
    // empty one, shows Processing.
    const Case cases[] = {
        { "$SMS0 Alarm", "Reading", true },
        { "Please wait", "Processing", false },
        { "*TMP 25.0", "Processing", false },
        { "", "Processing", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // The count is 4 and the bar moves two per tick from 1. After three ticks the bar is at 7,
        // and the fourth tick ends the count, hides the popup and puts the bar back to 1.
        popup.ShowLine(4, c.line);
        turn();
        EXPECT_TRUE(popup.isVisible());
        EXPECT_EQ(popup.windowTitle(), c.caption);
        EXPECT_EQ(!popup.m_ctlIcon->isHidden(), c.icon);
        EXPECT_EQ(popup.m_ctlText->text(), QString::fromLatin1(c.line));
        tick(3);
        EXPECT_TRUE(popup.isVisible());
        EXPECT_EQ(popup.m_ctlProgress->value(), 7) << "the bar moves two a tick";
        tick();
        EXPECT_FALSE(popup.isVisible());
        EXPECT_EQ(popup.m_ctlProgress->value(), 1);
    }
}

TEST_F(SysProgressTest, ANewLineRestartsTheCount)
{
    popup.ShowLine(2, QByteArrayView("$A"));
    tick();
    // The new line restarts the count at 2, so the popup survives the tick that would have ended
    // the first line.
    popup.ShowLine(2, QStringLiteral("Setup mode"));
    turn();
    EXPECT_EQ(popup.windowTitle(), "Processing");
    tick();
    EXPECT_TRUE(popup.isVisible());
    tick();
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(SysProgressTest, WaitThenDoneShowsTheLastCommandForThreeTicks)
{
    popup.ShowWait(1);
    // Done shows Progress: and the last command, carriage return included, for three ticks.
    popup.ShowDone();
    turn();
    EXPECT_TRUE(popup.isVisible());
    EXPECT_TRUE(popup.m_ctlIcon->isHidden());
    EXPECT_EQ(popup.m_ctlText->text(), "Progress: %DUMPS\r");
    tick(2);
    EXPECT_TRUE(popup.isVisible());
    tick();
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(SysProgressTest, AFloodOfLinesReachesTheScreenOncePerTurnWithTheLastLine)
{
    popup.ShowLine(4, QByteArrayView("$FIRST"));
    turn();
    // Each call only records the line and its tick count. The widgets update once, on the next
    // turn, from the latest state, which here is 6 ticks from the last ShowLine.
    for (int i = 0; i < 5000; ++i)
        popup.ShowLine(4, QByteArray("$LINE ") + QByteArray::number(i));
    popup.ShowWait(12);
    popup.ShowDone();
    popup.ShowLine(6, QByteArrayView("*LAST"));
    // Nothing of it is drawn line by line; the counts already follow the calls.
    EXPECT_EQ(popup.m_ctlText->text(), "$FIRST");
    EXPECT_EQ(popup.m_nShowTicks, 6);
    turn();
    EXPECT_EQ(popup.m_ctlText->text(), "*LAST");
    EXPECT_EQ(popup.windowTitle(), "Processing");
    EXPECT_TRUE(popup.m_ctlIcon->isHidden());
    EXPECT_TRUE(popup.isVisible());
}

TEST_F(SysProgressTest, DoneOnAHiddenPopupLeavesItHidden)
{
    // Done does not make a hidden popup appear.
    popup.ShowDone();
    for (int i = 0; i < 5; ++i) {
        tick();
        EXPECT_FALSE(popup.isVisible());
    }
}

TEST_F(SysProgressTest, DeviceTextIsShownAsPlainText)
{
    popup.ShowLine(4, QByteArrayView("$NAME <img src=\"file:///etc/passwd\">"));
    // Plain text keeps markup in device lines from being interpreted, so an image reference is
    // shown rather than loaded.
    EXPECT_EQ(popup.m_ctlText->textFormat(), Qt::PlainText);
}

TEST_F(SysProgressTest, PageBusyDisablesTheShownPageUntilFifteenTicksLaterAndAgainEveryFifteen)
{
    FakePage page;
    mainWindow.current = &page;
    // It returns true only when a page is shown. It disables that page's Save buttons and table
    // but leaves Reload enabled.
    ASSERT_TRUE(popup.EnablePageButtons(false));
    EXPECT_TRUE(page.busy());
    EXPECT_TRUE(page.IsDlgItemEnabled(1420)) << "Reload stays usable";
    // The page is enabled again on the fifteenth tick.
    tick(14);
    EXPECT_TRUE(page.busy());
    tick();
    EXPECT_TRUE(page.free());

    // The count keeps running while a page is shown.
    page.EnableDlgItem(3000, false);
    // The count starts over after each release, so a control disabled in the meantime comes back
    // on the next fifteenth tick.
    tick(14);
    EXPECT_FALSE(page.IsDlgItemEnabled(3000));
    tick();
    EXPECT_TRUE(page.IsDlgItemEnabled(3000));

    // Showing a page re-enables it at once.
    ASSERT_TRUE(popup.EnablePageButtons(false));
    // Enabling brings all three controls back at once, without waiting for the count.
    ASSERT_TRUE(popup.EnablePageButtons(true));
    EXPECT_TRUE(page.free());
}

TEST_F(SysProgressTest, WithoutAShownPageNothingChanges)
{
    FakePage page;
    ASSERT_FALSE(popup.EnablePageButtons(false)) << "the comm tool page makes no page current";
    // With no page shown, the count is never started.
    EXPECT_EQ(popup.m_nPageTicks, 0);
    EXPECT_TRUE(page.free());

    // The count stops when there is no shown page at its end.
    mainWindow.current = &page;
    popup.EnablePageButtons(false);
    mainWindow.current = nullptr;
    // No page is shown when the count ends, so the count drops to 0 and the page stays disabled.
    // It is not released even when shown again later.
    tick(15);
    EXPECT_EQ(popup.m_nPageTicks, 0);
    EXPECT_TRUE(page.busy());
    mainWindow.current = &page;
    tick(30);
    EXPECT_TRUE(page.busy());
}

TEST(SysProgressWindowTest, ShowsWithoutAskingForTheFocusAndHidesOnItsOwnTimer)
{
    QWidget mainWindow;
    mainWindow.show();
    CSysProgress popup;
    popup.Create(&mainWindow);
    // Here the popup's real timer runs instead of manual ticks.
    popup.ShowLine(2, "$DUMPR");
    QCoreApplication::processEvents();
    ASSERT_TRUE(popup.isVisible());
    // The window system is asked not to activate the popup. (The offscreen platform
    // of the tests activates every window it shows, so the focus itself is not checked.)
    ASSERT_NE(popup.windowHandle(), nullptr);
    // Showing without activation, refusing focus and having the main window as transient parent
    // together keep the popup from taking the keyboard.
    EXPECT_TRUE(popup.windowHandle()->property("_q_showWithoutActivating").toBool());
    EXPECT_TRUE(popup.windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(popup.windowHandle()->transientParent() == mainWindow.windowHandle());

    // Two ticks of the real 500 ms timer; the wait ends on the event, not on a time.
    QElapsedTimer clock;
    clock.start();
    // The popup was shown with count 2 and hides after two ticks of its timer. The loop allows up
    // to twenty seconds for that.
    while (popup.isVisible() && clock.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(SysProgressTest, SecretsNeverReachTheScreen)
{
    // The last command carries a secret after %PW.
    g_strLastCommand = QByteArrayLiteral("%PW654321\r");
    popup.ShowWait(2);
    turn();
    // The digits after %PW must not appear in the Wait text, yet the command name still does.
    EXPECT_FALSE(popup.m_ctlText->text().contains(QStringLiteral("654321"))) << popup.m_ctlText->text().toStdString();
    EXPECT_TRUE(popup.m_ctlText->text().startsWith(QStringLiteral("Progress: %PW")));
    // Masking applies to lines given as bytes and as QString alike.
    popup.ShowLine(2, "%PW 123456");
    turn();
    EXPECT_FALSE(popup.m_ctlText->text().contains(QStringLiteral("123456")));
    popup.ShowLine(2, QStringLiteral("%PW 777777"));
    turn();
    EXPECT_FALSE(popup.m_ctlText->text().contains(QStringLiteral("777777")));

    CHiddenLineList list;
    list.show();
    // The hidden line list masks %PW lines in the row it shows.
    list.AddLine("%PW 424242");
    turn();
    EXPECT_FALSE(list.item(0)->text().contains(QStringLiteral("424242")));
}

TEST_F(SysProgressTest, DeviceLinesAreShownFromTheProgramCodePage)
{
    // The device bytes are converted with the program's code page, so the non-ASCII bytes must
    // come out as the expected characters.
    popup.ShowLine(2, "$ \xB2\xFA\xC6\xB7\xD0\xCD\xBA\xC5 7310");
    turn();
    EXPECT_EQ(popup.m_ctlText->text(), QStringLiteral("$ 产品型号 7310"));
}
