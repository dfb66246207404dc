/*
 * Wi-Fi station settings page. The kSettings table gives each control its id, kind, caption key,
 * the place of its value in a device line and its save format. The constructor builds controls and
 * layouts from it, DoDataExchange moves its values, kParse drives ParseLine and kSave drives
 * WriteSettings. Access points arrive through OnRoute into a two-row list whose keys sit in
 * m_apKeys behind a mask. Reload clears the controls and asks the device for a dump. Save, row
 * edit, delete, connect and disconnect send through m_sender and then reload. A timer keeps the
 * static address edits enabled only while the static IP box is checked.
 */
#include "pages/links/PageWfi.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/FormPage.h"
#include "pages/kit/FormPick.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/RowSecrets.h"
#include "pages/kit/Settings.h"
#include "pages/kit/Table.h"
#include "pages/links/HourWindows.h"
#include "pages/links/WifiDlg.h"
#include "ui/ListCtrl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

using P = CPageWfi;
using kit::Kind;

// Language-file section for the page's captions, the table headings and the fallback group title.
// Labels with their own .section, such as TCPRECONNTO from PageEth0 and the Save button, read from
// that section instead.
constexpr const char* kSection = "PageWifi";
// Upper limit on the framed content's width, applied at the end of the constructor.
constexpr int kContentWidth = 620;

using linkpages::kHours;

