/*
 * Builds the GPRS page from one settings table that drives control creation, captions, data
 * exchange, reply parsing and save lines. Device answers come in through OnRoute: settings lines
 * go to ParseLine, which applies the key rules and fills the hour windows, and server lines go to
 * ParseServerLine, which fills a two-row server table cell by cell. Reload empties the controls
 * and asks the device for a dump. Save and the server editor both send first and then reload, so
 * the controls show what the device kept. The script export adds each server row's lines, which
 * reach the device only through the editor.
 */
#include "pages/links/PageGPRS.h"

#include "app/PageRegistry.h"
#include "link/Redact.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/FormPage.h"
#include "pages/kit/FormPick.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/RowSecrets.h"
#include "pages/kit/Settings.h"
#include "pages/kit/Table.h"
#include "pages/links/GprsSvrSetup.h"
#include "pages/links/HourWindows.h"
#include "ui/DataTipListCtrl.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{

using P = CPageGPRS;
using kit::Kind;
using linkpages::kHours;

// Section of the language file for captions and table headings; also the page title when the file
// has no TITLE.
constexpr const char* kSection = "PageGPRS";
// Handed to m_sender at construction as its round budget.
constexpr int kSendRounds = 3000;
// The settings and the MQTT box side by side; the table scrolls within that width.
constexpr int kContentWidth = 1080;

constexpr const char* kQosItems[] = { "QOS0", "QOS1", "QOS2" };
constexpr const char* kSessionItems[] = { "0: Store On Svr", "1: Discard On Disconn" };
constexpr const char* kMqttQosItems[] = { "0: Qos0 Most Once", "1: Qos1 Least Once", "2: Exactly Once" };

// The index is the mode number, so ModeText(n) is kModes[n]. The cell text written into the mode
// column is what ModeFromText searches back.
constexpr const char* kModes[P::kModeCount] = { "0: ZyrIO Over GPRS", "1: GPRS DTU", "2: ModTcp Over GPRS",
    "3: Modbus RTU Slave Over GPRS", "4: Recv1", "5: Http Over GPRS", "6: Recv2", "7: ZyrIO Over Eth0",
    "8: ModTcp Over Eth0", "9: Http Over Eth0", "10: ZyrIO Over Wi-Fi", "11: Http Over Wi-Fi", "12: DTU Over Wi-Fi",
    "13: ModTcp Over Wi-Fi", "14: HTTP Over Mqtt GPRS", "15: ZyrIO Over Mqtt GPRS", "16: Recv", "17: Recv", "18: Recv",
    "19: Recv", "20: Onenet Over Mqtt GPRS" };
// The order in which a text is searched for the mode texts.
constexpr int kModeSearch[P::kModeCount] = { 9, 7, 8, 0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 };

