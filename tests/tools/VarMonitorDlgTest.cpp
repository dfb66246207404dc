// The variables page with its editor and macro picker: the "$SYS_VARSET" records with
// short, shifted and out-of-range lines, the item lists, both command forms of an
// edit, delete, reload and re-read; then a round trip with the simulated device.
#include "tools/VarMonitorDlg.h"

#include "pages/PageTest.h"
#include "pages/SimWindow.h"
#include "pages/kit/Controls.h"
#include "platform/ScriptedPrompts.h"
#include "tools/VarSetupDlg.h"
#include "ui/ListCtrl.h"

#include <QApplication>
#include <QComboBox>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{

using P = CVarMonitorDlg;
using E = CVarSetupDlg;

// Fixture for the monitor page on a recording link; `page` and `link` come from pagetest::OnLink,
// and `prompts` answers the modal dialogs the page opens, in the order they are queued.
class VarPage : public pagetest::OnLink<CVarMonitorDlg>
{
protected:
    CListCtrl& list() { return *page.m_listVars; }
    // Returns cells 1 to 7 of row n and leaves out column 0, which holds the "Var n" label. A row
    // never filled gives seven empty strings, which is what QStringList(7) stands for in the
    // checks.
    QStringList row(int n)
    {
        QStringList cells;
        for (int c = 1; c < 8; ++c)
            cells << list().GetItemText(n, c);
        return cells;
    }
    ScriptedPrompts prompts;
};

} // namespace

// The captions and counts come from the language file the kit opens: ten types, eight conditions
// and 112 action items. The checks below depend on that file.
TEST_F(VarPage, TwentyEightRowsEightColumnsAndTheItemLists)
{
    ASSERT_EQ(list().GetItemCount(), P::kRowCount);
    ASSERT_EQ(list().GetColumnCount(), 8);
    const int widths[] = { 80, 80, 80, 80, 120, 120, 120, 120 };
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(list().GetColumnWidth(c), widths[c]);
    EXPECT_EQ(list().GetColumnHeading(1), "Type");
    EXPECT_EQ(list().GetItemText(27, 0), "Var 27");
    EXPECT_EQ(list().GetItemImage(27), 0);
    // A new page starts with every value cell of row 0 empty.
    EXPECT_EQ(row(0), QStringList(7));
    EXPECT_EQ(page.GetDlgItemText(P::kBtnReread), "Save");

    CIniFile ini;
    kit::openLanguageFile(ini);
    const QStringList types = VarTypeList(ini);
    ASSERT_EQ(types.size(), 10);
    EXPECT_EQ(types[0], "00: Null");
    EXPECT_EQ(types[9], "09: Variable");
    const QStringList conditions = VarConditionList(ini);
    ASSERT_EQ(conditions.size(), 8);
    EXPECT_EQ(conditions[0], "00: Equal");
    EXPECT_EQ(conditions[7], "07: Falls below");
    // A null combo must be ignored; returning from the call is the whole check.
    FillVarTypeCombo(nullptr, ini); // does nothing
    EXPECT_EQ(page.ComboGetCount(P::kComboAction), 112);
}

