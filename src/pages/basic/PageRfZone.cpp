/*
 * Shows the wireless sensors and sirens in two tables of fixed rows, with the page's alarm options
 * in a form below them. Reload blanks the tables and option fields and asks the device for its
 * sensor dump. Answer lines reach ParseLine through OnRoute; three independent key groups there
 * fill option fields, sensor cells and siren cells. Save sends the options in kSave's order as one
 * block and reloads. Row commands act on the selected row: they open an editing dialog or send a
 * single command, and the sensor dialogs send their row's settings as a block and reload so the
 * tables show what the device kept.
 */
#include "pages/basic/PageRfZone.h"

#include "app/PageRegistry.h"
#include "link/TextCoding.h"
#include "pages/basic/RFZoneDlg.h"
#include "pages/kit/Cells.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Settings.h"
#include "pages/kit/Table.h"
#include "platform/Prompts.h"
#include "ui/DataTipListCtrl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <array>
#include <cstdlib>

namespace
{

using P = CPageRfZone;
using kit::Kind;

// Language-file section for the page's captions, title, table headers and menu texts.
constexpr const char* kSection = "PageRFZone";
// Section that some host-side option captions are read from instead of kSection.
constexpr const char* kHostSection = "PageH42";

constexpr const char* kPirModes[] = { "MODE0", "MODE1", "MODE2" };
constexpr const char* kDisarmModes[] = { "CTRL_MODE0", "CTRL_MODE1", "CTRL_MODE2" };

// Check boxes carry an empty parse rule, so answers set them only through the option flag bits in
// applyOptionFlags; edits and combos are filled by their own keys.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kChkRemoteArmSms, .kind = Kind::Check, .key = "RPLARM" }, &P::m_bRemoteArmSms, {}, "%%RPLARMBTN%d\r" },
    { { .id = P::kChkTimerArmSms, .kind = Kind::Check, .key = "TIMERARM_SMS" }, &P::m_bTimerArmSms, {},
        "%%ARMTIMERNOTIFY%d\r" },
    { { .id = P::kChkPirArmSms, .kind = Kind::Check, .key = "PIRARMSMS" }, &P::m_bPirArmSms, {}, "%%ARMPIRNOTIFY%d\r" },
    { { .id = P::kLabelSmsAs, .kind = Kind::Label, .key = "SMSAS", .buddy = P::kEditSmsAs } },
    { { .id = P::kEditSmsAs, .kind = Kind::Edit }, &P::m_strSmsAs, kit::text("$RF_SMSAS ", 10), "%%WINALARMAS%s\r" },
    { { .id = P::kLabelOcPulse, .kind = Kind::Label, .key = "OCPULSE", .buddy = P::kEditOcPulse } },
    { { .id = P::kEditOcPulse, .kind = Kind::Edit }, &P::m_strOcPulse, kit::text("$RF_OCPULSE ", 12),
        "%%WINOCPULSE%s\r" },
    { { .id = P::kChkOfflineSms, .kind = Kind::Check, .key = "OFFLINESMS" }, &P::m_bOfflineSms, {},
        "%%RFOFFLINESMS%d\r" },
    { { .id = P::kLabelBattSms, .kind = Kind::Label, .key = "BATTERYSMS", .buddy = P::kEditBattSms } },
    { { .id = P::kEditBattSms, .kind = Kind::Edit }, &P::m_strBattSmsTo, kit::text("$RF_BATTSMSTO ", 14),
        "%%WINBATTSMSTO%s\r" },
    { { .id = P::kChkRfPost, .kind = Kind::Check, .key = "RF_POST" }, &P::m_bRfPost, {}, "%%RFHOSTALARMPOST%d\r" },
    { { .id = P::kChkRfSms, .kind = Kind::Check, .key = "RF_SMS" }, &P::m_bRfSms, {}, "%%RFINTERFERENCESMS%d\r" },
    { { .id = P::kChkRfSound, .kind = Kind::Check, .key = "RF_SOUND" }, &P::m_bRfSound, {},
        "%%RFINTERFERENCESOUND%d\r" },
    { { .id = P::kChkArmFailSms, .kind = Kind::Check, .key = "ARMFAIL_SMS" }, &P::m_bArmFailSms, {},
        "%%RFARMFAILSMS%d\r" },
    { { .id = P::kChkPirArm, .kind = Kind::Check, .key = "PIRARM", .buddy = P::kEditPirArmTo }, &P::m_bPirArm, {},
        "%%RFAUTOARM%d\r" },
    { { .id = P::kEditPirArmTo, .kind = Kind::Edit }, &P::m_strPirArmTo, kit::text("$RF_PIRARMTO ", 13),
        "%%WINPIRARMTO%s\r" },
    { { .id = P::kComboPirArmMode, .kind = Kind::Combo, .section = kHostSection, .items = kPirModes },
        &P::m_nPirArmMode, kit::select("$RF_PIRARMMODE ", 15), "%%WINPIRARMMODE%d\r" },
    { { .id = P::kChkDisarmTimer,
          .kind = Kind::Check,
          .key = "DISARMTO",
          .section = kHostSection,
          .buddy = P::kEditDisarmTo },
        &P::m_bDisarmTimer, {}, "%%RFDISARMTIMER%d\r" },
    { { .id = P::kEditDisarmTo, .kind = Kind::Edit }, &P::m_strDisarmTo, kit::text("$RF_DISARMTO ", 13),
        "%%WDISARMTIMER%s\r" },
    { { .id = P::kLabelDisarmMode,
        .kind = Kind::Label,
        .key = "DISARMMODE",
        .section = kHostSection,
        .buddy = P::kComboDisarmMode } },
    { { .id = P::kComboDisarmMode, .kind = Kind::Combo, .items = kDisarmModes }, &P::m_nDisarmMode,
        kit::select("$RF_DISARMMODE ", 15), "%%RFDISARMMODE%d\r" },
    { { .id = P::kBtnSendHostAlarm, .kind = Kind::Button, .key = "SENDALARM", .section = kHostSection } },
};

