// The stored message texts page: the growing list and its index rules, the hidden
// system word list, edit and delete (at once, unframed, then a reload), a sorted list
// that still edits the text the user picked, UCS-2 texts, the script block; and an
// edit round trip through the simulated device.
#include "pages/basic/PageAllSms.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/TextCoding.h"
#include "platform/ScriptedPrompts.h"
#include "ui/DataTipListCtrl.h"
#include "ui/InputSms.h"

#include <QGroupBox>
#include <QHeaderView>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageAllSms;

namespace
{

// Fixture: prompts answers the modal dialogs the page opens, in the order they were queued.
struct AllSmsPage : pagetest::OnLink<CPageAllSms> {
    // g_bUcsCharset is global, so it is put back here after tests that switch it on.
    ~AllSmsPage() override { g_bUcsCharset = false; }
    int rows() const { return page.m_listSms->GetItemCount(); }
    QString sms(int n) const { return page.m_listSms->GetItemText(n, 1); }
    // Selects by item index, not by on-screen place, which matters once the list is sorted.
    void select(int n) { page.m_listSms->SetItemState(n, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }
    // Fills the dialog's text edit and confirms it, as a user typing and pressing OK would.
    static void enterText(CDialog& dialog, const QString& text)
    {
        dialog.SetDlgItemText(CInputSms::kEditText, text);
        dialog.OnOK();
    }
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(AllSmsPage, ListsStartAsTheyShould)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Message texts");
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(page.m_listSms->GetColumnHeading(1), "Message text");
    // The hidden system word list holds 103 rows, No.0 to No.102, from the start.
    EXPECT_EQ(page.m_listSysChar->GetItemCount(), 103);
    EXPECT_EQ(page.m_listSysChar->GetItemText(102, 0), "No.102");
    EXPECT_TRUE(page.m_listSysChar->isHidden());
}

TEST_F(AllSmsPage, TextLinesGrowTheListAndNeverPastForty)
{
    struct Case {
        const char* value; // after "$SMS"
        int rows;
        int row; // the row that shows text, -1: none
        const char* text;
    };
    // Cases apply in order. A valid index grows the list to index + 1 rows, so "3" gives 4 rows
    // and "07" gives 8. One separator after the digits is skipped. Indexes above 40, overlong
    // numbers and lines without a leading digit leave the list as it was. "40" makes 41 rows.
    const Case cases[] = {
        { "3 Door open", 4, 3, "Door open" },
        { "07 Pump", 8, 7, "Pump" }, // leading zero
        { "05  Two blanks", 8, 5, " Two blanks" }, // one separator skipped, whatever it is
        { "06", 8, 6, "" },
        { "02:colon", 8, 2, "colon" },
        { "41 Too far", 8, -1, "" },
        { "99999999999 Far", 8, -1, "" },
        { "999999999999999 Far", 8, -1, "" },
        { "C +8613800755500", 8, -1, "" }, // "$SMSC": no digit first
        { "", 8, -1, "" },
        { "\xd6\xd0 x", 8, -1, "" },
        { "40 Last", 41, 40, "Last" },
    };
    for (const Case& c : cases) {
        page.SetSmsText(c.value);
        EXPECT_EQ(rows(), c.rows) << c.value;
        if (c.row >= 0) {
            EXPECT_EQ(sms(c.row), c.text) << c.value;
        }
    }
    // Row 0 was created by the growth but never given text.
    EXPECT_EQ(sms(0), "");
    EXPECT_EQ(page.m_listSms->GetItemText(40, 0), "No.40");
    // resets and reloads blank the texts, the rows stay
    page.ResetControls();
    EXPECT_EQ(rows(), 41);
    EXPECT_EQ(sms(40), "");
    page.Reload();
    EXPECT_EQ(rows(), 41);
    // Reload asks for the message texts and the system words in a single write.
    EXPECT_EQ(link.takeLog(), QStringList { "write %DUMP_ROMSMS\\r%SYSCHAR_DUMP\\r" });
}

TEST_F(AllSmsPage, SystemWordsFillTheHiddenListOnly)
{
    // Route C53 feeds the hidden list by index. 103 is past its last row and "x" has no index, so
    // neither changes it, and the visible list is untouched.
    page.OnRoute(RouteRow::C53, "5 ON", -1);
    page.OnRoute(RouteRow::C53, "102 END", -1);
    page.OnRoute(RouteRow::C53, "103 PAST", -1);
    page.OnRoute(RouteRow::C53, "x", -1);
    EXPECT_EQ(page.m_listSysChar->GetItemText(5, 1), "ON");
    EXPECT_EQ(page.m_listSysChar->GetItemText(102, 1), "END");
    EXPECT_EQ(page.m_listSysChar->GetItemCount(), 103);
    EXPECT_EQ(rows(), 0);
    // Route C52 is the path for message texts.
    page.OnRoute(RouteRow::C52, "1 Text", -1);
    EXPECT_EQ(sms(1), "Text");
    page.ResetControls();
    // Reset blanks the system words as well.
    EXPECT_EQ(page.m_listSysChar->GetItemText(102, 1), "");
}

TEST_F(AllSmsPage, EditSendsAtOnceUnframedThenReloads)
{
    page.SetSmsText("03 Door open");
    select(3);
    // The queued handler runs when OnEditText opens the input dialog, which arrives holding the
    // selected row's text.
    prompts.queueModal([](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(CInputSms::kEditText), "Door open");
        enterText(dialog, QStringLiteral("Door\nopen %ATF"));
    });
    page.OnEditText();
    // The newline is dropped and "%ATF" goes out inside the text. The edit is sent at once with a
    // 2000 wait and no start or commit lines, and then the page reloads.
    EXPECT_THAT(
        link.takeLog(), ElementsAre("send 2000 %S03Dooropen %ATF\\r\\n", "write %DUMP_ROMSMS\\r%SYSCHAR_DUMP\\r"));
    // an empty text sends the delete form
    prompts.queueModal([](CDialog& dialog) { enterText(dialog, QString()); });
    page.OnEditText();
    // %S followed by only the two-digit index is the delete form.
    EXPECT_EQ(link.sent.value(0), "%S03\r\n");
    link.takeLog();
    // Delete opens no dialog and sends the same form as an empty edit.
    page.OnDeleteText();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %S03\\r\\n", "write %DUMP_ROMSMS\\r%SYSCHAR_DUMP\\r"));
}

TEST_F(AllSmsPage, CancelAndNoSelectedRowSendNothing)
{
    page.SetSmsText("03 Door open");
    // No row is selected, so neither handler opens a dialog.
    page.OnEditText();
    page.OnDeleteText();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 0);
    select(3);
    // A cancelled dialog sends nothing.
    prompts.queueModal(IDCANCEL);
    page.OnEditText();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 1);
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(AllSmsPage, AfterAHeadingSortTheRowShowingTextSevenEditsTextSeven)
{
    const char* texts[] = { "Kilo", "Delta", "Bravo", "Echo", "Alpha", "India", "Golf", "Charlie", "Hotel", "Juliet" };
    for (int n = 0; n < 10; ++n)
        page.SetSmsText(QByteArray::number(n) + ' ' + texts[n]);
    // Sorts on the text column, so on-screen places no longer match item indexes.
    page.m_listSms->OnHeaderItemClick(1, 0);
    // "Charlie" is third in the sorted list; pick it where it is shown
    const int shownAt = 2;
    // logicalIndex maps the on-screen place back to the item, here item 7.
    const int item = page.m_listSms->verticalHeader()->logicalIndex(shownAt);
    ASSERT_EQ(sms(item), "Charlie");
    select(item);
    prompts.queueModal([](CDialog& dialog) { enterText(dialog, QStringLiteral("Chase")); });
    page.OnEditText();
    // The index sent is the item's own, 07, not its on-screen place 2.
    EXPECT_EQ(link.sent.value(0), "%S07Chase\r\n");
    // answers still land on their own rows
    page.SetSmsText("07 Charlie");
    EXPECT_EQ(sms(7), "Charlie");
}

