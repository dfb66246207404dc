// The MMS centre page: its captions and password field, the Save block and the blank
// page after it, the two presets, the recipient edit (CR) and delete (CR LF) that do
// nothing without a selected row; and a save heard by the simulated device, after
// which the page stays blank since no answer reaches it.
#include "pages/links/PageMmsEmail.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/Redact.h"
#include "platform/ScriptedPrompts.h"
#include "ui/InputPhone.h"
#include "ui/ListCtrl.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageMmsEmail;

namespace
{

struct MmsEmailPage : pagetest::OnLink<CPageMmsEmail> {
    QString text(int id) const { return page.GetDlgItemText(id); }
    // Fills every edit and recipient row 0 so that the tests can see what Save or a preset blanks.
    void type()
    {
        page.SetDlgItemText(P::kEditUrl, "http://mmsc.example.net");
        page.SetDlgItemText(P::kEditPort, "80");
        page.SetDlgItemText(P::kEditGateway, "10.0.0.172");
        page.SetDlgItemText(P::kEditApn, "cmwap");
        page.SetDlgItemText(P::kEditUid, "guest");
        page.SetDlgItemText(P::kEditPwd, "s3cret");
        page.m_listRecipients->SetItemText(0, 1, "a@example.com");
    }
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(MmsEmailPage, CaptionsThePasswordFieldAndTheList)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "MMS centre");
    EXPECT_EQ(text(P::kLabelUrl), "Centre URL");
    EXPECT_EQ(text(P::kBtnMobile), "China Mobile");
    EXPECT_EQ(text(P::kBtnUnicom), "China Unicomm");
    // The password is masked except while it is being edited.
    EXPECT_EQ(page.GetDlgItemAs<QLineEdit>(P::kEditPwd)->echoMode(), QLineEdit::PasswordEchoOnEdit);
    ASSERT_EQ(page.m_listRecipients->GetItemCount(), 2);
    EXPECT_EQ(page.m_listRecipients->GetColumnHeading(1), "E-mail address");
    EXPECT_EQ(page.m_listRecipients->GetColumnWidth(1), 260);
    EXPECT_EQ(page.m_listRecipients->GetItemText(0, 0), "No.0");
    // Redaction masks the characters after %MMSPWD; the six characters of s3cret become six stars
    // and the CR is kept.
    EXPECT_EQ(RedactForDisplay("%MMSPWDs3cret\r"), "%MMSPWD******\r");
    // The page adds nothing to a script.
    EXPECT_TRUE(pagetest::scriptOf(page).isEmpty());
}

