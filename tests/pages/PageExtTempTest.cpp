// The external temperature sensors page: its fourteen ordered answers and both forms of
// an option answer, the Save block that ends with two reads, the sensor row's commands
// through the row editor, and a double click with no row; and a save through the
// simulated device.
#include "pages/sensors/PageExtTemp.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "pages/sensors/ExtTempSetup.h"
#include "platform/ScriptedPrompts.h"
#include "ui/ListCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageExtTemp;

namespace
{

// Fixture over a page wired to a recording link. shown() turns any control into one text, so a
// table of cases can hold a single expected column: a check box gives "1" or "0", a combo its
// selected index ("-1" when none), and anything else its text.
struct ExtTempPage : pagetest::OnLink<CPageExtTemp> {
    QString shown(int id) const
    {
        if (qobject_cast<QCheckBox*>(page.GetDlgItem(id)))
            return QString::number(page.IsDlgButtonChecked(id));
        if (qobject_cast<QComboBox*>(page.GetDlgItem(id)))
            return QString::number(page.ComboGetCurSel(id));
        return page.GetDlgItemText(id);
    }
    // Answers the page's modal dialogs: a test queues a handler or a result here before the call
    // that opens the row editor.
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(ExtTempPage, NineteenHeadingsNoRowsAndTheOptions)
{
    ASSERT_EQ(page.m_listSensors->GetColumnCount(), 19);
    EXPECT_EQ(page.m_listSensors->GetItemCount(), 0);
    EXPECT_EQ(page.m_listSensors->GetColumnHeading(18), "Message step");
    EXPECT_GE(page.m_listSensors->GetColumnWidth(7), 60);
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "External temperature sensors");
    EXPECT_EQ(page.ComboGetLBText(P::kComboSensorType, 1), "1: ds18b20");
    EXPECT_EQ(page.ComboGetLBText(P::kComboUnit, 1), "Fahrenheit");
    EXPECT_EQ(page.GetDlgItemText(P::kChkSmsHead), "Add a high or low heading to alarm messages");
    // No row: a double click does nothing.
    page.OnEditSensor();
    // With no rows there is no selection, so the editor never opens and nothing reaches the link.
    EXPECT_TRUE(link.log.isEmpty());
}

// One page takes every line in turn, so each case sees what earlier cases left. For example,
// "$EXTTMPZZ 1" expects 61 because "$EXTTMPUTT 61" set it. The two lines that start with a reading
// expect the unit 1 and filter 1 set before, even though they carry "$ISTUNIT 0" and "$ISFILTER 0"
// further on.
TEST_F(ExtTempPage, AnswersInTheirOrder)
{
    struct Case {
        const char* line;
        int id;
        const char* shown;
    };
    // "$ISENSOR_TYPE 5" names no item of the type list and leaves it unselected; a short line such
    // as "$EXTTMPUTT" empties the edit, and "$ISFILTER" clears the box.
    const Case cases[] = {
        { "$EXTTMPFLAGS 1,0,1", P::kChkLog, "1" },
        { "$EXTTMPFLAGS 1,0,1", P::kChkDisconnSms, "0" },
        { "$EXTTMPFLAGS 1,0,1", P::kChkSmsHead, "1" },
        { "$EXTTMPFLAGS 1,0,1", P::kChkRange, "0" }, // missing: left alone
        { "$EXTTMPFLAGS 0,1,0,1,1,1,1,1", P::kChkNetFailLog, "1" }, // an eighth field is ignored
        { "$EXTTMPFLAGS x", P::kChkLog, "0" }, // no number clears
        { "$ISENSOR_TYPE 1", P::kComboSensorType, "1" },
        { "$ISENSOR_TYPE 5", P::kComboSensorType, "-1" },
        { "$ISTUNIT 1", P::kComboUnit, "1" },
        { "$ISFILTER 1", P::kChkFilter, "1" },
        { "$ISTLOGG 1", P::kChkLog, "1" },
        { "$ISETRANGE 0", P::kChkRange, "0" },
        { "$ISSTUEN 1", P::kChkStepUpload, "1" },
        { "$ISSTSEN 1", P::kChkStepSave, "1" },
        { "$ISTDISCONNSMS 0", P::kChkDisconnSms, "0" },
        { "$ISDISCONNSMSTO 13800000000", P::kEditSmsTo, "13800000000" },
        { "$EXTEMPUT 60", P::kEditUartTimer, "60" },
        { "$EXTEMPGT 300", P::kEditGprsTimer, "300" },
        { "$EXTEMPST 2", P::kEditStep, "2" },
        { "$EXTEMPSS 600", P::kEditLogTimer, "600" },
        { "$EXTEMPUS 8", P::kEditSpanStart, "8" },
        { "$EXTEMPUE 18", P::kEditSpanEnd, "18" },
        { "$EXTEMPLOGPOS 50", P::kEditLogPos, "50" },
        { "$EXTTMPUTT 61", P::kEditUartTimer, "61" },
        { "$EXTTMPUPT 301", P::kEditGprsTimer, "301" },
        { "$EXTTMPUPTS 9", P::kEditSpanStart, "9" }, // "UPTS" before "UPT"
        { "$EXTTMPUPTE 19", P::kEditSpanEnd, "19" },
        { "$EXTTMPUPSTEP 3", P::kEditStep, "3" },
        { "$EXTTMPLOGT 601", P::kEditLogTimer, "601" },
        { "$EXTTMPLOGPOS 51", P::kEditLogPos, "51" },
        // lines the page passes over, and short ones
        { "$ETEMP0 25.0 $ISTUNIT 0", P::kComboUnit, "1" },
        { "*ETMPC0 24.5 $ISFILTER 0", P::kChkFilter, "1" },
        { "$EXTTMPZZ 1", P::kEditUartTimer, "61" },
        { "$EXTTMPUTT", P::kEditUartTimer, "" },
        { "$ISDISCONNSMSTO", P::kEditSmsTo, "" },
        { "$ISFILTER", P::kChkFilter, "0" },
    };
    for (const Case& c : cases) {
        // Lines go straight to ParseLine, so each case tests the page's own key matching.
        page.ParseLine(c.line);
        EXPECT_EQ(shown(c.id), c.shown) << c.line;
    }
}

TEST_F(ExtTempPage, SaveSendsTheBlockThenReadsTwice)
{
    // Three answers give the block something to carry: a sensor type, a UART timer and a
    // seven-field flag line.
    page.ParseLine("$ISENSOR_TYPE 1");
    page.ParseLine("$EXTTMPUTT 60");
    page.ParseLine("$EXTTMPFLAGS 1,0,1,0,1,0,1");
    page.OnSave();
    // The golden file holds every link call of the Save, in order.
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageExtTemp/save.txt"));
    // The UART timer set above is empty afterwards, because the form was cleared for the two
    // reads.
    EXPECT_EQ(shown(P::kEditUartTimer), "");
    // Saving leaves no transaction open on the link.
    EXPECT_FALSE(link.InTransaction());
}

TEST_F(ExtTempPage, ARowEditSendsTheSensorsLinesAndCancelNothing)
{
    // The page holds no rows; a row the table had would go out like this.
    page.m_listSensors->InsertItem(0, QStringLiteral("0"));
    // Only two cells are filled; every other column of the row stays empty.
    page.m_listSensors->SetItemText(0, P::kColCalibration, QStringLiteral("25.5"));
    page.m_listSensors->SetItemText(0, P::kColSms, QStringLiteral("X"));
    page.m_listSensors->SelectItem(0);
    prompts.queueModal([](CDialog& dialog) {
        // The editor's edits are consecutive ids from kEdit1, so kEdit1 + 2 is the third one,
        // which receives the calibration cell.
        EXPECT_EQ(dialog.GetDlgItemText(CExtTempSetup::kEdit1 + 2), "25.5");
        EXPECT_EQ(dialog.IsDlgButtonChecked(CExtTempSetup::kChk1), 1) << "an empty cell is on";
        // The handler changes one edit, one box and one combo before accepting; the golden file
        // and the two cells below show how these go out and come back into the row.
        dialog.SetDlgItemText(CExtTempSetup::kEdit1, QStringLiteral("40.7"));
        dialog.CheckDlgButton(CExtTempSetup::kChk4, 0);
        dialog.ComboSetCurSel(CExtTempSetup::kCombo3, 2);
        dialog.OnOK();
    });
    page.OnEditSensor();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageExtTemp/row.txt"));
    // The combo index 2 lands in the alarm output column as its number.
    EXPECT_EQ(page.m_listSensors->GetItemText(0, P::kColAlarmOutput), "2");
    EXPECT_EQ(page.m_listSensors->GetItemText(0, P::kColUrgent), "O");

    // When cancelled, the editor sends nothing, even with a row selected.
    prompts.queueModal(IDCANCEL);
    page.OnEditSensor();
    EXPECT_TRUE(link.log.isEmpty());
}

namespace
{

// Runs the page inside the main window against the simulated device. startOnSim waits until its
// predicate holds, here until the log position shows 50, a value only the full read puts there.
class ExtTempOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageExtTemp>(PageId::ExtTemp);
        startOnSim([this] {
            m_page = static_cast<CPageExtTemp*>(m_dlg->Pages().Dialog(PageId::ExtTemp));
            return m_page && m_page->GetDlgItemText(P::kEditLogPos) == "50";
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageExtTemp* m_page = nullptr;
};

} // namespace

TEST_F(ExtTempOnSim, ASaveComesBackInTheRead)
{
    EXPECT_EQ(m_page->ComboGetCurSel(P::kComboSensorType), 1);
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditGprsTimer), "300");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkStepUpload), 1);
    m_page->SetDlgItemText(P::kEditGprsTimer, "120");
    m_page->ComboSetCurSel(P::kComboUnit, 1);
    m_page->CheckDlgButton(P::kChkStepUpload, 0);
    // a flag only the flag line carries
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkSmsHead), 1);
    m_page->CheckDlgButton(P::kChkSmsHead, 0);
    m_page->OnSave();
    // The save must be heard up to its first %DUMP_DS1; the wait then lets a second one arrive.
    ASSERT_TRUE(hears("%DUMP_DS1"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_device->commands().count("%DUMP_DS1") >= 2; }));
    // A further 300 ms lets the second read finish before the heard lines are taken.
    pagetest::pumpFor(300);
    const QList<QByteArray> lines = heard();
    // The block opens with %STARTCMD, its twenty-fifth line is %COMMITCMD, and %DUMP_DS1 appears
    // exactly twice.
    EXPECT_EQ(lines.first(), "%STARTCMD");
    EXPECT_EQ(lines.value(24), "%COMMITCMD");
    EXPECT_EQ(lines.count("%DUMP_DS1"), 2);
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditGprsTimer) == "120"; }));
    EXPECT_EQ(m_page->ComboGetCurSel(P::kComboUnit), 1);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkStepUpload), 0);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkSmsHead), 0);
    // The device's stored flag line shows the save's changes written into its fields; the unit and
    // timer come back through the read.
    EXPECT_EQ(m_device->storedLine("$EXTTMPFLAGS"), "$EXTTMPFLAGS 1,0,0,0,0,0,1");
}
