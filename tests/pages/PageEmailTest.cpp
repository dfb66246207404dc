// The MMS e-mail recipients page: the two rows and their captions, the routed "$EM"
// answers with indexes outside the table, the reset before a full read, and the editor
// (its command ends in CR alone; no selected row sends nothing); and an edit that
// round-trips through the simulated device.
#include "pages/links/PageEmail.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "platform/ScriptedPrompts.h"
#include "ui/InputPhone.h"
#include "ui/ListCtrl.h"

#include <QApplication>
#include <QLabel>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

struct EmailPage : pagetest::OnLink<CPageEmail> {
    QStringList addresses() const
    {
        // Column 1 of rows 0 and 1 holds the addresses, so each check compares the whole table at
        // once; column 0 holds the row caption such as "No.1".
        return { page.m_listEmails->GetItemText(0, 1), page.m_listEmails->GetItemText(1, 1) };
    }
    // Queued answers stand in for the editor dialog, and count() tells how many modal dialogs the
    // page opened.
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(EmailPage, TwoRowsTwoColumnsAndTheirCaptions)
{
    EXPECT_EQ(page.GetDlgItemText(CPageEmail::kStcTitle), "MMS e-mail recipients");
    ASSERT_EQ(page.m_listEmails->GetItemCount(), 2);
    ASSERT_EQ(page.m_listEmails->GetColumnCount(), 2);
    EXPECT_EQ(page.m_listEmails->GetColumnHeading(1), "E-mail address");
    EXPECT_EQ(page.m_listEmails->GetColumnWidth(0), 120);
    EXPECT_EQ(page.m_listEmails->GetColumnWidth(1), 160);
    EXPECT_EQ(page.m_listEmails->GetItemText(1, 0), "No.1");
    EXPECT_EQ(page.m_listEmails->GetItemImage(1), 0);
    EXPECT_EQ(addresses(), QStringList({ "", "" }));
}

TEST_F(EmailPage, RoutedAddressesFillOnlyTheRowTheyName)
{
    struct Case {
        QByteArrayView text;
        int index;
        QStringList shown;
    };
    // Index 5 and index -1 both fall outside the two rows and change nothing, and an empty text
    // with index 1 leaves row 1 blank.
    const Case cases[] = {
        { "alarms@example.com", 0, { "alarms@example.com", "" } },
        { "duty@example.org", 1, { "", "duty@example.org" } }, { "x@y", 5, { "", "" } }, // no such row
        { "x@y", -1, { "", "" } }, { "", 1, { "", "" } }, // a short line: empty
    };
    for (const Case& c : cases) {
        // Each case starts from blank rows; without the reset, row 0 from the first case would
        // still show in the second case's expectation.
        page.ResetControls();
        page.OnRoute(RouteRow::C36, c.text, c.index);
        EXPECT_EQ(addresses(), c.shown) << c.index;
    }
    // Only the C36 row reaches this page, so a C35 answer for index 0 leaves both addresses blank.
    page.OnRoute(RouteRow::C35, "a@b", 0); // not the page's row
    EXPECT_EQ(addresses(), QStringList({ "", "" }));
    // Routed answers only fill rows and send nothing to the link.
    EXPECT_TRUE(pagetest::scriptOf(page).isEmpty());
}

TEST_F(EmailPage, AnEditSendsTheAddressThenBlanksAndAsksWithoutWaiting)
{
    // Both rows are filled first, so the blank table after the edit shows that the edit clears
    // every row, not just the edited one.
    page.OnRoute(RouteRow::C36, "old@example.com", 1);
    page.OnRoute(RouteRow::C36, "keep@example.com", 0);
    page.m_listEmails->SelectItem(1);
    QString opened;
    int hidden = -1;
    // The handler records what the editor opened with and whether the hide flag was set, then
    // types text with an embedded CRLF.
    prompts.queueModal([&](CDialog& dialog) {
        auto& dlg = static_cast<CInputPhone&>(dialog);
        opened = dlg.GetDlgItemText(CInputPhone::kEditPhone);
        hidden = dlg.m_bHideAbilities;
        dlg.SetDlgItemText(CInputPhone::kEditPhone, "new@example.com\r\n%ATF");
        dlg.OnOK();
    });
    // The edit runs from the event loop, so processEvents is needed before the log holds anything.
    page.PostCommand(pagectl::kRowEdit);
    QApplication::processEvents();
    EXPECT_EQ(opened, "old@example.com");
    EXPECT_EQ(hidden, 1);
    // the command ends in CR alone; a typed line break never ends it early
    EXPECT_THAT(link.takeLog(), ElementsAre("send 3000 %EM1new@example.com%ATF\\r", "write %DUMP_MMS\\r"));
    // The rows are blanked right after the send, ahead of the "%DUMP_MMS" reload.
    EXPECT_EQ(addresses(), QStringList({ "", "" }));
    // The page leaves no transaction open because it does not wait for the device to answer.
    EXPECT_FALSE(link.InTransaction());
}

TEST_F(EmailPage, CancelOrNoSelectedRowSendsNothing)
{
    page.OnRoute(RouteRow::C36, "keep@example.com", 0);
    page.m_listEmails->SelectItem(-1);
    // With no selected row the editor never opens, so the modal count stays at 0.
    page.OnEditRow();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 0);
    page.m_listEmails->SelectItem(0);
    // The cancelled editor is the only modal opened; it sends nothing and keeps row 0.
    prompts.queueModal(IDCANCEL);
    page.OnEditRow();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 1);
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_EQ(addresses(), QStringList({ "keep@example.com", "" }));
}

namespace
{

class EmailOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        // The page type is registered before the window starts, so the window can create it.
        PageRegistry::Register<CPageEmail>(PageId::Email);
        // The wait ends only once row 1's address is filled, which is when the full read has
        // reached the page.
        startOnSim([this] {
            m_page = static_cast<CPageEmail*>(m_dlg->Pages().Dialog(PageId::Email));
            return m_page && !m_page->m_listEmails->GetItemText(1, 1).isEmpty();
        });
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        pagetest::SimWindow::TearDown();
        // The page type is unregistered only after the base teardown has closed the window that
        // uses it.
        PageRegistry::Unregister(PageId::Email);
    }
    CPageEmail* m_page = nullptr;
};

} // namespace

TEST_F(EmailOnSim, TheFullReadFillsTheAddressesAndAnEditRoundTrips)
{
    EXPECT_EQ(m_page->m_listEmails->GetItemText(0, 1), "alarms@example.com");
    EXPECT_EQ(m_page->m_listEmails->GetItemText(1, 1), "duty@example.org");
    m_page->m_listEmails->SelectItem(0);
    m_prompts.queueModal([](CDialog& dialog) {
        dialog.SetDlgItemText(CInputPhone::kEditPhone, "ops@example.net");
        dialog.OnOK();
    });
    // A snapshot of the bytes received so far lets the check see only what the edit sent.
    const QByteArray before = m_device->received();
    m_page->OnEditRow();
    ASSERT_TRUE(hears("%DUMP_MMS"));
    // The device gets the row-0 command and then the reload, each ending in a single CR.
    EXPECT_EQ(m_device->received().mid(before.size()), QByteArray("%EM0ops@example.net\r%DUMP_MMS\r"));
    // The new address shows only after the device answers the reload, so the test pumps events
    // until it appears; row 1 stays as the read left it.
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->m_listEmails->GetItemText(0, 1) == "ops@example.net"; }));
    EXPECT_EQ(m_page->m_listEmails->GetItemText(1, 1), "duty@example.org");
}
