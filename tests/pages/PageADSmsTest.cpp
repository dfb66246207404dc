// The analog alarm texts page: the "$SMS" texts 8 to 15 in rows 0 to 7, the four option
// answers, the unframed Save, the text editor's "#" split with and without UCS-2; and
// the options and a text round trip on the simulated device.
#include "pages/sensors/PageADSms.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/TextCoding.h"
#include "platform/ScriptedPrompts.h"
#include "ui/InputSms.h"
#include "ui/ListCtrl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageADSms;

namespace
{

// The destructor clears g_bUcsCharset because several tests set this global, and without the reset
// the setting would carry into whichever test runs next.
struct ADSmsPage : pagetest::OnLink<CPageADSms> {
    ~ADSmsPage() override { g_bUcsCharset = false; }
    CListCtrl& list() { return *page.m_list; }
    // Column 1 holds the alarm text; column 0 only holds the "No.n" label.
    QString text(int row) { return list().GetItemText(row, 1); }
    // Collects the eight text cells in row order, so a test can compare the whole page before and
    // after a batch of lines and show that none of them wrote anything.
    QStringList texts()
    {
        QStringList all;
        for (int r = 0; r < 8; ++r)
            all << text(r);
        return all;
    }
    bool checked(int id) { return page.IsDlgButtonChecked(id) != 0; }
    // Each modal answer queued here stands in for the user on the next dialog the page opens, such
    // as the text editor that OnEditText shows.
    ScriptedPrompts prompts;
};

} // namespace

// The labels repeat No.0 to No.3 in rows 4 to 7, so row r is labelled No.(r % 4); for example, row
// 7 shows "No.3".
TEST_F(ADSmsPage, EightRowsTwoPerInputAndTheOptions)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Analog alarm texts");
    ASSERT_EQ(list().GetItemCount(), 8);
    EXPECT_EQ(list().GetColumnWidth(0), 120);
    EXPECT_EQ(list().GetColumnWidth(1), 260);
    EXPECT_EQ(list().GetItemText(0, 0), "No.0");
    EXPECT_EQ(list().GetItemText(3, 0), "No.3");
    EXPECT_EQ(list().GetItemText(4, 0), "No.0");
    EXPECT_EQ(list().GetItemText(7, 0), "No.3");
    // The option captions are only checked for being non-empty, not for their exact wording.
    for (int id : { int(P::kChkSmsHead), int(P::kChkDisconnSms), int(P::kLabelDisconnTimer), int(P::kChkSmsMemo) })
        EXPECT_FALSE(page.GetDlgItemText(id).isEmpty()) << id;
    EXPECT_EQ(page.GetDlgItemText(P::kBtnSave), "Save");
}

TEST_F(ADSmsPage, TextsEightToFifteenFillRowsZeroToSeven)
{
    struct Case {
        const char* value; // the line from byte 4
        int row;
        const char* shown;
    };
    // Text number n lands in row n - 8: "15" goes to row 7, and "008" reads as 8 and goes to row
    // 0. A ':' separates the number from the text as well as a space does. "10" with nothing after
    // it empties row 2.
    const Case cases[] = {
        { "08 Tank high#m", 0, "Tank high#m" }, { "15 Back to normal", 7, "Back to normal" },
        { "008:Leading zeros", 0, "Leading zeros" }, { "10", 2, "" }, // the line ends at the number
    };
    for (const Case& c : cases) {
        page.OnRoute(RouteRow::C52, c.value, -1);
        EXPECT_EQ(text(c.row), c.shown) << c.value;
    }
    const QStringList before = texts();
    // Numbers outside 8 to 15 (07, 16, 00), a line that does not start with a digit, an empty line
    // and an overlong number all leave every row as it was. So does a line routed as C51, even
    // though its number 09 is in range.
    for (const char* value : { "07 Not ours", "16 Not ours", "00 x", " 9 x", "x9 x", "", "99999999999 x" })
        page.SetSmsText(value);
    page.OnRoute(RouteRow::C51, "09 other row", -1);
    EXPECT_EQ(texts(), before);

    // With the UCS flag set, the text after the number is read as hex UCS-2 units: "0041" and
    // "0042" become "AB".
    g_bUcsCharset = true;
    page.SetSmsText("09 00410042");
    EXPECT_EQ(text(1), "AB");
}

