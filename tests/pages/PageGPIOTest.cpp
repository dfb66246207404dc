// The digital inputs config page, which nobody sees: its form as the table builds it,
// setters that change nothing, Save and Reload that only ask for the IO values, a script
// writer that writes nothing; and the options the receive path writes into it.
#include "pages/io/PageGPIO.h"

#include "PageTest.h"
#include "SimWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageGPIO;

namespace
{

struct GPIOPage : pagetest::OnLink<CPageGPIO> {
    // Every value the form holds, as text.
    QStringList values()
    {
        // values() reads the whole form in a fixed order: the input and output type combos, the
        // three boxes of each of the twelve inputs, the three option boxes and the two edits.
        // Comparing two snapshots therefore catches a change in any of them.
        QStringList all;
        for (int id : P::kCboInputType)
            all << QString::number(page.ComboGetCurSel(id));
        for (int id : P::kCboOutputType)
            all << QString::number(page.ComboGetCurSel(id));
        for (int i = 0; i < 12; ++i)
            all << QString::number(page.IsDlgButtonChecked(P::kFirstChkUrgent + i))
                << QString::number(page.IsDlgButtonChecked(P::kFirstChkSound + i))
                << QString::number(page.IsDlgButtonChecked(P::kFirstChkCounter + i));
        for (int id : { P::kChkKeepOutputs, P::kChkInput1Button, P::kChkCounterOnChange })
            all << QString::number(page.IsDlgButtonChecked(id));
        for (int id : { P::kEditSirenTime, P::kEditCounterPeriod })
            all << page.GetDlgItemText(id);
        return all;
    }
};

} // namespace

// The host and page are shown and events processed, so visibility and the scroll range come from a
// real layout.
TEST_F(GPIOPage, TheFormHoldsTwelveInputsAndEightOutputsWithTheTemplatesCaptions)
{
    host.show();
    page.show();
    QApplication::processEvents();
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(page.ComboGetCount(P::kCboInputType[i]), 5) << i;
        // Every input type list starts with no selection.
        EXPECT_EQ(page.ComboGetCurSel(P::kCboInputType[i]), -1);
        // Each label's caption is the template with the input index filled in by arg.
        EXPECT_EQ(page.GetDlgItemText(P::kLabelInputType[i]), QStringLiteral("%1路报警类型").arg(i));
        for (int id : { P::kFirstChkUrgent + i, P::kFirstChkSound + i, P::kFirstChkCounter + i })
            EXPECT_TRUE(page.HasDlgItem(id)) << id;
    }
    EXPECT_EQ(page.ComboGetLBText(P::kCboInputType[11], 2), QStringLiteral("2:断开状态持续报警(Level型)"));
    EXPECT_EQ(page.ComboGetLBText(P::kCboInputType[0], 4), QStringLiteral("4:闭合状态持续报警(Level型)"));
    // All eight output lists exist with five items each, but only indices 0 to 4 are visible,
    // together with their labels.
    for (int o = 0; o < 8; ++o) {
        ASSERT_EQ(page.ComboGetCount(P::kCboOutputType[o]), 5) << o;
        // outputs 5 to 7 are hidden, lists and labels
        EXPECT_EQ(page.IsDlgItemVisible(P::kCboOutputType[o]), o < 5) << o;
        EXPECT_EQ(page.IsDlgItemVisible(P::kLabelOutputType[o]), o < 5) << o;
    }
    EXPECT_EQ(page.ComboGetLBText(P::kCboOutputType[4], 4), QStringLiteral("4:长鸣警号"));
    EXPECT_EQ(page.GetDlgItemText(P::kChkInput1Button), QStringLiteral("1路输入作为布防撤防按钮"));
    EXPECT_EQ(page.GetDlgItemText(P::kLabelCounterPeriod), QStringLiteral("计数器上报周期(秒)"));
    EXPECT_EQ(page.GetDlgItemText(P::kFirstLabelTiming + 5), "Trolley finish(fan) ms:");
    EXPECT_TRUE(page.HasDlgItem(P::kFirstEditTiming + 5));
    EXPECT_EQ(page.GetDlgItemText(P::kBtnSave), QStringLiteral("保存"));
    EXPECT_FALSE(page.GetDlgItem(P::kFirstChkUrgent + 3)->accessibleName().isEmpty());
    // the form is larger than the page: it scrolls
    QScrollBar* bar = page.Scroller().bar(Qt::Vertical);
    ASSERT_NE(bar, nullptr);
    page.resize(400, 300);
    QApplication::processEvents();
    EXPECT_GT(bar->maximum(), 0);
    // Bottom scrolls to the maximum; from there, PageUp is one page step less, clamped at 0.
    page.OnVScroll(kit::FormScroller::Bottom, 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(
        page.ScrollPosition(Qt::Vertical, kit::FormScroller::PageUp, 0), qMax(0, bar->maximum() - bar->pageStep()));
}

