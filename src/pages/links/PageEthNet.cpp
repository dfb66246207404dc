/*
 * Shows and sets the device's first Ethernet port: addressing with DHCP, disconnect alarms and
 * time-outs, two hour windows, a serial-port server with a list of server rows, a Modbus/HTTP TCP
 * server and a bridge. The kSettings table drives the making of the controls, the captions and the
 * data exchange; through kParse it drives the reading of answers, and through kSaveRest it drives
 * the save lines. ParseLine gets each device answer. Most keys land directly in their control,
 * while the DHCP state, server rows, registration texts and hour windows go through its callback.
 * Reload clears every control and asks for the Ethernet and M2M dumps, and Save, row edit and row
 * delete all end in a Reload.
 */
#include "pages/links/PageEthNet.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/FormPick.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Settings.h"
#include "pages/kit/Table.h"
#include "pages/links/HourWindows.h"
#include "pages/links/SetupUart2ComSvr.h"
#include "ui/ListCtrl.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

using P = CPageEthNet;
using kit::Kind;

constexpr const char* kSection = "PageEth0";

using linkpages::kHours;
// The protocol list's index is the number sent with %ETH0_UARTFORMAT and selected from the
// $ETH0_UARTSVRPROTOCOL answer.
constexpr const char* kFormats[] = { "0: No header", "1: With header" };