// The page's buttons, laid out by the page: the frame's top row and the hidden command ids.
constexpr kit::Control kButtons[] = {
    { .id = P::kBtnLearnSensor, .kind = Kind::Button, .key = "LKEY", .section = "Buttons", .icon = 331 },
    { .id = P::kBtnLearnSiren, .kind = Kind::Button, .key = "LSIREN", .section = "Buttons", .icon = 319 },
    { .id = P::kBtnEraseKey, .kind = Kind::Button, .key = "ERASEKEY", .section = "Buttons", .hidden = true },
    { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
    { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave },
};

// Tag of the one option rule that calls back into the page instead of filling a control.
enum OptionTag { kOptionFlags = 1 };
// Group 1 starts with the option keys, the option flags last among them.
constexpr auto kOptionRules = kit::keyRules(kSettings,
    { P::kEditSmsAs, P::kEditPirArmTo, P::kComboPirArmMode, P::kEditDisarmTo, P::kComboDisarmMode, P::kEditOcPulse,
        P::kEditBattSms, kit::KeyRule { "$RF_RFFLAG ", kit::Act::Call, kOptionFlags } });

// The order in which the option lines go out on Save and in the script.
constexpr auto kSave = kit::lines<P>(kSettings,
    { P::kComboDisarmMode, P::kChkTimerArmSms, P::kChkRemoteArmSms, P::kEditSmsAs, P::kEditOcPulse, P::kEditBattSms,
        P::kChkOfflineSms, P::kChkRfSound, P::kChkRfSms, P::kChkRfPost, P::kChkArmFailSms, P::kChkPirArmSms,
        P::kChkPirArm, P::kEditPirArmTo, P::kEditDisarmTo, P::kChkDisarmTimer, P::kComboPirArmMode });

// The option flags' bits and their boxes.
constexpr std::pair<quint32, int> kOptionBits[] = {
    { 0x004, P::kChkOfflineSms },
    { 0x008, P::kChkRfSms },
    { 0x010, P::kChkRfSound },
    { 0x020, P::kChkRfPost },
    { 0x040, P::kChkArmFailSms },
    { 0x080, P::kChkPirArm },
    { 0x100, P::kChkDisarmTimer },
};

// The record flags' bits and their columns.
constexpr std::pair<quint32, int> kFlagBits[] = {
    { 0x001, P::kColSound },
    { 0x002, P::kColSms },
    { 0x004, P::kColUrgent },
    { 0x008, P::kColHome },
    { 0x010, P::kColEnable },
    { 0x040, P::kColInterlock },
    { 0x080, P::kColCall },
    { 0x100, P::kColAlwaysSound },
    { 0x200, P::kColTamper },
    { 0x400, P::kColBattery },
};

// What a record does; the column it fills when it only fills one.
enum RecordTag {
    // Tags start at 1; kCell marks records that only write their decoded value into the entry's
    // column.
    kUuid = 1,
    kSensorState,
    kCode,
    kCell,
    kAlarmOutput,
    kName,
    kFlags,
    kRecvSensor,
    kSwitch,
    kBatteryLow,
    kSirenUuid,
    kSirenCell,
    kRecvSiren,
};

// A record: index then value, blanks or commas between; a value keeps 31 characters
// unless it is a long one.
constexpr kit::Record record(const char* key, int tag, kit::Split split = kit::Split::Fields, int valueSize = 32)
{
    // at is the key's length, so for $RF_CODE it is 8; fields 2 means an index and one value.
    return { .key = key,
        .at = int(std::char_traits<char>::length(key)),
        .split = split,
        .fields = 2,
        .indexSize = 32,
        .valueSize = valueSize,
        .index = kit::Index::AllDigits,
        .tag = tag };
}

// Pairs a record with the column it fills; 0 where a record fills no single column, as
// $RF_SENSORSTATE sets the row image and $RF_FLAG sets several columns.
struct RecordCell {
    kit::Record record;
    int column;
};

// Group 1 after the option keys: the sensor's settings. The first key found acts.
constexpr RecordCell kSettingsGroup[] = {
    { record("$RF_UUID", kUuid), P::kColUuid },
    { record("$RF_SENSORSTATE", kSensorState), 0 },
    { record("$RF_CODE", kCode), P::kColCode },
    { record("$RF_TYPE", kCell), P::kColType },
    { record("$RF_OCTYPE", kCell), P::kColOutputType },
    { record("$RF_ALARMOC", kAlarmOutput), P::kColAlarmOutput },
    { record("$RF_NAME", kName, kit::Split::Commas, 128), P::kColName },
    { record("$RF_SMS_MASK", kCell, kit::Split::Fields, 128), P::kColSmsMask },
    { record("$RF_RING_MASK", kCell, kit::Split::Fields, 128), P::kColRingMask },
    { record("$RF_GROUPID", kCell, kit::Split::Fields, 128), P::kColGroupId },
    { record("$RF_FLAG", kFlags), 0 },
    { record("$RF_RECVSENSOR", kRecvSensor), P::kColUuid },
};

// Group 2: the sensor's live state.
constexpr RecordCell kStateGroup[] = {
    { record("$RF_BATTERYVOL", kCell), P::kColBatteryVol },
    { record("$RF_SWITCHSTATE", kSwitch), P::kColSwitch },
    { record("$RF_LIVED", kCell), P::kColLived },
    { record("$RF_BATTERYLOW", kBatteryLow), P::kColBatteryLow },
    { record("$RF_TAMPERSTATE", kSwitch), P::kColTamperState },
    { record("$RF_TRIGGERS", kCell), P::kColTriggers },
    { record("$RF_POWERUPED", kCell), P::kColPowerUp },
    { record("$RF_LASTHEARTTIME", kCell, kit::Split::Commas), P::kColLastHeart },
    { record("$RF_LASTRECVTIME", kCell, kit::Split::Commas), P::kColLastRecv },
    { record("$RF_OFFLINETIMER", kCell, kit::Split::Commas), P::kColOfflineTimer },
};

// Group 3: the sirens.
constexpr RecordCell kSirenGroup[] = {
    { record("$RF_SIRENUUID", kSirenUuid), P::kSirenColId },
    { record("$RF_SIRENVOL", kSirenCell), P::kSirenColVolume },
    { record("$RF_RECVSIREN", kRecvSiren), P::kSirenColId },
};

// One width per sensor column in column order; the zeros at positions 13 to 15 give those columns
// no width.
constexpr int kSensorWidths[P::kSensorColumns] = { 60, 60, 60, 90, 60, 60, 90, 60, 60, 60, 90, 100, 150, 0, 0, 0, 90,
    60, 60, 60, 80, 80, 80, 80, 80, 80, 80, 140, 140, 80 };
// Icons for the image list both tables share; the image indices used below count in this order.
constexpr int kImages[] = { 332, 331, 336, 319, 281, 338, 332 };

// An identifier of eight hex digits names an accessory unless it is all zeros or all ones.
bool isAccessory(QByteArrayView id)
{
    // E.g. 00000000 and FFFFFFFF are empty slots, while 0012AB34 names an accessory.
    const quint32 value = HexToDword(id);
    return value != 0 && value != 0xFFFFFFFFu;
}

// A remote controller's code starts with one of four type bytes.
bool isControllerCode(quint8 code)
{
    // Each is a single bit of the high nibble, so a combination such as 0x30 is not a controller
    // code.
    return code == 0x10 || code == 0x20 || code == 0x40 || code == 0x80;
}

// The first row (of count) whose identifier cell equals id exactly, or -1.
int rowWithId(const CListCtrl& list, int count, const QString& id)
{
    // Scans only the first count rows and compares column 1's whole text, case included.
    for (int r = 0; r < count; ++r) {
        if (list.GetItemText(r, 1) == id)
            return r;
    }
    return -1;
}

// A received accessory becomes the selected and focused row of its table.
void pointAt(CListCtrl& list, int row)
{
    // The -1 that rowWithId returns for an identifier no row shows changes nothing.
    if (row < 0)
        return;
    list.SelectItem(row);
    list.EnsureVisible(row);
    list.setFocus();
}

} // namespace

