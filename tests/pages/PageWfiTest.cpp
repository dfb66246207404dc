// The Wi-Fi station page: what each answer line shows (hidden controls included), the
// hour windows, the access point records with their keys kept whole and shown masked,
// the static-address edits following their box, the Save block without access points
// and the script block with them, the row editor and the row menu; and an access point
// edit that round-trips through the simulated device.
#include "pages/links/PageWfi.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "pages/links/WifiDlg.h"
#include "platform/ScriptedPrompts.h"
#include "ui/ListCtrl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageWfi;

namespace
{

// Sixty-three bytes long: fifteen four-byte groups and a three-byte tail (15 × 4 + 3 = 63). It
// checks that a long key is kept, opened and sent back without being cut.
const QByteArray kKey63 = "Gx7-Gx7-Gx7-Gx7-Gx7-Gx7-Gx7-Gx7-Gx7-Gx7-Gx7-Gx7-Gx7-Gx7-Gx7-end";
// A 32-byte network name, used wherever a name of that length must survive whole into a row, the
// editor and the sent command.
const QByteArray kSsid32 = "Warehouse-North-Building-2nd-Flr";

// Fixture on the test link. The helpers read controls and list rows of the page, and prompts
// answers the modal dialogs the page opens.
struct WfiPage : pagetest::OnLink<CPageWfi> {
    // True only when the box reports exactly 1.
    bool checked(int id) const { return page.IsDlgButtonChecked(id) == 1; }
    QString text(int id) const { return page.GetDlgItemText(id); }
    // Columns 1 to 3 of a row: security, name and masked key, in the order the cases below expect.
    // Column 0 holds only the row label, such as "No.1".
    QStringList row(int r) const
    {
        return { page.m_listAps->GetItemText(r, 1), page.m_listAps->GetItemText(r, 2),
            page.m_listAps->GetItemText(r, 3) };
    }
    // Drops the first 8 bytes, the length of "$WIFI_AP", before routing. So
    // "$WIFI_AP0,3,Office,12345678," reaches the row route as "0,3,Office,12345678,".
    void ap(const QByteArray& line) { page.OnRoute(RouteRow::R7, QByteArrayView(line).sliced(8), -1); }
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(WfiPage, CaptionsTheListAndTheHiddenControls)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Wi-Fi station");
    EXPECT_EQ(text(P::kChkWifiEn), "Wi-Fi on");
    EXPECT_EQ(text(P::kLabelTcpFailTo), "TCP reconnect after (s)");
    EXPECT_EQ(text(P::kBtnSave), "Save");
    // The list starts with two rows, one per access point the device reports.
    EXPECT_EQ(page.m_listAps->GetItemCount(), 2);
    ASSERT_EQ(page.m_listAps->GetColumnCount(), 4);
    // These are minimum widths: a column may be wider.
    const int widths[] = { 80, 100, 140, 140 };
    for (int c = 0; c < 4; ++c)
        EXPECT_GE(page.m_listAps->GetColumnWidth(c), widths[c]);
    EXPECT_EQ(page.m_listAps->GetColumnHeading(3), "Key");
    EXPECT_EQ(page.m_listAps->GetItemText(1, 0), "No.1");
    EXPECT_EQ(page.m_listAps->accessibleName(), "Wi-Fi station");
    // Each row's item data is the address of its own entry in m_apKeys. That is how a row reaches
    // its whole key while its cell shows only a mask.
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(page.m_listAps->GetItemData(r), reinterpret_cast<quintptr>(&page.m_apKeys[r]));
    // These controls are created but stay hidden on this page.
    for (int id : { P::kEditDesIp, P::kEditDesPort, P::kEditPushTo, P::kEditWanSvr, P::kEditWanPort, P::kEditWanPushTo,
             P::kEditLocalPort, P::kEditMac, P::kChkLanPush, P::kChkWanPush, P::kLabelMac, P::kGroupUdp })
        EXPECT_TRUE(page.GetDlgItem(id)->isHidden()) << id;
    EXPECT_EQ(text(P::kLabelMac), "MAC address"); // captions of hidden controls are loaded too
    EXPECT_TRUE(page.GetDlgItemAs<QLineEdit>(P::kEditMac)->isReadOnly());
    // Twenty-four items for hours 0 to 23, so an hour's index equals the hour.
    EXPECT_EQ(page.ComboGetCount(P::kCboRange2End), 24);
    EXPECT_EQ(page.ComboGetLBText(P::kCboRange2End, 23), "23");
    EXPECT_EQ(page.GetDlgItem(P::kCboRange2End)->accessibleName(), "Wi-Fi only between these hours (2, to)");
}

TEST_F(WfiPage, EachAnswerShowsInItsControl)
{
    struct Case {
        const char* line;
        int id;
        const char* shown; // a text, or "1"/"0" for a box
    };
    // Cases run in order on one page. The short lines at the end check that a missing value clears
    // what an earlier case set.
    const Case cases[] = {
        { "$WIFI_EN1", P::kChkWifiEn, "1" },
        { "$WIFI_EN 1", P::kChkWifiEn, "0" }, // byte 8 is the blank
        { "$WIFI_TRANGE 1", P::kChkTimeEn, "1" },
        { "$WIFI_DTUEN 1", P::kChkDtu, "1" },
        { "$WIFI_STATICIP 1", P::kChkStaticIp, "1" },
        { "$WIFI_TCPSVREN 1", P::kChkTcpServer, "1" },
        { "$WIFI_SNDALARM 1", P::kChkSndAlarm, "1" },
        { "$WIFI_SMSALARM 1", P::kChkSmsAlarm, "1" },
        { "$WIFI_SMSALARM 2", P::kChkSmsAlarm, "0" },
        { "$WIFI_NETFATO 120", P::kEditFailTo, "120" },
        { "$WIFI_TCPFATO 60", P::kEditTcpFailTo, "60" },
        { "$WIFI_SIP 192.168.1.80", P::kEditSip, "192.168.1.80" },
        { "$WIFI_GW 192.168.1.1", P::kEditGw, "192.168.1.1" },
        { "$WIFI_MASK 255.255.255.0", P::kEditMask, "255.255.255.0" },
        { "$WIFI_STATE Connected", P::kStcState, "Connected" },
        { "$WIFI_DESUDPIP10.0.0.5", P::kEditDesIp, "10.0.0.5" },
        { "$WIFI_DESUDPPORT9000", P::kEditDesPort, "9000" },
        { "$WIFI_LANPUSHEN1", P::kChkLanPush, "1" },
        { "$WIFI_UDPPUSHTO30", P::kEditPushTo, "30" },
        { "$WIFI_UDPWANSVR udp.example.net", P::kEditWanSvr, "udp.example.net" },
        { "$WIFI_UDPWANPORT9001", P::kEditWanPort, "9001" },
        { "$WIFI_UDPWANPUSHTO300", P::kEditWanPushTo, "300" },
        { "$WIFI_UDPLOCALPORT9002", P::kEditLocalPort, "9002" },
        { "$WIFI_WANPUSHEN1", P::kChkWanPush, "1" },
        { "$WIFI_MAC 5C:CF:7F:00:73:00", P::kEditMac, "5C:CF:7F:00:73:00" },
        // short lines: empty values, boxes cleared
        { "$WIFI_SIP", P::kEditSip, "" },
        { "$WIFI_UDPLOCALPORT", P::kEditLocalPort, "" },
        { "$WIFI_EN", P::kChkWifiEn, "0" },
        { "$WIFI_STATE", P::kStcState, "" },
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        const QByteArray shown(c.shown);
        // A box is compared by its tick, any other control by its text.
        if (qobject_cast<QCheckBox*>(page.GetDlgItem(c.id)))
            EXPECT_EQ(checked(c.id), shown == "1") << c.line;
        else
            EXPECT_EQ(text(c.id), QString::fromLatin1(shown)) << c.line;
    }
    // the first key found wins: "$WIFI_EN" is tested before the rest
    page.ParseLine("$WIFI_EN1 $WIFI_SIP 1.2.3.4");
    EXPECT_TRUE(checked(P::kChkWifiEn));
    // The field is still empty from the "$WIFI_SIP" short line above, so the SIP key in this line
    // was never acted on.
    EXPECT_EQ(text(P::kEditSip), "");
}

TEST_F(WfiPage, HourWindows)
{
    struct Case {
        const char* line;
        int startId, endId, start, end;
    };
    // Window 0 fills the first pair of combos and window 1 the second. A value outside 0..23
    // selects nothing (-1), and an empty field reads as hour 0.
    const Case cases[] = {
        { "$M2M_WIFITIME0 8,20", P::kCboRange1Start, P::kCboRange1End, 8, 20 },
        { "$M2M_WIFITIME1 8 20", P::kCboRange2Start, P::kCboRange2End, 8, 20 }, // a blank separates too
        { "$M2M_WIFITIME0 24,-1", P::kCboRange1Start, P::kCboRange1End, -1, -1 }, // no such hour
        { "$M2M_WIFITIME1 ", P::kCboRange2Start, P::kCboRange2End, 0, 0 },
        { "$M2M_WIFITIME0 ,,", P::kCboRange1Start, P::kCboRange1End, 0, 0 },
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        EXPECT_EQ(page.ComboGetCurSel(c.startId), c.start) << c.line;
        EXPECT_EQ(page.ComboGetCurSel(c.endId), c.end) << c.line;
    }
    // without the blank it is no window line
    page.ParseLine("$M2M_WIFITIME05,6");
    // The start is still 0 from the ",," case, not 5, so the line was ignored.
    EXPECT_EQ(page.ComboGetCurSel(P::kCboRange1Start), 0);
}

TEST_F(WfiPage, AccessPointsKeepNameAndKeyWholeAndShowTheKeyMasked)
{
    struct Case {
        QByteArray line;
        int row; // -1: nothing changes
        QStringList cells;
        QByteArray key;
    };
    // Keys of 31 and 32 bytes check that lengths on either side of 32 are kept in full.
    const QByteArray key31(31, 'a');
    const QByteArray key32(32, 'b');
    // Ten asterisks whatever the key's length, from 2 bytes up to 63.
    const QString mask = "**********";
    const Case cases[] = {
        { "$WIFI_AP0,3,Office,12345678,", 0, { "3", "Office", mask }, "12345678" },
        { "$WIFI_AP1,2,Shop," + key31 + ",", 1, { "2", "Shop", mask }, key31 },
        { "$WIFI_AP1,2,Shop," + key32 + ",", 1, { "2", "Shop", mask }, key32 },
        { "$WIFI_AP0,3," + kSsid32 + "," + kKey63 + ",", 0, { "3", QString::fromLatin1(kSsid32), mask }, kKey63 },
        // a blank belongs to the name; a comma ends the key
        { "$WIFI_AP0,1,My Net,ab,cd", 0, { "1", "My Net", mask }, "ab" },
        // an empty key empties the mask and the kept key
        { "$WIFI_AP1,0,Open,,", 1, { "0", "Open", "" }, "" },
        // a row field with no digits is row 0; other rows change nothing
        { "$WIFI_AP,3,X,k1", 0, { "3", "X", mask }, "k1" },
        { "$WIFI_AP2,3,Y,k2", -1, {}, {} },
        { "$WIFI_AP-1,3,Y,k2", -1, {}, {} },
        { "$WIFI_AP99999999999,3,Y,k2", -1, {}, {} },
        // short lines: the fields that are missing are empty
        { "$WIFI_AP1", 1, { "", "", "" }, "" },
        { "$WIFI_AP", 0, { "", "", "" }, "" },
    };
    // Before each case both rows get "?" as their name and old keys, so a row the line must leave
    // alone can be told apart.
    for (const Case& c : cases) {
        page.m_listAps->SetItemText(0, 1, "?");
        page.m_listAps->SetItemText(1, 1, "?");
        page.m_apKeys = { "old0", "old1" };
        ap(c.line);
        for (int r = 0; r < 2; ++r) {
            if (r == c.row) {
                EXPECT_EQ(row(r), c.cells) << c.line.constData();
                // StoredKey returns the whole key kept for the row, not the mask shown in its
                // cell.
                EXPECT_EQ(page.StoredKey(r), QString::fromLatin1(c.key)) << c.line.constData();
            } else {
                EXPECT_EQ(page.m_listAps->GetItemText(r, 1), "?") << c.line.constData();
                EXPECT_EQ(page.StoredKey(r), QString::fromLatin1(r ? "old1" : "old0")) << c.line.constData();
            }
        }
    }
    // rows are set only through their own route
    page.m_apKeys = { "old0", "old1" };
    // The same fields arriving on route C1 leave the kept key alone.
    page.OnRoute(RouteRow::C1, "0,3,Z,zz", -1);
    EXPECT_EQ(page.StoredKey(0), "old0");
}

TEST_F(WfiPage, TheStaticAddressEditsFollowTheirBoxOnEveryLineAndTick)
{
    const int edits[] = { P::kEditSip, P::kEditGw, P::kEditMask };
    page.ParseLine("$WIFI_STATICIP 1");
    for (int id : edits)
        EXPECT_TRUE(page.IsDlgItemEnabled(id));
    page.CheckDlgButton(P::kChkStaticIp, 0); // a click does nothing at once
    for (int id : edits)
        EXPECT_TRUE(page.IsDlgItemEnabled(id));
    // The timer applies the box to the three edits. With the box unticked, all three are disabled.
    page.OnTimer(P::kTimerStaticIp);
    for (int id : edits)
        EXPECT_FALSE(page.IsDlgItemEnabled(id));
    page.CheckDlgButton(P::kChkStaticIp, 1);
    page.ParseLine("$M2M_APN cmnet"); // any line of the page's, matched or not
    for (int id : edits)
        EXPECT_TRUE(page.IsDlgItemEnabled(id));
}

TEST_F(WfiPage, SaveSendsTheTwentyFiveSettingsAndNoAccessPoint)
{
    // A row is filled first, so the expected file shows that no access point command is sent.
    ap("$WIFI_AP0,3,Office,12345678,");
    for (const char* line : { "$WIFI_EN1", "$WIFI_NETFATO 120", "$M2M_WIFITIME0 7,19", "$WIFI_SIP 192.168.1.80",
             "$WIFI_DESUDPIP10.0.0.5", "$WIFI_WANPUSHEN1" })
        page.ParseLine(line);
    page.OnSave();
    // The sent log, one entry per line with a final newline, must equal the stored expected text.
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageWfi/save.txt"));
    // Save opens its own transaction and has closed it by the time it returns.
    EXPECT_FALSE(link.InTransaction());
    // the reload emptied what the device sends again; the keys stay
    EXPECT_EQ(row(0), QStringList({ "", "", "" }));
    // The kept key outlives the reload even though the row's cells were emptied.
    EXPECT_EQ(page.StoredKey(0), "12345678");
    EXPECT_FALSE(checked(P::kChkWifiEn));
    EXPECT_EQ(page.ComboGetCurSel(P::kCboRange1Start), -1);
    EXPECT_TRUE(checked(P::kChkWanPush)); // kept, as is the MAC

    // While another transaction holds the link, Save is refused and sends nothing.
    DeviceTransaction other(&link);
    page.OnSave();
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(WfiPage, ScriptBlockCarriesBothAccessPointsWithTheirKeys)
{
    // Row 0 gets the 32-byte name and the 63-byte key.
    ap("$WIFI_AP0,3," + kSsid32 + "," + kKey63 + ",");
    page.ParseLine("$WIFI_EN1");
    page.ParseLine("$M2M_WIFITIME1 20,23");
    // Set directly, so row 1 has a kept key and empty cells. The script still carries the key.
    page.m_apKeys[1] = "kept-key"; // reported before, no longer shown
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageWfi/script.txt"));
    // Building the script reads only the page; nothing goes out on the link.
    EXPECT_TRUE(link.sent.isEmpty());
}

TEST_F(WfiPage, TheEditorOpensMaskedOnTheRowAndSendsTheWholeKey)
{
    ap("$WIFI_AP1,2," + kSsid32 + "," + kKey63 + ",");
    // The editor opens on the selected row, here row 1.
    page.m_listAps->SelectItem(1);
    QStringList opened;
    // Runs when the editor opens modally. It records what the dialog shows, exercises the show-key
    // box, picks a security and accepts.
    prompts.queueModal([&](CDialog& dialog) {
        auto& dlg = static_cast<CWifiDlg&>(dialog);
        opened << dlg.GetDlgItemText(CWifiDlg::kEditSsid) << dlg.GetDlgItemText(CWifiDlg::kEditKey)
               << QString::number(dlg.ComboGetCurSel(CWifiDlg::kCboSecurity));
        // The key opens masked. Each click on the show-key box switches between masked and plain
        // text.
        EXPECT_EQ(dlg.m_editKey->echoMode(), QLineEdit::PasswordEchoOnEdit);
        EXPECT_FALSE(dlg.m_chkShowKey->isChecked());
        dlg.m_chkShowKey->click();
        EXPECT_EQ(dlg.m_editKey->echoMode(), QLineEdit::Normal);
        dlg.m_chkShowKey->click();
        EXPECT_EQ(dlg.m_editKey->echoMode(), QLineEdit::PasswordEchoOnEdit);
        EXPECT_EQ(dlg.windowTitle(), "Wi-Fi station");
        EXPECT_EQ(dlg.ComboGetLBText(CWifiDlg::kCboSecurity, 3), "3: WPA2");
        // Index 3 replaces the row's 2, so the command below carries ",3,".
        dlg.ComboSetCurSel(CWifiDlg::kCboSecurity, 3);
        dlg.OnOK();
    });
    // The edit command is posted, so the dialog opens only once the event loop runs.
    page.PostCommand(pagectl::kRowEdit);
    QApplication::processEvents();
    // The dialog opened with the row's whole name and key, not the mask, and with security index 2
    // taken from the row.
    EXPECT_EQ(opened, QStringList({ QString::fromLatin1(kSsid32), QString::fromLatin1(kKey63), "2" }));
    // First the set command, then requests that reload the Wi-Fi settings and the page.
    EXPECT_THAT(link.takeLog(),
        ElementsAre(
            "send 2000 %WIFIAPSET1,3," + QString::fromLatin1(kSsid32) + "," + QString::fromLatin1(kKey63) + "\\r",
            "send 2000 %DUMP_WIFI\\r", "send 2000 %WIFIPAGE\\r"));

    // an empty security cell opens on WPA2; a list left empty sends -1
    page.m_listAps->SelectItem(0);
    // Row 0 was never filled, so its empty security cell opens the combo on index 3.
    prompts.queueModal([](CDialog& dialog) {
        EXPECT_EQ(dialog.ComboGetCurSel(CWifiDlg::kCboSecurity), 3);
        dialog.ComboSetCurSel(CWifiDlg::kCboSecurity, -1);
        // The CR LF typed into the name is dropped, giving "NewNet" in the command.
        dialog.SetDlgItemText(CWifiDlg::kEditSsid, "New\r\nNet");
        dialog.SetDlgItemText(CWifiDlg::kEditKey, "secret99");
        dialog.OnOK();
    });
    page.OnEditRow();
    // An empty security selection is sent as -1.
    EXPECT_EQ(link.takeLog().value(0), "send 2000 %WIFIAPSET0,-1,NewNet,secret99\\r");
}

TEST_F(WfiPage, CancelOrNoRowSendsNothing)
{
    page.m_listAps->SelectItem(-1);
    // With no row selected, neither edit nor delete opens a dialog.
    page.OnEditRow();
    page.OnDeleteRow();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 0);
    page.m_listAps->SelectItem(0);
    // Cancel: the dialog opened once and nothing was sent.
    prompts.queueModal(IDCANCEL);
    page.OnEditRow();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 1);
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(WfiPage, TheRowMenuDeletesConnectsAndDisconnects)
{
    page.m_listAps->SelectItem(-1);
    QMenu* menu = nullptr;
    // A right click opens the menu as a child of the page, which is how it is found below.
    emit page.m_listAps->listRightClicked(QPoint(10, 10));
    menu = page.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr); // opens without a row too
    QStringList items;
    for (QAction* a : menu->actions())
        items << a->text();
    EXPECT_EQ(items, QStringList({ "Delete", "Connect", "Disconnect" }));
    // Index 1 is "Connect". The event loop must run before its send shows in the log.
    menu->actions().at(1)->trigger();
    QApplication::processEvents();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %WIFICONNECT\\r", "send 2000 %DUMP_WIFI\\r"));
    page.OnDisconnect();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %WIFIDISCONN\\r", "send 2000 %DUMP_WIFI\\r"));
    page.OnDeleteRow(); // no row: nothing
    EXPECT_TRUE(link.log.isEmpty());
    page.m_listAps->SelectItem(1);
    page.OnDeleteRow();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %WIFIAPDEL1\\r", "send 2000 %DUMP_WIFI\\r"));
    // Reload sends the dump and page requests without Save's start and commit frame.
    page.GetDlgItemAs<QToolButton>(P::kBtnReload)->click();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %DUMP_WIFI\\r", "send 2000 %WIFIPAGE\\r"));
}

