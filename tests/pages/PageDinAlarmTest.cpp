// The digital input alarm texts page: the two groups of rows, the "$SMS" setter with
// odd, short and out-of-range values, edits and deletes that go at once and reload, the
// memo box that sends on a click only; and a round trip through the simulated device.
#include "pages/io/PageDinAlarm.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/TextCoding.h"
#include "platform/ScriptedPrompts.h"
#include "ui/InputSms.h"
#include "ui/ListCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageDinAlarm;

namespace
{

// Fixture for the input alarm texts page. The destructor clears the global UCS flag, so a test
// that sets it cannot change how later tests encode text. typing() returns a dialog handler that
// enters a text and presses OK.
struct DinAlarmPage : pagetest::OnLink<CPageDinAlarm> {
    ~DinAlarmPage() override { g_bUcsCharset = false; }
    CListCtrl& list() { return *page.m_list; }
    QString text(int n) { return list().GetItemText(n, 1); }
    QStringList texts()
    {
        QStringList all;
        for (int n = 0; n < 8; ++n)
            all << text(n);
        return all;
    }
    static std::function<void(CDialog&)> typing(const QString& typed)
    {
        return [=](CDialog& dialog) {
            dialog.SetDlgItemText(CInputSms::kEditText, typed);
            dialog.OnOK();
        };
    }
    ScriptedPrompts prompts;
};

} // namespace

// Rows 0 to 3 and rows 4 to 7 form two groups with their own image, and each group is captioned
// No.0 to No.3.
TEST_F(DinAlarmPage, EightRowsInTwoGroupsOfFour)
{
    ASSERT_EQ(list().GetItemCount(), 8);
    ASSERT_EQ(list().GetColumnCount(), 2);
    EXPECT_EQ(list().GetColumnWidth(0), 120);
    EXPECT_EQ(list().GetColumnWidth(1), 220);
    EXPECT_EQ(list().GetColumnHeading(1), "Message text");
    const char* labels[] = { "No.0", "No.1", "No.2", "No.3", "No.0", "No.1", "No.2", "No.3" };
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(list().GetItemText(n, 0), labels[n]) << n;
        EXPECT_EQ(list().GetItemImage(n), n < 4 ? 0 : 1) << n;
    }
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Input alarm texts");
    EXPECT_EQ(page.m_chkSmsMemo->text(), "Add the input's state to its alarm message");
    // the previous-message button exists, captioned, and is never shown
    EXPECT_EQ(page.GetDlgItemText(P::kBtnPrevSms), "Previous message");
    // Visibility is only meaningful once the page and its host are shown.
    host.show();
    page.show();
    EXPECT_FALSE(page.IsDlgItemVisible(P::kBtnPrevSms));
    EXPECT_TRUE(page.IsDlgItemVisible(P::kChkSmsMemo));
}

TEST_F(DinAlarmPage, TextsZeroToSevenOnly)
{
    // Row 5 is the second row of the second group, so its caption reads "No.1".
    page.OnRoute(RouteRow::C52, "5 Window closed", -1);
    EXPECT_EQ(text(5), "Window closed");
    EXPECT_EQ(list().GetItemText(5, 0), "No.1");
    page.SetSmsText("03 Door");
    EXPECT_EQ(text(3), "Door");
    page.SetSmsText("3 ");
    EXPECT_EQ(text(3), "");
    // After the number and one separator, the rest of the line is the text, blanks and commas
    // included.
    page.SetSmsText("6,a b,c");
    EXPECT_EQ(text(6), "a b,c");
    page.SetSmsText("7"); // the line ends after the number: an empty text
    EXPECT_EQ(text(7), "");
    // With the UCS flag set, the text arrives as four hex digits per character. "0041", "0042" and
    // "0043" give "ABC".
    g_bUcsCharset = true;
    page.SetSmsText("0 004100420043");
    EXPECT_EQ(text(0), "ABC");
    g_bUcsCharset = false;

    // These are rejected: rows 8 and 40 past the last row, a non-number, an empty text, a leading
    // blank, an overflowing number, and a negative.
    const QStringList before = texts();
    for (const char* value :
        { "8 Other page", "40 Far", "x Text", "", " 1 Blank first", "99999999999 Far", "-1 Minus" })
        page.SetSmsText(value);
    EXPECT_EQ(texts(), before);
}

TEST_F(DinAlarmPage, EditSendsTheTextThenReloads)
{
    page.SetSmsText("2 Old");
    list().SelectItem(2);
    QString opened;
    // Records the text the editor opens with, then types one that contains a CR LF.
    prompts.queueModal([&](CDialog& dialog) {
        opened = dialog.GetDlgItemText(CInputSms::kEditText);
        typing(QStringLiteral("Smoke\r\nalarm"))(dialog);
    });
    page.OnDblclkList();
    QApplication::processEvents();
    EXPECT_EQ(opened, "Old");
    // a typed line break never ends the command early
    EXPECT_THAT(link.takeLog(), ElementsAre("send 3000 %S02Smokealarm\\r\\n", "send 3000 %DUMP_ROMSMS\\r"));
    EXPECT_EQ(text(2), ""); // blanked by the reload; the device's answer fills it

    // With the UCS flag set, the typed text is sent as hex. "Door" goes out as 0044 006F 006F
    // 0072.
    g_bUcsCharset = true;
    list().SelectItem(6);
    prompts.queueModal(typing(QStringLiteral("Door")));
    page.OnEditText();
    EXPECT_EQ(link.sent.value(0), "%S060044006F006F0072\r\n");
}

