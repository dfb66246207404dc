/*
 * Builds the on-board humidity page from one table, kSettings, in which each row pairs a control
 * with its caption key, bound member, receive rule and Save format. The constructor creates the
 * controls, OnInitDialog captions them, and DoDataExchange moves values between controls and
 * members. Incoming lines go through kParse. Its whole keys fill controls directly, and its call
 * rules pass the text after the key to ApplyFlags, SetLinkCombo or ParseSubKey. Reload blanks
 * every control and asks for a dump, and WriteSettings emits the kSave lines in their fixed order.
 */
#include "pages/sensors/PageHumidity.h"

#include "app/PageRegistry.h"

namespace
{

using P = CPageHumidity;
using kit::Kind;

// Language-file section for captions. Rows that name their own section, PageTmp100 or PageETemp,
// take that caption from there instead.
constexpr const char* kSection = "PageHumidity";
constexpr int kContentWidth = 760;

// Ids of caption-only controls. They bind no member and appear in no receive rule or Save line.
enum Label {
    kLabelHigh = 1146,
    kLabelLow = 1147,
    kLabelCurrent = 1148,
    kLabelCalibration = 1153,
    kLabelMessageGap = 1275,
    kLabelRepeat = 1276,
    kLabelDelay = 1277,
    kLabelHysteresis = 1281,
    kLabelSmsLag = 1286,
    kLabelAlarmSmsStep = 1288,
    kLabelLogPeriod = 1289,
    kLabelUploadStep = 1283,
    kLabelUploadPeriod = 1291,
    kLabelSpanTo = 1607,
    kLabelComboHigh = 1570,
    kLabelComboLow = 1571,
    kLabelComboAlarm = 1574,
};

// Each row holds a control spec, a bound member, a receive rule and a Save format. An empty rule
// means the control is reached only through kParse's own keys or a sub-key. In the formats, %%
// puts a single '%' on the wire, so a high limit of 30 goes out as %HUMH30 plus a carriage return.
// Text rules give a key and the offset where the value begins, so "$HUMLOGT " reads the log period
// from character 9.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = kLabelHigh, .kind = Kind::Label, .key = "HIGH", .buddy = P::kEditHigh } },
    { { .id = P::kEditHigh, .kind = Kind::Edit }, &P::m_strHumH, {}, kit::number("%%HUMH%d\r") },
    { { .id = kLabelLow, .kind = Kind::Label, .key = "LOW", .buddy = P::kEditLow } },
    { { .id = P::kEditLow, .kind = Kind::Edit }, &P::m_strHumL, {}, kit::number("%%HUML%d\r") },
    { { .id = kLabelCurrent, .kind = Kind::Label, .key = "CUR", .buddy = P::kEditCurrent } },
    { { .id = P::kEditCurrent, .kind = Kind::ReadOnlyEdit } },
    { { .id = kLabelCalibration, .kind = Kind::Label, .key = "Adjust", .buddy = P::kEditCalibration } },
    { { .id = P::kEditCalibration, .kind = Kind::Edit }, &P::m_strHumB, {}, kit::number("%%HUMB%d\r") },
    { { .id = P::kChkEnable, .kind = Kind::Check, .key = "CHECK_EN" }, &P::m_bHumEn, {}, "%%HUMEN%d\r" },
    { { .id = P::kChkUrgent, .kind = Kind::Check, .key = "URGENT" }, &P::m_bHumUrg, {}, "%%HUMURG%d\r" },
    { { .id = P::kChkSound, .kind = Kind::Check, .key = "CHECK_SND" }, &P::m_bHumSnd, {}, "%%HUMSND%d\r" },
    { { .id = P::kChkSms, .kind = Kind::Check, .key = "CHECK_SMS" }, &P::m_bHumSms, {}, "%%HUMSMS%d\r" },
    { { .id = kLabelMessageGap, .kind = Kind::Label, .key = "TMPAS", .buddy = P::kEditMessageGap } },
    { { .id = P::kEditMessageGap, .kind = Kind::Edit }, &P::m_strHumAs, {}, "%%HUMAS%s\r" },
    { { .id = kLabelRepeat, .kind = Kind::Label, .key = "TMPLS", .buddy = P::kEditRepeat } },
    { { .id = P::kEditRepeat, .kind = Kind::Edit }, &P::m_strHumRs, {}, "%%HUMRS%s\r" },
    { { .id = kLabelDelay, .kind = Kind::Label, .key = "TMPDLY", .buddy = P::kEditDelay } },
    { { .id = P::kEditDelay, .kind = Kind::Edit }, &P::m_strHumDly, {}, "%%HUMDLY%s\r" },
    { { .id = kLabelHysteresis, .kind = Kind::Label, .key = "TMPLAG", .buddy = P::kEditHysteresis } },
    { { .id = P::kEditHysteresis, .kind = Kind::Edit }, &P::m_strHumOs, {}, kit::number("%%HUMOS%d\r") },
    { { .id = kLabelSmsLag, .kind = Kind::Label, .key = "SMSLAG", .buddy = P::kEditSmsLag } },
    { { .id = P::kEditSmsLag, .kind = Kind::Edit }, &P::m_strHumSmsLag, {}, kit::number("%%HUMSMSLAG%d\r") },
    { { .id = kLabelAlarmSmsStep,
        .kind = Kind::Label,
        .key = "ALARMSMSSTEP",
        .section = "PageTmp100",
        .buddy = P::kEditAlarmSmsStep } },
    { { .id = P::kEditAlarmSmsStep, .kind = Kind::Edit }, &P::m_strHumAlarmSmsStep, {},
        kit::number("%%HUMALARMSMSSTEP%d\r") },
    { { .id = kLabelComboHigh, .kind = Kind::Label, .key = "TMPHOC", .buddy = P::kComboHigh } },
    { { .id = P::kComboHigh, .kind = Kind::Combo }, &P::m_nHumIH, {}, "%%HUMIH%d\r" },
    { { .id = kLabelComboLow, .kind = Kind::Label, .key = "TMPLOC", .buddy = P::kComboLow } },
    { { .id = P::kComboLow, .kind = Kind::Combo }, &P::m_nHumIL, {}, "%%HUMIL%d\r" },
    { { .id = kLabelComboAlarm,
        .kind = Kind::Label,
        .key = "LISTC13",
        .section = "PageETemp",
        .buddy = P::kComboAlarm } },
    { { .id = P::kComboAlarm, .kind = Kind::Combo }, &P::m_nHumOC, {}, "%%HUMOC%d\r" },
    { { .id = P::kChkInterlock, .kind = Kind::Check, .key = "ILOCKEN", .section = "PageTmp100" }, &P::m_bHumLockEn,
        kit::flagOnFirst("$HUMILOCK "), "%%HUMLOCKEN%d\r" },
    { { .id = P::kChkLog, .kind = Kind::Check, .key = "LOGEN", .section = "PageETemp" }, &P::m_bHumLogEn, {},
        "%%HUMLOGEN%d\r" },
    { { .id = kLabelLogPeriod,
        .kind = Kind::Label,
        .key = "SAVETIMER",
        .section = "PageETemp",
        .buddy = P::kEditLogPeriod } },
    { { .id = P::kEditLogPeriod, .kind = Kind::Edit }, &P::m_strHumSs, kit::text("$HUMLOGT ", 9), "%%HUMSS%s\r" },
    { { .id = kLabelUploadStep, .kind = Kind::Label, .key = "TMPUPS", .buddy = P::kEditUploadStep } },
    { { .id = P::kEditUploadStep, .kind = Kind::Edit }, &P::m_strHumStep, {}, "%%HUMSTEP%s\r" },
    { { .id = kLabelUploadPeriod, .kind = Kind::Label, .key = "GPRSTIMER", .buddy = P::kEditUploadPeriod } },
    { { .id = P::kEditUploadPeriod, .kind = Kind::Edit }, &P::m_strHumGt, kit::text("$HUMUPT ", 8),
        kit::number("%%HUMGT%d\r") },
    { { .id = P::kChkRange,
          .kind = Kind::Check,
          .key = "GPRSTIMESPAN",
          .section = "PageETemp",
          .buddy = P::kEditSpanStart },
        &P::m_bHumRangeEn, {}, "%%HUMRANGEEN%d\r" },
    { { .id = P::kEditSpanStart, .kind = Kind::Edit }, &P::m_strHumUps, kit::text("$HUMUPTS ", 9), "%%HUMUPS%s\r" },
    { { .id = kLabelSpanTo, .kind = Kind::Label, .fixed = "<->", .buddy = P::kEditSpanEnd } },
    { { .id = P::kEditSpanEnd, .kind = Kind::Edit }, &P::m_strHumUpe, kit::text("$HUMUPTE ", 9), "%%HUMUPE%s\r" },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// Tags that tell the ParseLine callback which handler gets the rest of the line. Order in kParse
// matters: "$HUMILOCK " comes before "$HUMI", which would otherwise take interlock lines.
// "$HUMSMSSTEP" comes before "$HUM", and "$HUM" is last, so kSubKey sees only lines that no
// earlier key matched.
enum Tag { kFlags = 1, kLink, kSubKey };

// Whole keys first, in their order; a "$HUM" line none of them caught goes by its sub-key.
constexpr auto kParse = kit::keyRules(kSettings,
    { kit::KeyRule { "*HUMIDITY", kit::Act::Text, P::kEditCurrent, 10 }, P::kEditLogPeriod,
        kit::KeyRule { "$HUMFLAGS", kit::Act::Call, kFlags, 10 },
        kit::KeyRule { "$HUMSMSSTEP", kit::Act::Text, P::kEditAlarmSmsStep, 12 }, P::kEditUploadPeriod,
        P::kEditSpanStart, P::kEditSpanEnd, P::kChkInterlock, kit::KeyRule { "$HUMI", kit::Act::Call, kLink, 5 },
        kit::KeyRule { "$HUMOC", kit::Act::Call, kLink, 5 }, kit::KeyRule { "$HUM", kit::Act::Call, kSubKey, 4 } });

// Sub-keys by their first characters, in the order they are tested; the value starts at
// character at of the sub-key. A box is checked exactly when its character is "1".
struct SubKey {
    // Tested with startsWith against the sub-key. The first row that matches wins, so table order
    // decides between overlapping prefixes.
    const char* prefix;
    int id;
    // Offset in the sub-key where the value begins: "H 30" from "$HUMH 30" gives "30" at 2. For
    // boxes it is the single character that isOne tests.
    int at;
    // True for check boxes. False for edits, which get the decoded text.
    bool box = false;
};
// The "L" row is guarded in ParseSubKey, so a sub-key starting "LO", such as "LOGEN", is dropped
// rather than read as the low limit. "SMS 0" and "SMS 1" are tested before this table, so only
// "SMSOS" reaches its row here.
constexpr SubKey kSubKeys[] = {
    { "H", P::kEditHigh, 2 },
    { "L", P::kEditLow, 2 }, // not followed by "O"
    { "B", P::kEditCalibration, 2 },
    { "C", P::kEditCurrent, 2 },
    { "AS", P::kEditMessageGap, 3 },
    { "RS", P::kEditRepeat, 3 },
    { "OS", P::kEditHysteresis, 3 },
    { "DLY", P::kEditDelay, 4 },
    { "UPS", P::kEditUploadStep, 7 },
    { "URG", P::kChkUrgent, 4, true },
    { "SND", P::kChkSound, 4, true },
    { "EN", P::kChkEnable, 3, true },
    { "SMSOS", P::kEditSmsLag, 6 },
};

// Save order. The calibration goes out twice: first the table's whole-number %HUMB line, then
// CalibrationDecimalLine's two-decimal one. The read-only current humidity is not in the list and
// is never sent.
constexpr auto kSave = kit::lines<P>(kSettings,
    { P::kEditCalibration, &P::CalibrationDecimalLine, P::kEditHigh, P::kEditLow, P::kEditMessageGap, P::kEditRepeat,
        P::kEditDelay, P::kEditHysteresis, P::kEditSmsLag, P::kChkEnable, P::kChkSound, P::kChkUrgent,
        P::kEditUploadStep, P::kComboHigh, P::kComboLow, P::kComboAlarm, P::kChkSms, P::kEditLogPeriod, P::kChkLog,
        P::kEditAlarmSmsStep, P::kChkInterlock, P::kEditUploadPeriod, P::kChkRange, P::kEditSpanStart,
        P::kEditSpanEnd });

} // namespace

