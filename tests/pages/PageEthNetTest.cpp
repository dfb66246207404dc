// The Ethernet page: what each answer shows, the DHCP box and the address edits (an
// answer never empties them, a click does), the server rows with their cut fields, the
// Save block with and without the address lines, the MAC and apply buttons, the row
// editor and delete, and no script block; and the full read and a save on the
// simulated device.
#include "pages/links/PageEthNet.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "pages/links/SetupUart2ComSvr.h"
#include "platform/ScriptedPrompts.h"
#include "ui/ListCtrl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageEthNet;

namespace
{

// These are the five edits that DHCP controls; the MAC edit is not among them, and its enabled
// state is checked separately.
constexpr int kAddressEdits[] = { P::kEditIp, P::kEditGw, P::kEditMask, P::kEditDns1, P::kEditDns2 };

struct EthNetPage : pagetest::OnLink<CPageEthNet> {
    bool checked(int id) const { return page.IsDlgButtonChecked(id) == 1; }
    QString text(int id) const { return page.GetDlgItemText(id); }
    // Columns 1 to 4 are collected and column 0 is skipped; column 0 holds the row number, and
    // column 4 is the registration text.
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 1; c < 5; ++c)
            cells << page.m_listServers->GetItemText(r, c);
        return cells;
    }
    // The five address answers are fed the way a full read delivers them.
    void address()
    {
        for (const char* line : { "$ETH0_IP 192.168.1.90", "$ETH0_MASK 255.255.255.0", "$ETH0_GW 192.168.1.1",
                 "$ETH0_DNS1 8.8.8.8", "$ETH0_DNS2 1.1.1.1" })
            page.ParseLine(line);
    }
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(EthNetPage, CaptionsGroupsAndTheServerList)
{
    EXPECT_EQ(text(P::kChkDhcp), "Address by DHCP");
    EXPECT_EQ(text(P::kChkGprsDtu), "Transparent serial link (GPRS DTU)");
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroupUartSvr)->title(), "Serial-port server");
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroupBridge)->title(), "TCP/GPRS/3/4G Bridge");
    EXPECT_EQ(text(P::kBtnSave), "Save");
    ASSERT_EQ(page.m_listServers->GetItemCount(), 2);
    ASSERT_EQ(page.m_listServers->GetColumnCount(), 5);
    // EXPECT_GE allows each column to be wider than these minimums.
    const int widths[] = { 60, 240, 60, 60, 120 };
    for (int c = 0; c < 5; ++c)
        EXPECT_GE(page.m_listServers->GetColumnWidth(c), widths[c]);
    EXPECT_EQ(page.m_listServers->GetColumnHeading(4), "Registration text");
    EXPECT_EQ(page.m_listServers->GetItemText(1, 0), "1");
    // The protocol list has two entries and starts with nothing selected.
    EXPECT_EQ(page.ComboGetCount(P::kCboProtocol), 2);
    EXPECT_EQ(page.ComboGetCurSel(P::kCboProtocol), -1);
    // The second range's end list has 24 entries, so valid indexes run from 0 to 23.
    EXPECT_EQ(page.ComboGetCount(P::kCboRange2End), 24);
    EXPECT_EQ(page.GetDlgItem(P::kCboRange1Start)->accessibleName(), "Ethernet only between these hours (1, from)");
}