// The device names several settings apart in its answers and its commands
// (DISCONNSNDEN / DISCONNSOUND, BRIDGEUART0 / UART0ROUNTER...): both as it spells them.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kChkDhcp, .kind = Kind::Check, .key = "DHCP", .buddy = P::kBtnApplyIp }, &P::m_bDhcp },
    { { .id = P::kLabelIp, .kind = Kind::Label, .key = "HIP", .buddy = P::kEditIp } },
    { { .id = P::kEditIp, .kind = Kind::Edit }, &P::m_strIp, kit::text("$ETH0_IP ", 9) },
    { { .id = P::kLabelMask, .kind = Kind::Label, .key = "MASK", .buddy = P::kEditMask } },
    { { .id = P::kEditMask, .kind = Kind::Edit }, &P::m_strMask, kit::text("$ETH0_MASK ", 11) },
    { { .id = P::kLabelGw, .kind = Kind::Label, .key = "GW", .buddy = P::kEditGw } },
    { { .id = P::kEditGw, .kind = Kind::Edit }, &P::m_strGw, kit::text("$ETH0_GW ", 9) },
    { { .id = P::kLabelDns1, .kind = Kind::Label, .key = "DNS1", .buddy = P::kEditDns1 } },
    { { .id = P::kEditDns1, .kind = Kind::Edit }, &P::m_strDns1, kit::text("$ETH0_DNS1 ", 11) },
    { { .id = P::kLabelDns2, .kind = Kind::Label, .key = "DNS2", .buddy = P::kEditDns2 } },
    { { .id = P::kEditDns2, .kind = Kind::Edit }, &P::m_strDns2, kit::text("$ETH0_DNS2 ", 11) },
    { { .id = P::kLabelMac, .kind = Kind::Label, .key = "MAC", .buddy = P::kEditMac } },
    { { .id = P::kEditMac, .kind = Kind::Edit }, &P::m_strMac, kit::text("$ETH0_MAC ", 10) },
    { { .id = P::kChkDisconnSms, .kind = Kind::Check, .key = "DISCONNSMSEN" }, &P::m_bDisconnSms,
        kit::flagOnFirst("$ETH0_DISCONNSMSEN "), "%%ETH0_DISCONNSMS%d\r" },
    { { .id = P::kChkDisconnSnd, .kind = Kind::Check, .key = "DISCONNSNDEN" }, &P::m_bDisconnSnd,
        kit::flagOnFirst("$ETH0_DISCONNSNDEN "), "%%ETH0_DISCONNSOUND%d\r" },
    { { .id = P::kLabelDisconnSmsTo, .kind = Kind::Label, .key = "DISCONNSMSTO", .buddy = P::kEditDisconnSmsTo } },
    { { .id = P::kEditDisconnSmsTo, .kind = Kind::Edit }, &P::m_strDisconnSmsTo, kit::text("$ETH0_DISCONNSMSTO ", 19),
        "%%ETH0_DISCONNSMSTO%s\r" },
    { { .id = P::kLabelDisconnSmsRto, .kind = Kind::Label, .key = "DISCONNSMSLS", .buddy = P::kEditDisconnSmsRto } },
    { { .id = P::kEditDisconnSmsRto, .kind = Kind::Edit }, &P::m_strDisconnSmsRto,
        kit::text("$ETH0_DISCONNSMSRTO ", 20), "%%ETH0_DISCONNSMSREPEATTO%s\r" },
    { { .id = P::kLabelTcpReconnTo, .kind = Kind::Label, .key = "TCPRECONNTO", .buddy = P::kEditTcpReconnTo } },
    { { .id = P::kEditTcpReconnTo, .kind = Kind::Edit }, &P::m_strTcpReconnTo, kit::text("$ETH0_TCPRECONNECTTO", 21),
        "%%ETH0_TCPRECONNECTTO%s\r" },
    { { .id = P::kLabelFailStateTo, .kind = Kind::Label, .key = "FAILSTATETO", .buddy = P::kEditFailStateTo } },
    { { .id = P::kEditFailStateTo, .kind = Kind::Edit }, &P::m_strFailStateTo, kit::text("$ETH0_FAILSTATETO ", 18),
        "%%ETH0_FAILSTATETO%s\r" },
    { { .id = P::kChkTimeRange, .kind = Kind::Check, .key = "TIMERANGE" }, &P::m_bTimeRange,
        kit::byteAt("$ETH0_TRANGEEN", 15), "%%ETH0TIMEEN%d\r" },
    { { .id = P::kCboRange1Start, .kind = Kind::Combo, .items = kHours, .fixedItems = true }, &P::m_nRange1Start, {},
        "%%M2METHRANGE1S%d\r" },
    { { .id = P::kCboRange1End, .kind = Kind::Combo, .items = kHours, .fixedItems = true }, &P::m_nRange1End, {},
        "%%M2METHRANGE1E%d\r" },
    { { .id = P::kCboRange2Start, .kind = Kind::Combo, .items = kHours, .fixedItems = true }, &P::m_nRange2Start, {},
        "%%M2METHRANGE2S%d\r" },
    { { .id = P::kCboRange2End, .kind = Kind::Combo, .items = kHours, .fixedItems = true }, &P::m_nRange2End, {},
        "%%M2METHRANGE2E%d\r" },
    // The serial-port server.
    { { .id = P::kGroupUartSvr, .kind = Kind::Group, .key = "UART_SVR" } },
    { { .id = P::kChkUartEnable, .kind = Kind::Check, .key = "ENABLECOM", .parent = P::kGroupUartSvr },
        &P::m_bUartEnable, kit::flag("$ETH0_UARTSVRENABLED "), "%%ETH0_UARTENABLE%d\r" },
    { { .id = P::kLabelHeartStr,
        .kind = Kind::Label,
        .key = "HEARTSTR",
        .buddy = P::kEditHeartStr,
        .parent = P::kGroupUartSvr } },
    { { .id = P::kEditHeartStr, .kind = Kind::Edit, .parent = P::kGroupUartSvr }, &P::m_strHeartStr,
        kit::text("$ETH0_UARTSVRHEARTSTR ", 22), "%%ETH0_UARTHEARTSTR%s\r" },
    { { .id = P::kChkHeartHex, .kind = Kind::Check, .key = "HEXSTR", .parent = P::kGroupUartSvr }, &P::m_bHeartHex,
        kit::flagOnFirst("$ETH0_UARTSVRHEARTHEX "), "%%ETH0_UARTHEARTHEX%d\r" },
    { { .id = P::kLabelHeartTo,
        .kind = Kind::Label,
        .key = "HEARTTO",
        .buddy = P::kEditHeartTo,
        .parent = P::kGroupUartSvr } },
    { { .id = P::kEditHeartTo, .kind = Kind::Edit, .parent = P::kGroupUartSvr }, &P::m_strHeartTo,
        kit::text("$ETH0_UARTSVRHEARTTO ", 21), "%%ETH0_UARTHEARTTO%s\r" },
    { { .id = P::kLabelIdleTo,
        .kind = Kind::Label,
        .key = "IDLETO",
        .buddy = P::kEditIdleTo,
        .parent = P::kGroupUartSvr } },
    { { .id = P::kEditIdleTo, .kind = Kind::Edit, .parent = P::kGroupUartSvr }, &P::m_strIdleTo,
        kit::text("$ETH0_UARTSVRIDLETO ", 20), "%%ETH0_UARTIDLETO%s\r" },
    { { .id = P::kLabelProtocol,
        .kind = Kind::Label,
        .key = "PROTOCOL",
        .buddy = P::kCboProtocol,
        .parent = P::kGroupUartSvr } },
    { { .id = P::kCboProtocol, .kind = Kind::Combo, .parent = P::kGroupUartSvr, .items = kFormats, .fixedItems = true },
        &P::m_nProtocol, kit::select("$ETH0_UARTSVRPROTOCOL ", 22), "%%ETH0_UARTFORMAT%d\r" },
    // The Modbus-TCP and HTTP server.
    { { .id = P::kGroupTcpServer, .kind = Kind::Group, .fixed = "Modbus/HTTP TCP Server" } },
    { { .id = P::kLabelMtcpPort,
        .kind = Kind::Label,
        .key = "LIST0C2",
        .buddy = P::kEditMtcpPort,
        .parent = P::kGroupTcpServer } },
    { { .id = P::kEditMtcpPort, .kind = Kind::Edit, .parent = P::kGroupTcpServer }, &P::m_strMtcpPort,
        kit::text("$ETH0_MTCPPORT ", 15), "%%ETH0_MTCPPORT%s\r" },
    { { .id = P::kLabelMtcpTo,
        .kind = Kind::Label,
        .key = "IDLETO",
        .buddy = P::kEditMtcpTo,
        .parent = P::kGroupTcpServer } },
    { { .id = P::kEditMtcpTo, .kind = Kind::Edit, .parent = P::kGroupTcpServer }, &P::m_strMtcpTo,
        kit::text("$ETH0_MTCPTO ", 13), "%%ETH0_MTCPTO%s\r" },
    { { .id = P::kChkHttpTimer, .kind = Kind::Check, .key = "HTTPTIMER", .parent = P::kGroupTcpServer },
        &P::m_bHttpTimer, kit::flagOnFirst("$ETH0_HTTPT "), "%%ETH0_HTTPTIMER%d\r" },
    // The bridge.
    { { .id = P::kGroupBridge, .kind = Kind::Group, .fixed = "TCP/GPRS/3/4G Bridge" } },
    { { .id = P::kChkGprsDtu,
          .kind = Kind::Check,
          .key = "GPRS_DTU",
          .section = "PageGPRS",
          .parent = P::kGroupBridge },
        &P::m_bGprsDtu, kit::flag("$GDTU_EN "), "%%GDTUEN%d\r" },
    { { .id = P::kChkBridgeUart2, .kind = Kind::Check, .key = "BRIDGE_UART2", .parent = P::kGroupBridge },
        &P::m_bBridgeUart2, kit::flagOnFirst("$ETH0_BRIDGEUART2 "), "%%ETH0_UART2ROUNTER%d\r" },
    { { .id = P::kChkBridgeUart0, .kind = Kind::Check, .key = "BRIDGE_UART0", .parent = P::kGroupBridge },
        &P::m_bBridgeUart0, kit::flagOnFirst("$ETH0_BRIDGEUART0 "), "%%ETH0_UART0ROUNTER%d\r" },
    { { .id = P::kLabelRouterPort,
        .kind = Kind::Label,
        .key = "LIST0C2",
        .buddy = P::kEditRouterPort,
        .parent = P::kGroupBridge } },
    { { .id = P::kEditRouterPort, .kind = Kind::Edit, .parent = P::kGroupBridge }, &P::m_strRouterPort,
        kit::text("$ETH0_ROUTERPORT ", 17), "%%ETH0_ROUTERPORT%s\r" },
    { { .id = P::kLabelRouterTo,
        .kind = Kind::Label,
        .key = "IDLETO",
        .buddy = P::kEditRouterTo,
        .parent = P::kGroupBridge } },
    { { .id = P::kEditRouterTo, .kind = Kind::Edit, .parent = P::kGroupBridge }, &P::m_strRouterTo,
        kit::text("$ETH0_ROUTERIDLETO ", 19), "%%ETH0_ROUTERTO%s\r" },
    { { .id = P::kBtnSetMac, .kind = Kind::IconButton, .icon = kit::kIconSave, .tip = "Set the MAC address" } },
    { { .id = P::kBtnApplyIp, .kind = Kind::IconButton, .icon = kit::kIconSave, .tip = "Apply the address settings" } },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// These are the time-range check box and the four hour lists of the two windows. The same constant