// Static, so each learn hint is shown once per program run for all pages of this kind together.
bool CPageRfZone::s_bLearnSensorHintShown = false;
bool CPageRfZone::s_bLearnSirenHintShown = false;

CPageRfZone::CPageRfZone()
    : m_sender(*this, kSendRounds)
    , m_scroller(*this)
    , m_frame(*this, kTitle, kIconPage, { kBtnLearnSensor, kBtnLearnSiren, kBtnEraseKey, kBtnReload, kBtnSave },
          m_scroller.content())
{
    // The top-row buttons come from kButtons; kSettings' controls are made inside the options
    // widget below.
    kit::createControls(*this, m_frame.body(), kButtons);
    // The row menus' commands have controls of their own, never shown.
    for (int id : { kCmdDeleteSensor, kCmdDeleteSiren, kCmdSirenOn, kCmdSirenOff }) {
        const kit::Control hidden[] = { { .id = id, .kind = Kind::Button, .hidden = true } };
        kit::createControls(*this, m_frame.body(), hidden);
    }
    m_frame.placeButtons();
    // Both tables allow one selected row at a time.
    m_listSensors = RegisterControl(kListSensors, new CDataTipListCtrl(m_frame.body()));
    m_listSensors->SetSingleSelection(true);
    m_listSirens = RegisterControl(kListSirens, new CListCtrl(m_frame.body()));
    m_listSirens->SetSingleSelection(true);

    auto* options = new QWidget(m_frame.body());
    // The option fields keep to a column rather than stretching across a wide window.
    options->setMaximumWidth(760);
    kit::createControls(*this, options, kSettings);
    auto* optionForm = kit::formLayout(*this, kSettings);
    // The host-alarm button goes in a row of its own under the last option.
    optionForm->addWidget(GetDlgItem(kBtnSendHostAlarm), optionForm->rowCount(), 0);
    options->setLayout(optionForm);

    auto* sirens = new QHBoxLayout;
    sirens->addWidget(m_listSirens);
    sirens->addStretch(1);
    // Sensor table, then the siren table held left by a stretch, then the options; the final
    // stretch keeps everything at the top.
    auto* body = new QVBoxLayout(m_frame.body());
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_listSensors);
    body->addLayout(sirens);
    body->addWidget(options);
    body->addStretch(1);

    // Each table gets its row commands, given the command id passed here; withRow later hands the
    // chosen row to the handlers.
    m_sensorRows = new kit::RowCommands(*this, *m_listSensors, kCmdEditRow);
    m_sirenRows = new kit::RowCommands(*this, *m_listSirens, kCmdEditSiren);
    MapCommand(kCmdEditRow, &CPageRfZone::OnEditRow);
    MapCommand(kCmdEditSiren, &CPageRfZone::OnEditSiren);
    MapCommand(kCmdDeleteSensor, &CPageRfZone::OnDeleteSensor);
    MapCommand(kCmdDeleteSiren, &CPageRfZone::OnDeleteSiren);
    MapCommand(kCmdSirenOn, &CPageRfZone::OnSirenOn);
    MapCommand(kCmdSirenOff, &CPageRfZone::OnSirenOff);
    MapCommand(kBtnLearnSensor, &CPageRfZone::OnLearnSensor);
    MapCommand(kBtnLearnSiren, &CPageRfZone::OnLearnSiren);
    MapCommand(kBtnReload, &CPageRfZone::Reload);
    MapCommand(kBtnSave, &CPageRfZone::OnSave);
    MapCommand(kBtnSendHostAlarm, &CPageRfZone::OnSendHostAlarm);
}

