// The programmable interlock page in the main window against the simulated device: the
// full read fills the rules the device holds, an edit and a delete go out as the exact
// bytes and the reload after them shows what the device now reports.
#include "pages/SimWindow.h"
#include "tools/InterLockDlg.h"
#include "tools/PageInterlock.h"
#include "ui/DataTipListCtrl.h"

#include <QToolButton>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

class InterlockOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageInterlock>(PageId::Interlock);
        startOnSim([this] {
            m_page = static_cast<CPageInterlock*>(m_dlg->Pages().Dialog(PageId::Interlock));
            return m_page && cell(11, CPageInterlock::kColTimeout) == "5";
        });
        ASSERT_NE(m_page, nullptr);
    }

    QString cell(int rule, int column) const { return m_page->m_listRules->GetItemText(rule, column); }
    // A rule's numbers and time-out as the script writes them: event, action, reset
    // event, time-out; empty for a rule the device does not report.
    QString numbers(int rule) const
    {
        if (cell(rule, CPageInterlock::kColEvent).isEmpty())
            return {};
        return QStringList { cell(rule, CPageInterlock::kColEvent), cell(rule, CPageInterlock::kColAction),
            cell(rule, CPageInterlock::kColResetEvent), cell(rule, CPageInterlock::kColTimeout) }
            .join(QLatin1Char(','));
    }
    QStringList rules() const
    {
        QStringList out;
        for (int n = 0; n < CPageInterlock::kRuleCount; ++n)
            out << numbers(n);
        return out;
    }

    CPageInterlock* m_page = nullptr;
};

} // namespace

TEST_F(InterlockOnSim, ReloadShowsTheRulesTheDeviceHolds)
{
    const QStringList factory { "1,3,2,30", "", "", "12,5,0,60", "2,17,0,15", "", "", "", "", "", "", "86,111,86,5" };
    EXPECT_EQ(rules(), factory); // after the full read
    EXPECT_TRUE(cell(11, CPageInterlock::kColActionName).startsWith("111: "));
    EXPECT_FALSE(cell(3, CPageInterlock::kColEventName).isEmpty());

    m_page->m_btnReload->click();
    ASSERT_TRUE(hears("%DUMP_TIMER"));
    EXPECT_THAT(heard(), ElementsAre("%DUMP_TIMER"));
    EXPECT_EQ(rules(), factory);
}

TEST_F(InterlockOnSim, AnEditGoesToTheDeviceAndComesBackInTheReload)
{
    const QByteArray before = m_device->received();
    m_page->m_listRules->SelectItem(4);
    m_prompts.queueModal([](CDialog& dialog) {
        dialog.ComboSetCurSel(CInterLockDlg::kCboEvent, 2);
        dialog.ComboSetCurSel(CInterLockDlg::kCboAction, 17);
        dialog.ComboSetCurSel(CInterLockDlg::kCboResetEvent, 0);
        dialog.SetDlgItemText(CInterLockDlg::kEditTimeout, QStringLiteral("30"));
        dialog.OnOK();
    });
    m_page->PostCommand(pagectl::kRowEdit);
    ASSERT_TRUE(hears("%DUMP_TIMER"));
    EXPECT_EQ(m_device->received().mid(before.size()), QByteArray("%ILOCK4,2,17,0,30\r%DUMP_TIMER\r"));
    EXPECT_EQ(m_device->storedLine("$ILOCK4"), "$ILOCK4,2,17,0,30");
    EXPECT_EQ(numbers(4), "2,17,0,30");

    // a rule the device did not hold is set the same way
    m_page->m_listRules->SelectItem(7);
    m_prompts.queueModal([](CDialog& dialog) {
        dialog.ComboSetCurSel(CInterLockDlg::kCboAction, 3);
        dialog.OnOK();
    });
    heard();
    m_page->OnEditRule();
    ASSERT_TRUE(hears("%DUMP_TIMER"));
    EXPECT_THAT(heard(), ElementsAre("%ILOCK7,0,3,0,", "%DUMP_TIMER"));
    EXPECT_EQ(numbers(7), "0,3,0,");
}

TEST_F(InterlockOnSim, ADeletedRuleIsGoneFromTheTableAndTheScript)
{
    m_page->m_listRules->SelectItem(11);
    m_page->PostCommand(pagectl::kRowDelete);
    ASSERT_TRUE(hears("%DUMP_TIMER"));
    EXPECT_THAT(heard(), ElementsAre("%ILOCK11", "%DUMP_TIMER"));
    EXPECT_EQ(rules(), (QStringList { "1,3,2,30", "", "", "12,5,0,60", "2,17,0,15", "", "", "", "", "", "", "" }));
    EXPECT_TRUE(cell(11, CPageInterlock::kColActionName).isEmpty());
}
