// The SOS page, which no navigation item shows: the routed "$SSOS_" and "$SOS" lines,
// the reset, and the Save, number editor and script writer that nothing calls but that
// are built (each driven here through its own interface); and the full read on the
// simulated device filling the hidden page.
#include "pages/basic/PageSos.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/TextCoding.h"
#include "platform/ScriptedPrompts.h"
#include "ui/InputPhone.h"
#include "ui/XListCtrl.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageSos;

namespace
{

// Each test gets a fresh CPageSos from pagetest::OnLink, built in a host window and wired to a
// RecordingLink, so link.takeLog() and link.log show exactly what the page sent.
struct SosPage : pagetest::OnLink<CPageSos> {
    // g_bUcsCharset is a global that RoutedLinesFillTheControls switches on; clearing it here
    // keeps UCS-2 decoding from leaking into later tests.
    ~SosPage() override { g_bUcsCharset = false; }
    bool checked(int id) const { return page.IsDlgButtonChecked(id) == 1; }
    // Reads the five boxes in a fixed order (sound, SMS, call, 24-hour sound, interlock) as '1' or
    // '0', so one string checks the whole flag word.
    QString boxes() const
    {
        QString out;
        for (int id : { P::kChkSosSound, P::kChkSosSms, P::kChkSosCall, P::kChk24HourSound, P::kChkSosInterlock })
            out += checked(id) ? '1' : '0';
        return out;
    }
    // Column 0 holds the row label ("No.0"), so the phone cells are columns 1 to kPhoneCount of
    // the single row, and column k stands for mask bit k - 1.
    static QString cells(const CXListCtrl& list)
    {
        QString out;
        for (int k = 1; k <= P::kPhoneCount; ++k)
            out += list.GetItemText(0, k);
        return out;
    }
    // Every "$SSOS_" line comes in on route C27 with index -1.
    void route(const char* line) { page.OnRoute(RouteRow::C27, line, -1); }
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(SosPage, ListsAndItemsAreBuilt)
{
    EXPECT_EQ(page.m_listNumber->GetItemCount(), 1);
    EXPECT_EQ(page.m_listNumber->GetItemText(0, 0), "No.0");
    EXPECT_EQ(page.m_listNumber->GetColumnHeading(1), "SOS number");
    EXPECT_EQ(page.m_listSmsMask->GetColumnCount(), 11);
    EXPECT_EQ(page.m_listSmsMask->GetColumnHeading(10), "Cs9");
    EXPECT_EQ(cells(*page.m_listSmsMask), "XXXXXXXXXX");
    EXPECT_EQ(page.ComboGetCount(P::kComboAlarmOutput), 5);
    EXPECT_EQ(page.ComboGetLBText(P::kComboAlarmOutput, 3), "Output3");
    EXPECT_EQ(page.ComboGetLBText(P::kComboAlarmOutput, 4), "None");
    EXPECT_EQ(page.ComboGetLBText(P::kComboOcType, 2), "Off");
    EXPECT_EQ(page.ComboGetCurSel(P::kComboAlarmOutput), -1);
    EXPECT_EQ(page.ComboGetCurSel(P::kComboOcType), -1);
}

TEST_F(SosPage, RoutedLinesFillTheControls)
{
    // 0x1C3 sets bits 0, 1, 6, 7 and 8. The next two lines show which box each bit drives: 0x81
    // (bits 0 and 7) checks sound and call, and 0x142 (bits 1, 6 and 8) checks SMS, 24-hour sound
    // and interlock. Text after the eight hex digits is ignored, and a line with no digits clears
    // every box.
    route("$SSOS_FLAG000001C3");
    EXPECT_EQ(boxes(), "11111");
    route("$SSOS_FLAG00000081,5,6");
    EXPECT_EQ(boxes(), "10100");
    route("$SSOS_FLAG00000142 7");
    EXPECT_EQ(boxes(), "01011");
    route("$SSOS_FLAG");
    EXPECT_EQ(boxes(), "00000");

    // 0x201 has bits 0 and 9, so cells 1 and 10 show 'O'; the raw value is also kept in
    // m_dwSmsMask.
    route("$SSOS_SMSMASK00000201");
    EXPECT_EQ(cells(*page.m_listSmsMask), "OXXXXXXXXO");
    EXPECT_EQ(page.m_dwSmsMask, 0x201u);
    route("$SSOS_RINGMASK00000003");
    EXPECT_EQ(cells(*page.m_listRingMask), "OOXXXXXXXX");
    // Seven digits still parse, and all zeros give an empty ring mask.
    route("$SSOS_RINGMASK0000000");
    EXPECT_EQ(page.m_dwRingMask, 0u);

    struct Case {
        const char* line;
        int output;
        int type;
    };
    // The cases run in order and each checks both lists: an output above 4 selects item 4
    // ("None"), -1 clears the output, and OCTYPE3 clears the type set by OCTYPE1.
    const Case selections[] = {
        { "$SSOS_ALARMOC2", 2, -1 },
        { "$SSOS_ALARMOC9", 4, -1 }, // above 4: no output
        { "$SSOS_ALARMOC-1", -1, -1 },
        { "$SSOS_OCTYPE1", -1, 1 },
        { "$SSOS_OCTYPE3", -1, -1 },
    };
    for (const Case& c : selections) {
        route(c.line);
        EXPECT_EQ(page.ComboGetCurSel(P::kComboAlarmOutput), c.output) << c.line;
        EXPECT_EQ(page.ComboGetCurSel(P::kComboOcType), c.type) << c.line;
    }
    route("$SSOS_OCPULSE5");
    EXPECT_EQ(page.GetDlgItemText(P::kEditOcPulse), "5");
    // "$SSOS_SMSMASK" is tested before "$SSOS_SMS"
    route("$SSOS_SMSHelp me");
    EXPECT_EQ(page.GetDlgItemText(P::kEditAlarmSms), "Help me");
    g_bUcsCharset = true;
    // With g_bUcsCharset set, the SMS text is read as UCS-2 hex, four digits per character.
    route("$SSOS_SMS00480069");
    EXPECT_EQ(page.GetDlgItemText(P::kEditAlarmSms), "Hi");
}

TEST_F(SosPage, OnlyANumberForRowZeroFillsTheNumber)
{
    // Route C28 carries a number with its row index. Only row 0 with real text is written; row 1,
    // "none", an empty value and row -1 leave the cell alone and the list at one row.
    page.OnRoute(RouteRow::C28, "+8613900000000", 0);
    EXPECT_EQ(page.m_listNumber->GetItemText(0, 1), "+8613900000000");
    page.OnRoute(RouteRow::C28, "13800000001", 1);
    page.OnRoute(RouteRow::C28, "none", 0);
    page.OnRoute(RouteRow::C28, "", 0);
    page.OnRoute(RouteRow::C28, "1", -1);
    EXPECT_EQ(page.m_listNumber->GetItemCount(), 1);
    EXPECT_EQ(page.m_listNumber->GetItemText(0, 1), "+8613900000000");
}

TEST_F(SosPage, ResetAndReloadClearAllButTheOutputModeAndPulse)
{
    for (const char* line : { "$SSOS_FLAG000001C3", "$SSOS_SMSMASK00000201", "$SSOS_ALARMOC2", "$SSOS_OCTYPE1",
             "$SSOS_OCPULSE5", "$SSOS_SMSHelp" })
        route(line);
    page.SetSosNumber(0, "+86139");
    // Reload clears flags, masks, number, alarm output and SMS text but keeps the output type (1)
    // and pulse ("5"), then asks for a fresh read in one write holding both dump requests.
    page.Reload();
    EXPECT_EQ(boxes(), "00000");
    EXPECT_EQ(cells(*page.m_listSmsMask), "XXXXXXXXXX");
    EXPECT_EQ(page.m_dwSmsMask, 0u);
    EXPECT_EQ(page.m_listNumber->GetItemText(0, 1), "");
    EXPECT_EQ(page.ComboGetCurSel(P::kComboAlarmOutput), -1);
    EXPECT_EQ(page.GetDlgItemText(P::kEditAlarmSms), "");
    EXPECT_EQ(page.ComboGetCurSel(P::kComboOcType), 1);
    EXPECT_EQ(page.GetDlgItemText(P::kEditOcPulse), "5");
    EXPECT_EQ(link.takeLog(), QStringList { "write %DUMP_PHONE\\r%DUMP_SOS\\r" });
}

TEST_F(SosPage, SaveSendsTheFramedBlockFromTheCellsThenReloads)
{
    for (const char* line :
        { "$SSOS_FLAG00000003", "$SSOS_SMSMASK00000201", "$SSOS_ALARMOC2", "$SSOS_OCTYPE0", "$SSOS_OCPULSE5" })
        route(line);
    page.SetSosNumber(0, "+86139");
    // The ring mask starts clear here, so the click on column 10 turns bit 9 on; the SMS text
    // keeps its line break so the golden file shows how Save sends it.
    page.m_listRingMask->OnClick(0, 10);
    page.SetDlgItemText(P::kEditAlarmSms, "Help\nnow");
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageSos/save.txt"));
}

TEST_F(SosPage, TheNumberEditorSendsTheNumberThenReloads)
{
    // With no row selected the editor returns before any dialog.
    page.OnEditNumber();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 0) << "no row selected";
    page.SetSosNumber(0, "+86139");
    page.m_listNumber->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // A cancelled dialog sends nothing.
    prompts.queueModal(IDCANCEL);
    page.OnEditNumber();
    EXPECT_TRUE(link.log.isEmpty());
    // The scripted dialog sees the current number, replaces it and confirms; the page then sends
    // "%SOS0" with the new number and reloads.
    prompts.queueModal([](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(CInputPhone::kEditPhone), "+86139");
        dialog.SetDlgItemText(CInputPhone::kEditPhone, QStringLiteral("+8613700000000"));
        dialog.OnOK();
    });
    page.OnEditNumber();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 3000 %SOS0+8613700000000\\r", "write %DUMP_PHONE\\r%DUMP_SOS\\r"));
}

