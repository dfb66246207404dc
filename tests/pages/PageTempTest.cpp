// The built-in temperature sensor page: its nineteen ordered receive steps as a table of
// short lines, the linked-output lists and the flags answer, what a reset keeps, the Save
// block (no page-busy, the calibration twice, the switch line) and its read-back; and on
// the simulated device a full read, a save that comes back, and a line that an earlier
// route of the receive path takes first.
#include "pages/sensors/PageTemp.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "pages/kit/FormScroller.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageTemp;

namespace
{

struct TempPage : pagetest::OnLink<CPageTemp> {
    // A box as "0"/"1", a list as its selected index, an edit as its text.
    QString shown(int id) const
    {
        if (qobject_cast<QCheckBox*>(page.GetDlgItem(id)))
            return QString::number(page.IsDlgButtonChecked(id));
        if (qobject_cast<QComboBox*>(page.GetDlgItem(id)))
            return QString::number(page.ComboGetCurSel(id));
        return page.GetDlgItemText(id);
    }
};

} // namespace

TEST_F(TempPage, CaptionsAndTheLinkedOutputLists)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Built-in temperature sensor");
    EXPECT_EQ(page.GetDlgItemText(P::kChkEnable), "Temperature alarm enabled");
    EXPECT_EQ(page.GetDlgItemText(P::kChkLog), "Keep a log"); // from PageETemp
    EXPECT_EQ(page.GetDlgItemText(P::kBtnSave), "Save");
    for (int id : { int(P::kComboHigh), int(P::kComboLow), int(P::kComboAlarm) }) {
        ASSERT_EQ(page.ComboGetCount(id), 5) << id;
        EXPECT_EQ(page.ComboGetLBText(id, 0), "Output 0");
        EXPECT_EQ(page.ComboGetLBText(id, 3), "Output 3");
        EXPECT_EQ(page.ComboGetLBText(id, 4), "None");
        EXPECT_EQ(page.ComboGetCurSel(id), -1);
    }
    EXPECT_TRUE(page.GetDlgItemAs<QLineEdit>(P::kEditCurrent)->isReadOnly());
}

TEST_F(TempPage, TheReceiveStepsInTheirOrder)
{
    struct Case {
        const char* line;
        int id;
        const char* shown;
    };
    // Each line on top of what the lines before it left.
    const Case cases[] = {
        { "$TMPLOGT 600", P::kEditLogPeriod, "600" },
        { "$TMPUPS 3", P::kEditUploadStep, "3" },
        { "$TMPUPSTEP 4", P::kEditUploadStep, "4" },
        { "$TMPOS 2", P::kEditHysteresis, "2" },
        { "$TMPSMSOS 1", P::kEditSmsLag, "1" },
        { "$TMPH 40", P::kEditHigh, "40" },
        { "$TMPL -5", P::kEditLow, "-5" },
        { "$TMPB 0.50", P::kEditCalibration, "0.50" },
        { "*TMPC 23.5", P::kEditCurrent, "23.5" },
        { "*TMP100_EN 1", P::kChkEnable, "1" },
        { "*TMP100_EN 0 *TMP100_EN 1", P::kChkEnable, "1" }, // "1" first
        { "$TMPAS 10", P::kEditMessageGap, "10" },
        { "$TMPRS 30", P::kEditRepeat, "30" },
        { "$TMPDLY 5", P::kEditDelay, "5" },
        { "$TMPURG 1", P::kChkUrgent, "1" },
        { "$TMPURG 1 $TMPURG 0", P::kChkUrgent, "0" }, // "0" first
        { "$TMPSND 1", P::kChkSound, "1" },
        { "$TMPSMS 1", P::kChkSms, "1" },
        { "$TMPSMS 0", P::kChkSms, "0" },
        { "$TMPFLAGS 1,0,0,1", P::kChkLog, "1" },
        { "$TMPFLAGS 1,0,0,1", P::kChkRange, "1" },
        { "$TMPFLAGS 0", P::kChkLog, "0" },
        { "$TMPFLAGS 0", P::kChkRange, "1" }, // a missing field leaves its box
        { "$TMPILOCK 1", P::kChkInterlock, "1" },
        { "$TMPILOCK 2", P::kChkInterlock, "1" }, // reaches "$TMPI" with "LO": nothing
        { "$TMPUPT 300", P::kEditUploadPeriod, "300" },
        { "$TMPUPTS 8", P::kEditSpanStart, "8" },
        { "$TMPUPTE 18", P::kEditSpanEnd, "18" },
        { "$TMPSMSSTEP 3", P::kEditAlarmSmsStep, "3" },
        { "$TMPIH 1", P::kComboHigh, "1" },
        { "$TMPIL 2", P::kComboLow, "2" },
        { "$TMPOC 3", P::kComboAlarm, "3" },
        { "$TMPOC 7", P::kComboAlarm, "4" }, // from 4 on: the last item
        { "$TMPIH -1", P::kComboHigh, "-1" }, // a negative number: none
        { "$TMPIX 2", P::kComboLow, "2" }, // no list is named
        // short lines: empty values, nothing read past the line
        { "$TMPH ", P::kEditHigh, "" },
        { "$TMPB", P::kEditCalibration, "" },
        { "*TMPC", P::kEditCurrent, "" },
        { "$TMPSMSSTEP", P::kEditAlarmSmsStep, "" },
        { "$TMPI", P::kComboHigh, "-1" },
        { "$TMPOC", P::kComboAlarm, "0" }, // "C" and no number: item 0
        { "$TMPFLAGS", P::kChkLog, "0" },
        // the first key found wins: "$TMPLOGT " is tested before "$TMPH "
        { "$TMPH 1 $TMPLOGT 9", P::kEditLogPeriod, "TMPLOGT 9" },
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        EXPECT_EQ(shown(c.id), c.shown) << c.line;
    }
    EXPECT_EQ(shown(P::kEditHigh), "") << "the last line reached no other step";
    // The routes hand the page the whole line.
    page.OnRoute(RouteRow::C54, "$TMPH 33", -1);
    page.OnRoute(RouteRow::C55, "*TMPC 19.0", -1);
    page.OnRoute(RouteRow::C56, "$TMPL 1", -1);
    EXPECT_EQ(shown(P::kEditHigh), "33");
    EXPECT_EQ(shown(P::kEditCurrent), "19.0");
    EXPECT_EQ(shown(P::kEditLow), "-5");
}