// Each entry ties a control id, kind and caption key to a member, a reply rule and a save format.
// For kit::text("$M2M_APN ", 9), the value starts 9 bytes into the reply, just past the key.
// TCPRECONNTO and FAILSTATETO take their captions from the PageEth0 section. The four hour combos
// have no reply rule of their own; the GPRSTIME rules in kParse fill them.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kChkGprsEn, .kind = Kind::Check, .key = "GPRS_EN" }, &P::m_bGprsEnable, kit::flag("$M2M_EN "),
        "%%M2MEN%d\r" },
    { { .id = P::kLabelApn, .kind = Kind::Label, .key = "APN", .buddy = P::kEditApn } },
    { { .id = P::kEditApn, .kind = Kind::Edit }, &P::m_strApn, kit::text("$M2M_APN ", 9), "%%M2MAPN%s\r" },
    { { .id = P::kLabelUid, .kind = Kind::Label, .key = "UID", .buddy = P::kEditUid } },
    { { .id = P::kEditUid, .kind = Kind::Edit }, &P::m_strUid, kit::text("$M2M_UID ", 9), "%%M2MUID%s\r" },
    { { .id = P::kLabelPwd, .kind = Kind::Label, .key = "PWD", .buddy = P::kEditPwd } },
    { { .id = P::kEditPwd, .kind = Kind::SecretEdit }, &P::m_strPwd, kit::text("$M2M_PWD ", 9), "%%M2MPWD%s\r" },
    { { .id = P::kLabelDns, .kind = Kind::Label, .key = "DNS", .buddy = P::kEditDns } },
    { { .id = P::kEditDns, .kind = Kind::Edit }, &P::m_strDns, kit::text("$M2M_DNS", 9), "%%M2MDNS%s\r" },
    { { .id = P::kLabelConnTo, .kind = Kind::Label, .key = "GPRS_TCPTO", .buddy = P::kEditConnTo } },
    { { .id = P::kEditConnTo, .kind = Kind::Edit }, &P::m_strConnectTimeout, kit::text("$M2M_CTO", 9), "%%M2MCTO%s\r" },
    { { .id = P::kLabelStateTo, .kind = Kind::Label, .key = "STATETIMER", .buddy = P::kEditStateTo } },
    { { .id = P::kEditStateTo, .kind = Kind::Edit }, &P::m_strStateReport, kit::text("$M2M_STATETO", 13),
        "%%M2MSTATETO%s\r" },
    { { .id = P::kLabelTcpFailTo,
        .kind = Kind::Label,
        .key = "TCPRECONNTO",
        .section = "PageEth0",
        .buddy = P::kEditTcpFailTo } },
    { { .id = P::kEditTcpFailTo, .kind = Kind::Edit }, &P::m_strTcpFailTimeout, kit::text("$M2M_FATO", 10),
        "%%M2MTCPFAILTO%s\r" },
    { { .id = P::kLabelGprsFailTo,
        .kind = Kind::Label,
        .key = "FAILSTATETO",
        .section = "PageEth0",
        .buddy = P::kEditGprsFailTo } },
    { { .id = P::kEditGprsFailTo, .kind = Kind::Edit }, &P::m_strGprsFailTimeout, kit::text("$M2M_GPRSFAILTO", 16),
        "%%M2MGPRSFAILTO%s\r" },
    { { .id = P::kChkCounter, .kind = Kind::Check, .key = "LBS_COUNTER" }, &P::m_bGprsCounter,
        kit::byteAt("$M2M_GPRSCOUNTEREN ", 19), "%%M2MMODEMCOUNTEREN%d\r" },
    { { .id = P::kChkSmsAlarm, .kind = Kind::Check, .key = "GPRSALARM" }, &P::m_bGprsSmsAlarm,
        kit::byteAt("$M2M_GPRSSMSALARM ", 18), "%%M2MGPRSSMSALARM%d\r" },
    { { .id = P::kChkSndAlarm, .kind = Kind::Check, .key = "GPRSSNDALARM" }, &P::m_bGprsSndAlarm,
        kit::byteAt("$M2M_GPRSSNDALARM ", 18), "%%M2MGPRSSNDALARM%d\r" },
    { { .id = P::kLabelQos, .kind = Kind::Label, .key = "QOS", .buddy = P::kCboQos } },
    { { .id = P::kCboQos, .kind = Kind::Combo, .items = kQosItems }, &P::m_nGprsQos, kit::select("$M2M_QOS", 9),
        "%%M2MGPRSQOS%d\r" },
    { { .id = P::kChkTimeEn, .kind = Kind::Check, .key = "GPRSTIME_EN" }, &P::m_bGprsTimeEnable,
        kit::byteAt("$M2M_GPRSTRANGE ", 16), "%%M2MGPRSTIMEEN%d\r" },
    { { .id = P::kCboRange1Start, .kind = Kind::Combo, .items = kHours, .fixedItems = true }, &P::m_nRange1Start, {},
        "%%M2MGPRSRANGE1S%d\r" },
    { { .id = P::kCboRange1End, .kind = Kind::Combo, .items = kHours, .fixedItems = true }, &P::m_nRange1End, {},
        "%%M2MGPRSRANGE1E%d\r" },
    { { .id = P::kCboRange2Start, .kind = Kind::Combo, .items = kHours, .fixedItems = true }, &P::m_nRange2Start, {},
        "%%M2MGPRSRANGE2S%d\r" },
    { { .id = P::kCboRange2End, .kind = Kind::Combo, .items = kHours, .fixedItems = true }, &P::m_nRange2End, {},
        "%%M2MGPRSRANGE2E%d\r" },
    // The MQTT session options: captions fixed in the program.
    { { .id = P::kGroupMqtt, .kind = Kind::Group, .fixed = "Mqtt" } },
    { { .id = P::kLabelSession,
        .kind = Kind::Label,
        .fixed = "Session",
        .buddy = P::kCboSession,
        .parent = P::kGroupMqtt } },
    { { .id = P::kCboSession,
          .kind = Kind::Combo,
          .parent = P::kGroupMqtt,
          .items = kSessionItems,
          .fixedItems = true },
        &P::m_nMqttSession, kit::select("$M2M_MQTTSET", 13), "%%GMQTT_SESSION%d\r" },
    { { .id = P::kLabelMqttQos,
        .kind = Kind::Label,
        .fixed = "Qos",
        .buddy = P::kCboMqttQos,
        .parent = P::kGroupMqtt } },
    { { .id = P::kCboMqttQos,
          .kind = Kind::Combo,
          .parent = P::kGroupMqtt,
          .items = kMqttQosItems,
          .fixedItems = true },
        &P::m_nMqttQos, kit::select("$M2M_MQTTQOS", 13), "%%GMQTT_QOS%d\r" },
    { { .id = P::kChkRetain, .kind = Kind::Check, .fixed = "Retain After Delivery", .parent = P::kGroupMqtt },
        &P::m_bMqttRetain, kit::byteAt("$M2M_MQTTRET ", 13), "%%GMQTT_RETAIN%d\r" },
    { { .id = P::kLabelKeepAlive,
        .kind = Kind::Label,
        .fixed = "Keepalive",
        .buddy = P::kEditKeepAlive,
        .parent = P::kGroupMqtt } },
    { { .id = P::kEditKeepAlive, .kind = Kind::Edit, .parent = P::kGroupMqtt }, &P::m_strMqttKeepAlive,
        kit::text("$M2M_MQTTKEP ", 13), "%%GMQTT_KEEP%s\r" },
    { { .id = P::kLabelPublishTo,
        .kind = Kind::Label,
        .fixed = "Publish timeouts",
        .buddy = P::kEditPublishTo,
        .parent = P::kGroupMqtt } },
    { { .id = P::kEditPublishTo, .kind = Kind::Edit, .parent = P::kGroupMqtt }, &P::m_strMqttPublishTimeout,
        kit::text("$M2M_MQTTPUB ", 13), "%%GMQTT_PUBTO%s\r" },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// The enable box and the two start/end combo pairs, shared by addHoursRows, nameHours and