TEST_F(SosPage, TheScriptWriterWritesTheBlockWithTheNumberAndNoFrame)
{
    for (const char* line : { "$SSOS_FLAG00000100", "$SSOS_RINGMASK00000001", "$SSOS_ALARMOC4", "$SSOS_OCTYPE2",
             "$SSOS_OCPULSE3", "$SSOS_SMSSOS" })
        route(line);
    page.SetSosNumber(0, "+86139");
    // The script block carries the number and no frame, and writing it sends nothing on the link.
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageSos/script.txt"));
    EXPECT_TRUE(link.log.isEmpty());
}

namespace
{

// Runs the whole window against the simulated device, with CPageSos registered by hand so its page
// exists though no navigation item shows it.
class SosOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageSos>(PageId::Sos);
        // startOnSim waits for this check, which passes once the full read has put the simulated
        // number into row 0.
        startOnSim([this] {
            m_page = static_cast<CPageSos*>(m_dlg->Pages().Dialog(PageId::Sos));
            return m_page && m_page->m_listNumber->GetItemText(0, 1) == "+8613900000000";
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageSos* m_page = nullptr;
};

} // namespace

TEST_F(SosOnSim, TheFullReadFillsTheHiddenPageAndASaveRoundTrips)
{
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkSosCall), 1);
    EXPECT_EQ(m_page->m_listSmsMask->GetItemText(0, 10), "O");
    EXPECT_EQ(m_page->ComboGetCurSel(P::kComboAlarmOutput), 2);
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditAlarmSms), "SOS alarm, please call back");
    m_page->ComboSetCurSel(P::kComboAlarmOutput, 1);
    // Clicking column 2 flips bit 1 of the SMS mask, which shows in the stored 0x203 next to bits
    // 0 and 9.
    m_page->m_listSmsMask->OnClick(0, 2);
    m_page->OnSave();
    // hears waits for the dump request that ends the save; the page then waits for the read-back
    // to show the new selection.
    ASSERT_TRUE(hears("%DUMP_SOS"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->ComboGetCurSel(P::kComboAlarmOutput) == 1; }));
    EXPECT_EQ(m_page->m_listSmsMask->GetItemText(0, 2), "O");
    EXPECT_EQ(m_device->storedLine("$SSOS_SMSMASK"), "$SSOS_SMSMASK00000203");
}