TEST_F(DinAlarmPage, DeleteFromTheRowMenuSendsTheNumberAlone)
{
    list().SelectItem(6);
    // The right-click menu is built as a child of the page, so findChild can reach it.
    page.OnRclickList(QPoint(10, 10));
    QMenu* menu = page.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Delete");
    // Deleting sends the row number with no text, followed by the same reload an edit sends.
    menu->actions()[0]->trigger();
    QApplication::processEvents();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 3000 %S06\\r\\n", "send 3000 %DUMP_ROMSMS\\r"));
}

TEST_F(DinAlarmPage, NoRowOrCancelSendsNothing)
{
    // With no row selected, neither posted command opens the editor.
    list().SelectItem(-1);
    page.PostCommand(pagectl::kRowEdit);
    page.PostCommand(pagectl::kRowDelete);
    QApplication::processEvents();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 0);
    list().SelectItem(1);
    // A cancelled editor is counted as opened but sends nothing.
    prompts.queueModal(IDCANCEL);
    page.OnEditText();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 1);
    EXPECT_TRUE(link.takeLog().isEmpty());
}

TEST_F(DinAlarmPage, TheMemoBoxSendsOnAClickOnlyAndNeverReloads)
{
    // Each click sends the box's new state, 1 then 0, and no reload follows.
    page.m_chkSmsMemo->click();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 3000 %DINSMSMEMO1\\r\\n"));
    page.m_chkSmsMemo->click();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 3000 %DINSMSMEMO0\\r\\n"));
    // the router ticks it from an answer: nothing goes back
    page.CheckDlgButton(P::kChkSmsMemo, 1);
    QApplication::processEvents();
    EXPECT_TRUE(link.takeLog().isEmpty());

    // while another operation holds the device the click sends nothing and the box
    // shows what the device was last told
    DeviceTransaction other(&link, nullptr);
    page.m_chkSmsMemo->click();
    EXPECT_TRUE(link.takeLog().isEmpty());
    // The box was ticked by the earlier call, and the refused click does not leave it unticked.
    EXPECT_TRUE(page.m_chkSmsMemo->isChecked());
}

TEST_F(DinAlarmPage, ResetReloadAndThePreviousMessageRequest)
{
    page.SetSmsText("1 Text");
    page.CheckDlgButton(P::kChkSmsMemo, 1);
    // ResetControls blanks the texts and the box, keeps the row captions, and sends nothing.
    page.ResetControls();
    EXPECT_EQ(texts(), QStringList(8, QString()));
    EXPECT_FALSE(page.m_chkSmsMemo->isChecked());
    EXPECT_EQ(list().GetItemText(4, 0), "No.0");
    EXPECT_TRUE(link.takeLog().isEmpty());

    page.OnPrevSms();
    // The request is written without waiting, and then the texts are reloaded with a wait.
    EXPECT_THAT(link.takeLog(), ElementsAre("write %PREVSMS1\\r", "send 3000 %DUMP_ROMSMS\\r"));
    page.IgnoreText(QStringLiteral("x"));
    EXPECT_TRUE(link.takeLog().isEmpty());
    // the page writes no script block
    EXPECT_EQ(pagetest::scriptOf(page), QByteArray());
}

namespace
{

// Setup waits until the full read has filled row 7's text, so the page starts from the device's
// stored values.
class DinAlarmOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageDinAlarm>(PageId::DinAlarm);
        startOnSim([this] {
            m_page = static_cast<CPageDinAlarm*>(m_dlg->Pages().Dialog(PageId::DinAlarm));
            return m_page && m_page->m_list->GetItemText(7, 1) == "Pump stopped";
        });
        ASSERT_NE(m_page, nullptr);
    }
    QString text(int n) const { return m_page->m_list->GetItemText(n, 1); }
    CPageDinAlarm* m_page = nullptr;
};

} // namespace

TEST_F(DinAlarmOnSim, AFullReadFillsTheTextsAndAnEditAndTheBoxRoundTrip)
{
    EXPECT_EQ(text(0), "Front door opened");
    EXPECT_EQ(text(3), "");
    EXPECT_TRUE(m_page->m_chkSmsMemo->isChecked());

    m_page->m_list->SelectItem(3);
    m_prompts.queueModal([](CDialog& dialog) {
        dialog.SetDlgItemText(CInputSms::kEditText, QStringLiteral("Gate opened"));
        dialog.OnOK();
    });
    // The posted edit goes through the row command and the queued dialog. Its reload writes the
    // new text back into row 3.
    m_page->PostCommand(pagectl::kRowEdit);
    ASSERT_TRUE(hears("%DUMP_ROMSMS"));
    EXPECT_THAT(heard(), ElementsAre("%S03Gate opened", "%DUMP_ROMSMS"));
    EXPECT_EQ(text(3), "Gate opened");

    m_page->m_chkSmsMemo->click();
    // Waits until the device has stored the unticked state, not only until the line has been sent.
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_device->storedLine("$DINSMS_MEMO") == "$DINSMS_MEMO 0"; }));
    EXPECT_THAT(heard(), ElementsAre("%DINSMSMEMO0"));

    // an answer that ticks the box through the receive path sends nothing back
    const QByteArray answer = "$DINSMS_MEMO 1\r\n";
    // Feeds the answer through the window's receive path, the same way a device line arrives.
    // pumpFor then gives any echo time to go out.
    m_dlg->OnCommData(answer.constData(), int(answer.size()));
    pagetest::pumpFor(300);
    EXPECT_TRUE(m_page->m_chkSmsMemo->isChecked());
    EXPECT_TRUE(heard().isEmpty());
}
