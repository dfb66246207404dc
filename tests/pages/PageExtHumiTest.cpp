// The external humidity sensor page: its four routed setters (the sensor row with its
// flag columns rewritten O/X, the reading, the flags, the options), the Save block with
// its two reads, what a reload keeps, and the row editor on sensor 0; and a full read
// and a save on the simulated device.
#include "pages/sensors/PageExtHumi.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "pages/sensors/ExtTempSetup.h"
#include "platform/ScriptedPrompts.h"
#include "ui/ListCtrl.h"

#include <QCheckBox>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageExtHumi;

namespace
{

struct ExtHumiPage : pagetest::OnLink<CPageExtHumi> {
    QStringList row()
    {
        QStringList cells;
        for (int c = 0; c < P::kColumnCount; ++c)
            cells << page.m_listSensors->GetItemText(0, c);
        return cells;
    }
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(ExtHumiPage, OneRowWithItsHeadings)
{
    ASSERT_EQ(page.m_listSensors->GetItemCount(), 1);
    ASSERT_EQ(page.m_listSensors->GetColumnCount(), 19);
    EXPECT_EQ(page.m_listSensors->GetItemText(0, 0), "0");
    EXPECT_EQ(page.m_listSensors->GetColumnHeading(0), "Sensor");
    EXPECT_EQ(page.m_listSensors->GetColumnHeading(1), "Humidity");
    EXPECT_EQ(page.m_listSensors->GetColumnHeading(2), "High limit");
    EXPECT_EQ(page.GetDlgItemText(P::kGroup), "External humidity sensor");
}

TEST_F(ExtHumiPage, TheSensorRowAndItsFlagColumns)
{
    struct Case {
        const char* text; // from byte 6 of the line
        QStringList cells; // columns 1 to 18 afterwards
    };
    const QStringList full { "55.0", "80", "20", "0.50", "2", "10", "30", "5", "O", "X", "O", "O", "4", "1", "2", "X",
        "1", "3" };
    const Case cases[] = {
        { "0 55.0,80,20,0.50,2,10,30,5,1,0,1,1,4,1,2,0,1,3", full },
        { "1 9,9,9", full }, // another sensor: nothing
        // eight fields fill columns 1 to 8; the flag columns are rewritten whatever came
        { "0 56,81,21,1,3,11,31,6",
            { "56", "81", "21", "1", "3", "11", "31", "6", "X", "X", "X", "X", "4", "1", "2", "X", "1", "3" } },
        { "0", { "56", "81", "21", "1", "3", "11", "31", "6", "X", "X", "X", "X", "4", "1", "2", "X", "1", "3" } },
        // a field cut by a comma counts even when empty; a last one only when it holds something
        { "0 ,7,", { "", "7", "21", "1", "3", "11", "31", "6", "X", "X", "X", "X", "4", "1", "2", "X", "1", "3" } },
        // fields past column 18 have no cell
        { "0 a,b,c,d,e,f,g,h,1,1,1,1,i,j,k,1,l,m,n,o",
            { "a", "b", "c", "d", "e", "f", "g", "h", "O", "O", "O", "O", "i", "j", "k", "O", "l", "m" } },
    };
    for (const Case& c : cases) {
        page.OnRoute(RouteRow::C58, c.text, -1);
        EXPECT_EQ(row().mid(1), c.cells) << c.text;
    }
    page.OnRoute(RouteRow::C61, "0 57.5", -1);
    EXPECT_EQ(row().value(1), "57.5");
    page.OnRoute(RouteRow::C61, "1 10", -1);
    page.OnRoute(RouteRow::C61, "", -1);
    EXPECT_EQ(row().value(1), "57.5");
}

TEST_F(ExtHumiPage, FlagsAndOptions)
{
    page.OnRoute(RouteRow::C59, "1,0,1,0,1", -1);
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkLog), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkSmsHead), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkStepUpload), 1);
    struct Case {
        const char* text; // from byte 8 of the line
        int id;
        const char* shown;
    };
    const Case cases[] = {
        { "UTT 60", P::kEditUartTimer, "60" },
        { "UPSTEP 2", P::kEditStep, "2" },
        { "UPTS 8", P::kEditSpanStart, "8" },
        { "UPTE 18", P::kEditSpanEnd, "18" },
        { "LOGPOS 50", P::kEditLogPos, "50" },
        { "LOGT 600", P::kEditLogTimer, "600" },
        { "UPT 300", P::kEditGprsTimer, "300" },
        { "UPT", P::kEditGprsTimer, "" },
        { "XYZ 1", P::kEditGprsTimer, "" },
    };
    for (const Case& c : cases) {
        page.OnRoute(RouteRow::C60, c.text, -1);
        EXPECT_EQ(page.GetDlgItemText(c.id), c.shown) << c.text;
    }
}