TEST_F(MmsEmailPage, SaveSendsTheBlockThenBlanksThePageAndAsks)
{
    type();
    page.GetDlgItemAs<QPushButton>(P::kBtnSave)->click();
    // Save marks the link busy, then sends the block, with the port joined to the URL by a comma.
    // A single write then asks for both dumps, separated by CR.
    EXPECT_THAT(link.takeLog(),
        ElementsAre("busy", "send 2000 %STARTCMD\\r", "send 2000 %MMSChttp://mmsc.example.net,80\\r",
            "send 2000 %MMSGATE10.0.0.172\\r", "send 2000 %MMSAPNcmwap\\r", "send 2000 %MMSUIDguest\\r",
            "send 2000 %MMSPWDs3cret\\r", "send 2000 %COMMITCMD\\r", "write %DUMP_PHONE\\r%DUMP_MMSC\\r"));
    // After Save every edit is blank, and so is the recipient cell.
    for (int id : { P::kEditUrl, P::kEditPort, P::kEditGateway, P::kEditApn, P::kEditUid, P::kEditPwd })
        EXPECT_EQ(text(id), "") << id;
    EXPECT_EQ(page.m_listRecipients->GetItemText(0, 1), "");

    DeviceTransaction other(&link);
    page.OnSave();
    // With another transaction holding the link, OnSave sends nothing, not even "busy".
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(MmsEmailPage, PresetsSendTheirOneCommandAndNoBlock)
{
    type();
    page.GetDlgItemAs<QPushButton>(P::kBtnMobile)->click();
    // A preset sends its one command and the dump request, and it blanks the page as well.
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %CNMMSC\\r", "write %DUMP_PHONE\\r%DUMP_MMSC\\r"));
    EXPECT_EQ(text(P::kEditUrl), "");
    page.OnCarrierUnicom();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %UNI3GMMSC\\r", "write %DUMP_PHONE\\r%DUMP_MMSC\\r"));
    page.Reload();
    // Reload sends only the dump request.
    EXPECT_THAT(link.takeLog(), ElementsAre("write %DUMP_PHONE\\r%DUMP_MMSC\\r"));
}

TEST_F(MmsEmailPage, RecipientEditEndsInCrAndDeleteInCrLf)
{
    type();
    page.m_listRecipients->SelectItem(0);
    QString opened;
    prompts.queueModal([&](CDialog& dialog) {
        opened = dialog.GetDlgItemText(CInputPhone::kEditPhone);
        // The recipient dialog opens with m_bHideAbilities set to 1.
        EXPECT_EQ(static_cast<CInputPhone&>(dialog).m_bHideAbilities, 1);
        dialog.SetDlgItemText(CInputPhone::kEditPhone, "b@example.com");
        dialog.OnOK();
    });
    page.PostCommand(pagectl::kRowEdit);
    QApplication::processEvents();
    EXPECT_EQ(opened, "a@example.com");
    // An edit sends %EM, the row index and the new address, ended by CR alone.
    EXPECT_THAT(link.takeLog(), ElementsAre("send 3000 %EM0b@example.com\\r", "write %DUMP_PHONE\\r%DUMP_MMSC\\r"));

    page.m_listRecipients->SelectItem(1);
    // A right click opens a context menu with a single Delete action.
    emit page.m_listRecipients->listRightClicked(QPoint(5, 5));
    auto* menu = page.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().at(0)->text(), "Delete");
    menu->actions().at(0)->trigger();
    QApplication::processEvents();
    // Delete sends %EM and the row index, ended by CR LF.
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %EM1\\r\\n", "write %DUMP_PHONE\\r%DUMP_MMSC\\r"));
}

TEST_F(MmsEmailPage, WithoutASelectedRowEditAndDeleteDoNothing)
{
    // SelectItem(-1) clears the selection, so neither action has a row to work on.
    page.m_listRecipients->SelectItem(-1);
    page.OnEditRow();
    page.OnDeleteRow();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 0);
    EXPECT_TRUE(link.log.isEmpty());
    page.m_listRecipients->SelectItem(0);
    // A cancelled edit sends nothing.
    prompts.queueModal(IDCANCEL);
    page.OnEditRow();
    EXPECT_TRUE(link.log.isEmpty());
}

namespace
{

class MmsEmailOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageMmsEmail>(PageId::MmsEmail);
        startOnSim([this] {
            m_page = static_cast<CPageMmsEmail*>(m_dlg->Pages().Dialog(PageId::MmsEmail));
            return m_page != nullptr;
        });
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        pagetest::SimWindow::TearDown();
        // Removes the page from the registry after the base teardown, so it does not stay
        // registered for later tests.
        PageRegistry::Unregister(PageId::MmsEmail);
    }
    CPageMmsEmail* m_page = nullptr;
};

} // namespace

TEST_F(MmsEmailOnSim, TheDeviceKeepsASaveButThePageStaysBlank)
{
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditUrl), ""); // the full read reaches it not
    m_page->SetDlgItemText(P::kEditApn, "3gwap");
    m_page->SetDlgItemText(P::kEditPwd, "n3w");
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_MMSC"));
    const QList<QByteArray> lines = heard();
    // Blank fields go out as bare keys, and the empty URL and port still produce "%MMSC,".
    EXPECT_THAT(lines,
        ElementsAre("%STARTCMD", "%MMSC,", "%MMSGATE", "%MMSAPN3gwap", "%MMSUID", "%MMSPWDn3w", "%COMMITCMD",
            "%DUMP_PHONE", "%DUMP_MMSC"));
    EXPECT_EQ(m_device->storedLine("$MMSC_APN"), "$MMSC_APN 3gwap");
    // The page stays blank although the device keeps the new APN.
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditApn), "");
}