// The value of most keys starts one byte after the key; those written without a blank
// (the UDP push group, "$WIFI_EN") have it right after.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kChkWifiEn, .kind = Kind::Check, .key = "WIFIEN" }, &P::m_bWifiEn, kit::byteAt("$WIFI_EN", 8),
        "%%WIFIENABLE%d\r" },
    { { .id = P::kChkTcpServer, .kind = Kind::Check, .key = "WIFI_TCP" }, &P::m_bTcpServer,
        kit::byteAt("$WIFI_TCPSVREN", 15), "%%WIFITCPSVREN%d\r" },
    { { .id = P::kChkDtu, .kind = Kind::Check, .key = "WIFIDTU_EN" }, &P::m_bDtu, kit::byteAt("$WIFI_DTUEN", 12),
        "%%WIFIDTUEN%d\r" },
    { { .id = P::kChkSndAlarm, .kind = Kind::Check, .key = "SNDALARM" }, &P::m_bSndAlarm,
        kit::byteAt("$WIFI_SNDALARM", 15), "%%WIFISNDALARM%d\r" },
    { { .id = P::kChkSmsAlarm, .kind = Kind::Check, .key = "SMSALARM" }, &P::m_bSmsAlarm,
        kit::byteAt("$WIFI_SMSALARM", 15), "%%WIFISMSALARM%d\r" },
    { { .id = P::kLabelFailTo, .kind = Kind::Label, .key = "FAILSTATETO", .buddy = P::kEditFailTo } },
    { { .id = P::kEditFailTo, .kind = Kind::Edit }, &P::m_strFailTo, kit::text("$WIFI_NETFATO", 14),
        "%%WIFIFAILTO%s\r" },
    { { .id = P::kLabelTcpFailTo,
        .kind = Kind::Label,
        .key = "TCPRECONNTO",
        .section = "PageEth0",
        .buddy = P::kEditTcpFailTo } },
    { { .id = P::kEditTcpFailTo, .kind = Kind::Edit }, &P::m_strTcpFailTo, kit::text("$WIFI_TCPFATO", 14),
        "%%WIFITCPFAILTO%s\r" },
    { { .id = P::kChkTimeEn, .kind = Kind::Check, .key = "WIFITIME_EN" }, &P::m_bTimeEn,
        kit::byteAt("$WIFI_TRANGE", 13), "%%WIFITIMEEN%d\r" },
    { { .id = P::kCboRange1Start, .kind = Kind::Combo, .items = kHours, .fixedItems = true }, &P::m_nRange1Start, {},
        "%%M2MWIFIRANGE1S%d\r" },
    { { .id = P::kCboRange1End, .kind = Kind::Combo, .items = kHours, .fixedItems = true }, &P::m_nRange1End, {},
        "%%M2MWIFIRANGE1E%d\r" },
    { { .id = P::kCboRange2Start, .kind = Kind::Combo, .items = kHours, .fixedItems = true }, &P::m_nRange2Start, {},
        "%%M2MWIFIRANGE2S%d\r" },
    { { .id = P::kCboRange2End, .kind = Kind::Combo, .items = kHours, .fixedItems = true }, &P::m_nRange2End, {},
        "%%M2MWIFIRANGE2E%d\r" },
    { { .id = P::kChkStaticIp, .kind = Kind::Check, .key = "WIFI_STATICIP" }, &P::m_bStaticIp,
        kit::byteAt("$WIFI_STATICIP", 15), "%%WIFISTATICIP%d\r" },
    { { .id = P::kLabelSip, .kind = Kind::Label, .key = "WIFI_SIP", .buddy = P::kEditSip } },
    { { .id = P::kEditSip, .kind = Kind::Edit }, &P::m_strSip, kit::text("$WIFI_SIP", 10), "%%WIFI_SIP%s\r" },
    { { .id = P::kLabelGw, .kind = Kind::Label, .key = "WIFI_GW", .buddy = P::kEditGw } },
    { { .id = P::kEditGw, .kind = Kind::Edit }, &P::m_strGw, kit::text("$WIFI_GW", 9), "%%WIFI_GW%s\r" },
    { { .id = P::kLabelMask, .kind = Kind::Label, .key = "WIFI_MASK", .buddy = P::kEditMask } },
    { { .id = P::kEditMask, .kind = Kind::Edit }, &P::m_strMask, kit::text("$WIFI_MASK", 11), "%%WIFI_MASK%s\r" },
    { { .id = P::kStcState, .kind = Kind::Label }, {}, kit::text("$WIFI_STATE", 12) },
    // Hidden: still read, saved and scripted.
    { { .id = P::kLabelDesIp, .kind = Kind::Label, .key = "DESIP", .buddy = P::kEditDesIp, .hidden = true } },
    { { .id = P::kEditDesIp, .kind = Kind::Edit, .hidden = true }, &P::m_strDesIp, kit::text("$WIFI_DESUDPIP", 14),
        "%%WIFIUDPIP%s\r" },
    { { .id = P::kLabelDesPort, .kind = Kind::Label, .key = "DESPORT", .buddy = P::kEditDesPort, .hidden = true } },
    { { .id = P::kEditDesPort, .kind = Kind::Edit, .hidden = true }, &P::m_strDesPort,
        kit::text("$WIFI_DESUDPPORT", 16), "%%WIFIUDPRPORT%s\r" },
    { { .id = P::kChkLanPush, .kind = Kind::Check, .key = "BROADUDP", .hidden = true }, &P::m_bLanPush,
        kit::byteAt("$WIFI_LANPUSHEN", 15), "%%WIFIUDPPUSH%d\r" },
    { { .id = P::kLabelPushTo, .kind = Kind::Label, .key = "PUSHTIMER", .buddy = P::kEditPushTo, .hidden = true } },
    { { .id = P::kEditPushTo, .kind = Kind::Edit, .hidden = true }, &P::m_strPushTo, kit::text("$WIFI_UDPPUSHTO", 15),
        "%%WIFIUDPPUSHTO%s\r" },
    { { .id = P::kLabelWanSvr, .kind = Kind::Label, .key = "REMOTEUDPIP", .buddy = P::kEditWanSvr, .hidden = true } },
    { { .id = P::kEditWanSvr, .kind = Kind::Edit, .hidden = true }, &P::m_strWanSvr, kit::text("$WIFI_UDPWANSVR ", 16),
        "%%WIFIUDPWANSVR%s\r" },
    { { .id = P::kLabelWanPort,
        .kind = Kind::Label,
        .key = "REMOTEUDPPORT",
        .buddy = P::kEditWanPort,
        .hidden = true } },
    { { .id = P::kEditWanPort, .kind = Kind::Edit, .hidden = true }, &P::m_strWanPort,
        kit::text("$WIFI_UDPWANPORT", 16), "%%WIFIUDPWANPORT%s\r" },
    { { .id = P::kLabelWanPushTo,
        .kind = Kind::Label,
        .key = "WANPUSHTIMER",
        .buddy = P::kEditWanPushTo,
        .hidden = true } },
    { { .id = P::kEditWanPushTo, .kind = Kind::Edit, .hidden = true }, &P::m_strWanPushTo,
        kit::text("$WIFI_UDPWANPUSHTO", 18), "%%WIFIUDPWANPUSHTO%s\r" },
    { { .id = P::kLabelLocalPort,
        .kind = Kind::Label,
        .key = "UDPLOCALPORT",
        .buddy = P::kEditLocalPort,
        .hidden = true } },
    { { .id = P::kEditLocalPort, .kind = Kind::Edit, .hidden = true }, &P::m_strLocalPort,
        kit::text("$WIFI_UDPLOCALPORT", 18), "%%WIFIUDPLPORT%s\r" },
    { { .id = P::kChkWanPush, .kind = Kind::Check, .key = "UDPWANPUSHEN", .hidden = true }, &P::m_bWanPush,
        kit::byteAt("$WIFI_WANPUSHEN", 15), "%%WIFIUDPWANPUSH%d\r" },
    { { .id = P::kLabelMac, .kind = Kind::Label, .key = "MAC", .buddy = P::kEditMac, .hidden = true } },
    { { .id = P::kEditMac, .kind = Kind::ReadOnlyEdit, .hidden = true }, &P::m_strMac, kit::text("$WIFI_MAC", 10) },
    { { .id = P::kGroupUdp, .kind = Kind::Group, .hidden = true } },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// One set of ids for the time enable box and the four hour lists. Layout (addHoursRows), captions