TEST_F(VarPage, VariableRecordsFillTheirRow)
{
    const QString cond1 = page.ComboGetLBText(P::kComboCond, 1);
    const QString act4 = page.ComboGetLBText(P::kComboAction, 4);
    const QString act7 = page.ComboGetLBText(P::kComboAction, 7);
    // Row 3 gets type 2 shown as "02: Humidity", number 10, condition 1 and actions 4 and 7 shown
    // by their combo captions, then 25 and 0 as plain text.
    page.ParseLine("$SYS_VARSET3,2,10,1,4,7,25,0");
    EXPECT_EQ(row(3), (QStringList { "02: Humidity", "10", cond1, act4, act7, "25", "0" }));

    // A blank after the key: field 0 is empty, so row 0, every value one field later.
    page.ParseLine("$SYS_VARSET 5,2,10,1,4,7,25,0");
    // (10 is no condition item, so the cell shows the number)
    EXPECT_EQ(
        row(0), (QStringList { "05: Counter", "2", "10", page.ComboGetLBText(P::kComboAction, 1), act4, "7", "25" }));

    // The record is read from byte 11 of the line wherever the key is: here "ET4", row 0.
    page.ParseLine("xx$SYS_VARSET4,1,0,0,0,0,9,9");
    // Caption of action 0, which an empty or missing action field produces in the rows below.
    const QString act0 = page.ComboGetLBText(P::kComboAction, 0);
    EXPECT_EQ(
        row(0), (QStringList { "01: Temperature", "0", page.ComboGetLBText(P::kComboCond, 0), act0, act0, "9", "9" }));
    EXPECT_EQ(row(4), QStringList(7));

    // Snapshot of all 28 rows, so that the three bad lines below can be shown to leave every row
    // as it was.
    const QList<QStringList> before = [&] {
        QList<QStringList> rows;
        for (int n = 0; n < P::kRowCount; ++n)
            rows << row(n);
        return rows;
    }();
    // Row 28 is one past the last row, -1 is below the first row, and the eleven-digit number does
    // not fit; each of these lines must be dropped whole.
    for (const char* line : { "$SYS_VARSET28,1,1,1,1,1,1,1", "$SYS_VARSET-1,1,1,1,1,1,1,1", "$SYS_VARSET99999999999" })
        page.ParseLine(line);
    for (int n = 0; n < P::kRowCount; ++n)
        EXPECT_EQ(row(n), before[n]) << n;

    // No row number is row 0, and the fields the line lacks are empty.
    page.ParseLine("$SYS_VARSETX");
    // Empty condition and action fields fall back to item 0's caption, while the number, value and
    // last fields stay empty.
    EXPECT_EQ(row(0), (QStringList { "00: Null", "", page.ComboGetLBText(P::kComboCond, 0), act0, act0, "", "" }));

    // Numbers no list holds show as numbers; a short line sets what it has.
    page.ParseLine("$SYS_VARSET6,12,,8,112");
    // Type 12, condition 8 and action 112 are each past the end of a list of 10, 8 and 112 items,
    // so they show as digits. The empty field leaves the number blank, and the missing second
    // action shows item 0.
    EXPECT_EQ(row(6), (QStringList { "12", "", "8", "112", page.ComboGetLBText(P::kComboAction, 0), "", "" }));
}

TEST_F(VarPage, AnEditSendsEitherCommandFormThenReloads)
{
    // Puts row 3 in a known state before it is edited.
    page.ParseLine("$SYS_VARSET3,2,10,1,4,7,25,0");
    list().SelectItem(3);
    QList<int> opened;
    // The editor must open on the row's own indices (type 2, condition 1, actions 4 and 7) and its
    // number 10; only the value is changed, from 25 to 30.
    prompts.queueModal([&](CDialog& d) {
        opened = { d.ComboGetCurSel(E::kComboType), d.ComboGetCurSel(E::kComboCond), d.ComboGetCurSel(E::kComboAction1),
            d.ComboGetCurSel(E::kComboAction2) };
        EXPECT_EQ(d.GetDlgItemText(E::kEditNumber), "10");
        EXPECT_EQ(d.GetDlgItemText(E::kLabels[0]), "Type");
        d.SetDlgItemText(E::kEditValue, "30");
        d.OnOK();
    });
    // PostCommand only queues the command, so the events must be processed before the editor has
    // run and the link has been written.
    page.PostCommand(pagectl::kRowEdit);
    QApplication::processEvents();
    EXPECT_EQ(opened, (QList<int> { 2, 1, 4, 7 }));
    // The edit is sent as the row's fields in column order with the new value, and a %DUMP_VAR
    // reload follows it.
    EXPECT_THAT(
        link.takeLog(), ElementsAre("send 3000 %VARSETTING3,2,10,1,4,7,30,0\\r", "busy", "send 3000 %DUMP_VAR\\r"));

    // The second command form: for a value such as "$TMP0", with the second action cleared, the
    // line carries -1 for that action and 0.00 in the value field, and the macro text goes in an
    // extra field at the end.
    prompts.queueModal([&](CDialog& d) {
        d.SetDlgItemText(E::kEditValue, "$TMP0");
        d.ComboSetCurSel(E::kComboAction2, -1);
        d.OnOK();
    });
    page.OnEditVar();
    EXPECT_THAT(link.takeLog(),
        ElementsAre("send 3000 %VARSETTING3,2,10,1,4,-1,0.00,0,$TMP0\\r", "busy", "send 3000 %DUMP_VAR\\r"));

    // A cancelled editor, an edit with no row selected and a delete with no row selected must all
    // leave the link silent.
    prompts.queueModal(IDCANCEL);
    page.OnEditVar();
    list().SelectItem(-1);
    page.OnEditVar();
    page.OnDeleteVar();
    EXPECT_THAT(link.takeLog(), IsEmpty());
}

