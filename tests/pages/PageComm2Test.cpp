// The RS-485 port page: what each answer shows (with the device's fixed offsets), the
// one unframed setting line of Save and the dump request written after it, the text
// sent with its line breaks inside, and no script block; and a save that round-trips
// through the simulated device.
#include "pages/links/PageComm2.h"

#include "PageTest.h"
#include "SimWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageComm2;

namespace
{

struct Comm2Page : pagetest::OnLink<CPageComm2> {
    QString text(int id) const { return page.GetDlgItemText(id); }
};

} // namespace

TEST_F(Comm2Page, CaptionsAndTheParityList)
{
    EXPECT_EQ(text(P::kLabelBps), "Speed (bit/s)");
    EXPECT_EQ(text(P::kLabelStopBits), "Stop bits");
    EXPECT_EQ(text(P::kBtnSend), "Send");
    EXPECT_EQ(text(P::kBtnSave), "Save");
    ASSERT_EQ(page.ComboGetCount(P::kCboParity), 5);
    EXPECT_EQ(page.ComboGetLBText(P::kCboParity, 2), "EVEN_PARITY");
    EXPECT_EQ(page.ComboGetLBText(P::kCboParity, 4), "MASK_PARITY_1");
    EXPECT_EQ(page.ComboGetCurSel(P::kCboParity), -1);
}

TEST_F(Comm2Page, EachAnswerShowsInItsControl)
{
    struct Case {
        const char* line;
        int id;
        const char* shown; // a text, or the parity index
    };
    const Case cases[] = {
        { "$UART2BPS 9600", P::kEditBps, "9600" },
        { "$UART2BPS9600", P::kEditBps, "600" }, // byte 10 is the second digit
        { "$UART2PARITY 2", P::kCboParity, "2" },
        { "$UART2PARITY 5", P::kCboParity, "-1" }, // no such item
        { "$UART2PARITY 4", P::kCboParity, "4" },
        { "$UART2DATABITS 8", P::kEditDataBits, "8" },
        { "$UART2STOPBITS 1", P::kEditStopBits, "1" },
        { "$UART2PARITY", P::kCboParity, "0" }, // nothing there reads as 0
        { "$UART2BPS", P::kEditBps, "" },
        { "$UART2STOPBITS", P::kEditStopBits, "" },
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        if (c.id == P::kCboParity)
            EXPECT_EQ(page.ComboGetCurSel(c.id), QByteArray(c.shown).toInt()) << c.line;
        else
            EXPECT_EQ(text(c.id), QString::fromLatin1(c.shown)) << c.line;
    }
    // the first key found wins; other lines change nothing
    page.ParseLine("$UART2BPS 4800 $UART2DATABITS 7");
    EXPECT_EQ(text(P::kEditBps), "4800 $UART2DATABITS 7");
    EXPECT_EQ(text(P::kEditDataBits), "8");
    page.ParseLine("$UART0BPS 115200");
    EXPECT_EQ(text(P::kEditBps), "4800 $UART2DATABITS 7");
}

TEST_F(Comm2Page, SaveSendsOneUnframedLineThenAsksWithoutWaiting)
{
    for (const char* line : { "$UART2BPS 9600", "$UART2PARITY 2", "$UART2DATABITS 8", "$UART2STOPBITS 1" })
        page.ParseLine(line);
    page.GetDlgItemAs<QPushButton>(P::kBtnSave)->click();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %UART2CP9600,2,8,1\\r", "write %DUMP_SYS\\r"));
    EXPECT_EQ(text(P::kEditBps), "9600"); // nothing is cleared

    // a list without a selection sends -1; typed line breaks never end the command
    page.ComboSetCurSel(P::kCboParity, -1);
    page.SetDlgItemText(P::kEditStopBits, "1\r\n%ATF");
    page.OnSave();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %UART2CP9600,-1,8,1%ATF\\r", "write %DUMP_SYS\\r"));

    DeviceTransaction other(&link);
    page.OnSave();
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(Comm2Page, ReloadEmptiesTheFieldsAndAsks)
{
    page.ParseLine("$UART2BPS 9600");
    page.ParseLine("$UART2PARITY 1");
    page.OnReload();
    EXPECT_EQ(text(P::kEditBps), "");
    EXPECT_EQ(page.ComboGetCurSel(P::kCboParity), -1);
    EXPECT_THAT(link.takeLog(), ElementsAre("write %DUMP_SYS\\r"));
}

TEST_F(Comm2Page, TheTextGoesOutWithItsLineBreaksInside)
{
    page.GetDlgItemAs<QPlainTextEdit>(P::kEditSendText)->setPlainText("AT+X=1\nsecond line");
    page.GetDlgItemAs<QPushButton>(P::kBtnSend)->click();
    ASSERT_EQ(link.written.size(), 1);
    EXPECT_EQ(link.written[0], QByteArray("%UE2ASCAT+X=1\r\nsecond line\r"));
    EXPECT_TRUE(link.sent.isEmpty()); // not waited for
}

TEST_F(Comm2Page, NoScriptBlock)
{
    page.ParseLine("$UART2BPS 9600");
    EXPECT_TRUE(pagetest::scriptOf(page).isEmpty());
}

namespace
{

class Comm2OnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageComm2>(PageId::Comm2);
        startOnSim([this] {
            m_page = static_cast<CPageComm2*>(m_dlg->Pages().Dialog(PageId::Comm2));
            return m_page && m_page->GetDlgItemText(P::kEditStopBits) == "1";
        });
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        pagetest::SimWindow::TearDown();
        PageRegistry::Unregister(PageId::Comm2);
    }
    CPageComm2* m_page = nullptr;
};

} // namespace

TEST_F(Comm2OnSim, TheFullReadFillsThePageAndASaveRoundTrips)
{
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditBps), "19200");
    EXPECT_EQ(m_page->ComboGetCurSel(P::kCboParity), 2);
    m_page->SetDlgItemText(P::kEditBps, "4800");
    m_page->ComboSetCurSel(P::kCboParity, 1);
    m_page->SetDlgItemText(P::kEditDataBits, "7");
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_SYS"));
    EXPECT_THAT(heard(), ElementsAre("%UART2CP4800,1,7,1", "%DUMP_SYS"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditDataBits) == "7"; }));
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditBps), "4800");
    EXPECT_EQ(m_page->ComboGetCurSel(P::kCboParity), 1);
}