TEST_F(TempPage, AResetBlanksAllButTheReading)
{
    for (const char* line : { "$TMPH 40", "*TMPC 23.5", "$TMPSND 1", "$TMPFLAGS 1,0,0,1", "$TMPIH 1", "$TMPILOCK 1" })
        page.ParseLine(line);
    page.ResetControls();
    for (int id : { int(P::kEditHigh), int(P::kChkSound), int(P::kChkLog), int(P::kChkRange), int(P::kChkInterlock) })
        EXPECT_TRUE(shown(id) == "" || shown(id) == "0") << id;
    EXPECT_EQ(shown(P::kComboHigh), "-1");
    EXPECT_EQ(shown(P::kEditCurrent), "23.5");
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(TempPage, SaveSendsTheBlockThenReadsTheSensorAndTheEndMarker)
{
    page.SetDlgItemText(P::kEditCalibration, "-0.25");
    page.SetDlgItemText(P::kEditHigh, "40.7");
    page.SetDlgItemText(P::kEditUploadPeriod, "abc");
    page.SetDlgItemText(P::kEditMessageGap, "10");
    page.CheckDlgButton(P::kChkEnable, 1);
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageTemp/save.txt"));
    EXPECT_EQ(shown(P::kEditHigh), "");
    EXPECT_FALSE(link.InTransaction());

    page.SetDlgItemText(P::kEditCalibration, "1.5");
    page.ComboSetCurSel(P::kComboAlarm, 4);
    page.WriteSettings(0, nullptr);
    EXPECT_THAT(link.sent.mid(3, 2), ElementsAre("%TMPB1\r", "%TMPB1.50\r"));
    EXPECT_EQ(link.sent.value(7), "%TMPOFF\r");
    EXPECT_EQ(link.sent.value(26), "%TMPOC4\r");
}

TEST_F(TempPage, TheScrolledPositionsAreTheClasssOwn)
{
    host.resize(300, 200);
    page.resize(300, 200);
    page.show();
    host.show();
    QApplication::processEvents();
    page.OnVScroll(kit::FormScroller::PageDown, 0);
    EXPECT_EQ(P::ScrolledY(), page.Scroller().position(Qt::Vertical));
    EXPECT_GT(P::ScrolledY(), 0);
    page.OnVScroll(kit::FormScroller::Top, 0);
    EXPECT_EQ(P::ScrolledY(), page.Scroller().position(Qt::Vertical));
}

namespace
{

class TempOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageTemp>(PageId::Temp);
        startOnSim([this] {
            m_page = static_cast<CPageTemp*>(m_dlg->Pages().Dialog(PageId::Temp));
            return m_page && m_page->ComboGetCurSel(P::kComboAlarm) == 4;
        });
        ASSERT_NE(m_page, nullptr);
    }
    void receive(const QByteArray& line) { m_dlg->OnCommData(line.constData(), int(line.size())); }
    CPageTemp* m_page = nullptr;
};

} // namespace

TEST_F(TempOnSim, AFullReadFillsThePageAndASaveComesBack)
{
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditHigh), "40");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditCurrent), "23.5");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditUploadStep), "2");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkRange), 1);
    EXPECT_EQ(m_page->ComboGetCurSel(P::kComboLow), 2);

    m_page->SetDlgItemText(P::kEditHigh, "45");
    m_page->SetDlgItemText(P::kEditCalibration, "-1.5");
    m_page->CheckDlgButton(P::kChkEnable, 0);
    m_page->ComboSetCurSel(P::kComboHigh, 3);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkLog), 1);
    m_page->CheckDlgButton(P::kChkLog, 0);
    m_page->CheckDlgButton(P::kChkRange, 0);
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMPR"));
    const QList<QByteArray> lines = heard();
    ASSERT_EQ(lines.size(), 30);
    EXPECT_EQ(lines.first(), "%STARTCMD");
    EXPECT_THAT(lines.mid(27), ElementsAre("%COMMITCMD", "%DUMP_TMP", "%DUMPR"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditHigh) == "45"; }));
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditCalibration), "-1.50");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkEnable), 0);
    EXPECT_EQ(m_page->ComboGetCurSel(P::kComboHigh), 3);
    // the two flags are fields 1 and 4 of one line
    EXPECT_EQ(m_device->storedLine("$TMPFLAGS"), "$TMPFLAGS 0,0,0,0");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkLog), 0);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkRange), 0);
}

TEST_F(TempOnSim, ALineAnEarlierRouteTakesNeverReachesThePage)
{
    // "$M2M_" is tested earlier in the chain, so the line stops there.
    receive("$M2M_X $TMPH 99\r\n");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditHigh), "40");
    receive("$TMPH 99\r\n");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditHigh), "99");
}