TEST_F(EthNetPage, EachAnswerShowsInItsControl)
{
    struct Case {
        const char* line;
        int id;
        const char* shown; // a text, "1"/"0" for a box, or a list's index
    };
    const Case cases[] = {
        { "$ETH0_IP 192.168.1.90", P::kEditIp, "192.168.1.90" },
        { "$ETH0_GW 192.168.1.1", P::kEditGw, "192.168.1.1" },
        { "$ETH0_MASK 255.255.0.0", P::kEditMask, "255.255.0.0" },
        { "$ETH0_DNS1 8.8.8.8", P::kEditDns1, "8.8.8.8" },
        { "$ETH0_DNS2 1.1.1.1", P::kEditDns2, "1.1.1.1" },
        { "$ETH0_MAC 02:47:57:58:73:00", P::kEditMac, "02:47:57:58:73:00" },
        { "$ETH0_IP10.0.0.1", P::kEditIp, "192.168.1.90" }, // the key holds the blank
        { "$ETH0_UARTSVRHEARTSTR PING", P::kEditHeartStr, "PING" },
        { "$ETH0_UARTSVRHEARTHEX 1", P::kChkHeartHex, "1" },
        { "$ETH0_UARTSVRHEARTHEX 0", P::kChkHeartHex, "0" },
        { "$ETH0_TCPRECONNECTTO 30", P::kEditTcpReconnTo, "30" },
        { "$ETH0_UARTSVRHEARTTO 60", P::kEditHeartTo, "60" },
        { "$ETH0_UARTSVRIDLETO 300", P::kEditIdleTo, "300" },
        { "$ETH0_UARTSVRPROTOCOL 1", P::kCboProtocol, "1" },
        { "$ETH0_UARTSVRPROTOCOL 2", P::kCboProtocol, "-1" },
        { "$ETH0_UARTSVRENABLED 1", P::kChkUartEnable, "1" },
        { "$ETH0_MTCPPORT 502", P::kEditMtcpPort, "502" },
        { "$ETH0_MTCPTO 120", P::kEditMtcpTo, "120" },
        { "$ETH0_HTTPT 1", P::kChkHttpTimer, "1" },
        { "$ETH0_DISCONNSMSEN 1", P::kChkDisconnSms, "1" },
        { "$ETH0_DISCONNSNDEN 1", P::kChkDisconnSnd, "1" },
        { "$ETH0_DISCONNSMSTO 60", P::kEditDisconnSmsTo, "60" },
        { "$ETH0_FAILSTATETO 90", P::kEditFailStateTo, "90" },
        { "$ETH0_DISCONNSMSRTO 3600", P::kEditDisconnSmsRto, "3600" },
        { "$ETH0_ROUTERPORT 8899", P::kEditRouterPort, "8899" },
        { "$ETH0_ROUTERIDLETO 600", P::kEditRouterTo, "600" },
        { "$GDTU_EN 1", P::kChkGprsDtu, "1" },
        { "$ETH0_BRIDGEUART2 1", P::kChkBridgeUart2, "1" },
        { "$ETH0_BRIDGEUART0 1", P::kChkBridgeUart0, "1" },
        { "$ETH0_BRIDGEUART0 0", P::kChkBridgeUart0, "0" },
        { "$ETH0_TRANGEEN 1", P::kChkTimeRange, "1" },
        { "$ETH0_TRANGEEN 2", P::kChkTimeRange, "0" },
        // short lines: empty values; a flag key without its digit changes nothing
        { "$ETH0_MTCPTO ", P::kEditMtcpTo, "" },
        { "$ETH0_TCPRECONNECTTO", P::kEditTcpReconnTo, "" },
        { "$ETH0_HTTPT ", P::kChkHttpTimer, "1" },
        { "$ETH0_TRANGEEN", P::kChkTimeRange, "0" },
    };
    // Each control is read according to its kind: a check box by its state, the protocol list by
    // its index, and everything else by its text.
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        const QByteArray shown(c.shown);
        if (qobject_cast<QCheckBox*>(page.GetDlgItem(c.id)))
            EXPECT_EQ(checked(c.id), shown == "1") << c.line;
        else if (c.id == P::kCboProtocol)
            EXPECT_EQ(page.ComboGetCurSel(c.id), shown.toInt()) << c.line;
        else
            EXPECT_EQ(text(c.id), QString::fromLatin1(shown)) << c.line;
    }
    // The hours may be split by a comma or a blank; 24 is past the list's last index, so range 2's
    // end shows -1.
    page.ParseLine("$M2M_ETH0TIME0 8,20");
    page.ParseLine("$M2M_ETH0TIME1 6 24");
    EXPECT_EQ(page.ComboGetCurSel(P::kCboRange1Start), 8);
    EXPECT_EQ(page.ComboGetCurSel(P::kCboRange1End), 20);
    EXPECT_EQ(page.ComboGetCurSel(P::kCboRange2Start), 6);
    EXPECT_EQ(page.ComboGetCurSel(P::kCboRange2End), -1);
}