// is handed to addHoursRows for layout, to nameHours for captions and to showHours for answers, so
// all three work on the same controls.
constexpr linkpages::HourWindows kWindows { P::kChkTimeRange, P::kCboRange1Start, P::kCboRange1End, P::kCboRange2Start,
    P::kCboRange2End };
// These are ids of the key rules that ParseLine's callback handles itself instead of letting a
// rule write straight into a control.
enum Tag { kDhcpOn = 1, kDhcpOff, kServerRow, kRegText, kTime0, kTime1 };

// The DHCP answer has one rule per value, and both go to the callback, so the box is set and the
// address fields are enabled or disabled together. The four hour lists have no rule of their own;
// the two TIME answers fill them through the callback. Each callback rule's number equals its
// key's length: "$ETH0_UARTSVRIP" has 15 characters and carries 15.
constexpr auto kParse = kit::keyRules(kSettings,
    { P::kEditIp, P::kEditGw, P::kEditMask, P::kEditDns1, P::kEditDns2, P::kEditMac,
        kit::KeyRule { "$ETH0_DHCP 1", kit::Act::Call, kDhcpOn },
        kit::KeyRule { "$ETH0_DHCP 0", kit::Act::Call, kDhcpOff },
        kit::KeyRule { "$ETH0_UARTSVRREGSTR", kit::Act::Call, kRegText, 19 },
        kit::KeyRule { "$ETH0_UARTSVRIP", kit::Act::Call, kServerRow, 15 }, P::kEditHeartStr, P::kChkHeartHex,
        P::kEditTcpReconnTo, P::kEditHeartTo, P::kEditIdleTo, P::kCboProtocol, P::kChkUartEnable, P::kEditMtcpPort,
        P::kEditMtcpTo, P::kChkHttpTimer, P::kChkDisconnSms, P::kChkDisconnSnd, P::kEditDisconnSmsTo,
        P::kEditFailStateTo, P::kEditDisconnSmsRto, P::kEditRouterPort, P::kEditRouterTo, P::kChkGprsDtu,
        P::kChkBridgeUart2, P::kChkBridgeUart0, P::kChkTimeRange,
        kit::KeyRule { "$M2M_ETH0TIME0 ", kit::Act::Call, kTime0, 15 },
        kit::KeyRule { "$M2M_ETH0TIME1 ", kit::Act::Call, kTime1, 15 } });