// (nameHours) and parsing (showHours) all use these same five controls, so they stay in step.
constexpr linkpages::HourWindows kWindows { P::kChkTimeEn, P::kCboRange1Start, P::kCboRange1End, P::kCboRange2Start,
    P::kCboRange2End };
// Ids carried by the two call rules in kParse. The ParseLine callback maps kTime0 to window 0 and
// any other id to window 1.
enum Tag { kTime0 = 1, kTime1 };

// ParseLine's rules: most are taken from kSettings by id. The two call rules match "$M2M_WIFITIME0
// " or "$M2M_WIFITIME1 " and read from byte 15, just past the blank, handing the rest to
// showHours. The four hour lists have no source of their own in kSettings, so these two rules are
// the only way they are filled. Labels and the button rows have no rules.
constexpr auto kParse = kit::keyRules(kSettings,
    { P::kChkWifiEn, P::kChkTimeEn, P::kChkDtu, P::kChkStaticIp, P::kChkTcpServer, P::kChkSndAlarm, P::kChkSmsAlarm,
        P::kEditDesIp, P::kEditFailTo, P::kEditTcpFailTo, P::kEditDesPort, P::kEditMac, P::kChkLanPush, P::kChkWanPush,
        P::kEditPushTo, P::kEditWanSvr, P::kEditWanPort, P::kEditWanPushTo, P::kEditLocalPort,
        kit::KeyRule { "$M2M_WIFITIME0 ", kit::Act::Call, kTime0, 15 },
        kit::KeyRule { "$M2M_WIFITIME1 ", kit::Act::Call, kTime1, 15 }, P::kEditSip, P::kEditGw, P::kEditMask,
        P::kStcState });