TEST_F(EthNetPage, AnAnswerNeverEmptiesTheAddressAClickDoes)
{
    address();
    // The device's DHCP on disables the five address edits, but the MAC edit stays enabled.
    page.ParseLine("$ETH0_DHCP 1");
    EXPECT_TRUE(checked(P::kChkDhcp));
    for (int id : kAddressEdits)
        EXPECT_FALSE(page.IsDlgItemEnabled(id)) << id;
    EXPECT_TRUE(page.IsDlgItemEnabled(P::kEditMac));
    // DHCP turned off by the device: enabled, and the address the read showed stays
    page.ParseLine("$ETH0_DHCP 0");
    EXPECT_FALSE(checked(P::kChkDhcp));
    for (int id : kAddressEdits)
        EXPECT_TRUE(page.IsDlgItemEnabled(id)) << id;
    EXPECT_EQ(text(P::kEditIp), "192.168.1.90");
    // The member follows the device's answer as well as the box.
    EXPECT_EQ(page.m_bDhcp, 0);

    // the user's click: on disables, off empties
    auto* box = page.GetDlgItemAs<QCheckBox>(P::kChkDhcp);
    // The first click, turning DHCP on, disables the edits but keeps their text.
    box->click();
    EXPECT_EQ(page.m_bDhcp, 1);
    EXPECT_FALSE(page.IsDlgItemEnabled(P::kEditIp));
    EXPECT_EQ(text(P::kEditIp), "192.168.1.90");
    // The second click, turning DHCP off, enables all five edits and empties them; the MAC edit is
    // emptied too.
    box->click();
    for (int id : kAddressEdits) {
        EXPECT_TRUE(page.IsDlgItemEnabled(id)) << id;
        EXPECT_EQ(text(id), "") << id;
    }
    EXPECT_EQ(text(P::kEditMac), "");
}

TEST_F(EthNetPage, ServerRowsFillOnlyTheRowAndColumnsTheyName)
{
    // The 140-character host and the 40-digit port are longer than the cells keep, so they show
    // cut to 127 and 31 characters.
    const QByteArray address(140, 'a');
    const QByteArray port(40, '9');
    struct Case {
        QByteArray line;
        int row; // -1: nothing changes
        QStringList cells;
    };
    // The digit after the key picks the row, and rows 2 and 7 are outside the table; the
    // registration text stops at the next comma, and a bare key leaves every cell empty.
    const Case cases[] = {
        { "$ETH0_UARTSVRIP1,iot.example.com,6001,2,", 1, { "iot.example.com", "6001", "2", "" } },
        { "$ETH0_UARTSVRREGSTR1,GWX-0001,", 1, { "", "", "", "GWX-0001" } },
        { "$ETH0_UARTSVRIP0," + address + "," + port + ",4", 0, { QString(127, 'a'), QString(31, '9'), "4", "" } },
        { "$ETH0_UARTSVRREGSTR0,reg text,more", 0, { "", "", "", "reg text" } },
        { "$ETH0_UARTSVRIP2,x,1,0", -1, {} },
        { "$ETH0_UARTSVRREGSTR7,x", -1, {} },
        { "$ETH0_UARTSVRIP", 0, { "", "", "", "" } },
    };
    for (const Case& c : cases) {
        // Every row is cleared between cases, so only the row named by the current line can hold
        // text.
        page.ClearControls();
        page.ParseLine(c.line);
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(row(r), r == c.row ? c.cells : QStringList({ "", "", "", "" })) << c.line.constData();
    }
}