// After the address lines, which go only with DHCP off.
constexpr auto kSaveRest = kit::lines<P>(kSettings,
    { P::kEditTcpReconnTo, P::kEditHeartStr, P::kEditHeartTo, P::kEditIdleTo, P::kChkHeartHex, P::kCboProtocol,
        P::kChkUartEnable, P::kEditMtcpPort, P::kEditMtcpTo, P::kChkHttpTimer, P::kChkDisconnSnd, P::kChkDisconnSms,
        P::kEditDisconnSmsTo, P::kEditDisconnSmsRto, P::kEditFailStateTo, P::kChkGprsDtu, P::kEditRouterPort,
        P::kEditRouterTo, P::kChkBridgeUart0, P::kChkBridgeUart2, P::kChkTimeRange, P::kCboRange1Start,
        P::kCboRange2Start, P::kCboRange1End, P::kCboRange2End });

// A server row: row, address (127 characters at most), port, mode and an ignored field,
// cut at commas; the registration text comes in a record of the same shape.
constexpr kit::Record kServerRecord {
    .key = "$ETH0_UARTSVR", .at = 0, .split = kit::Split::Commas, .fields = 5, .indexSize = 32, .valueSize = 128
};
// Port and mode cells show at most this many bytes of their field, while the address cell takes
// its whole field.
constexpr int kShortField = 31;

// SetServerRow fills columns 1 to 3 (address, port and mode), and SetRegText fills column 4. This
// page never writes column 0.
constexpr int kColumnWidths[] = { 60, 240, 60, 60, 120 };
constexpr int kImages[] = { CPageEthNet::kIconRow };
constexpr kit::TableSpec kTable {
    .section = kSection,
    .headingPattern = "LIST0C%d",
    .widths = kColumnWidths,
    .rows = CPageEthNet::kRowCount,
    .images = kImages,
    .rowImage = 0,
};

} // namespace