TEST_F(AllSmsPage, UcsTextsAreShownDecodedAndSentAndScriptedInHex)
{
    g_bUcsCharset = true;
    // Each four hex digits are one UCS-2 code unit: 0041 is A and 0042 is B.
    page.SetSmsText("01 00410042");
    EXPECT_EQ(sms(1), "AB");
    // The script keeps the hex form, and row 0, which has no text, goes out in the delete form.
    EXPECT_TRUE(pagetest::scriptOf(page).endsWith("%S00\r\r\n%S0100410042\r\r\n"));
    select(1);
    prompts.queueModal([](CDialog& dialog) { enterText(dialog, QStringLiteral("A\nB")); });
    page.OnEditText();
    // the line break of the multi-line editor goes out as its code units
    EXPECT_EQ(link.sent.value(0), "%S010041000D000A0042\r\n");
}

TEST_F(AllSmsPage, ScriptWritesEveryRowEmptyOnesInTheDeleteForm)
{
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageAllSms/script-empty.txt"));
    page.SetSmsText("0 Power failure");
    // After these two lines the list has rows 0 to 3, and rows 1 and 2 have no text.
    page.SetSmsText("03 Door open");
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageAllSms/script.txt"));
    EXPECT_TRUE(link.log.isEmpty());
}

namespace
{

class AllSmsOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageAllSms>(PageId::AllSms);
        startOnSim([this] {
            m_page = static_cast<CPageAllSms*>(m_dlg->Pages().Dialog(PageId::AllSms));
            // The page counts as loaded once row 40 shows the device's text "Service call".
            return m_page && m_page->m_listSms->GetItemText(40, 1) == "Service call";
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageAllSms* m_page = nullptr;
};

} // namespace

TEST_F(AllSmsOnSim, AnEditAndADeleteRoundTripThroughTheDevice)
{
    EXPECT_EQ(m_page->m_listSms->GetItemText(7, 1), "Pump stopped");
    EXPECT_EQ(m_page->m_listSysChar->GetItemText(102, 1), "END");
    // Selects item 7 by the selected state alone, without focus.
    m_page->m_listSms->SetItemState(7, LVIS_SELECTED, LVIS_SELECTED);
    m_prompts.queueModal([](CDialog& dialog) {
        dialog.SetDlgItemText(CInputSms::kEditText, QStringLiteral("Pump restarted"));
        dialog.OnOK();
    });
    m_page->OnEditText();
    // %SYSCHAR_DUMP is the second request of the reload, so hearing it means both the edit and the
    // reload reached the device.
    ASSERT_TRUE(hears("%SYSCHAR_DUMP"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->m_listSms->GetItemText(7, 1) == "Pump restarted"; }));
    heard();
    // Item 7 is still selected, so the delete removes the text just written.
    m_page->OnDeleteText();
    ASSERT_TRUE(hears("%SYSCHAR_DUMP"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->m_listSms->GetItemText(40, 1) == "Service call"; }));
    // The device's answer leaves row 7 blank while the list keeps its 41 rows.
    EXPECT_EQ(m_page->m_listSms->GetItemText(7, 1), "");
    EXPECT_EQ(m_page->m_listSms->GetItemCount(), 41);
}
