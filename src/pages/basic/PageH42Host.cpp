/*
 * Builds the H42 host page from one settings table, which creates the controls, lays out the form,
 * loads captions, drives the data exchange and gives both the parse keys and the Save lines.
 * OnInitDialog fills the output and daytime lists at run time, because the table gives them no
 * items. Answer lines pass through ParseLine: plain keys fill their own controls, while the
 * remote-control and daylight keys go to the private handlers. Save writes one block ending in the
 * daylight line and then reloads; the four command buttons each write a single line at once.
 * ExportScript writes a heading and the same block into a script file.
 */
#include "pages/basic/PageH42Host.h"

#include "app/PageRegistry.h"
#include "link/TextCoding.h"
#include "pages/kit/Settings.h"
#include "platform/Prompts.h"

#include <QGridLayout>

namespace
{

using P = CPageH42Host;
using kit::Kind;

// Default section for captions; rows that name their own section, such as the delay rows with
// kAlarmSection or the Save button with "Buttons", read from that one instead.
constexpr const char* kSection = "PageH42";
constexpr const char* kAlarmSection = "PageAlarmParams";

// Items of the two mode lists in index order; the selected index is the number exchanged with
// m_nRingMode or m_nSpkMode and sent in the row's Save line.
constexpr const char* kRingModes[] = { "RINGMODE_ACCEPT", "RINGMODE_HANGUP" };
constexpr const char* kSpeakerModes[] = { "SPKMODE_NORMAL", "SPKMODE_MONITOR" };

// Each byteAt offset equals the length of its key, so it reads the byte right after the key:
// "$H42TAMPERURG " has 14 characters and offset 14. The four daytime lists have no parse key or
// line of their own: OnDaylight fills them and DaylightLine sends them. The command buttons carry
// only captions.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kLabelInDly, .kind = Kind::Label, .key = "INDLY", .section = kAlarmSection, .buddy = P::kEditInDly } },
    { { .id = P::kEditInDly, .kind = Kind::Edit }, &P::m_strInDly, kit::text("$H42ALARMDELAY ", 15), "%%INDLY%s\r" },
    { { .id = P::kLabelOutDly,
        .kind = Kind::Label,
        .key = "OUTDLY",
        .section = kAlarmSection,
        .buddy = P::kEditOutDly } },
    { { .id = P::kEditOutDly, .kind = Kind::Edit }, &P::m_strOutDly, kit::text("$H42ARMDELAY ", 13), "%%OUTDLY%s\r" },
    { { .id = P::kChkSndAlarmDly, .kind = Kind::Check, .key = "SNDALARMDLY", .section = kAlarmSection },
        &P::m_bSndAlarmDly, kit::flagOnFirst("$H42SNDALARMDELAY "), "%%SNDALARMDLYEN%d\r" },
    { { .id = P::kChkTamper24, .kind = Kind::Check, .key = "TAMPER_24HOURS" }, &P::m_bTamper24,
        kit::byteAt("$H42TAMPERURG ", 14), "%%TAMPERSWITCH24HOURS%d\r" },
    { { .id = P::kChkTamperSms, .kind = Kind::Check, .key = "TAMPERSMS" }, &P::m_bTamperSms,
        kit::byteAt("$H42TAMPERSMS ", 14), "%%TAMPERSWITCHSMS%d\r" },
    { { .id = P::kChkTamperSound, .kind = Kind::Check, .key = "TAMPERSOUND" }, &P::m_bTamperSound,
        kit::byteAt("$H42TAMPERSND ", 14), "%%TAMPERSWITCHSOUND%d\r" },
    { { .id = P::kChkBtnSndCtrl, .kind = Kind::Check, .key = "SBUTTONSNDCTRL" }, &P::m_bBtnSndCtrl,
        kit::byteAt("$H42BTNSNDCTRL ", 15), "%%CH42SBTNSNDCTRL%d\r" },
    { { .id = P::kChkBtnWCtrl, .kind = Kind::Check, .key = "SBUTTONWCTRL" }, &P::m_bBtnWCtrl,
        kit::byteAt("$H42BTNWCTRL ", 13), "%%CH42SBTNWCTRL%d\r" },
    { { .id = P::kChkBtnSos, .kind = Kind::Check, .key = "SBUTTONSOS" }, &P::m_bBtnSos,
        kit::byteAt("$H42BTNSOSALARM ", 16), "%%CH42SBTNSOSALARM%d\r" },
    { { .id = P::kChkBtnCall, .kind = Kind::Check, .key = "SBUTTONCALL" }, &P::m_bBtnCall,
        kit::byteAt("$H42BTNCSCALL ", 14), "%%CH42SBTNCSCALL%d\r" },
    { { .id = P::kChkBtnArm, .kind = Kind::Check, .key = "MBUTTONARM" }, &P::m_bBtnArm, kit::flagOnFirst("$H42BTNARM "),
        "%%CH42ESCARM%d\r" },
    { { .id = P::kChkSirenBeep, .kind = Kind::Check, .key = "SIRENBEEP" }, &P::m_bSirenBeep,
        kit::flagOnFirst("$H42WSIRENBEEP "), "%%CH42WSIRENBEEP%d\r" },
    { { .id = P::kLabelRingOc, .kind = Kind::Label, .key = "RING_OC", .buddy = P::kComboRingOc } },
    { { .id = P::kComboRingOc, .kind = Kind::Combo }, &P::m_nRingOc, kit::select("$H42RINGOC ", 11),
        "%%CH42RINGOC%d\r" },
    { { .id = P::kLabelBtnOc, .kind = Kind::Label, .key = "BTN_OC", .buddy = P::kComboBtnOc } },
    { { .id = P::kComboBtnOc, .kind = Kind::Combo }, &P::m_nBtnOc, kit::select("$H42BTNOKOC ", 12), "%%CH42BTNOC%d\r" },
    { { .id = P::kLabelRingMode, .kind = Kind::Label, .key = "RINGMODE", .buddy = P::kComboRingMode } },
    { { .id = P::kComboRingMode, .kind = Kind::Combo, .items = kRingModes }, &P::m_nRingMode,
        kit::select("$H42RINGMODE ", 13), "%%CH42RINGMODE%d\r" },
    { { .id = P::kComboSpkMode, .kind = Kind::Combo, .items = kSpeakerModes }, &P::m_nSpkMode,
        kit::select("$H42SPKMODE ", 12), "%%MODEMSPKMODE%d\r" },
    { { .id = P::kLabelOcPulse, .kind = Kind::Label, .key = "OCPULSE", .buddy = P::kEditOcPulse } },
    { { .id = P::kEditOcPulse, .kind = Kind::Edit }, &P::m_strOcPulse, kit::text("$H42OCPULSE ", 12),
        "%%CH42OCPULSE%s\r" },
    { { .id = P::kChkNightSndOff, .kind = Kind::Check, .key = "NOSNDNIGHT" }, &P::m_bNightSndOff,
        kit::flagOnFirst("$H42NIGHTSNDOFF "), "%%CH42NIGHTSNDOFF%d\r" },
    { { .id = P::kChkSavePower, .kind = Kind::Check, .key = "SAVEPOWER" }, &P::m_bSavePower,
        kit::flagOnFirst("$MODEM_POWSAVE "), "%%MODEMSAVEPOWER%d\r" },
    { { .id = P::kLabelDaylight, .kind = Kind::Label, .key = "DAYLIGHT", .buddy = P::kComboDayStartHour } },
    { { .id = P::kComboDayStartHour, .kind = Kind::Combo }, &P::m_nDayStartHour },
    { { .id = P::kComboDayStartMin, .kind = Kind::Combo }, &P::m_nDayStartMin },
    { { .id = P::kComboDayEndHour, .kind = Kind::Combo }, &P::m_nDayEndHour },
    { { .id = P::kComboDayEndMin, .kind = Kind::Combo }, &P::m_nDayEndMin },
    { { .id = P::kBtnAddCtrl, .kind = Kind::Button, .key = "ADDCTRL" } },
    { { .id = P::kBtnDelCtrl, .kind = Kind::Button, .key = "DELCTRL" } },
    { { .id = P::kBtnSendCtrl, .kind = Kind::Button, .key = "SENDCTRL" } },
    { { .id = P::kBtnSendAlarm, .kind = Kind::Button, .key = "SENDALARM" } },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// Ids of the Call rules, matched by the switch in the ParseLine callback.
enum Tag { kRemoteControl = 1, kDayStart, kDayEnd };

// The device's answers in the order they are tested; the first key found wins.
constexpr auto kParse = kit::keyRules(kSettings,
    { P::kEditOutDly, P::kChkSirenBeep, P::kEditInDly, P::kChkSndAlarmDly, P::kChkBtnArm, P::kChkNightSndOff,
        P::kChkSavePower, P::kChkTamperSms, P::kChkTamperSound, P::kChkBtnSndCtrl, P::kChkBtnSos, P::kChkBtnCall,
        P::kComboRingOc, P::kComboBtnOc, P::kComboRingMode, P::kComboSpkMode, P::kEditOcPulse, P::kChkTamper24,
        P::kChkBtnWCtrl, kit::KeyRule { "$RF_WCTRL", kit::Act::Call, kRemoteControl },
        kit::KeyRule { "$SYSDAYLIGHTS", kit::Act::Call, kDayStart },
        kit::KeyRule { "$SYSDAYLIGHTE", kit::Act::Call, kDayEnd } });

// Order of the lines inside the Save block; the last entry is a member function rather than a
// table row, so the four daytime lists go out as one line.
constexpr auto kSave = kit::lines<P>(kSettings,
    { P::kChkSirenBeep, P::kChkNightSndOff, P::kChkSavePower, P::kChkBtnArm, P::kChkSndAlarmDly, P::kEditInDly,
        P::kEditOutDly, P::kChkTamperSms, P::kChkTamperSound, P::kChkBtnSndCtrl, P::kChkBtnSos, P::kChkBtnCall,
        P::kComboRingOc, P::kComboBtnOc, P::kComboRingMode, P::kComboSpkMode, P::kEditOcPulse, P::kChkTamper24,
        P::kChkBtnWCtrl, &P::DaylightLine });

} // namespace