// showHours.
constexpr linkpages::HourWindows kWindows { P::kChkTimeEn, P::kCboRange1Start, P::kCboRange1End, P::kCboRange2Start,
    P::kCboRange2End };
// Ids carried by the Call rules to ParseLine's callback: kTime0 selects window 0, and any other
// tag selects window 1.
enum Tag { kTime0 = 1, kTime1 };

// The two time rules call back with the value 15 bytes in, the length of "$M2M_GPRSTIME0 ". Each
// listed id reuses that setting's own reply rule from kSettings.
constexpr auto kParse = kit::keyRules(kSettings,
    { kit::KeyRule { "$M2M_GPRSTIME0 ", kit::Act::Call, kTime0, 15 },
        kit::KeyRule { "$M2M_GPRSTIME1 ", kit::Act::Call, kTime1, 15 }, P::kChkTimeEn, P::kEditApn, P::kEditUid,
        P::kEditPwd, P::kChkGprsEn, P::kEditDns, P::kCboQos, P::kEditConnTo, P::kEditTcpFailTo, P::kEditGprsFailTo,
        P::kEditStateTo, P::kChkSmsAlarm, P::kChkSndAlarm, P::kChkCounter, P::kEditKeepAlive, P::kEditPublishTo,
        P::kCboMqttQos, P::kCboSession, P::kChkRetain });