TEST_F(ExtHumiPage, SaveAndReload)
{
    page.OnRoute(RouteRow::C58, "0 55.0,80,20,0.50,2,10,30,5,1,0,1,1,4,1,2,0,1,3", -1);
    page.OnRoute(RouteRow::C60, "UTT 60", -1);
    page.OnRoute(RouteRow::C59, "1,0,1,0,1,0,1", -1);
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageExtHumi/save.txt"));
    // The reload empties columns 1 to 17; the step keeps its text.
    EXPECT_EQ(row(), (QStringList { "0", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "3" }));
    EXPECT_EQ(page.GetDlgItemText(P::kEditUartTimer), "");
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkLog), 0);
}

TEST_F(ExtHumiPage, TheRowEditorOnSensorZero)
{
    page.OnRoute(RouteRow::C58, "0 55.0,55.5,20,55.5,2,10,30,5,1,0,1,1,7,1,2,0,1,3", -1);
    page.m_listSensors->SelectItem(0);
    QString caption;
    prompts.queueModal([&](CDialog& dialog) {
        caption = dialog.windowTitle();
        EXPECT_EQ(dialog.GetDlgItemText(CExtTempSetup::kStaticReading), "55.0");
        EXPECT_EQ(dialog.ComboGetCurSel(CExtTempSetup::kCombo3), 4);
        dialog.OnOK();
    });
    page.OnEditSensor();
    EXPECT_EQ(caption, "External humidity sensor");
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageExtHumi/row.txt"));
    EXPECT_EQ(page.m_listSensors->GetItemText(0, P::kColAlarmOutput), "") << "the reload after the row";
}

namespace
{

class ExtHumiOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageExtHumi>(PageId::ExtHumi);
        startOnSim([this] {
            m_page = static_cast<CPageExtHumi*>(m_dlg->Pages().Dialog(PageId::ExtHumi));
            return m_page && m_page->GetDlgItemText(P::kEditLogPos) == "50"
                && m_page->m_listSensors->GetItemText(0, P::kColAlarmSmsStep) == "3";
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageExtHumi* m_page = nullptr;
};

} // namespace

TEST_F(ExtHumiOnSim, AFullReadFillsTheRowAndASaveComesBack)
{
    EXPECT_EQ(m_page->m_listSensors->GetItemText(0, P::kColReading), "55.2");
    EXPECT_EQ(m_page->m_listSensors->GetItemText(0, P::kColUrgent), "O");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditGprsTimer), "300");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkLog), 1);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkSmsHead), 1);
    m_page->SetDlgItemText(P::kEditGprsTimer, "120");
    m_page->CheckDlgButton(P::kChkLog, 0);
    m_page->CheckDlgButton(P::kChkDisconnSms, 1);
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_EHUMI"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_device->commands().count("%DUMP_EHUMI") >= 2; }));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditGprsTimer) == "120"; }));
    EXPECT_EQ(m_device->storedLine("$EXTHUMIUPT"), "$EXTHUMIUPT 120");
    // the flag commands changed their fields of the one flag line
    EXPECT_EQ(m_device->storedLine("$EXTHUMIFLAGS"), "$EXTHUMIFLAGS 0,1,1,0,1,0,1");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkLog), 0);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkDisconnSms), 1);
    EXPECT_EQ(m_page->m_listSensors->GetItemText(0, P::kColHigh), "80");
}