// Starts false, so the first learning click of a run shows the hint.
bool CPageH42Host::s_bLearnHintShown = false;

// The frame places all six buttons; each is then bound to its handler, the four command buttons to
// methods that write straight to the device.
CPageH42Host::CPageH42Host()
    : m_sender(*this, kSendRounds)
    , m_frame(*this, kGroup, kIconPage, { kBtnAddCtrl, kBtnDelCtrl, kBtnSendCtrl, kBtnSendAlarm, kBtnReload, kBtnSave })
{
    kit::createControls(*this, m_frame.body(), kSettings);
    m_frame.body()->setLayout(kit::formLayout(*this, kSettings));
    m_frame.placeButtons();
    MapCommand(kBtnSave, &CPageH42Host::OnSave);
    MapCommand(kBtnReload, &CPageH42Host::Reload);
    MapCommand(kBtnAddCtrl, &CPageH42Host::OnLearnControl);
    MapCommand(kBtnDelCtrl, &CPageH42Host::OnEraseControl);
    MapCommand(kBtnSendCtrl, &CPageH42Host::OnSendControl);
    MapCommand(kBtnSendAlarm, &CPageH42Host::OnSendHostAlarm);
    // The host button raises either an SOS alarm or a call, never both: a click on one
    // clears the other, whichever way the clicked box turns.
    MapCommand(kChkBtnSos, [this] { CheckDlgButton(kChkBtnCall, 0); });
    MapCommand(kChkBtnCall, [this] { CheckDlgButton(kChkBtnSos, 0); });
}