CPageEthNet::CPageEthNet()
    : m_sender(*this, kSendRounds)
    , m_frame(*this, kGroup, kIconRow, { kBtnReload, kBtnSave })
{
    kit::createControls(*this, m_frame.body(), kSettings);
    m_frame.placeButtons();
    // The server list is a child of the serial-port server group box that createControls has just
    // made, and it is laid out inside that box under the box's form.
    m_listServers = RegisterControl(kList, new CListCtrl(GetDlgItem(kGroupUartSvr)));
    m_listServers->SetSingleSelection(true);

    // Left: the address, alarms, time-outs and the hour windows; right: the serial-port
    // server with its rows, the TCP server and the bridge.
    auto* left = new QVBoxLayout;
    // pick returns these settings' controls in the given order, so each label stands beside its
    // field, one pair per row.
    QGridLayout* address = kit::formLayout(*this,
        kit::pick(kSettings,
            { kLabelIp, kEditIp, kLabelMask, kEditMask, kLabelGw, kEditGw, kLabelDns1, kEditDns1, kLabelDns2, kEditDns2,
                kLabelMac, kEditMac }));
    // The stretch is cleared from the form's last row, so the left column's spare height goes to
    // the stretch added after the hour windows.
    address->setRowStretch(address->rowCount() - 1, 0);
    // MAC is the sixth pair of the form, so row 5 puts its save button beside the MAC field in a
    // third column.
    address->addWidget(GetDlgItem(kBtnSetMac), 5, 2);
    auto* dhcp = new QHBoxLayout;
    dhcp->addWidget(GetDlgItem(kChkDhcp));
    // The apply button sits on the DHCP row because it is the DHCP box's buddy in kSettings.
    dhcp->addWidget(GetDlgItem(kBtnApplyIp));
    dhcp->addStretch(1);
    left->addLayout(dhcp);
    left->addLayout(address);
    QGridLayout* alarms = kit::formLayout(*this,
        kit::pick(kSettings,
            { kChkDisconnSms, kChkDisconnSnd, kLabelDisconnSmsTo, kEditDisconnSmsTo, kLabelDisconnSmsRto,
                kEditDisconnSmsRto, kLabelTcpReconnTo, kEditTcpReconnTo, kLabelFailStateTo, kEditFailStateTo,
                kChkTimeRange }));
    alarms->setRowStretch(alarms->rowCount() - 1, 0);
    left->addLayout(alarms);
    // The two hour-window rows follow the time-range check box that ends the alarms form.
    linkpages::addHoursRows(left, *this, m_frame.body(), kWindows);
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    auto* uart = GetDlgItemAs<QGroupBox>(kGroupUartSvr);
    auto* uartColumn = new QVBoxLayout(uart);
    // Given a group id, formLayout lays out only the settings whose parent is that group; the
    // server list goes under them.
    uartColumn->addLayout(kit::formLayout(*this, kSettings, kGroupUartSvr));
    uartColumn->addWidget(m_listServers);
    right->addWidget(uart);
    // The TCP server and bridge boxes take their form as their own layout and hold no list.
    for (int group : { kGroupTcpServer, kGroupBridge }) {
        GetDlgItem(group)->setLayout(kit::formLayout(*this, kSettings, group));
        right->addWidget(GetDlgItem(group));
    }
    right->addStretch(1);

    auto* columns = new QHBoxLayout(m_frame.body());
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // RowCommands works on the selected row of the server list for the edit and delete commands
    // mapped below.
    m_rows = new kit::RowCommands(*this, *m_listServers);
    MapCommand(kBtnReload, &CPageEthNet::OnReload);
    MapCommand(kChkDhcp, &CPageEthNet::OnDhcpChanged);
    MapCommand(kBtnSetMac, &CPageEthNet::OnSetMac);
    MapCommand(kBtnSave, &CPageEthNet::OnSave);
    MapCommand(kBtnApplyIp, &CPageEthNet::OnApplyIpConfig);
    MapCommand(pagectl::kRowEdit, &CPageEthNet::OnEditRow);
    MapCommand(pagectl::kRowDelete, &CPageEthNet::OnDeleteRow);
}

bool CPageEthNet::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    linkpages::nameHours(*this, kWindows);
    // Filled lists start without a selection, as their members do.
    kit::clearSelection(*this, { kCboProtocol, kCboRange1Start, kCboRange1End, kCboRange2Start, kCboRange2End });
    // The table headings come from the same language file that m_ini has kept open since the
    // captions were loaded.
    kit::buildTable(*m_listServers, m_ini, kTable);
    // This replaces the list's extended style with these two flags instead of adding them to the
    // current style.
    m_listServers->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroupUartSvr));
    // The row menu offers only delete; editing is reached by a double click.
    m_rows->setMenu({ { pagectl::kRowDelete, m_ini.GetString(QStringLiteral("DELETE"), QStringLiteral("Buttons")) } });
    return true;
}