// Save order. The counter box is written twice, first with its table format "%M2MMODEMCOUNTEREN"
// and then with "%M2MGPRSCOUNTERASEN" and the same value. The range combos go out as both starts,
// then both ends.
constexpr auto kSave = kit::lines<P>(kSettings,
    { P::kChkCounter, { P::kChkCounter, "%%M2MGPRSCOUNTERASEN%d\r" }, P::kChkTimeEn, P::kCboRange1Start,
        P::kCboRange2Start, P::kCboRange1End, P::kCboRange2End, P::kCboQos, P::kEditApn, P::kEditUid, P::kEditPwd,
        P::kEditDns, P::kChkGprsEn, P::kEditConnTo, P::kEditGprsFailTo, P::kEditTcpFailTo, P::kChkSmsAlarm,
        P::kChkSndAlarm, P::kEditStateTo, P::kEditKeepAlive, P::kEditPublishTo, P::kChkRetain, P::kCboSession,
        P::kCboMqttQos });

// The server keys in the order they are tested, with their row byte; the value starts
// two bytes after the row digit.
struct ServerKey {
    // Prefix of a server reply line.
    const char* key;
    // Byte index of the row digit, equal to the key's length.
    int rowAt;
    // Server table column that receives the value.
    int column;
};
// ParseServerLine tests these in this order and stops at the first key found. For "$M2MD_SVR1 ..."
// the digit at 9 gives row 1, and the value starts at byte 11.
constexpr ServerKey kServerKeys[] = {
    { "$M2MD_HTPCK", 11, P::kColHeartPacket },
    { "$M2MD_MQTTUSR", 13, P::kColMqttUser },
    { "$M2MD_MQTTPWD", 13, P::kColMqttPwd },
    { "$M2MD_RGPCK", 11, P::kColRegister },
    { "$M2MD_HTFMT", 11, P::kColHeartFormat },
    { "$M2MD_SVR", 9, P::kColHost },
    { "$M2MD_PT", 8, P::kColPort },
    { "$M2MD_DTUPROTOCOL", 17, P::kColDtuFormat },
    { "$M2MD_COMM", 10, P::kColDtuPort },
    { "$M2MD_PRO", 9, P::kColProtocol },
    { "$M2MD_IDLT", 10, P::kColIdleTo },
    { "$M2MD_REPT", 10, P::kColResponseTo },
    { "$M2MD_HRTT", 10, P::kColHeartTo },
    { "$M2MD_PEERID", 12, P::kColPeerId },
    { "$M2MD_MODE", 10, P::kColMode },
};

// Heading keys and starting widths; OnInitDialog widens any width that cuts its heading or a mode
// text.
constexpr kit::Column kColumns[P::kColumnCount] = { { "LIST0", 60 }, { "LIST1", 120 }, { "LIST2", 80 }, { "LIST3", 80 },
    { "LIST4", 160 }, { "LIST5", 80 }, { "LIST6", 80 }, { "LIST7", 80 }, { "LIST8", 180 }, { "LIST9", 80 },
    { "LIST10", 80 }, { "LIST11", 80 }, { "LIST12", 80 }, { "LIST13", 80 }, { "LIST14", 80 }, { "LIST15", 80 } };
constexpr int kImages[] = { 221 };
// Two rows, matching kRowCount, the bound used by the row commands and the parser.
constexpr kit::TableSpec kTable { .section = kSection,
    .columns = kColumns,
    .rows = P::kRowCount,
    .images = kImages,
    .rowImage = 0,
    .headingTips = true };

} // namespace