// The base is given rows C56 and C57 and the alarm combo's id. BuildForm creates every kSettings
// control before OnInitDialog captions it.
CPageHumidity::CPageHumidity()
    : CSensorAlarmPage(kIconPage, kComboAlarm, RouteRow::C56, RouteRow::C57)
{
    BuildForm(kSettings, kContentWidth);
}

bool CPageHumidity::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Captions are loaded after the base setup, from kSection unless a row names its own section.
    LoadForm(kSettings, kSection);
    return true;
}

void CPageHumidity::DoDataExchange(DataExchange& dx)
{
    // Only rows with a bound member take part. Labels, buttons and the current humidity carry
    // none.
    kit::exchange(dx, *this, kSettings);
}

void CPageHumidity::ParseLine(QByteArrayView line)
{
    // Match::First stops at the first rule whose key the line holds. The callback then handles
    // call rules by their tag.
    kit::applyKeyRules(
        *this, LineView(line), kParse, kit::Match::First, [this](const kit::KeyRule& rule, const LineView& view) {
            switch (rule.id) {
            case kFlags:
                // view.from(rule.at) drops the key, so ApplyFlags gets only what follows
                // "$HUMFLAGS ".
                ApplyFlags(view.from(rule.at));
                break;
            case kLink:
                // Both "$HUMI" and "$HUMOC" lines land here with the text from character 5;
                // "$HUMIH 2" gives "H 2".
                SetLinkCombo(view.from(rule.at));
                break;
            default:
                // What follows "$HUM", e.g. "DLY 5" from "$HUMDLY 5".
                ParseSubKey(view.from(rule.at));
                break;
            }
        });
}