// A box and an edit are changed first, so the snapshot holds values a setter could wipe.
TEST_F(GPIOPage, TheSixSettersAndTheResetChangeNothing)
{
    page.CheckDlgButton(P::kFirstChkSound + 2, 1);
    page.SetDlgItemText(P::kEditSirenTime, QStringLiteral("4"));
    const QStringList before = values();
    const RouteRow rows[]
        = { RouteRow::C37, RouteRow::C38, RouteRow::C39, RouteRow::C41, RouteRow::C42, RouteRow::C43 };
    // Each of the six routed setters gets the same four values, one of them empty.
    for (RouteRow row : rows)
        for (const char* value : { "2 3", "I:1=1", "", "1 1" })
            page.OnRoute(row, value, -1);
    // ResetControls is included: it too must leave every value in place and send nothing.
    page.ResetControls();
    EXPECT_EQ(values(), before);
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(GPIOPage, SaveAndReloadOnlyAskForTheValuesAndTheScriptGetsNothing)
{
    page.CheckDlgButton(P::kChkKeepOutputs, 1);
    // The buttons are clicked rather than their handlers called, so the wiring is tested too.
    page.GetDlgItemAs<QAbstractButton>(P::kBtnSave)->click();
    page.GetDlgItemAs<QAbstractButton>(P::kBtnReload)->click();
    // The two clicks log busy and two writes of %DUMP_GPIO and nothing else; no line goes through
    // send.
    EXPECT_THAT(link.takeLog(), ElementsAre("busy", "write %DUMP_GPIO\\r", "write %DUMP_GPIO\\r"));
    EXPECT_TRUE(link.sent.isEmpty());
    // The script writer returns an empty block.
    EXPECT_EQ(pagetest::scriptOf(page), QByteArray());

    // the helpers nothing calls
    EXPECT_EQ(page.IsBoxChecked(P::kChkKeepOutputs), 1);
    EXPECT_EQ(page.IsBoxChecked(P::kChkInput1Button), 0);
    // An unknown id reads as unchecked, and writing text to it must not fail.
    EXPECT_EQ(page.IsBoxChecked(4242), 0);
    page.SetControlText(P::kEditCounterPeriod, QStringLiteral("60"));
    page.SetControlText(4242, QStringLiteral("60"));
    EXPECT_EQ(page.GetDlgItemText(P::kEditCounterPeriod), "60");
    // SendLine, SetPair, SetPairText and Refresh log nothing on the link.
    page.SendLine(0, "%DAS1\r", nullptr, 0);
    page.SetPair(1, 2);
    page.SetPairText(1, QStringLiteral("x"));
    page.Refresh();
    EXPECT_TRUE(link.log.isEmpty());
}

namespace
{

// Waits until the full read has set the siren time to 3, a value the page only gets from the
// device.
class GPIOOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageGPIO>(PageId::GPIO);
        startOnSim([this] {
            m_page = static_cast<CPageGPIO*>(m_dlg->Pages().Dialog(PageId::GPIO));
            return m_page && m_page->GetDlgItemText(P::kEditSirenTime) == "3";
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageGPIO* m_page = nullptr;
};

} // namespace

TEST_F(GPIOOnSim, TheReceivePathWritesTheFiveOptionControls)
{
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkKeepOutputs), 1);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkInput1Button), 0);
    // Four answer lines arrive in one buffer, as they come from the port; after $ITP0 4, the first
    // input type list still reads -1.
    const QByteArray lines = "$L1DEF 1\r\n$DINCTA 1\r\n$DINDUT 45\r\n$ITP0 4\r\n";
    m_dlg->OnCommData(lines.constData(), int(lines.size()));
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkInput1Button), 1);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkCounterOnChange), 1);
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditCounterPeriod), "45");
    EXPECT_EQ(m_page->ComboGetCurSel(P::kCboInputType[0]), -1);
    // $DINCUT writes the same edit as $DINDUT, and the later line wins.
    const QByteArray cut = "$DINCUT 30\r\n";
    m_dlg->OnCommData(cut.constData(), int(cut.size()));
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditCounterPeriod), "30");
}