// m_frame is built on m_scroller's content widget. Members initialize in declaration order, so
// m_scroller must be declared before m_frame.
CPageGPRS::CPageGPRS()
    : m_sender(*this, kSendRounds)
    , m_scroller(*this)
    , m_frame(*this, kGroup, kit::kIconSave, { kBtnReload, kBtnSave }, m_scroller.content())
{
    // The APN and MQTT passwords are masked in what the tool shows; the wire and
    // scripts carry them as typed.
    AddRedactedWord("%M2MPWD");
    AddRedactedWord("$M2M_PWD");
    // Matches the per-row "%GMQTT_PWD%d" lines that WriteRow puts into scripts.
    AddRedactedWord("%GMQTT_PWD");
    AddRedactedWord("$M2MD_MQTTPWD");
    m_frame.setPicture(kit::navigationPicture(kNavImage, kit::kIconSave));
    // Creates every control in kSettings, including the MQTT group and the children placed inside
    // it.
    kit::createControls(*this, m_frame.body(), kSettings);
    m_frame.placeButtons();
    // Registered under kList, so id-based calls such as the accessible name and the command map
    // reach the table.
    m_listServers = RegisterControl(kList, new CDataTipListCtrl(m_frame.body()));
    // The row commands act on a single selected row.
    m_listServers->SetSingleSelection(true);

    // The GPRS settings and their hour windows on the left, the MQTT box on the right,
    // the server table below.
    auto* body = new QVBoxLayout(m_frame.body());
    body->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    QGridLayout* gprs = kit::formLayout(*this,
        kit::pick(kSettings,
            { kChkGprsEn, kLabelApn, kEditApn, kLabelUid, kEditUid, kLabelPwd, kEditPwd, kLabelDns, kEditDns,
                kLabelConnTo, kEditConnTo, kLabelStateTo, kEditStateTo, kLabelTcpFailTo, kEditTcpFailTo,
                kLabelGprsFailTo, kEditGprsFailTo, kChkCounter, kChkSmsAlarm, kChkSndAlarm, kLabelQos, kCboQos,
                kChkTimeEn }));
    // With the last grid row unstretched, spare height goes to left's trailing stretch instead of
    // spreading the GPRS rows apart.
    gprs->setRowStretch(gprs->rowCount() - 1, 0);
    left->addLayout(gprs);
    linkpages::addHoursRows(left, *this, m_frame.body(), kWindows);
    left->addStretch(1);
    top->addLayout(left, 1);
    // The Group entry in kSettings created this box; its children are laid out inside it below.
    auto* mqttBox = GetDlgItemAs<QGroupBox>(kGroupMqtt);
    mqttBox->setLayout(kit::formLayout(*this,
        kit::pick(kSettings,
            { kLabelSession, kCboSession, kLabelMqttQos, kCboMqttQos, kChkRetain, kLabelKeepAlive, kEditKeepAlive,
                kLabelPublishTo, kEditPublishTo }),
        kGroupMqtt));
    auto* right = new QVBoxLayout;
    right->addWidget(mqttBox);
    right->addStretch(1);
    top->addLayout(right, 1);
    body->addLayout(top);
    body->addWidget(m_listServers, 1);
    // Caps the width so the two columns stay side by side; the table scrolls inside that width.
    m_frame.setMaximumContentWidth(kContentWidth);

    // Owns the row menu and picks the row for the edit and delete commands.
    m_rows = new kit::RowCommands(*this, *m_listServers, 0, false);
    connect(m_listServers, &CListCtrl::listDoubleClicked, this, &CPageGPRS::OnListDblClk);
    connect(m_listServers, &CListCtrl::listRightClicked, this, &CPageGPRS::OnListRClick);
    // Button and row-command ids go through the command map; a double-click posts kRowEdit into
    // the same path.
    MapCommand(kBtnSave, &CPageGPRS::OnSave);
    MapCommand(kBtnReload, &CPageGPRS::Reload);
    MapCommand(pagectl::kRowEdit, &CPageGPRS::OnEditServer);
    MapCommand(pagectl::kRowDelete, &CPageGPRS::OnDeleteServer);
}