// Order of the 25 lines a save or script writes. The hour lists go start1, start2, end1, end2,
// unlike kWindows. The MAC and the state have no save format, so they never appear here.
constexpr auto kSave = kit::lines<P>(kSettings,
    { P::kEditDesIp, P::kEditDesPort, P::kChkWifiEn, P::kChkSndAlarm, P::kChkSmsAlarm, P::kChkLanPush, P::kEditPushTo,
        P::kEditWanSvr, P::kEditWanPort, P::kEditWanPushTo, P::kEditLocalPort, P::kChkWanPush, P::kEditFailTo,
        P::kEditTcpFailTo, P::kChkTimeEn, P::kCboRange1Start, P::kCboRange2Start, P::kCboRange1End, P::kCboRange2End,
        P::kChkDtu, P::kChkStaticIp, P::kChkTcpServer, P::kEditSip, P::kEditGw, P::kEditMask });

// The hour window fields: four, cut at blanks and commas, 31 characters each.
// An access point: row, security, name, key and a field that is ignored. The name and
// the key are kept whole (as long as a key can be), so an edit never sends back a key
// cut short.
constexpr kit::Record kApRecord { .key = "$WIFI_AP",
    .at = 8,
    .split = kit::Split::Commas,
    .fields = 5,
    .indexSize = 32,
    .valueSize = CPageWfi::kKeyChars + 1,
    .index = kit::Index::Leading };
// The security field is cut to its first 31 bytes before decoding, while the name and key fields
// keep up to kKeyChars + 1 (128) bytes from kApRecord.
constexpr int kSecurityChars = 31;

// Four column widths. SetAccessPoint and ClearControls write only columns 1 to 3: security, name
// and key.
constexpr int kColumnWidths[] = { 80, 100, 140, 140 };
// buildTable reads each heading through the key pattern "LISTC%d" in the page section. It makes
// kRowCount (2) rows, takes their prefix from key NO_X in section SYSCHAR, and shows no grid
// lines.
constexpr kit::TableSpec kTable {
    .section = kSection,
    .headingPattern = "LISTC%d",
    .widths = kColumnWidths,
    .rows = CPageWfi::kRowCount,
    .rowPrefixKey = "NO_X",
    .rowPrefixSection = "SYSCHAR",
    .gridLines = false,
};

} // namespace

// m_sender waits kDefaultWaitRounds unless a call gives its own count. The frame owns the group
// box and the Reload and Save buttons.
CPageWfi::CPageWfi()
    : m_sender(*this, kDefaultWaitRounds)
    , m_frame(*this, kGroup, kit::kIconSave, { kBtnReload, kBtnSave })
{
    m_frame.setPicture(kit::navigationPicture(CPageWfi::kNavImage, kit::kIconSave));
    // Every kSettings control is created here, hidden ones included, so the layouts below only
    // place existing controls.
    kit::createControls(*this, m_frame.body(), kSettings);
    m_frame.placeButtons();
    // Registering under kList lets OnInitDialog find the list by id for its accessible name.
    // Single selection gives the row commands at most one row.
    m_listAps = RegisterControl(kList, new CListCtrl(m_frame.body()));
    m_listAps->SetSingleSelection(true);

    // Options and time-outs, the hour windows, then the static address and the state.
    auto* body = new QVBoxLayout(m_frame.body());
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_listAps);
    // First grid: the client options and time-outs, ending with the time enable box that heads the
    // hour rows.
    const auto options = kit::pick(kSettings,
        { kChkWifiEn, kChkTcpServer, kChkDtu, kChkSndAlarm, kChkSmsAlarm, kLabelFailTo, kEditFailTo, kLabelTcpFailTo,
            kEditTcpFailTo, kChkTimeEn });
    QGridLayout* top = kit::formLayout(*this, options);
    // The last row of this grid takes no spare height; the stretch added below takes it instead.
    top->setRowStretch(top->rowCount() - 1, 0);
    body->addLayout(top);
    linkpages::addHoursRows(body, *this, m_frame.body(), kWindows);
    // The hidden UDP group and the MAC are placed in this grid too, so they keep a place in the
    // form while remaining hidden.
    const auto address = kit::pick(kSettings,
        { kChkStaticIp, kLabelSip, kEditSip, kLabelGw, kEditGw, kLabelMask, kEditMask, kStcState, kLabelDesIp,
            kEditDesIp, kLabelDesPort, kEditDesPort, kChkLanPush, kLabelPushTo, kEditPushTo, kLabelWanSvr, kEditWanSvr,
            kLabelWanPort, kEditWanPort, kLabelWanPushTo, kEditWanPushTo, kLabelLocalPort, kEditLocalPort, kChkWanPush,
            kLabelMac, kEditMac });
    body->addLayout(kit::formLayout(*this, address));
    // Pushes all rows to the top when the page is taller than its content.
    body->addStretch(1);
    m_frame.setMaximumContentWidth(kContentWidth);

    // m_rows must be built after m_listAps exists, since it binds to that list.
    m_rows = new kit::RowCommands(*this, *m_listAps, 0, false);
    connect(m_listAps, &CListCtrl::listDoubleClicked, this, &CPageWfi::OnListDblClk);
    connect(m_listAps, &CListCtrl::listRightClicked, this, &CPageWfi::OnListRClick);
    // Each command id runs its handler. kRowEdit is also what a double click posts.
    MapCommand(kBtnReload, &CPageWfi::OnReload);
    MapCommand(kBtnSave, &CPageWfi::OnSave);
    MapCommand(pagectl::kRowEdit, &CPageWfi::OnEditRow);
    MapCommand(kMenuDelete, &CPageWfi::OnDeleteRow);
    MapCommand(kMenuConnect, &CPageWfi::OnConnect);
    MapCommand(kMenuDisconnect, &CPageWfi::OnDisconnect);
}