void CPageEthNet::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

void CPageEthNet::FollowDhcp(bool emptyWhenTurnedOff)
{
    // before holds the box's member value from the previous exchange. That lets the change from on
    // to off be seen once UpdateData has read the new state.
    const int before = m_bDhcp;
    UpdateData(true);
    // The five address fields can be edited only while DHCP is off. The MAC field is never
    // affected.
    kit::enable(*this, { kEditIp, kEditGw, kEditMask, kEditDns1, kEditDns2 }, m_bDhcp == 0);
    // Only a change from on to off empties the fields. For example, before 1 and now 0 empties
    // them for new static values, while before 0 and now 0 leaves what was typed.
    if (emptyWhenTurnedOff && before != 0 && m_bDhcp == 0)
        kit::clearText(*this, { kEditIp, kEditGw, kEditMask, kEditDns1, kEditDns2 });
}

void CPageEthNet::OnDhcpChanged()
{
    FollowDhcp(true);
}

void CPageEthNet::ParseLine(QByteArrayView line)
{
    kit::applyKeyRules(
        *this, LineView(line), kParse, kit::Match::First, [this](const kit::KeyRule& rule, const LineView& view) {
            switch (rule.id) {
            case kDhcpOn:
            case kDhcpOff:
                // The box is set before FollowDhcp is called, because FollowDhcp reads the box's
                // state through UpdateData.
                CheckDlgButton(kChkDhcp, rule.id == kDhcpOn ? 1 : 0);
                // An answer never empties the address the same read has just shown.
                FollowDhcp(false);
                break;
            case kServerRow:
                // rule.at is the key's length, so the record handed on starts right after
                // "$ETH0_UARTSVRIP".
                SetServerRow(view.from(rule.at));
                break;
            case kRegText:
                // The registration text answer is cut the same way, right after its 19-character
                // key.
                SetRegText(view.from(rule.at));
                break;
            case kTime0:
            case kTime1:
                // rule.id picks window 0 or window 1, and showHours gets the text that follows the
                // key.
                linkpages::showHours(*this, kWindows, rule.id == kTime0 ? 0 : 1, view.from(rule.at));
                break;
            default:
                break;
            }
        });
}

void CPageEthNet::SetServerRow(QByteArrayView text)
{
    // Fields are cut at commas as kServerRecord describes. QList::value returns an empty array for
    // a field past the end, so a short record writes empty cells instead of failing.
    const QList<QByteArray> fields = kit::splitRecord(text, kServerRecord);
    const int row = kit::leadingInt(QByteArrayView(fields.value(0)));
    // A row number that isRow rejects for kRowCount drops the whole record, so no cell is written
    // outside the list.
    if (!kit::isRow(row, kRowCount))
        return;
    // The address is decoded in full. Port and mode are cut to kShortField bytes before they are
    // decoded.
    kit::setCell(*m_listServers, row, 1, wire::decode(fields.value(1)));
    kit::setCell(*m_listServers, row, 2, wire::decode(fields.value(2).left(kShortField)));
    kit::setCell(*m_listServers, row, 3, wire::decode(fields.value(3).left(kShortField)));
}

void CPageEthNet::SetRegText(QByteArrayView text)
{
    // The registration record uses the same shape, so field 1 is the text and it goes into column
    // 4 of that row.
    const QList<QByteArray> fields = kit::splitRecord(text, kServerRecord);
    const int row = kit::leadingInt(QByteArrayView(fields.value(0)));
    if (kit::isRow(row, kRowCount))
        kit::setCell(*m_listServers, row, 4, wire::decode(fields.value(1)));
}