bool CPageGPRS::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Must run before loadCaptions and buildTable, which both read m_ini.
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    SetDlgItemText(kGroup, m_ini.GetString(QStringLiteral("TITLE"), QString::fromLatin1(kSection)));
    linkpages::nameHours(*this, kWindows);
    // The combos start with no selection, so a value shows only after the device answers.
    kit::clearSelection(
        *this, { kCboQos, kCboRange1Start, kCboRange1End, kCboRange2Start, kCboRange2End, kCboSession, kCboMqttQos });

    kit::buildTable(*m_listServers, m_ini, kTable);
    m_listServers->SetExtendedStyle(m_listServers->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // Ties the table to m_mqttPasswords: the password cell shows a mask while the decoded text is
    // kept there.
    kit::keepSecrets(*m_listServers, m_mqttPasswords);
    // Declared widths that cut a heading or a mode text are widened to show it whole.
    QStringList modes;
    for (int mode = 0; mode < kModeCount; ++mode)
        modes << ModeText(mode);
    for (int c = 0; c < kColumnCount; ++c) {
        QStringList texts { m_listServers->GetColumnHeading(c) };
        // Only the mode column also measures every mode text, because its cells hold those texts.
        if (c == kColMode)
            texts << modes;
        kit::fitColumn(*m_listServers, c, texts);
    }
    // Screen readers name the table after the page title.
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    // The menu holds only Delete; editing is reached by double-click.
    m_rows->setMenu({ { pagectl::kRowDelete, m_ini.GetString(QStringLiteral("DELETE"), QStringLiteral("Buttons")) } });
    // Runs after the content is laid out, so the scroller sees the final size.
    m_scroller.setup();
    return true;
}

void CPageGPRS::DoDataExchange(DataExchange& dx)
{
    // Moves values between the controls and their members as kSettings pairs them.
    kit::exchange(dx, *this, kSettings);
}

QString CPageGPRS::ModeText(int mode)
{
    // Out-of-range numbers, such as -1 or 21, give an empty text, and SetServerCell then leaves
    // the mode cell as it was.
    return mode >= 0 && mode < kModeCount ? QString::fromLatin1(kModes[mode]) : QString();
}

int CPageGPRS::ModeFromText(const QString& text)
{
    // The first mode text contained in the cell wins, so this order decides any overlap. For "2:
    // ModTcp Over GPRS", modes 9, 7, 8, 0 and 1 miss and 2 matches. An empty or unknown cell gives
    // -1.
    for (int mode : kModeSearch) {
        if (text.contains(QLatin1String(kModes[mode])))
            return mode;
    }
    return -1;
}

void CPageGPRS::OnRoute(RouteRow row, QByteArrayView text, int)
{
    // R1 lines carry the settings and R2 lines the server rows; other rows and the trailing int
    // are ignored.
    if (row == RouteRow::R1)
        ParseLine(text);
    else if (row == RouteRow::R2)
        ParseServerLine(text);
}

void CPageGPRS::ParseLine(QByteArrayView line)
{
    // Only the first matching rule applies. The callback runs only for the Call rules, that is,
    // the two time windows.
    kit::applyKeyRules(
        *this, LineView(line), kParse, kit::Match::First, [this](const kit::KeyRule& rule, const LineView& view) {
            linkpages::showHours(*this, kWindows, rule.id == kTime0 ? 0 : 1, view.from(rule.at));
        });
}

void CPageGPRS::SetServerCell(int row, int column, QByteArrayView value)
{
    switch (column) {
    case kColProtocol:
        // A leading '0' shows Tcp and a leading '1' shows Udp; any other value leaves the cell
        // unchanged. WriteRow and the editor read back 1 only when the cell contains "Udp".
        if (value.startsWith('0'))
            kit::setCell(*m_listServers, row, column, QStringLiteral("Tcp"));
        else if (value.startsWith('1'))
            kit::setCell(*m_listServers, row, column, QStringLiteral("Udp"));
        return;
    case kColMode: {
        // For example, "14" shows "14: HTTP Over Mqtt GPRS"; an unknown number keeps the previous
        // text.
        const QString mode = ModeText(kit::leadingInt(value));
        if (!mode.isEmpty())
            kit::setCell(*m_listServers, row, column, mode);
        return;
    }
    case kColIdleTo:
    case kColResponseTo:
    case kColHeartTo:
        // Only the leading number is shown, so the three timeout cells hold plain numbers for
        // WriteRow to join.
        kit::setCell(*m_listServers, row, column, QString::number(kit::leadingInt(value)));
        return;
    case kColMqttPwd:
        // The row was checked by isRow before this call, so indexing m_mqttPasswords is bounded.
        // The cell gets kPwdMask and the store gets the decoded text.
        kit::showSecret(*m_listServers, row, column, m_mqttPasswords[row], wire::decode(value), kPwdMask);
        return;
    default:
        // Host, port, packets, user, peer id and the DTU fields are shown decoded as sent.
        kit::setCell(*m_listServers, row, column, wire::decode(value));
    }
}