TEST_F(ADSmsPage, OptionAnswersTheirBytesAndTheReset)
{
    // "$AINDISCONNSMS" is a prefix of "$AINDISCONNSMSTO". The checks below show that each of the
    // two lines reaches only its own control.
    page.ParseLine("$AINSMH 1");
    page.ParseLine("$AINDISCONNSMS 1");
    page.ParseLine("$AINDISCONNSMSTO 45");
    page.ParseLine("$AINSMS_MEMO 1");
    EXPECT_TRUE(checked(P::kChkSmsHead));
    EXPECT_TRUE(checked(P::kChkDisconnSms)) << "the longer key did not take the box's answer";
    EXPECT_EQ(page.GetDlgItemText(P::kEditDisconnTimer), "45");
    EXPECT_TRUE(checked(P::kChkSmsMemo));
    // Only "1" checks a box: "2", a missing value and "0" all clear it. A missing value also
    // empties the timer edit.
    page.ParseLine("$AINSMH 2");
    page.ParseLine("$AINDISCONNSMS");
    page.ParseLine("$AINDISCONNSMSTO");
    page.ParseLine("$AINSMS_MEMO 0");
    EXPECT_FALSE(checked(P::kChkSmsHead));
    EXPECT_FALSE(checked(P::kChkDisconnSms));
    EXPECT_EQ(page.GetDlgItemText(P::kEditDisconnTimer), "");
    EXPECT_FALSE(checked(P::kChkSmsMemo));

    page.ParseLine("$AINSMH 1");
    page.ParseLine("$AINDISCONNSMSTO 45");
    page.SetSmsText("12 normal");
    // The reset clears the boxes, the timer and all eight texts, but keeps the column 0 labels
    // (row 5 still reads "No.1"), and it sends nothing.
    page.ResetControls();
    EXPECT_FALSE(checked(P::kChkSmsHead));
    EXPECT_EQ(page.GetDlgItemText(P::kEditDisconnTimer), "");
    EXPECT_EQ(texts(), QStringList(8, QString()));
    EXPECT_EQ(list().GetItemText(5, 0), "No.1");
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(ADSmsPage, SaveSendsFourOptionsWithoutAFrameThenReloads)
{
    page.ParseLine("$AINSMH 1");
    page.ParseLine("$AINDISCONNSMSTO 45");
    page.ParseLine("$AINSMS_MEMO 1");
    // Each option goes out as its own send, with no start or commit line around them, in the order
    // timer, disconnect box, head box, memo box; a final send asks for both dumps. The command
    // keys differ from the answer keys: "$AINSMH" is answered by "%ADSMSHEADEN", and
    // "$AINSMS_MEMO" by "%AINMEMOSMS". The unchecked disconnect box goes out as 0.
    page.OnSave();
    EXPECT_EQ(link.takeLog(),
        (QStringList { "send 2000 %AINDISCONNSMSTO45\\r", "send 2000 %AINDISCONNSMS0\\r", "send 2000 %ADSMSHEADEN1\\r",
            "send 2000 %AINMEMOSMS1\\r", "send 2000 %DUMP_ADS\\r%DUMP_ROMSMS\\r" }));
    // The reload clears the page before it asks, so the head box stays unchecked until the device
    // answers.
    EXPECT_FALSE(checked(P::kChkSmsHead)) << "the reload blanked the page before it asked";

    // While another DeviceTransaction holds the link, OnSave skips the four option sends and only
    // the reload request goes out.
    DeviceTransaction other(&link, nullptr);
    page.OnSave();
    EXPECT_EQ(link.takeLog(), QStringList { "send 2000 %DUMP_ADS\\r%DUMP_ROMSMS\\r" });
}

TEST_F(ADSmsPage, ATextEditSplitsTheUnitAtTheFirstHashThatDoesNotOpenTheText)
{
    struct Case {
        int row;
        const char* cell;
        bool ucs;
        const char* text; // shown in the editor
        const char* unit;
        bool unitShown;
        const char* sent;
    };
    // The editor shows the part before the '#' as text and the part after it as unit. A cell that
    // starts with '#' is kept whole with an empty unit. In these cases the unit field is visible
    // for rows 0 to 3 and hidden for rows 5 and 7, and the hidden unit "bar" is still sent. With
    // UCS-2, the text, the '#' and the unit all go as hex units: "A#B" becomes "004100230042"
    // after "%S11".
    const Case cases[] = {
        { 2, "Level high#m", false, "Level high", "m", true, "%S10Level high#m\r\n" },
        { 0, "#tag#x", false, "#tag#x", "", true, "%S08#tag#x\r\n" }, // a "#" first is text
        { 1, "No unit", false, "No unit", "", true, "%S09No unit\r\n" },
        { 5, "Normal#bar", false, "Normal", "bar", false, "%S13Normal#bar\r\n" }, // carried through
        { 3, "A#B", true, "A", "B", true, "%S11004100230042\r\n" },
        { 7, "AB", true, "AB", "", false, "%S1500410042\r\n" },
    };
    for (const Case& c : cases) {
        // The cell is loaded with UCS-2 off so that it holds plain text; the flag for the case is
        // set only for the edit.
        g_bUcsCharset = false;
        page.SetSmsText(QByteArray::number(c.row + 8) + ' ' + c.cell);
        g_bUcsCharset = c.ucs;
        list().SelectItem(c.row);
        QString shownText, shownUnit;
        bool unitVisible = false;
        // The handler records what the editor opened with and presses OK without changes, so the
        // sent line shows the cell's round trip.
        prompts.queueModal([&](CDialog& dialog) {
            auto& editor = static_cast<CInputSms&>(dialog);
            shownText = editor.m_strText;
            shownUnit = editor.m_strExtra;
            unitVisible = editor.m_bShowExtra != 0;
            dialog.OnOK();
        });
        page.OnEditText();
        EXPECT_EQ(shownText, c.text) << c.cell;
        EXPECT_EQ(shownUnit, c.unit) << c.cell;
        EXPECT_EQ(unitVisible, c.unitShown) << c.cell;
        EXPECT_EQ(link.sent.value(0), c.sent) << c.cell;
        EXPECT_EQ(link.sent.value(1), "%DUMP_ROMSMS\r") << c.cell;
        // After the send the cell stays blank until the device's answer fills it again.
        EXPECT_EQ(text(c.row), "") << "the cell waits for the device's answer";
        link.takeLog();
    }

    g_bUcsCharset = false;
    page.SetSmsText("09 Old#m");
    list().SelectItem(1);
    // Typing a new text and clearing the unit sends the text with no '#' at all.
    prompts.queueModal([](CDialog& dialog) {
        dialog.SetDlgItemText(CInputSms::kEditText, QStringLiteral("New"));
        dialog.SetDlgItemText(CInputSms::kEditExtra, QString());
        dialog.OnOK();
    });
    page.OnEditText();
    EXPECT_EQ(link.sent.value(0), "%S09New\r\n") << "an empty unit sends no \"#\"";
    link.takeLog();

    // Neither Cancel nor having no selected row sends anything.
    prompts.queueModal(IDCANCEL);
    page.OnEditText();
    list().SelectItem(-1);
    page.OnEditText();
    EXPECT_TRUE(link.log.isEmpty());
}

namespace
{

// SetUp waits until the simulator's full read has filled row 7's text and the timer. Only both
// dumps together provide those two values, so the page is complete before the test starts.
class ADSmsOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageADSms>(PageId::ADSms);
        startOnSim([this] {
            m_page = static_cast<CPageADSms*>(m_dlg->Pages().Dialog(PageId::ADSms));
            return m_page && m_page->m_list->GetItemText(7, 1) == "Supply voltage normal"
                && m_page->GetDlgItemText(CPageADSms::kEditDisconnTimer) == "30";
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageADSms* m_page = nullptr;
};

} // namespace

TEST_F(ADSmsOnSim, OptionsAndATextRoundTrip)
{
    EXPECT_EQ(m_page->m_list->GetItemText(0, 1), "Tank high level");
    EXPECT_EQ(m_page->m_list->GetItemText(3, 1), "Supply voltage high#V");
    EXPECT_TRUE(m_page->IsDlgButtonChecked(CPageADSms::kChkSmsHead));
    m_page->CheckDlgButton(CPageADSms::kChkSmsHead, 0);
    m_page->SetDlgItemText(CPageADSms::kEditDisconnTimer, QStringLiteral("90"));
    // On the simulator, the same four options and the reload are heard in order. The timer then
    // reads "90" and the head box stays clear, which shows the device stored the new values.
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_ROMSMS"));
    EXPECT_THAT(heard(),
        ElementsAre(
            "%AINDISCONNSMSTO90", "%AINDISCONNSMS1", "%ADSMSHEADEN0", "%AINMEMOSMS1", "%DUMP_ADS", "%DUMP_ROMSMS"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(CPageADSms::kEditDisconnTimer) == "90"; }));
    EXPECT_FALSE(m_page->IsDlgButtonChecked(CPageADSms::kChkSmsHead));

    // Changing only the unit of row 3 sends the kept text with the new unit as text 11 (row 3 +
    // 8). The reload then shows it in the cell.
    m_page->m_list->SelectItem(3);
    m_prompts.queueModal([](CDialog& dialog) {
        dialog.SetDlgItemText(CInputSms::kEditExtra, QStringLiteral("mV"));
        dialog.OnOK();
    });
    m_page->OnEditText();
    ASSERT_TRUE(hears("%DUMP_ROMSMS"));
    EXPECT_THAT(heard(), ElementsAre("%S11Supply voltage high#mV", "%DUMP_ROMSMS"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->m_list->GetItemText(3, 1) == "Supply voltage high#mV"; }));
}