void CPageEthNet::ClearControls()
{
    // Every control that the dumps refill is emptied here: texts, check boxes, list selections and
    // columns 1 to 4 of every server row.
    kit::clearText(*this,
        { kEditIp, kEditGw, kEditMask, kEditDns1, kEditDns2, kEditMac, kEditHeartStr, kEditHeartTo, kEditIdleTo,
            kEditMtcpPort, kEditMtcpTo, kEditRouterPort, kEditRouterTo, kEditDisconnSmsTo, kEditDisconnSmsRto,
            kEditTcpReconnTo, kEditFailStateTo });
    kit::uncheck(*this,
        { kChkDhcp, kChkHeartHex, kChkBridgeUart2, kChkBridgeUart0, kChkHttpTimer, kChkDisconnSms, kChkDisconnSnd,
            kChkGprsDtu, kChkTimeRange });
    kit::clearSelection(*this, { kCboProtocol, kCboRange1Start, kCboRange1End, kCboRange2Start, kCboRange2End });
    kit::blank(*m_listServers, 1, 4, 0, kRowCount - 1);
}

AckResult CPageEthNet::SendLine(QByteArrayView line)
{
    return m_sender.SendLine(0, line, nullptr, 0);
}

void CPageEthNet::Reload()
{
    ClearControls();
    // Clearing comes first, so a setting the dumps do not answer shows empty instead of its old
    // value. Both dump commands go out in one send.
    SendLine(wire::format("%%DUMP_ETH\r%%DUMP_M2M\r"));
}

void CPageEthNet::OnReload()
{
    Reload();
}

QByteArray CPageEthNet::StaticIpLine() const
{
    // The static-IP flag is the inverse of the DHCP box: DHCP on sends 0 and DHCP off sends 1.
    return wire::format("%%ETH0_STATICIP%d\r", m_bDhcp ? 0 : 1);
}

void CPageEthNet::WriteSettings()
{
    UpdateData(true);
    // If the block does not start, the method returns before any line is queued; Commit at the end
    // follows every line.
    kit::SettingBlock block(m_sender, 0, nullptr);
    if (!block)
        return;
    block.Line(StaticIpLine());
    if (!m_bDhcp) {
        block.Line(wire::format("%%ETH0_SETIP%s,%s,%s\r", m_strIp, m_strMask, m_strGw));
        block.Line(wire::format("%%ETH0_SETDNS%s,%s\r", m_strDns1, m_strDns2));
    }
    // The remaining settings follow in kSaveRest's order, each one written through the command
    // format in its table row; the MAC is not among them.
    kit::writeLines(*this, block, kSaveRest);
    block.Commit();
}

void CPageEthNet::OnSave()
{
    // The transaction covers the busy notice, the writes and the reload. If it cannot be had,
    // nothing happens.
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction)
        return;
    m_sender.PostPageBusy();
    WriteSettings();
    Reload();
}

void CPageEthNet::OnSetMac()
{
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction)
        return;
    UpdateData(true);
    // The MAC address is sent only from here, on its own line, because Save never includes it.
    SendLine(wire::format("%%ETH0_SETMAC%s\r", m_strMac));
}

void CPageEthNet::OnApplyIpConfig()
{
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction)
        return;
    UpdateData(true);
    // The command carries no value from the page.
    SendLine(wire::format("%%ETH0_APPLYIPCFG\r"));
}

void CPageEthNet::OnListDblClk()
{
    PostCommand(pagectl::kRowEdit);
}

void CPageEthNet::OnEditRow()
{
    m_rows->withRow(m_sender, kRowCount, [this](int r) {
        // The editor starts from the row's cells, and the mode cell is turned into a number by
        // cellNumber.
        CSetupUart2ComSvr dlg(this);
        dlg.m_strServer = m_listServers->GetItemText(r, 1);
        dlg.m_strPort = m_listServers->GetItemText(r, 2);
        dlg.m_nMode = kit::cellNumber(m_listServers->GetItemText(r, 3));
        dlg.m_strRegText = m_listServers->GetItemText(r, 4);
        if (dlg.DoModal() != IDOK)
            return;
        SendLine(wire::format(
            "%%ETH0_UARTSVR%d,%s,%s,%d,%s\r", r, dlg.m_strServer, dlg.m_strPort, dlg.m_nMode, dlg.m_strRegText));
        // Reload clears and re-reads the whole page, so the row shows what the device stored. A
        // cancelled editor sends nothing and reloads nothing.
        Reload();
    });
}

void CPageEthNet::OnDeleteRow()
{
    m_rows->withRow(m_sender, kRowCount, [this](int r) {
        // Delete sends the row number with no other fields, for example "%ETH0_UARTSVR1\r", and
        // then the page is reloaded.
        SendLine(wire::format("%%ETH0_UARTSVR%d\r", r));
        Reload();
    });
}

GWX_REGISTER_PAGE(CPageEthNet, PageId::EthNet)