// The language file must be open before the table, the captions, the hour names and the menu texts
// read from it.
bool CPageWfi::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::buildTable(*m_listAps, m_ini, kTable);
    m_listAps->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    // Ties the list to m_apKeys so a row can hold its key behind the mask. StoredKey and
    // showSecret depend on this.
    kit::keepSecrets(*m_listAps, m_apKeys);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    linkpages::nameHours(*this, kWindows);
    // Filled lists start without a selection, as their members do.
    kit::clearSelection(*this, { kCboRange1Start, kCboRange1End, kCboRange2Start, kCboRange2End });
    // The group title is key TITLE of the page section, and the list's accessible name then copies
    // that title.
    SetDlgItemText(kGroup, m_ini.GetString(QStringLiteral("TITLE"), QString::fromLatin1(kSection)));
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    // The state text is what a screen reader says of it (a label's name follows its
    // text); the group only tells what the state is of.
    if (QWidget* state = GetDlgItem(kStcState))
        state->setAccessibleDescription(GetDlgItemText(kGroup));
    const QString buttons = QStringLiteral("Buttons");
    // Menu texts come from the Buttons section: delete, connect and disconnect.
    m_rows->setMenu({ { kMenuDelete, m_ini.GetString(QStringLiteral("DELETE"), buttons) },
        { kMenuConnect, m_ini.GetString(QStringLiteral("CONNECT"), buttons) },
        { kMenuDisconnect, m_ini.GetString(QStringLiteral("DISCONN"), buttons) } });

    // Runs after buildTable, so the list is sized to its final columns.
    FitList();
    // Starts the poll that calls FollowStaticIp every kTimerStaticIpMs (2000).
    SetTimer(kTimerStaticIp, kTimerStaticIpMs);
    return true;
}

void CPageWfi::FitList()
{
    // Two rows that never change: the list is as tall and as wide as they are.
    kit::fitListToRows(*m_listAps);
}

// Carries every kSettings entry that has a member between control and member, in the direction dx
// asks.
void CPageWfi::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

// UpdateData(true) first copies the controls into the members, so m_bStaticIp reflects the box as
// it is now. Any nonzero value enables the three edits; zero disables them.
void CPageWfi::FollowStaticIp()
{
    UpdateData(true);
    kit::enable(*this, { kEditSip, kEditGw, kEditMask }, m_bStaticIp != 0);
}