bool CPageH42Host::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    SetDlgItemText(kGroup, QStringLiteral("H42A"));

    // The output caption comes from the language file, so with "Output" the ring and button lists
    // read "Output 0" to "Output 3", then the "none" entry at index kOutputNone.
    const QString output = m_ini.GetString(QStringLiteral("LINKDO"), QStringLiteral("SYSCHAR"));
    for (int id : { kComboRingOc, kComboBtnOc }) {
        ComboResetContent(id);
        for (int k = 0; k < kOutputNone; ++k)
            ComboAddString(id, QStringLiteral("%1 %2").arg(output).arg(k));
        ComboAddString(id, m_ini.GetString(QStringLiteral("NC"), QStringLiteral("SYSCHAR")));
        // Both output lists start on the "none" entry until an answer selects another.
        ComboSetCurSel(id, kOutputNone);
    }
    for (int id : { kComboDayStartHour, kComboDayStartMin, kComboDayEndHour, kComboDayEndMin }) {
        // Hours get 24 entries and minutes 60, so each entry's index equals its value; OnDaylight
        // selects by the number and DaylightLine sends the indices back unchanged.
        const int count = id == kComboDayStartHour || id == kComboDayEndHour ? 24 : 60;
        ComboResetContent(id);
        for (int k = 0; k < count; ++k)
            ComboAddString(id, QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')));
        // Nothing is selected until the device's daylight answer arrives, matching the members'
        // start value of -1.
        ComboSetCurSel(id, -1);
    }
    // Lists without a label of their own are named after the label of their row.
    const QString ringMode = GetDlgItemText(kLabelRingMode);
    // The label texts are read after loadCaptions has set them, so the unlabelled lists get the
    // loaded caption as their accessible name.
    SetDlgItemAccessibleName(kComboSpkMode, ringMode);
    const QString daylight = GetDlgItemText(kLabelDaylight);
    for (int id : { kComboDayStartMin, kComboDayEndHour, kComboDayEndMin })
        SetDlgItemAccessibleName(id, daylight);
    return true;
}

void CPageH42Host::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

void CPageH42Host::ParseLine(QByteArrayView line)
{
    kit::applyKeyRules(
        *this, LineView(line), kParse, kit::Match::First, [this](const kit::KeyRule& rule, const LineView& view) {
            // Each view offset skips the rule's key before the fields start; the daylight keys
            // also skip one separator character.
            switch (rule.id) {
            case kRemoteControl:
                OnRemoteControl(view.from(9));
                break;
            case kDayStart:
                OnDaylight(view.from(14), kComboDayStartHour, kComboDayStartMin);
                break;
            case kDayEnd:
                OnDaylight(view.from(14), kComboDayEndHour, kComboDayEndMin);
                break;
            default:
                break;
            }
        });
}