bool CPageRfZone::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    const QString section = QString::fromLatin1(kSection);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    kit::loadCaptions(*this, m_ini, kButtons, kSection);
    // The title is key Title of kSection.
    SetDlgItemText(kTitle, m_ini.GetString(QStringLiteral("Title"), section));

    QList<QIcon> images;
    for (int icon : kImages)
        images << kit::icon(icon);

    // Sensor table: fixed rows, each the device's sensor of that index.
    m_listSensors->SetExtendedStyle(m_listSensors->GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // Both tables share the seven icons of kImages.
    m_listSensors->SetImageList(images);
    {
        const CListCtrl::ColumnBatch batch(*m_listSensors);
        for (int c = 0; c < kSensorColumns; ++c) {
            // Columns 0 to 19 read LIST0C0 to LIST0C19, later ones STATE_COL counted from 0; e.g.
            // column 23 reads STATE_COL3.
            const QString key = c < 20 ? QStringLiteral("LIST0C%1").arg(c) : QStringLiteral("STATE_COL%1").arg(c - 20);
            m_listSensors->InsertColumnWithTip(c, m_ini.GetString(key, section), LVCFMT_LEFT, kSensorWidths[c]);
        }
    }
    for (int r = 0; r < kSensorRows; ++r) {
        // Rows are fixed, one per device index, labelled with two digits (row 7 shows 07), and
        // marked empty until a record fills them.
        m_listSensors->InsertItem(r, QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0')), -1);
        m_listSensors->SetItemData(r, kRowEmpty);
    }

    m_listSirens->SetExtendedStyle(m_listSirens->GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_listSirens->SetImageList(images);
    m_listSirens->InsertColumn(kSirenColLabel, m_ini.GetString(QStringLiteral("LIST0C0"), section), LVCFMT_LEFT, 60);
    m_listSirens->InsertColumn(kSirenColId, m_ini.GetString(QStringLiteral("SIRENID"), section), LVCFMT_LEFT, 120);
    m_listSirens->InsertColumn(kSirenColVolume, m_ini.GetString(QStringLiteral("SIRENVOL"), section), LVCFMT_LEFT, 60);
    // Siren rows get no item data; only the sensor table uses it.
    for (int s = 0; s < kSirenRows; ++s)
        m_listSirens->InsertItem(s, QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0')), -1);
    SetDlgItemAccessibleName(kListSensors, GetDlgItemText(kTitle));
    SetDlgItemAccessibleName(kListSirens, m_ini.GetString(QStringLiteral("SIRENID"), section));
    for (CListCtrl* list : { static_cast<CListCtrl*>(m_listSensors), m_listSirens }) {
        // Height for the header, every row, both frame edges and 20 pixels; the sensor table's
        // minimum is capped at 360 so a long table scrolls, while the siren table is fixed at its
        // full height.
        int height = list->horizontalHeader()->sizeHint().height() + list->verticalHeader()->length()
            + 2 * list->frameWidth() + 20;
        list->setMinimumHeight(std::min(height, 360));
        if (list == m_listSirens)
            list->setFixedHeight(height);
    }
    m_listSirens->setFixedWidth(260);
    // The widths were chosen for another font; a cut identifier is unreadable.
    kit::fitColumn(*m_listSensors, kColUuid, { QStringLiteral("DDDDDDDD") });
    kit::fitColumn(*m_listSensors, kColCode, { QStringLiteral("DDDDDD") });

    const auto text = [&](const char* key, const char* in) {
        return m_ini.GetString(QString::fromLatin1(key), QString::fromLatin1(in));
    };
    // Reload in both menus reaches Reload through the Reload button's id; only EDIT's caption
    // comes from the Buttons section.
    m_sensorRows->setMenu({ { kCmdDeleteSensor, text("DELETE", kSection) }, { kBtnReload, text("RELOAD", kSection) },
        { kCmdEditRow, text("EDIT", "Buttons") } });
    m_sirenRows->setMenu({ { kCmdDeleteSiren, text("DELETE", kSection) }, { kBtnReload, text("RELOAD", kSection) },
        { kCmdSirenOn, text("SIRENON", kSection) }, { kCmdSirenOff, text("SIRENOFF", kSection) } });
    // These fields have no label of their own, so they take the text of the box beside them.
    SetDlgItemAccessibleName(kEditPirArmTo, GetDlgItemText(kChkPirArm));
    SetDlgItemAccessibleName(kEditDisarmTo, GetDlgItemText(kChkDisarmTimer));
    SetDlgItemAccessibleName(kComboPirArmMode, GetDlgItemText(kChkPirArm));
    // Set up last, once all content exists.
    m_scroller.setup();
    return true;
}

void CPageRfZone::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

void CPageRfZone::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    // Only lines routed on RowC(72) are parsed; the index is not used.
    if (row == RowC(72))
        ParseLine(text);
}

void CPageRfZone::ParseLine(QByteArrayView line)
{
    const LineView view(line);
    // Three groups, each tested whatever the one before found; the first key of a group wins.
    const int options = kit::applyKeyRules(*this, view, kOptionRules, kit::Match::First,
        [this](const kit::KeyRule&, const LineView& found) { applyOptionFlags(found.from(11)); });
    // Sensor-setting keys are tested only when no option key matched; the state and siren groups
    // are tested for every line, so a line holding only $RF_BATTERYVOL fills the battery voltage
    // column.
    if (options == 0) {
        for (const RecordCell& entry : kSettingsGroup) {
            if (view.has(entry.record.key)) {
                applySensorRecord(entry.record, kit::readRecord(view, entry.record));
                break;
            }
        }
    }
    for (const RecordCell& entry : kStateGroup) {
        if (view.has(entry.record.key)) {
            applySensorRecord(entry.record, kit::readRecord(view, entry.record));
            break;
        }
    }
    for (const RecordCell& entry : kSirenGroup) {
        if (view.has(entry.record.key)) {
            applySirenRecord(entry.record, kit::readRecord(view, entry.record));
            break;
        }
    }
}

namespace
{

int columnOf(std::span<const RecordCell> group, const kit::Record& record)
{
    for (const RecordCell& entry : group) {
        if (entry.record.key == record.key)
            return entry.column;
    }
    return -1;
}

} // namespace

void CPageRfZone::applySensorRecord(const kit::Record& record, const kit::RecordFields& fields)
{
    if (fields.row < 0)
        return; // the index is not all digits
    const QByteArrayView value = fields.field(1);
    // A received-sensor record is handled before the row bounds check because its index plays no
    // part.
    if (record.tag == kRecvSensor) {
        // Only the identifier picks the row; the index plays no part.
        pointAt(*m_listSensors, rowWithId(*m_listSensors, kSensorRows, wire::decode(value)));
        return;
    }
    // kit::isRow drops indexes outside the kSensorRows table rows.
    if (!kit::isRow(fields.row, kSensorRows))
        return;
    const int row = int(fields.row);
    CListCtrl& list = *m_listSensors;
    const QString section = QString::fromLatin1(kSection);
    // Only the group holding this key returns a column and the other returns -1, so max picks it;
    // kSensorState and kFlags get 0 and do not use it.
    const int column = std::max(columnOf(kSettingsGroup, record), columnOf(kStateGroup, record));
    switch (record.tag) {
    case kUuid:
        // An empty slot clears the identifier, drops the image and marks the row empty; the edit
        // dialog later gets that mark as the row type.
        if (isAccessory(value)) {
            list.SetItemText(row, kColUuid, wire::decode(value));
            list.SetItemImage(row, kImageSensor);
            list.SetItemData(row, kRowSensor);
        } else {
            list.SetItemText(row, kColUuid, QString());
            list.SetItemImage(row, -1);
            list.SetItemData(row, kRowEmpty);
        }
        break;
    case kSensorState: {
        // States 0 to 3 pick these images; any other value leaves the image as it is.
        static constexpr int kStateImages[] = { kImageSensor, kImageAlarm, kImageWeak, kImageLost };
        const int state = kit::leadingInt(value);
        if (state >= 0 && state < int(std::size(kStateImages)))
            list.SetItemImage(row, kStateImages[state]);
        break;
    }
    case kCode:
        list.SetItemText(row, kColCode, wire::decode(value));
        // The code's first byte decides; a controller row is marked kRowController so OnEditRow
        // opens the controller dialog, while otherwise only the image changes and the row data
        // stays.
        if (isControllerCode(HexToByte(value))) {
            list.SetItemImage(row, kImageController);
            list.SetItemData(row, kRowController);
        } else {
            list.SetItemImage(row, kImageSensor);
        }
        break;
    case kAlarmOutput:
        // Values at or above CRFZoneDlg::kOutputNone show the NC text from SYSCHAR; sendSensorRow
        // turns that non-numeric text back into kOutputNone.
        list.SetItemText(row, kColAlarmOutput,
            kit::leadingInt(value) >= CRFZoneDlg::kOutputNone
                ? m_ini.GetString(QStringLiteral("NC"), QStringLiteral("SYSCHAR"))
                : wire::decode(value));
        break;
    case kName:
        // Names are decoded with the name coding, unlike the other cells.
        list.SetItemText(row, kColName, wire::decode(value, wire::Coding::Name));
        break;
    case kFlags: {
        // Each listed bit writes an on or off text to its column; e.g. 0x011 turns Sound and
        // Enable on and the rest off, and bit 0x020 fills no column.
        const quint32 flags = HexToDword(value);
        for (auto [bit, col] : kFlagBits)
            list.SetItemText(row, col, kit::flag((flags & bit) != 0));
        break;
    }
    case kSwitch: {
        // 1 shows TRIG, 2 UNTRIG and anything else ---, in the switch or tamper column as the
        // state table says.
        const int state = kit::leadingInt(value);
        list.SetItemText(row, column,
            state == 1       ? m_ini.GetString(QStringLiteral("TRIG"), section)
                : state == 2 ? m_ini.GetString(QStringLiteral("UNTRIG"), section)
                             : QStringLiteral("---"));
        break;
    }
    case kBatteryLow:
        list.SetItemText(row, column,
            m_ini.GetString(
                kit::leadingInt(value) == 1 ? QStringLiteral("BATT_LOW") : QStringLiteral("BATT_OK"), section));
        break;
    // kCell records write their decoded value into their column.
    default:
        list.SetItemText(row, column, wire::decode(value));
        break;
    }
}

void CPageRfZone::applySirenRecord(const kit::Record& record, const kit::RecordFields& fields)
{
    if (fields.row < 0)
        return;
    const QByteArrayView value = fields.field(1);
    // Received-siren records select the row by identifier alone; the others need an index inside
    // kSirenRows.
    if (record.tag == kRecvSiren) {
        pointAt(*m_listSirens, rowWithId(*m_listSirens, kSirenRows, wire::decode(value)));
        return;
    }
    if (!kit::isRow(fields.row, kSirenRows))
        return;
    const int row = int(fields.row);
    // Only the identifier or volume column and the image change; no item data is kept for sirens.
    if (record.tag == kSirenUuid) {
        const bool present = isAccessory(value);
        m_listSirens->SetItemText(row, kSirenColId, present ? wire::decode(value) : QString());
        m_listSirens->SetItemImage(row, present ? kImageSiren : -1);
    } else {
        m_listSirens->SetItemText(row, kSirenColVolume, wire::decode(value));
    }
}

void CPageRfZone::applyOptionFlags(QByteArrayView value)
{
    // Two characters are one byte; anything else is read as eight digits.
    const quint32 flags = value.size() == 2 ? HexToByte(value) : HexToDword(value);
    for (auto [bit, id] : kOptionBits)
        CheckDlgButton(id, (flags & bit) != 0 ? 1 : 0);
}

void CPageRfZone::ResetControls()
{
    // Sensor columns kColUuid through kColOfflineTimer are blanked; in the siren table only the
    // identifier is, so volumes keep their text.
    kit::blank(*m_listSensors, kColUuid, kColOfflineTimer);
    kit::blank(*m_listSirens, kSirenColId, kSirenColId);
    // The disarm mode keeps its selection.
    kit::clear(*this,
        { kEditSmsAs, kEditOcPulse, kEditBattSms, kEditPirArmTo, kEditDisarmTo, kChkRemoteArmSms, kChkOfflineSms,
            kChkRfPost, kChkRfSms, kChkRfSound, kChkArmFailSms, kChkPirArmSms, kChkPirArm, kChkDisarmTimer,
            kChkTimerArmSms, kComboPirArmMode });
}

void CPageRfZone::Reload()
{
    ResetControls();
    // Blanked first so a cell or field the dump leaves out does not keep an old value.
    SendLine(0, wire::format("%%WSENSOR_DUMP\r"), nullptr, kSendRounds);
}

void CPageRfZone::OnSave()
{
    UpdateData(true);
    WriteSettings(0, nullptr);
    Reload();
}

void CPageRfZone::OnSendHostAlarm()
{
    // Sent with Write rather than SendLine, and nothing is reloaded afterwards.
    m_sender.Write(wire::format("%%SENDHOSTALARMRF\r"));
}

void CPageRfZone::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    // If the block cannot open nothing is sent; otherwise the lines go in kSave's order and Commit
    // closes the block.
    kit::SettingBlock block(m_sender, toFile, file);
    if (!block)
        return;
    kit::writeLines(*this, block, kSave);
    block.Commit();
}

AckResult CPageRfZone::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageRfZone::ExportScript(CStdioFile& file)
{
    // toFile 1 puts a comment header and then the settings lines into the script.
    SendLine(1, wire::format("\r\n//Page Wireless Sensor Params\r\n"), &file, 0);
    WriteSettings(1, &file);
}

void CPageRfZone::OnEditRow()
{
    m_sensorRows->withRow(m_sender, kSensorRows, [this](int row) {
        // Rows that a code record marked as controllers get the controller dialog; empty and
        // sensor rows get the sensor dialog.
        if (m_listSensors->GetItemData(row) == kRowController)
            sendControllerRow(row);
        else
            sendSensorRow(row);
    });
}

void CPageRfZone::sendSensorRow(int row)
{
    const CListCtrl& list = *m_listSensors;
    const auto cell = [&](int column) { return list.GetItemText(row, column); };
    CRFZoneDlg dlg(this);
    const std::pair<int CRFZoneDlg::*, int> boxes[] = {
        { &CRFZoneDlg::m_bEnable, kColEnable },
        { &CRFZoneDlg::m_bSound, kColSound },
        { &CRFZoneDlg::m_bUrgent, kColUrgent },
        { &CRFZoneDlg::m_bSms, kColSms },
        { &CRFZoneDlg::m_bCall, kColCall },
        { &CRFZoneDlg::m_bInterlock, kColInterlock },
        { &CRFZoneDlg::m_bHome, kColHome },
        { &CRFZoneDlg::m_bAlwaysSound, kColAlwaysSound },
        { &CRFZoneDlg::m_bTamper, kColTamper },
        { &CRFZoneDlg::m_bBattery, kColBattery },
    };
    // Boxes are set to 1 where the cell reads on; the ten pairs are the columns kFlagBits fills.
    for (auto [member, column] : boxes) {
        if (kit::isOn(cell(column)))
            dlg.*member = 1;
    }
    dlg.m_strName = cell(kColName);
    const QString output = cell(kColAlarmOutput);
    // An all-digit cell becomes the output number, e.g. 3 gives 3; the NC text or anything else
    // becomes kOutputNone.
    dlg.m_nAlarmOutput
        = IsAllDigits(output.toLatin1()) ? std::atoi(output.toLatin1().constData()) : CRFZoneDlg::kOutputNone;
    // atoi gives 0 for empty or non-numeric text.
    dlg.m_nOutputType = std::atoi(cell(kColOutputType).toLatin1().constData());
    dlg.m_strSmsMask = cell(kColSmsMask);
    dlg.m_strRingMask = cell(kColRingMask);
    // The row's item data (empty, sensor or controller) is passed as the row type.
    dlg.m_nRowType = int(list.GetItemData(row));
    // Cancel sends nothing and does not reload.
    if (dlg.DoModal() != IDOK)
        return;

    m_sender.PostPageBusy();
    {
        // Every line is given kRowRounds; if the block cannot open, nothing is sent and no reload
        // follows.
        kit::SettingBlock block(m_sender, 0, nullptr, kRowRounds);
        if (!block)
            return;
        const auto on = [](int value) { return value != 0 ? 1 : 0; };
        block.Line(wire::format("%%WSENSOREN%d,%d\r", row, on(dlg.m_bEnable)), kRowRounds);
        block.Line(wire::format("%%WSENSORSOUND%d,%d\r", row, on(dlg.m_bSound)), kRowRounds);
        block.Line(wire::format("%%WSENSORURG%d,%d\r", row, on(dlg.m_bUrgent)), kRowRounds);
        block.Line(wire::format("%%WSENSORSMS%d,%d\r", row, on(dlg.m_bSms)), kRowRounds);
        block.Line(wire::format("%%WSENSORCALL%d,%d\r", row, on(dlg.m_bCall)), kRowRounds);
        block.Line(wire::format("%%WSENSORHOME%d,%d\r", row, on(dlg.m_bHome)), kRowRounds);
        block.Line(wire::format("%%WSENSORILOCK%d,%d\r", row, on(dlg.m_bInterlock)), kRowRounds);
        block.Line(wire::format("%%WSENSORTAMPER%d,%d\r", row, on(dlg.m_bTamper)), kRowRounds);
        block.Line(wire::format("%%WSENSORBATTSMS%d,%d\r", row, on(dlg.m_bBattery)), kRowRounds);
        block.Line(wire::format("%%WSENSOR24HOURSSOUND%d,%d\r", row, on(dlg.m_bAlwaysSound)), kRowRounds);
        block.Line(wire::format("%%WSENSORAOC%d,%d\r", row, dlg.m_nAlarmOutput), kRowRounds);
        block.Line(wire::format("%%WSENSOROCTYPE%d,%d\r", row, dlg.m_nOutputType), kRowRounds);
        // Masks go as eight zero-padded hex digits, e.g. 0x1F becomes 0000001f.
        block.Line(wire::format("%%WSENSORSMSMASK%d,%8.8x\r", row, dlg.m_dwSmsMask), kRowRounds);
        block.Line(wire::format("%%WSENSORRINGMASK%d,%8.8x\r", row, dlg.m_dwRingMask), kRowRounds);
        // The name line puts the row in two digits, e.g. row 5 gives %W05 and then the name, and
        // ends with CR LF unlike the others.
        block.Line(wire::format("%%W%2.2d%s\r\n", row, wire::name(dlg.m_strName)), kRowRounds);
        // The block's scope ends before Reload, so the dump request follows the committed lines.
        block.Commit(kSendRounds);
    }
    // Reloading shows what the device kept rather than what the dialog held.
    Reload();
}

void CPageRfZone::sendControllerRow(int row)
{
    const CListCtrl& list = *m_listSensors;
    CRFControllerDlg dlg(this);
    // A controller row carries only enable, always-sound and name; its other cells are not sent
    // back.
    dlg.m_bEnable = kit::isOn(list.GetItemText(row, kColEnable)) ? 1 : 0;
    dlg.m_bAlwaysSound = kit::isOn(list.GetItemText(row, kColAlwaysSound)) ? 1 : 0;
    dlg.m_strName = list.GetItemText(row, kColName);
    if (dlg.DoModal() != IDOK)
        return;

    m_sender.PostPageBusy();
    {
        kit::SettingBlock block(m_sender, 0, nullptr, kRowRounds);
        if (!block)
            return;
        block.Line(wire::format("%%WSENSOREN%d,%d\r", row, dlg.m_bEnable != 0 ? 1 : 0), kRowRounds);
        block.Line(wire::format("%%WSENSOR24HOURSSOUND%d,%d\r", row, dlg.m_bAlwaysSound != 0 ? 1 : 0), kRowRounds);
        block.Line(wire::format("%%W%2.2d%s\r\n", row, wire::name(dlg.m_strName)), kRowRounds);
        block.Commit(kSendRounds);
    }
    Reload();
}

void CPageRfZone::OnEditSiren()
{
    m_sirenRows->withRow(m_sender, kSirenRows, [this](int row) {
        CRfSirenDlg dlg(this);
        // Volume from the cell, 0 if it is empty or not a number; the new value is sent without a
        // reload, so the table shows it only after the next dump.
        dlg.m_nVolume = std::atoi(m_listSirens->GetItemText(row, kSirenColVolume).toLatin1().constData());
        if (dlg.DoModal() != IDOK)
            return;
        SendLine(0, wire::format("%%SETSIRENVOL%d,%d\r", row, dlg.m_nVolume), nullptr, kRowRounds);
    });
}

void CPageRfZone::OnDeleteSensor()
{
    m_sensorRows->withRow(m_sender, kSensorRows, [this](int row) {
        // Deleting a sensor reloads the tables; the siren commands below do not.
        m_sender.Write(wire::format("%%EKEY%d\r", row));
        Reload();
    });
}

void CPageRfZone::OnDeleteSiren()
{
    m_sirenRows->withRow(m_sender, kSirenRows, [this](int row) { m_sender.Write(wire::format("%%ESIREN%d\r", row)); });
}

void CPageRfZone::OnSirenOn()
{
    m_sirenRows->withRow(
        m_sender, kSirenRows, [this](int row) { m_sender.Write(wire::format("%%WSIRENACT%d,1\r", row)); });
}

void CPageRfZone::OnSirenOff()
{
    m_sirenRows->withRow(
        m_sender, kSirenRows, [this](int row) { m_sender.Write(wire::format("%%WSIRENACT%d,0\r", row)); });
}

void CPageRfZone::showLearnHint(bool& shown, const char* key)
{
    // The hint follows the learn command whether or not the device acknowledged it.
    if (shown)
        return;
    // Set before the message and kept in a static, so a later learn press in this run shows no
    // hint.
    shown = true;
    Prompts::instance().message(
        this, m_ini.GetString(QString::fromLatin1(key), QStringLiteral("SYSMSG")), Prompts::Icon::Information);
}

void CPageRfZone::OnLearnSensor()
{
    // The learn command is given kSendRounds, as the dump request is.
    SendLine(0, wire::format("%%LKEY\r"), nullptr, kSendRounds);
    showLearnHint(s_bLearnSensorHintShown, "START_ADD_WSENSOR");
}

void CPageRfZone::OnLearnSiren()
{
    SendLine(0, wire::format("%%LSIREN\r"), nullptr, kSendRounds);
    showLearnHint(s_bLearnSirenHintShown, "START_ADD_WSIREN");
}

// Registers the page under PageId::RfZone.
GWX_REGISTER_PAGE(CPageRfZone, PageId::RfZone)