void CPageGPRS::ParseServerLine(QByteArrayView line)
{
    const LineView view(line);
    // Returns after the first key found, even when its row digit is out of range, so later keys
    // are never tried for that line.
    for (const ServerKey& key : kServerKeys) {
        if (!view.has(key.key))
            continue;
        // An ASCII digit gives its row, for example '1' - '0' = 1; a non-digit falls outside
        // 0..kRowCount-1 and is dropped.
        const int row = view.at(key.rowAt) - '0';
        if (kit::isRow(row, kRowCount))
            SetServerCell(row, key.column, view.from(key.rowAt + 2));
        return;
    }
}

QString CPageGPRS::StoredPassword(int row) const
{
    // The real password kept beside the masked cell.
    return kit::storedSecret(*m_listServers, row);
}

void CPageGPRS::ResetControls()
{
    // Only the settings controls are emptied; the server table keeps its cells until new answers
    // overwrite them.
    kit::clearText(*this,
        { kEditApn, kEditUid, kEditPwd, kEditDns, kEditConnTo, kEditStateTo, kEditTcpFailTo, kEditGprsFailTo,
            kEditKeepAlive, kEditPublishTo });
    kit::uncheck(*this, { kChkGprsEn, kChkTimeEn, kChkCounter, kChkSmsAlarm, kChkSndAlarm, kChkRetain });
    kit::clearSelection(
        *this, { kCboQos, kCboRange1Start, kCboRange2Start, kCboRange1End, kCboRange2End, kCboSession, kCboMqttQos });
}

void CPageGPRS::Reload()
{
    ResetControls();
    // The M2M and SYS dumps send back every settings and server line, which return through
    // OnRoute.
    SendLine(0, wire::format("%%DUMP_M2M\r%%DUMP_SYS\r"), nullptr, 0);
}

void CPageGPRS::OnSave()
{
    // Marks the page busy, sends the settings, then reloads to show what the device stored.
    kit::save(*this, m_sender, kit::PageBusy::Post, [this] { Reload(); });
}

void CPageGPRS::WriteRow(kit::SettingBlock& block, int r) const
{
    // Cells are read as displayed; the password comes from the store instead of its masked cell.
    const auto cell = [this, r](int column) { return m_listServers->GetItemText(r, column); };
    block.FileOnly(wire::format("%%M2MDTSIP%d=%s\r", r, cell(kColHost)));
    block.FileOnly(wire::format("%%M2MDTSPT%d=%s\r", r, cell(kColPort)));
    block.FileOnly(wire::format("%%M2MDTSPO%d=%d\r", r, cell(kColProtocol).contains(QLatin1String("Udp")) ? 1 : 0));
    // The mode text is turned back into its number; a cell with no known text writes -1.
    block.FileOnly(wire::format("%%M2MDTSTP%d=%d\r", r, ModeFromText(cell(kColMode))));
    // The idle, response and heart timeouts go out together as one comma-separated line.
    block.FileOnly(
        wire::format("%%M2MDTSTO%d=%s,%s,%s\r", r, cell(kColIdleTo), cell(kColResponseTo), cell(kColHeartTo)));
    block.FileOnly(wire::format("%%M2MHEART%d=%s\r", r, cell(kColHeartPacket)));
    block.FileOnly(wire::format("%%M2MREGIST%d=%s\r", r, cell(kColRegister)));
    block.FileOnly(wire::format("%%M2MHEARTFORMAT%d=%s\r", r, cell(kColHeartFormat)));
    block.FileOnly(wire::format("%%M2MDTSCOM%d=%s\r", r, cell(kColDtuPort)));
    block.FileOnly(wire::format("%%M2MDTSDTUFORMAT%d=%s\r", r, cell(kColDtuFormat)));
    block.FileOnly(wire::format("%%GMQTT_USR%d=%s\r", r, cell(kColMqttUser)));
    // Uses the stored password, since the cell only holds the mask.
    block.FileOnly(wire::format("%%GMQTT_PWD%d=%s\r", r, StoredPassword(r)));
    block.FileOnly(wire::format("%%M2MPEERID%d=%s\r", r, cell(kColPeerId)));
}