void CPageHumidity::ParseSubKey(QByteArrayView text)
{
    const LineView sub(text);
    // These are tested by containment before the prefix table. So "$HUMSMS 1" sets the SMS box,
    // while "SMSOS" falls through to its edit row.
    if (sub.has("SMS 0")) {
        CheckDlgButton(kChkSms, 0);
        return;
    }
    if (sub.has("SMS 1")) {
        CheckDlgButton(kChkSms, 1);
        return;
    }
    for (const SubKey& key : kSubKeys) {
        if (!sub.text().startsWith(key.prefix))
            continue;
        // A sub-key starting "LO" matches the "L" prefix but is not the low limit. It is dropped,
        // and no later row is tried.
        if (key.id == kEditLow && sub.at(1) == 'O')
            return;
        // A box looks at one character: "URG 1" checks it, and "URG 0" or anything else unchecks
        // it.
        if (key.box)
            CheckDlgButton(key.id, sub.isOne(key.at) ? 1 : 0);
        else
            SetDlgItemText(key.id, wire::decode(sub.from(key.at)));
        // The first matching row ends the search. A sub-key that matches no row changes nothing.
        return;
    }
}

void CPageHumidity::ClearControls()
{
    // Every edit, the current humidity included; every box; every list.
    kit::clear(*this,
        { kEditHigh, kEditLow, kEditCalibration, kEditCurrent, kEditMessageGap, kEditRepeat, kEditDelay,
            kEditHysteresis, kEditUploadStep, kEditSmsLag, kEditAlarmSmsStep, kEditUploadPeriod, kEditLogPeriod,
            kEditSpanStart, kEditSpanEnd, kChkEnable, kChkUrgent, kChkSound, kChkSms, kChkLog, kChkRange, kChkInterlock,
            kComboHigh, kComboLow, kComboAlarm });
}

void CPageHumidity::Reload()
{
    // Clearing first leaves a control empty when the dump holds no line for it, instead of showing
    // an older value.
    ClearControls();
    // Asks the device for its humidity settings. The answers come back through ParseLine.
    SendLine(0, wire::format("%%DUMP_HUM\r"), nullptr, 0);
}

// A calibration box holding 1.5 gives "%HUMB1.50" plus a carriage return. This line follows the
// whole-number %HUMB line in kSave.
QByteArray CPageHumidity::CalibrationDecimalLine() const
{
    return wire::format("%%HUMB%.2f\r", kit::leadingDouble(wire::typed(m_strHumB)));
}

void CPageHumidity::WriteSettings(int toFile, CStdioFile* file)
{
    // Runs the kSave entries in order through m_sender. toFile and file are passed through
    // unchanged.
    kit::writeSettings(*this, m_sender, toFile, file, kSave);
}

// Registers the page under PageId::Humidity.
GWX_REGISTER_PAGE(CPageHumidity, PageId::Humidity)