// The send button depends on slot 0 alone: with slot "0", count "2" and id "A1" it is enabled;
// count "0" or an empty id disables it. Lines for any other slot leave the button as it is.
void CPageH42Host::OnRemoteControl(QByteArrayView fields)
{
    QByteArray slot, count, id, rest;
    SplitFields4(fields, slot, 32, count, 128, id, 32, rest, 32);
    // Only the first remote control has a send button.
    if (!slot.startsWith('0'))
        return;
    EnableDlgItem(kBtnSendCtrl, kit::leadingInt(QByteArrayView(count)) != 0 && !id.isEmpty());
}

// Only the first two fields are used; "07,30" selects entries 07 and 30, because each entry's
// index equals its value.
void CPageH42Host::OnDaylight(QByteArrayView fields, int hourId, int minuteId)
{
    QByteArray hour, minute, third, fourth;
    SplitFields4(fields, hour, 32, minute, 32, third, 32, fourth, 32);
    ComboSetCurSel(hourId, kit::leadingInt(QByteArrayView(hour)));
    ComboSetCurSel(minuteId, kit::leadingInt(QByteArrayView(minute)));
}

// The daytime lists are cleared too, so a reload shows them empty until the device answers.
void CPageH42Host::ResetControls()
{
    kit::clear(*this,
        { kChkSirenBeep, kChkSndAlarmDly, kEditOutDly, kEditInDly, kChkTamperSms, kChkTamperSound, kChkBtnSndCtrl,
            kChkBtnSos, kChkBtnCall, kComboRingOc, kComboBtnOc, kComboRingMode, kComboSpkMode, kEditOcPulse,
            kChkTamper24, kChkBtnWCtrl, kChkBtnArm, kChkNightSndOff, kChkSavePower, kComboDayEndHour, kComboDayEndMin,
            kComboDayStartHour, kComboDayStartMin });
}

// Both dumps are asked for in one write, after the controls are blanked, so values the device does
// not send back stay empty.
void CPageH42Host::Reload()
{
    ResetControls();
    m_sender.Write(wire::format("%%DUMP_H42A\r%%DUMP_TIMER\r"));
}

// The page is posted busy through the sender before the Save block goes out; the reload then reads
// back what the device took.
void CPageH42Host::OnSave()
{
    m_sender.PostPageBusy();
    WriteSettings(0, nullptr);
    Reload();
}

// The learning command goes out on every click; the hint check comes after it, so only the message
// is limited to once per run.
void CPageH42Host::OnLearnControl()
{
    m_sender.Write(wire::format("%%LWCTRL0\r"));
    if (s_bLearnHintShown)
        return;
    s_bLearnHintShown = true;
    Prompts::instance().message(this, m_ini.GetString(QStringLiteral("START_ADD_WSENSOR"), QStringLiteral("SYSMSG")),
        Prompts::Icon::Information);
}

// These command handlers write one line straight to the device, with no block and no reload;
// IsDeviceCommand covers their ids, 1720 to 1723.
void CPageH42Host::OnEraseControl()
{
    m_sender.Write(wire::format("%%EWCTRL0\r"));
}

void CPageH42Host::OnSendControl()
{
    m_sender.Write(wire::format("%%SENDWCTRL0\r"));
}

void CPageH42Host::OnSendHostAlarm()
{
    m_sender.Write(wire::format("%%SENDHOSTALARMRF\r"));
}

// The list indices are the hours and minutes themselves, so a window from 07:30 to 19:00 sends
// 7,30,19,0 after the key, without padding.
QByteArray CPageH42Host::DaylightLine() const
{
    return wire::format("%%SYSDAYLIGHT%d,%d,%d,%d\r", m_nDayStartHour, m_nDayStartMin, m_nDayEndHour, m_nDayEndMin);
}

// UpdateData(true) brings the controls into the members first; when the block tests false nothing
// is written and Commit is not reached.
void CPageH42Host::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    if (!block)
        return;
    kit::writeLines(*this, block, kSave);
    block.Commit();
}

AckResult CPageH42Host::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageH42Host::ExportScript(CStdioFile& file)
{
    // toFile 1 with the file and zero rounds writes the heading into the script file; the Save
    // block then follows in the same file.
    SendLine(1, wire::format("\r\n//Page H42 Host\r\n"), &file, 0);
    WriteSettings(1, &file);
}

GWX_REGISTER_PAGE(CPageH42Host, PageId::H42Host)