void CPageGPRS::WriteSettings(int toFile, CStdioFile* file)
{
    // The channels go to the device only from their editor; the script carries all six.
    kit::writeSettings(*this, m_sender, toFile, file, kSave, [&](kit::SettingBlock& block) {
        // Row lines are added only when writing to a file, and each one is FileOnly.
        if (toFile) {
            for (int r = 0; r < kRowCount; ++r)
                WriteRow(block, r);
        }
    });
}

AckResult CPageGPRS::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    // All of the page's lines go through m_sender, which was given kSendRounds at construction.
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageGPRS::ExportScript(CStdioFile& file)
{
    // A heading line in the script ahead of this page's settings.
    SendLine(1, wire::format("\r\n//Page GPRS params\r\n"), &file, 0);
    WriteSettings(1, &file);
}

void CPageGPRS::OnListDblClk()
{
    // Posts kRowEdit so a double-click runs through the same command path as the other row
    // commands.
    PostCommand(pagectl::kRowEdit);
}

void CPageGPRS::OnListRClick(const QPoint& globalPos)
{
    // The menu opens with or without a selected row; delete then does nothing.
    m_rows->openMenu(globalPos);
}

void CPageGPRS::OnEditServer()
{
    // The lambda runs only for a row that m_rows picks within kRowCount.
    m_rows->withRow(m_sender, kRowCount, [this](int r) {
        const auto cell = [this, r](int column) { return m_listServers->GetItemText(r, column); };
        // The editor starts from the row's current cells, as decoded from the device's answers.
        CGprsSvrSetup dlg(this);
        dlg.m_nChannel = r;
        dlg.m_strHost = cell(kColHost);
        dlg.m_strPort = cell(kColPort);
        dlg.m_nProtocol = cell(kColProtocol).contains(QLatin1String("Udp")) ? 1 : 0;
        dlg.m_nMode = ModeFromText(cell(kColMode));
        dlg.m_strIdleTimeout = cell(kColIdleTo);
        dlg.m_strResponseTimeout = cell(kColResponseTo);
        dlg.m_strHeartTimeout = cell(kColHeartTo);
        dlg.m_strHeartPacket = cell(kColHeartPacket);
        // A heart format of exactly "0" checks the hex box; any other text leaves it clear.
        dlg.m_bHexHeart = cell(kColHeartFormat) == QLatin1String("0") ? 1 : 0;
        dlg.m_nDtuFormat = kit::cellNumber(cell(kColDtuFormat));
        dlg.m_nDtuPort = kit::cellNumber(cell(kColDtuPort));
        dlg.m_strRegisterPacket = cell(kColRegister);
        dlg.m_strMqttUser = cell(kColMqttUser);
        // The editor gets the real password, not the mask shown in the cell.
        dlg.m_strMqttPassword = StoredPassword(r);
        dlg.m_strPeerId = cell(kColPeerId);
        // Cancel sends nothing and leaves the table as it is.
        if (dlg.DoModal() != IDOK)
            return;
        // The page is marked busy before the channel's lines go out; the reload then shows what
        // the device kept.
        m_sender.PostPageBusy();
        dlg.SendChannel(m_sender);
        Reload();
    });
}

void CPageGPRS::OnDeleteServer()
{
    // No confirmation: the row's cells stay until the device's answers overwrite them.
    m_rows->withRow(m_sender, kRowCount, [this](int r) {
        // Sends the delete line for row r only; the reload asks for the dump that overwrites the
        // cells.
        SendLine(0, wire::format("%%M2MSERVER%d\r", r), nullptr, 0);
        Reload();
    });
}

// Registers the page under PageId::GPRS.
GWX_REGISTER_PAGE(CPageGPRS, PageId::GPRS)