TEST_F(EthNetPage, SaveSendsTheAddressLinesOnlyWithDhcpOff)
{
    address();
    page.ParseLine("$ETH0_MAC 02:47:57:58:73:00");
    page.ParseLine("$ETH0_UARTSVRHEARTSTR PING");
    page.ParseLine("$ETH0_UARTSVRENABLED 1");
    page.ParseLine("$M2M_ETH0TIME0 8,20");
    page.GetDlgItemAs<QPushButton>(P::kBtnSave)->click();
    // The whole Save block is compared against a golden file.
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageEthNet/save.txt"));
    EXPECT_FALSE(link.InTransaction());
    // the reload emptied the page, the server's enable box aside
    EXPECT_EQ(text(P::kEditIp), "");
    // The reload clears the page but keeps the serial-port server's enable box.
    EXPECT_TRUE(checked(P::kChkUartEnable));

    page.ParseLine("$ETH0_DHCP 1");
    page.OnSave();
    const QStringList log = link.takeLog();
    // With DHCP on, the block is busy, start, 26 setting lines, commit and reload, which makes 30
    // entries; the third is the static-IP-off line, and no SETIP or SETDNS line is sent.
    EXPECT_EQ(log.size(), 1 + 1 + 26 + 1 + 1); // busy, start, 26 lines, commit, reload
    EXPECT_EQ(log.value(2), "send 3000 %ETH0_STATICIP0\\r");
    EXPECT_TRUE(log.filter("SETIP").isEmpty());
    EXPECT_TRUE(log.filter("SETDNS").isEmpty());

    // While another transaction holds the link, Save sends nothing.
    DeviceTransaction other(&link);
    page.OnSave();
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(EthNetPage, MacAndApplyGoAloneWithoutAReload)
{
    page.ParseLine("$ETH0_MAC 02:47:57:58:73:01");
    // MAC and apply each send one command and trigger no reload.
    page.GetDlgItemAs<QToolButton>(P::kBtnSetMac)->click();
    page.GetDlgItemAs<QToolButton>(P::kBtnApplyIp)->click();
    EXPECT_THAT(
        link.takeLog(), ElementsAre("send 3000 %ETH0_SETMAC02:47:57:58:73:01\\r", "send 3000 %ETH0_APPLYIPCFG\\r"));
    // The reload button sends both dumps in one write and empties the page, including the MAC.
    page.GetDlgItemAs<QToolButton>(P::kBtnReload)->click();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 3000 %DUMP_ETH\\r%DUMP_M2M\\r"));
    EXPECT_EQ(text(P::kEditMac), "");
    EXPECT_TRUE(pagetest::scriptOf(page).isEmpty());
}

TEST_F(EthNetPage, TheRowEditorSendsTheRowAndTheMenuDeletesIt)
{
    page.ParseLine("$ETH0_UARTSVRIP1,iot.example.com,6001,,");
    page.ParseLine("$ETH0_UARTSVRREGSTR1,GWX-0001,");
    page.m_listServers->SelectItem(1);
    QStringList opened;
    // The editor opens on the row's values: an empty mode cell opens as index 0, and mode entry 4
    // reads "Eth0 ModbusTcp Master".
    prompts.queueModal([&](CDialog& dialog) {
        opened << dialog.GetDlgItemText(CSetupUart2ComSvr::kEditServer)
               << dialog.GetDlgItemText(CSetupUart2ComSvr::kEditPort)
               << QString::number(dialog.ComboGetCurSel(CSetupUart2ComSvr::kCboMode))
               << dialog.GetDlgItemText(CSetupUart2ComSvr::kEditRegText)
               << dialog.ComboGetLBText(CSetupUart2ComSvr::kCboMode, 4);
        dialog.ComboSetCurSel(CSetupUart2ComSvr::kCboMode, 2);
        dialog.SetDlgItemText(CSetupUart2ComSvr::kEditPort, "6002");
        dialog.OnOK();
    });
    // After mode 2 and port 6002 are chosen, the page sends row 1's fields in the order host,
    // port, mode, text, and then the reload.
    page.PostCommand(pagectl::kRowEdit);
    QApplication::processEvents();
    // an empty mode cell opens on the first mode
    EXPECT_EQ(opened, QStringList({ "iot.example.com", "6001", "0", "GWX-0001", "Eth0 ModbusTcp Master" }));
    EXPECT_THAT(link.takeLog(),
        ElementsAre(
            "send 3000 %ETH0_UARTSVR1,iot.example.com,6002,2,GWX-0001\\r", "send 3000 %DUMP_ETH\\r%DUMP_M2M\\r"));

    // a mode list left empty sends -1
    page.m_listServers->SelectItem(0);
    prompts.queueModal([](CDialog& dialog) {
        dialog.ComboSetCurSel(CSetupUart2ComSvr::kCboMode, -1);
        dialog.OnOK();
    });
    // Row 0 is empty, so only the row index and the -1 mode are filled in.
    page.OnEditRow();
    EXPECT_EQ(link.takeLog().value(0), "send 3000 %ETH0_UARTSVR0,,,-1,\\r");

    // The menu's single action deletes the selected row 0 by sending the key with its index alone,
    // followed by the reload.
    emit page.m_listServers->listRightClicked(QPoint(5, 5));
    auto* menu = page.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    menu->actions().at(0)->trigger();
    QApplication::processEvents();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 3000 %ETH0_UARTSVR0\\r", "send 3000 %DUMP_ETH\\r%DUMP_M2M\\r"));

    // cancel, or no selected row: nothing
    prompts.queueModal(IDCANCEL);
    page.OnEditRow();
    page.m_listServers->SelectItem(-1);
    page.OnEditRow();
    page.OnDeleteRow();
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 3);
}