// The id is ignored; the static IP timer is the only timer this page sets.
void CPageWfi::OnTimer(int)
{
    FollowStaticIp();
}

// Only row R7 carries access points; other rows reach this page through ParseLine.
void CPageWfi::OnRoute(RouteRow row, QByteArrayView text, int)
{
    if (row == RouteRow::R7)
        SetAccessPoint(text);
}

// Splits the record by kApRecord and takes the row from field 0; a row outside the list's rows is
// dropped. QList::value gives an empty field when the record is short, so missing fields show as
// empty cells. For fields "1", "3", "Home", "pw", row 1 shows security "3" and name "Home", and
// column 3 shows kKeyMask while the row keeps "pw".
void CPageWfi::SetAccessPoint(QByteArrayView text)
{
    const QList<QByteArray> fields = kit::splitRecord(text, kApRecord);
    const int row = kit::leadingInt(QByteArrayView(fields.value(0)));
    if (!kit::isRow(row, kRowCount))
        return;
    const QByteArray key = fields.value(3);
    kit::setCell(*m_listAps, row, 1, wire::decode(fields.value(1).left(kSecurityChars)));
    const QString ssid = wire::decode(fields.value(2));
    kit::setCell(*m_listAps, row, 2, ssid);
    // A name as long as a network name can be is shown whole.
    const int before = m_listAps->GetColumnWidth(2);
    kit::fitColumn(*m_listAps, 2, { ssid });
    if (m_listAps->GetColumnWidth(2) != before)
        FitList();
    kit::showSecret(*m_listAps, row, 3, m_apKeys[row], wire::decode(key), kKeyMask);
}

// With Match::First only the first rule that matches a line acts. The hour rules go to the
// callback, which passes the text after rule.at (15) to showHours. FollowStaticIp runs last so the
// edits follow a static IP value this line just set.
void CPageWfi::ParseLine(QByteArrayView line)
{
    kit::applyKeyRules(
        *this, LineView(line), kParse, kit::Match::First, [this](const kit::KeyRule& rule, const LineView& view) {
            linkpages::showHours(*this, kWindows, rule.id == kTime0 ? 0 : 1, view.from(rule.at));
        });
    FollowStaticIp();
}

// Reads the key held behind the row's item, not the mask the cell shows.
QString CPageWfi::StoredKey(int row) const
{
    return kit::storedSecret(*m_listAps, row);
}

void CPageWfi::ClearControls()
{
    // Blanks columns 1 to 3 of rows 0 to kRowCount - 1; m_apKeys is left as it is.
    kit::blank(*m_listAps, 1, 3, 0, kRowCount - 1);
    kit::clearText(*this,
        { kEditDesIp, kEditDesPort, kEditPushTo, kEditWanSvr, kEditWanPort, kEditWanPushTo, kEditFailTo, kEditTcpFailTo,
            kEditSip, kEditGw, kEditMask });
    SetDlgItemText(kStcState, QString());
    kit::uncheck(*this,
        { kChkWifiEn, kChkSndAlarm, kChkSmsAlarm, kChkTcpServer, kChkTimeEn, kChkLanPush, kChkDtu, kChkStaticIp });
    // Clearing the hour lists puts them back to no selection, as in OnInitDialog.
    kit::clearSelection(*this, { kCboRange1Start, kCboRange1End, kCboRange2Start, kCboRange2End });
}

// Controls are cleared before the dump request, so only values the device reports again reappear,
// through ParseLine and OnRoute.
void CPageWfi::Reload()
{
    ClearControls();
    SendLine(0, wire::format("%%DUMP_WIFI\r"), nullptr, 0);
}

// Same as Reload, then one more request line, "%WIFIPAGE".
void CPageWfi::OnReload()
{
    Reload();
    SendLine(0, wire::format("%%WIFIPAGE\r"), nullptr, 0);
}