namespace
{

// Runs the page inside a window linked to the simulated device.
class WfiOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        // Registered before the window starts, so the window creates the page. TearDown
        // unregisters it.
        PageRegistry::Register<CPageWfi>(PageId::Wfi);
        // Start-up waits until the page exists, row 1 holds a name and the state text is set. By
        // then both the list and the state line have been read.
        startOnSim([this] {
            m_page = static_cast<CPageWfi*>(m_dlg->Pages().Dialog(PageId::Wfi));
            return m_page && !m_page->m_listAps->GetItemText(1, 2).isEmpty()
                && !m_page->GetDlgItemText(P::kStcState).isEmpty();
        });
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        // The base teardown runs first, so the page stays registered until the window is gone.
        pagetest::SimWindow::TearDown();
        PageRegistry::Unregister(PageId::Wfi);
    }
    CPageWfi* m_page = nullptr;
};

} // namespace

TEST_F(WfiOnSim, TheFullReadFillsThePageAndAnAccessPointEditRoundTrips)
{
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkWifiEn), 1);
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditSip), "192.168.1.80");
    EXPECT_EQ(m_page->ComboGetCurSel(P::kCboRange1End), 19);
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditMac), "5C:CF:7F:00:73:00");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditLocalPort), "9002");
    EXPECT_EQ(m_page->m_listAps->GetItemText(1, 2), QString::fromLatin1(kSsid32));
    EXPECT_EQ(m_page->m_listAps->GetItemText(1, 3), "**********");
    // The kept key is the device's whole 63-byte key, while the cell shows the mask.
    EXPECT_EQ(m_page->StoredKey(1), QString::fromLatin1(kKey63));

    // an edit of the name alone sends the key back whole
    m_page->m_listAps->SelectItem(1);
    // Only the name changes; the key field stays as the dialog opened it.
    m_prompts.queueModal([](CDialog& dialog) {
        dialog.SetDlgItemText(CWifiDlg::kEditSsid, "Warehouse-South");
        dialog.OnOK();
    });
    m_page->OnEditRow();
    // Waits until the device has received "%WIFIPAGE", the last command of the edit.
    ASSERT_TRUE(hears("%WIFIPAGE"));
    // heard lists commands without their trailing "\r". The whole 63-byte key is sent back.
    EXPECT_THAT(heard(), ElementsAre("%WIFIAPSET1,2,Warehouse-South," + kKey63, "%DUMP_WIFI", "%WIFIPAGE"));
    // The reload after the edit brings the new name into row 1.
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->m_listAps->GetItemText(1, 2) == "Warehouse-South"; }));
    EXPECT_EQ(m_page->StoredKey(1), QString::fromLatin1(kKey63));

    // Save sends the settings alone; the options come back as saved
    m_page->SetDlgItemText(P::kEditFailTo, "90");
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_WIFI"));
    const QList<QByteArray> lines = heard();
    // Twenty-eight commands: "%STARTCMD" at 0, the 25 settings at 1 to 25, "%COMMITCMD" at 26 and
    // "%DUMP_WIFI" at 27. None of them is an access point command.
    EXPECT_EQ(lines.size(), 28);
    EXPECT_EQ(lines.first(), "%STARTCMD");
    EXPECT_EQ(lines.value(26), "%COMMITCMD");
    // The saved value comes back through the reload that ends Save.
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditFailTo) == "90"; }));
}
