// The user-defined commands page in the main window against the simulated device: the
// full read fills the entries the device holds, an edit and a delete go out as the exact
// bytes and the reload after them shows what the device now reports.
#include "pages/SimWindow.h"
#include "tools/CmdInput.h"
#include "tools/PageUserCmd.h"
#include "ui/ListCtrl.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

using P = CPageUserCmd;

class UserCmdOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageUserCmd>(PageId::UserCmd);
        startOnSim([this] {
            m_page = static_cast<CPageUserCmd*>(m_dlg->Pages().Dialog(PageId::UserCmd));
            return m_page && cell(7, P::kColUserCmd) == "STATUS";
        });
        ASSERT_NE(m_page, nullptr);
    }

    QString cell(int n, int column) const { return m_page->m_listCommands->GetItemText(n, column); }
    QStringList entries() const
    {
        QStringList out;
        for (int n = 0; n < P::kEntryCount; ++n)
            out << cell(n, P::kColSysCmd) + QLatin1Char('|') + cell(n, P::kColUserCmd);
        return out;
    }

    CPageUserCmd* m_page = nullptr;
};

} // namespace

TEST_F(UserCmdOnSim, AnEditAndADeleteComeBackInTheReload)
{
    EXPECT_EQ(entries(), (QStringList { "ARM|A1", "|", "|", "reboot now|RB", "|", "|", "|", "DUMPS|STATUS" }));

    m_page->m_listCommands->SelectItem(4);
    m_prompts.queueModal([](CDialog& d) {
        d.SetDlgItemText(CCmdInput::kEditSysCmd, QStringLiteral("RST%"));
        d.SetDlgItemText(CCmdInput::kEditUserCmd, QStringLiteral("R1"));
        d.OnOK();
    });
    m_page->PostCommand(pagectl::kRowEdit);
    ASSERT_TRUE(hears("%DUMP_UCMD"));
    EXPECT_THAT(heard(), ElementsAre("%U04R1", "%Y04RST", "%DUMP_UCMD"));
    EXPECT_EQ(cell(4, P::kColSysCmd), "RST");
    EXPECT_EQ(cell(4, P::kColUserCmd), "R1");

    m_page->m_listCommands->SelectItem(0);
    m_page->PostCommand(pagectl::kRowDelete);
    ASSERT_TRUE(hears("%DUMP_UCMD"));
    EXPECT_THAT(heard(), ElementsAre("%U00", "%Y00", "%DUMP_UCMD"));
    EXPECT_EQ(entries(), (QStringList { "|", "|", "|", "reboot now|RB", "RST|R1", "|", "|", "DUMPS|STATUS" }));
}
