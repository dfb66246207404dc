/*
 * Builds the built-in temperature page from kSettings, in which each row couples a control with
 * its caption key, member, receive rule and Save format. Lines from rows C54 and C55 go through
 * kParse in order. The first key found either fills a control or calls ApplyFlags or SetLinkCombo.
 * ResetControls and Reload clear the page before answers arrive. WriteSettings emits kSave in its
 * fixed order, including two lines built by member functions. Scroll positions are static, so
 * every CPageTemp shares them.
 */
#include "pages/sensors/PageTemp.h"

#include "app/PageRegistry.h"

// These are class-wide: each CPageTemp scrolls from and updates them, and ScrolledX and ScrolledY
// read them without an instance.
int CPageTemp::s_nScrollX = 1;
int CPageTemp::s_nScrollY = 1;

namespace
{

using P = CPageTemp;
using kit::Kind;

// Caption section. Rows that name PageETemp or Buttons read from there instead.
constexpr const char* kSection = "PageTmp100";
constexpr int kContentWidth = 760;

enum Label {
    kLabelHigh = 1146,
    kLabelLow = 1147,
    kLabelCurrent = 1148,
    kLabelCalibration = 1153,
    // The four unit labels are built hidden and take no part in parsing or Save.
    kLabelUnit1 = 1149,
    kLabelUnit2 = 1150,
    kLabelUnit3 = 1151,
    kLabelUnit4 = 1152,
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

// A text rule gives a key and the offset where the value begins, so "$TMPH " at 6 reads "30" from
// "$TMPH 30". Keys without a trailing space, such as "$TMPB" or "$TMPAS", start the value one
// character past the key. The log box, the range box and the three combos have no receive rule.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = kLabelHigh, .kind = Kind::Label, .key = "HIGH", .buddy = P::kEditHigh } },
    { { .id = P::kEditHigh, .kind = Kind::Edit }, &P::m_strTmpH, kit::text("$TMPH ", 6), kit::number("%%TMPH%d\r") },
    { { .id = kLabelLow, .kind = Kind::Label, .key = "LOW", .buddy = P::kEditLow } },
    { { .id = P::kEditLow, .kind = Kind::Edit }, &P::m_strTmpL, kit::text("$TMPL ", 6), kit::number("%%TMPL%d\r") },
    { { .id = kLabelCurrent, .kind = Kind::Label, .key = "CUR", .buddy = P::kEditCurrent } },
    { { .id = P::kEditCurrent, .kind = Kind::ReadOnlyEdit } },
    { { .id = kLabelCalibration, .kind = Kind::Label, .key = "Adjust", .buddy = P::kEditCalibration } },
    { { .id = P::kEditCalibration, .kind = Kind::Edit }, &P::m_strTmpB, kit::text("$TMPB", 6),
        kit::number("%%TMPB%d\r") },
    { { .id = kLabelUnit1, .kind = Kind::Label, .key = "UNIT", .hidden = true } },
    { { .id = kLabelUnit2, .kind = Kind::Label, .key = "UNIT", .hidden = true } },
    { { .id = kLabelUnit3, .kind = Kind::Label, .key = "UNIT", .hidden = true } },
    { { .id = kLabelUnit4, .kind = Kind::Label, .key = "UNIT", .hidden = true } },
    { { .id = P::kChkEnable, .kind = Kind::Check, .key = "CHECK_EN" }, &P::m_bTmpEn, kit::flagOnFirst("*TMP100_EN "),
        "%%TMPEN%d\r" },
    { { .id = P::kChkUrgent, .kind = Kind::Check, .key = "URGENT" }, &P::m_bTmpUrg, kit::flag("$TMPURG "),
        "%%TMPURG%d\r" },
    { { .id = P::kChkSound, .kind = Kind::Check, .key = "CHECK_SND" }, &P::m_bTmpSnd, kit::flagOnFirst("$TMPSND "),
        "%%TMPSND%d\r" },
    { { .id = P::kChkSms, .kind = Kind::Check, .key = "CHECK_SMS" }, &P::m_bTmpSms, kit::flagOnFirst("$TMPSMS "),
        "%%TMPSMS%d\r" },
    { { .id = kLabelMessageGap, .kind = Kind::Label, .key = "TMPAS", .buddy = P::kEditMessageGap } },
    { { .id = P::kEditMessageGap, .kind = Kind::Edit }, &P::m_strTmpAs, kit::text("$TMPAS", 7), "%%TMPAS%s\r" },
    { { .id = kLabelRepeat, .kind = Kind::Label, .key = "TMPLS", .buddy = P::kEditRepeat } },
    { { .id = P::kEditRepeat, .kind = Kind::Edit }, &P::m_strTmpRs, kit::text("$TMPRS", 7), "%%TMPRS%s\r" },
    { { .id = kLabelDelay, .kind = Kind::Label, .key = "TMPDLY", .buddy = P::kEditDelay } },
    { { .id = P::kEditDelay, .kind = Kind::Edit }, &P::m_strTmpDly, kit::text("$TMPDLY", 8), "%%TMPDLY%s\r" },
    { { .id = kLabelHysteresis, .kind = Kind::Label, .key = "TMPLAG", .buddy = P::kEditHysteresis } },
    { { .id = P::kEditHysteresis, .kind = Kind::Edit }, &P::m_strTmpOs, kit::text("$TMPOS", 7),
        kit::number("%%TMPOS%d\r") },
    { { .id = kLabelSmsLag, .kind = Kind::Label, .key = "SMSLAG", .buddy = P::kEditSmsLag } },
    { { .id = P::kEditSmsLag, .kind = Kind::Edit }, &P::m_strTmpSmsLag, kit::text("$TMPSMSOS", 10),
        kit::number("%%TMPSMSLAG%d\r") },
    { { .id = kLabelAlarmSmsStep, .kind = Kind::Label, .key = "ALARMSMSSTEP", .buddy = P::kEditAlarmSmsStep } },
    { { .id = P::kEditAlarmSmsStep, .kind = Kind::Edit }, &P::m_strTmpAlarmSmsStep, kit::text("$TMPSMSSTEP", 12),
        kit::number("%%TMPALARMSMSSTEP%d\r") },
    { { .id = kLabelComboHigh, .kind = Kind::Label, .key = "TMPHOC", .buddy = P::kComboHigh } },
    { { .id = P::kComboHigh, .kind = Kind::Combo }, &P::m_nTmpIH, {}, "%%TMPIH%d\r" },
    { { .id = kLabelComboLow, .kind = Kind::Label, .key = "TMPLOC", .buddy = P::kComboLow } },
    { { .id = P::kComboLow, .kind = Kind::Combo }, &P::m_nTmpIL, {}, "%%TMPIL%d\r" },
    { { .id = kLabelComboAlarm,
        .kind = Kind::Label,
        .key = "LISTC13",
        .section = "PageETemp",
        .buddy = P::kComboAlarm } },
    { { .id = P::kComboAlarm, .kind = Kind::Combo }, &P::m_nTmpOC, {}, "%%TMPOC%d\r" },
    { { .id = P::kChkInterlock, .kind = Kind::Check, .key = "ILOCKEN" }, &P::m_bTmpLockEn,
        kit::flagOnFirst("$TMPILOCK "), "%%TMPLOCKEN%d\r" },
    { { .id = P::kChkLog, .kind = Kind::Check, .key = "LOGEN", .section = "PageETemp" }, &P::m_bTmpLogEn, {},
        "%%TMPLOGEN%d\r" },
    { { .id = kLabelLogPeriod,
        .kind = Kind::Label,
        .key = "SAVETIMER",
        .section = "PageETemp",
        .buddy = P::kEditLogPeriod } },
    { { .id = P::kEditLogPeriod, .kind = Kind::Edit }, &P::m_strTmpSs, kit::text("$TMPLOGT ", 9), "%%TMPSS%s\r" },
    { { .id = kLabelUploadStep, .kind = Kind::Label, .key = "TMPUPS", .buddy = P::kEditUploadStep } },
    { { .id = P::kEditUploadStep, .kind = Kind::Edit }, &P::m_strTmpStep, kit::text("$TMPUPS ", 8), "%%TMPSTEP%s\r" },
    { { .id = kLabelUploadPeriod,
        .kind = Kind::Label,
        .key = "GPRSTIMER",
        .section = "PageETemp",
        .buddy = P::kEditUploadPeriod } },
    { { .id = P::kEditUploadPeriod, .kind = Kind::Edit }, &P::m_strTmpGt, kit::text("$TMPUPT ", 8),
        kit::number("%%TMPGT%d\r") },
    { { .id = P::kChkRange,
          .kind = Kind::Check,
          .key = "GPRSTIMESPAN",
          .section = "PageETemp",
          .buddy = P::kEditSpanStart },
        &P::m_bTmpRangeEn, {}, "%%TMPRANGEEN%d\r" },
    { { .id = P::kEditSpanStart, .kind = Kind::Edit }, &P::m_strTmpUps, kit::text("$TMPUPTS ", 9), "%%TMPUPS%s\r" },
    { { .id = kLabelSpanTo, .kind = Kind::Label, .fixed = "<->", .buddy = P::kEditSpanEnd } },
    { { .id = P::kEditSpanEnd, .kind = Kind::Edit }, &P::m_strTmpUpe, kit::text("$TMPUPTE ", 9), "%%TMPUPE%s\r" },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// ParseLine sends kFlags to ApplyFlags and both link tags to SetLinkCombo, so the two link tags
// act alike. Trailing spaces keep neighbouring keys apart: "$TMPUPS " does not catch "$TMPUPSTEP",
// and "$TMPSMS " does not catch "$TMPSMSOS". "$TMPILOCK " comes before "$TMPI", which would
// otherwise take it.
enum Tag { kFlags = 1, kLinkHigh, kLinkAlarm };

// The receive rules in their order; the first key found in the line acts.
constexpr auto kParse = kit::keyRules(kSettings,
    { P::kEditLogPeriod, P::kEditUploadStep, kit::KeyRule { "$TMPUPSTEP", kit::Act::Text, P::kEditUploadStep, 11 },
        P::kEditHysteresis, P::kEditSmsLag, P::kEditHigh, P::kEditLow, P::kEditCalibration,
        kit::KeyRule { "*TMPC", kit::Act::Text, P::kEditCurrent, 6 }, P::kChkEnable, P::kEditMessageGap, P::kEditRepeat,
        P::kEditDelay, P::kChkUrgent, P::kChkSound, P::kChkSms,
        kit::KeyRule { "$TMPFLAGS", kit::Act::Call, kFlags, 10 }, P::kChkInterlock, P::kEditUploadPeriod,
        P::kEditSpanStart, P::kEditSpanEnd, P::kEditAlarmSmsStep,
        kit::KeyRule { "$TMPI", kit::Act::Call, kLinkHigh, 5 },
        kit::KeyRule { "$TMPOC", kit::Act::Call, kLinkAlarm, 5 } });

// The calibration goes twice, whole number first and then two decimals. SwitchLine's ON/OFF line
// comes just before the enable flag, and the combos come last. The current temperature is never
// sent.
constexpr auto kSave = kit::lines<P>(kSettings,
    { P::kEditHigh, P::kEditLow, P::kEditCalibration, &P::CalibrationDecimalLine, P::kEditHysteresis, P::kEditSmsLag,
        &P::SwitchLine, P::kChkEnable, P::kChkSms, P::kChkSound, P::kEditMessageGap, P::kEditRepeat, P::kEditDelay,
        P::kChkUrgent, P::kEditLogPeriod, P::kChkLog, P::kEditAlarmSmsStep, P::kChkInterlock, P::kEditUploadPeriod,
        P::kChkRange, P::kEditSpanStart, P::kEditSpanEnd, P::kEditUploadStep, P::kComboHigh, P::kComboLow,
        P::kComboAlarm });

} // namespace

// The base is given rows C54 and C55 and the alarm combo's id. BuildForm creates every control in
// kSettings.
CPageTemp::CPageTemp()
    : CSensorAlarmPage(kIconPage, kComboAlarm, RouteRow::C54, RouteRow::C55)
{
    BuildForm(kSettings, kContentWidth);
}

bool CPageTemp::OnInitDialog()
{
    CDialog::OnInitDialog();
    LoadForm(kSettings, kSection);
    return true;
}

void CPageTemp::DoDataExchange(DataExchange& dx)
{
    // Only rows with a bound member take part.
    kit::exchange(dx, *this, kSettings);
}

void CPageTemp::ParseLine(QByteArrayView line)
{
    kit::applyKeyRules(
        *this, LineView(line), kParse, kit::Match::First, [this](const kit::KeyRule& rule, const LineView& view) {
            // Every call rule except kFlags is a link tag. Both $TMPI and $TMPOC lines reach
            // SetLinkCombo with the text from character 5, so "$TMPIH 2" gives "H 2".
            if (rule.id == kFlags)
                ApplyFlags(view.from(rule.at));
            else
                SetLinkCombo(view.from(rule.at));
        });
}

void CPageTemp::ResetControls()
{
    // The current temperature keeps its last reading.
    kit::reset(*this, kSettings);
    // These five have no receive rule in kSettings and are cleared by id.
    kit::clear(*this, { kChkLog, kChkRange, kComboHigh, kComboLow, kComboAlarm });
}

void CPageTemp::Reload()
{
    // Resetting first leaves a control empty when the dump holds no line for it.
    ResetControls();
    // The second request ends the read as the main window's full read does.
    SendLine(0, wire::format("%%DUMP_TMP\r%%DUMPR\r"), nullptr, 0);
}

QByteArray CPageTemp::CalibrationDecimalLine() const
{
    // A calibration box holding -0.25 gives "%TMPB-0.25" plus a carriage return. This line follows
    // the whole-number %TMPB line in kSave.
    return wire::format("%%TMPB%.2f\r", kit::leadingDouble(wire::typed(m_strTmpB)));
}

QByteArray CPageTemp::SwitchLine() const
{
    // Follows m_bTmpEn as last exchanged, not the box's current state.
    return m_bTmpEn ? wire::format("%%TMPON\r") : wire::format("%%TMPOFF\r");
}

void CPageTemp::WriteSettings(int toFile, CStdioFile* file)
{
    // Runs the kSave entries in order through m_sender. toFile and file are passed through
    // unchanged.
    kit::writeSettings(*this, m_sender, toFile, file, kSave);
}

// Registers the page under PageId::Temp.
GWX_REGISTER_PAGE(CPageTemp, PageId::Temp)