namespace
{

class EthNetOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageEthNet>(PageId::EthNet);
        // The wait needs both range 2's end at index 0 and row 1's server filled in, so both dumps
        // must have arrived before the test starts.
        startOnSim([this] {
            m_page = static_cast<CPageEthNet*>(m_dlg->Pages().Dialog(PageId::EthNet));
            return m_page && m_page->ComboGetCurSel(P::kCboRange2End) == 0
                && !m_page->m_listServers->GetItemText(1, 1).isEmpty();
        });
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        pagetest::SimWindow::TearDown();
        PageRegistry::Unregister(PageId::EthNet);
    }
    CPageEthNet* m_page = nullptr;
};

} // namespace

TEST_F(EthNetOnSim, TheFullReadKeepsTheAddressAndASaveRoundTrips)
{
    // "$ETH0_DHCP 0" comes after the address lines and leaves them as they are
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditIp), "192.168.1.90");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditDns2), "114.114.114.114");
    // DHCP is off after the read, so the address edits are enabled.
    EXPECT_TRUE(m_page->IsDlgItemEnabled(P::kEditIp));
    EXPECT_EQ(m_page->m_listServers->GetItemText(0, 4), "GWX-0001");
    EXPECT_EQ(m_page->ComboGetCurSel(P::kCboProtocol), 1);

    m_page->SetDlgItemText(P::kEditIp, "192.168.1.91");
    m_page->SetDlgItemText(P::kEditMtcpPort, "5020");
    m_page->CheckDlgButton(P::kChkBridgeUart0, 1);
    // Three fields are changed before the Save; hears waits for "%DUMP_M2M", the last command of
    // the reload.
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_M2M"));
    const QList<QByteArray> lines = heard();
    // The device hears 32 lines, and the third one carries the address in the order IP, mask,
    // gateway.
    EXPECT_EQ(lines.size(), 1 + 28 + 1 + 2);
    EXPECT_EQ(lines.value(2), "%ETH0_SETIP192.168.1.91,255.255.255.0,192.168.1.1");
    // The reload refills the page asynchronously, so the test pumps until the new port shows; the
    // IP and the bridge box must round-trip as well.
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditMtcpPort) == "5020"; }));
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditIp), "192.168.1.91");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkBridgeUart0), 1);
}
