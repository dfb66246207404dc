// The analog channel names page: the name answers (digits after the key, one separator,
// UCS-2 when selected), the name editor (OK sends one name, blanks and reads again;
// Cancel and no row send nothing); and a rename round trip on the simulated device.
#include "pages/sensors/PageADName.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/TextCoding.h"
#include "platform/ScriptedPrompts.h"
#include "ui/InputSms.h"
#include "ui/ListCtrl.h"

#include <QGroupBox>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageADName;

namespace
{

// Fixture on a test link: the destructor turns the global UCS flag back off, because several tests
// set it and it would otherwise change how later tests decode and send names.
struct ADNamePage : pagetest::OnLink<CPageADName> {
    ~ADNamePage() override { g_bUcsCharset = false; }
    CListCtrl& list() { return *page.m_listNames; }
    QString name(int row) { return list().GetItemText(row, 1); }
    QStringList names() { return { name(0), name(1), name(2), name(3) }; }
    // Each queued handler stands in for the user in the next modal dialog the page opens, so it
    // must be queued before OnEditRow.
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(ADNamePage, FourRowsOfNames)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Analog input names");
    ASSERT_EQ(list().GetItemCount(), 4);
    ASSERT_EQ(list().GetColumnCount(), 2);
    EXPECT_EQ(list().GetColumnHeading(0), "Input");
    EXPECT_EQ(list().GetColumnHeading(1), "Name");
    EXPECT_EQ(list().GetColumnWidth(0), 60);
    EXPECT_EQ(list().GetColumnWidth(1), 300);
    EXPECT_EQ(list().GetItemText(3, 0), "3");
}

TEST_F(ADNamePage, NamesFollowTheDigitsAfterTheKey)
{
    struct Case {
        const char* line;
        int row;
        const char* name;
    };
    // The cases share one page and run in order, so each row keeps the last name set for it; the
    // names() check after the loop depends on that order.
    const Case cases[] = {
        { "$ADNAME2 Tank level", 2, "Tank level" }, { "$ADNAME1:Pump", 1, "Pump" }, // any one separator
        { "$ADNAME03 Flow", 3, "Flow" }, // leading zeros
        { "$ADNAME  Spare", 0, " Spare" }, // no digits: channel 0, the name from byte 8
        { "$ADNAME3", 3, "" }, // the line ends at the digits
        { "$ADNAME4 Far", 3, "" }, // no such row
        { "$ADNAME99999999999 x", 3, "" }, // eleven digits: no row, no wrap
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        EXPECT_EQ(name(c.row), c.name) << c.line;
    }
    EXPECT_EQ(names(), (QStringList { " Spare", "Pump", "Tank level", "" }));
    // A bare "$ADNAME" clears channel 0, while "$ADNAM1 x" lacks the full key and changes nothing.
    page.ParseLine("$ADNAME");
    page.ParseLine("$ADNAM1 x");
    EXPECT_EQ(names(), (QStringList { "", "Pump", "Tank level", "" })) << "a bare key names channel 0 with nothing";

    // With UCS selected the name is hex UCS-2, four digits a character: "0041" gives 'A' and
    // "0042" gives 'B'.
    g_bUcsCharset = true;
    page.ParseLine("$ADNAME0 00410042");
    EXPECT_EQ(name(0), "AB");

    // Resetting blanks only the name column and sends nothing to the link.
    page.ResetControls();
    EXPECT_EQ(names(), QStringList(4, QString()));
    EXPECT_EQ(list().GetItemText(2, 0), "2") << "the row numbers stay";
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(ADNamePage, ARenameSendsTheNameBlanksAndReadsAgain)
{
    page.ParseLine("$ADNAME1 Old");
    page.ParseLine("$ADNAME2 Other");
    // Row 1 is selected, so the editor opens preset with its name "Old". The typed newline is
    // dropped ("New\nname" goes out as "Newname"), and a %DUMP_ADS read follows the %A01 command.
    list().SelectItem(1);
    QString preset;
    prompts.queueModal([&](CDialog& dialog) {
        preset = dialog.GetDlgItemText(CInputSms::kEditText);
        dialog.SetDlgItemText(CInputSms::kEditText, QStringLiteral("New\nname"));
        dialog.OnOK();
    });
    page.OnEditRow();
    EXPECT_EQ(preset, "Old");
    EXPECT_EQ(link.takeLog(), (QStringList { "send 2000 %A01Newname\\r\\n", "send 2000 %DUMP_ADS\\r" }));
    EXPECT_EQ(names(), QStringList(4, QString())) << "the names wait for the device's answers";

    // Row 1 stays selected; in UCS mode "AB" goes out as hex, "%A01" followed by "00410042".
    g_bUcsCharset = true;
    prompts.queueModal([](CDialog& dialog) {
        dialog.SetDlgItemText(CInputSms::kEditText, QStringLiteral("AB"));
        dialog.OnOK();
    });
    page.OnEditRow();
    EXPECT_EQ(link.sent.value(0), "%A0100410042\r\n");
    link.takeLog();

    // A cancelled dialog, and then no selected row, must both leave the log empty.
    prompts.queueModal(IDCANCEL);
    page.OnEditRow();
    list().SelectItem(-1);
    page.OnEditRow();
    EXPECT_TRUE(link.log.isEmpty());
}

namespace
{

// Registers the page and starts the simulated device, waiting until row 3 reads "Supply voltage",
// which shows the device's names have reached the list.
class ADNameOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageADName>(PageId::ADName);
        startOnSim([this] {
            m_page = static_cast<CPageADName*>(m_dlg->Pages().Dialog(PageId::ADName));
            return m_page && m_page->m_listNames->GetItemText(3, 1) == "Supply voltage";
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageADName* m_page = nullptr;
};

} // namespace

// Renaming row 2 must reach the device as "%A02Well depth" followed by a read. The device stores
// the name, the list shows it once the answers are pumped, and row 0 keeps its name.
TEST_F(ADNameOnSim, ARenameRoundTrips)
{
    EXPECT_EQ(m_page->m_listNames->GetItemText(0, 1), "Tank level");
    m_page->m_listNames->SelectItem(2);
    m_prompts.queueModal([](CDialog& dialog) {
        dialog.SetDlgItemText(CInputSms::kEditText, QStringLiteral("Well depth"));
        dialog.OnOK();
    });
    m_page->OnEditRow();
    ASSERT_TRUE(hears("%DUMP_ADS"));
    EXPECT_THAT(heard(), ElementsAre("%A02Well depth", "%DUMP_ADS"));
    EXPECT_EQ(m_device->storedLine("$ADNAME2"), "$ADNAME2 Well depth");
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->m_listNames->GetItemText(2, 1) == "Well depth"; }));
    EXPECT_EQ(m_page->m_listNames->GetItemText(0, 1), "Tank level");
}