// kit::save runs the write with PageBusy::Post and calls Reload after it, so the page then shows
// what the device holds.
void CPageWfi::OnSave()
{
    kit::save(*this, m_sender, kit::PageBusy::Post, [this] { Reload(); });
}

void CPageWfi::WriteSettings(int toFile, CStdioFile* file)
{
    // The access points go to the device only from their editor; the script carries both.
    kit::writeSettings(*this, m_sender, toFile, file, kSave, [&](kit::SettingBlock& block) {
        // A device write (no file) stops after the 25 kSave lines.
        if (!file)
            return;
        for (int r = 0; r < kRowCount; ++r) {
            // Script only: for row 0 with security "3", name "Home" and stored key "pw" this
            // writes "%WIFIAPSET0,3,Home,pw". The key comes from StoredKey, never the mask, and
            // security is the leading number of column 1.
            block.FileOnly(wire::format("%%WIFIAPSET%d,%d,%s,%s\r", r, kit::leadingInt(m_listAps->GetItemText(r, 1)),
                m_listAps->GetItemText(r, 2), StoredKey(r)));
        }
    });
}

// Every send of the page goes through m_sender, which holds its wait default.
AckResult CPageWfi::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

// A comment line heads the block in the script, then WriteSettings with toFile 1 appends the
// settings and both access points.
void CPageWfi::ExportScript(CStdioFile& file)
{
    SendLine(1, wire::format("\r\n//Page wifi\r\n"), &file, 0);
    WriteSettings(1, &file);
}

// Goes through the command map, reaching the same OnEditRow as any other kRowEdit.
void CPageWfi::OnListDblClk()
{
    PostCommand(pagectl::kRowEdit);
}

void CPageWfi::OnListRClick(const QPoint& globalPos)
{
    // Connect and disconnect need no row: the menu opens with or without one.
    m_rows->openMenu(globalPos);
}

// withRow hands the lambda a row r below kRowCount. The dialog starts with the row's name, stored
// key and, when column 1 holds text, its security number. Cancel sends nothing. OK sends
// "%WIFIAPSET" with the dialog's values, then OnReload refetches both the dump and "%WIFIPAGE".
void CPageWfi::OnEditRow()
{
    m_rows->withRow(m_sender, kRowCount, [this](int r) {
        CWifiDlg dlg(this);
        dlg.m_strSsid = m_listAps->GetItemText(r, 2);
        dlg.m_strKey = StoredKey(r);
        const QString security = m_listAps->GetItemText(r, 1);
        if (!security.isEmpty())
            dlg.m_nSecurity = kit::cellNumber(security);
        if (dlg.DoModal() != IDOK)
            return;
        SendLine(
            0, wire::format("%%WIFIAPSET%d,%d,%s,%s\r", r, dlg.m_nSecurity, dlg.m_strSsid, dlg.m_strKey), nullptr, 0);
        OnReload();
    });
}

// Sends "%WIFIAPDEL" with the row number, then reloads so the list shows what the device still
// holds.
void CPageWfi::OnDeleteRow()
{
    m_rows->withRow(m_sender, kRowCount, [this](int r) {
        SendLine(0, wire::format("%%WIFIAPDEL%d\r", r), nullptr, 0);
        Reload();
    });
}

// Both the command and the reload run while the transaction is held. If none can be had, nothing
// is sent.
void CPageWfi::OnConnect()
{
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction)
        return;
    SendLine(0, wire::format("%%WIFICONNECT\r"), nullptr, 0);
    Reload();
}

// Same pattern as OnConnect, with "%WIFIDISCONN".
void CPageWfi::OnDisconnect()
{
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction)
        return;
    SendLine(0, wire::format("%%WIFIDISCONN\r"), nullptr, 0);
    Reload();
}

// Registers the page under PageId::Wfi.
GWX_REGISTER_PAGE(CPageWfi, PageId::Wfi)