// Deleting row 27 sends the command with the row number alone, then reloads. The log shows "busy"
// before Reload's request but not before Reread's.
TEST_F(VarPage, DeleteReloadAndRereadSendTheirLines)
{
    list().SelectItem(27);
    page.OnDeleteVar();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 3000 %VARSETTING27\\r", "send 3000 %DUMP_VAR\\r"));
    page.OnCommand(P::kBtnReload);
    EXPECT_THAT(link.takeLog(), ElementsAre("busy", "send 3000 %DUMP_VAR\\r"));
    page.OnCommand(P::kBtnReread);
    EXPECT_THAT(link.takeLog(), ElementsAre("send 3000 %DUMP_VAR\\r"));
}

// The editor on its own, with every index set to 0 and the value "12".
TEST(VarSetupDlg, AnEmptyRowPreselectsTheFirstItemsAndTheMacroPickerFillsTheValue)
{
    ScriptedPrompts prompts;
    QWidget host;
    CVarSetupDlg dlg(&host);
    dlg.m_nType = 0;
    dlg.m_nCondition = 0;
    dlg.m_nAction1 = 0;
    dlg.m_nAction2 = 0;
    dlg.m_strValue = "12";
    ASSERT_TRUE(dlg.Create(&host));
    for (int id : { E::kComboType, E::kComboCond, E::kComboAction1, E::kComboAction2 })
        EXPECT_EQ(dlg.ComboGetCurSel(id), 0) << id;
    EXPECT_EQ(dlg.ComboGetLBText(E::kComboType, 0), "00: Null");

    // The picker offers ten macros; choosing the last one writes "$VAR0" into the value field.
    prompts.queueModal([](CDialog& d) {
        auto& picker = static_cast<CMacrosSelectDlg&>(d);
        EXPECT_EQ(picker.m_list->GetItemCount(), 10);
        picker.m_list->SelectItem(9);
        picker.OnOK();
    });
    dlg.OnCommand(E::kBtnMacro);
    EXPECT_EQ(dlg.GetDlgItemText(E::kEditValue), "$VAR0");

    // Cancelling the picker leaves the value as it was.
    prompts.queueModal(IDCANCEL); // Esc
    dlg.OnCommand(E::kBtnMacro);
    EXPECT_EQ(dlg.GetDlgItemText(E::kEditValue), "$VAR0");

    // OK with no macro chosen empties the value rather than keeping it.
    prompts.queueModal([](CDialog& d) { d.OnOK(); }); // OK with no row
    dlg.OnCommand(E::kBtnMacro);
    EXPECT_EQ(dlg.GetDlgItemText(E::kEditValue), "");
}

namespace
{

// Fixture that registers the page, starts the main window on the simulated device and keeps a
// pointer to the page for the tests.
class VarsOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CVarMonitorDlg>(PageId::VarMonitor);
        // The readiness check also stores the page pointer, so m_page is set only once the page
        // exists.
        startOnSim([this] {
            m_page = static_cast<CVarMonitorDlg*>(m_dlg->Pages().Dialog(PageId::VarMonitor));
            return m_page != nullptr;
        });
        ASSERT_NE(m_page, nullptr);
    }
    CVarMonitorDlg* m_page = nullptr;
};

} // namespace

TEST_F(VarsOnSim, AnEditInTheMacroFormComesBackInTheReload)
{
    // The simulated device's dump already holds a macro-form value in row 27 and a digital-input
    // type in row 1.
    m_page->OnReread();
    ASSERT_TRUE(hears("%DUMP_VAR"));
    EXPECT_EQ(m_page->m_listVars->GetItemText(27, 6), "$TMP0");
    EXPECT_EQ(m_page->m_listVars->GetItemText(1, 1), "06: Digital input");

    // Editing row 2 to type 3 with the value "$HUM0" and a last field of 4 sends zeros for the
    // untouched fields, 0.00 in the value field and the macro at the end. The reload must then
    // show the new type, macro and last field.
    m_page->m_listVars->SelectItem(2);
    m_prompts.queueModal([](CDialog& d) {
        d.ComboSetCurSel(E::kComboType, 3);
        d.SetDlgItemText(E::kEditValue, "$HUM0");
        d.SetDlgItemText(E::kEditLast, "4");
        d.OnOK();
    });
    m_page->OnEditVar();
    ASSERT_TRUE(hears("%DUMP_VAR"));
    EXPECT_TRUE(heard().contains("%VARSETTING2,3,0,0,0,0,0.00,4,$HUM0"));
    EXPECT_EQ(m_page->m_listVars->GetItemText(2, 1), "03: Register");
    EXPECT_EQ(m_page->m_listVars->GetItemText(2, 6), "$HUM0");
    EXPECT_EQ(m_page->m_listVars->GetItemText(2, 7), "4");
}
