/*
 * Builds the basic parameters page from one settings table, placed inside a scrolling area: the
 * table creates the controls, layout, captions and data exchange and gives the parse keys and the
 * Save lines. A timer started in OnInitDialog keeps reading the controls back and enables the
 * forwarding and balance fields only while the forwarding box is checked. Reload blanks every
 * table control and asks for the system and stored-message dumps; Save posts the page busy, writes
 * one block and reloads. ExportScript writes a heading and the same block into a script file.
 */
#include "pages/basic/PageMainParams.h"

#include "app/PageRegistry.h"
#include "pages/kit/Settings.h"

#include <QGridLayout>
#include <QGroupBox>

namespace
{

using P = CPageMainParams;
using kit::Kind;
using wire::Coding;

constexpr const char* kSection = "PageMainParams";
// Wide enough for the longest caption beside a number field.
constexpr int kContentWidth = 760;

// The up-down row is bound to the signal-level edit and keeps it within 0 to 36. The two balance
// edits have parse keys but no Save line of their own: their values leave only through
// BalanceLine. "$SPN" has four characters, so its offset of 5 skips one more.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kChkCsqAlarm, .kind = Kind::Check, .key = "CSQ_ALARM", .buddy = P::kEditCsqLow }, &P::m_bCsqAlarm,
        kit::flag("$SIGNALA "), "%%SIGNALA%d\r" },
    { { .id = P::kEditCsqLow, .kind = Kind::Edit }, &P::m_strCsqLow, kit::text("$CSQLOW ", 8), "%%RSILOW%s\r" },
    { { .id = P::kSpinCsqLow, .kind = Kind::UpDown, .buddy = P::kEditCsqLow, .min = 0, .max = 36 } },
    { { .id = P::kChkDas, .kind = Kind::Check, .key = "DAS" }, &P::m_bDas, kit::flag("$DAS "), "%%DAS%d\r" },
    { { .id = P::kChkPrtCs, .kind = Kind::Check, .key = "TSCS" }, &P::m_bPrtCs, kit::flag("$PRTCS "), "%%PRTCS%d\r" },
    { { .id = P::kChkPrtSp, .kind = Kind::Check, .key = "TSSP" }, &P::m_bPrtSp, kit::flag("$PRTSP "), "%%PRTSP%d\r" },
    { { .id = P::kLabelSp, .kind = Kind::Label, .key = "SP", .buddy = P::kEditSp } },
    { { .id = P::kEditSp, .kind = Kind::Edit }, &P::m_strSp, kit::text("$SPN", 5), "%%SP%s\r" },
    { { .id = P::kChkRplSuc, .kind = Kind::Check, .key = "RPLSUC" }, &P::m_bRplSuc, kit::flag("$RPLSUC "),
        "%%RPLSUC%d\r" },
    { { .id = P::kChkRplErr, .kind = Kind::Check, .key = "RPLERR" }, &P::m_bRplErr, kit::flag("$RPLERR "),
        "%%RPLERR%d\r" },
    { { .id = P::kChkAlarmMemo, .kind = Kind::Check, .key = "ALARMMEMO", .section = "PageAlarmParams" },
        &P::m_bAlarmMemo, kit::flagOnFirst("$AWB "), "%%AWB%d\r" },
    { { .id = P::kChkAlarmGps, .kind = Kind::Check, .key = "CHECKGPS" }, &P::m_bAlarmGps,
        kit::flagOnFirst("$ALARMSMSGPS "), "%%AWGPS%d\r" },
    { { .id = P::kChkFwdSms, .kind = Kind::Check, .key = "CHECKFWDEN" }, &P::m_bFwdSms, kit::byteAt("$FWDSMS ", 8),
        "%%FWDSMS%d\r" },
    { { .id = P::kLabelFwdKey, .kind = Kind::Label, .key = "FWDKEY", .buddy = P::kEditFwdKey } },
    // The keyword always travels as UCS-2 hex, whatever the language file says.
    { { .id = P::kEditFwdKey, .kind = Kind::Edit }, &P::m_strFwdKey, kit::text("$FWDKEY ", 8, Coding::Ucs),
        kit::coded("%%FWDKEY%s\r", Coding::Ucs) },
    { { .id = P::kLabelFwdSpan, .kind = Kind::Label, .key = "FWDSPAN", .buddy = P::kEditFwdSpan } },
    { { .id = P::kEditFwdSpan, .kind = Kind::Edit }, &P::m_strFwdSpan, kit::text("$MODEM_FWDSPAN ", 15),
        kit::number("%%MODEMFWDSPAN%d\r") },
    { { .id = P::kLabelCheckSp, .kind = Kind::Label, .key = "CHECKSP", .buddy = P::kEditCheckSp } },
    { { .id = P::kEditCheckSp, .kind = Kind::Edit }, &P::m_strCheckSp, kit::text("$CKBSP ", 7) },
    { { .id = P::kLabelCheckCode, .kind = Kind::Label, .key = "CHECKCODE", .buddy = P::kEditCheckCode } },
    { { .id = P::kEditCheckCode, .kind = Kind::Edit }, &P::m_strCheckCode, kit::text("$CKBCD ", 7) },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// The answers in the order the device's lines are tested; the first key found wins.
constexpr auto kParse = kit::keyRules(kSettings,
    { P::kChkDas, P::kEditCsqLow, P::kChkPrtCs, P::kChkPrtSp, P::kEditSp, P::kChkCsqAlarm, P::kChkRplSuc, P::kChkRplErr,
        P::kChkFwdSms, P::kEditFwdSpan, P::kEditFwdKey, P::kEditCheckSp, P::kEditCheckCode, P::kChkAlarmMemo,
        P::kChkAlarmGps });

// The Save block between its frame. The one alarm-memo box sets three device flags.
constexpr auto kSave = kit::lines<P>(kSettings,
    { P::kChkDas, P::kChkPrtCs, P::kChkPrtSp, P::kEditSp, P::kChkRplErr, P::kChkRplSuc, P::kEditCsqLow, P::kChkCsqAlarm,
        P::kChkAlarmMemo, { P::kChkAlarmMemo, "%%AWT%d\r" }, { P::kChkAlarmMemo, "%%AWID%d\r" }, P::kChkAlarmGps,
        P::kChkFwdSms, P::kEditFwdKey, P::kEditFwdSpan, &P::BalanceLine });

} // namespace

// The frame is built inside m_scroller.content(), so the whole form scrolls rather than the page
// growing.
CPageMainParams::CPageMainParams()
    : m_sender(*this, kSendRounds)
    , m_scroller(*this)
    , m_frame(*this, kGroup, kIconPage, { kBtnReload, kBtnSave }, m_scroller.content())
{
    kit::createControls(*this, m_frame.body(), kSettings);
    m_frame.body()->setLayout(kit::formLayout(*this, kSettings));
    m_frame.placeButtons();
    m_frame.setMaximumContentWidth(kContentWidth);
    MapCommand(kBtnSave, &CPageMainParams::OnSave);
    MapCommand(kBtnReload, &CPageMainParams::Reload);
}

bool CPageMainParams::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The timer starts with the dialog, so the forwarding fields follow the box from the first
    // tick.
    SetTimer(kTimerFields, kTimerFieldsMs);
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    SetDlgItemText(kGroup, m_ini.GetString(QStringLiteral("PAGE_BASIC"), QStringLiteral("TABS")));
    m_scroller.setup();
    return true;
}

void CPageMainParams::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

// Other timer ids are ignored. Each tick copies every control into its member, then enables the
// four forwarding fields only when m_bFwdSms is non-zero.
void CPageMainParams::OnTimer(int id)
{
    if (id != kTimerFields)
        return;
    UpdateData(true);
    // The balance query follows the forwarding box too.
    kit::enable(*this, { kEditFwdKey, kEditFwdSpan, kEditCheckSp, kEditCheckCode }, m_bFwdSms != 0);
}

void CPageMainParams::ParseLine(QByteArrayView line)
{
    // No callback is given because every rule in kParse fills its own control.
    kit::applyKeyRules(*this, LineView(line), kParse, kit::Match::First);
}

void CPageMainParams::ResetControls()
{
    // Unlike the pages that clear a listed set, this resets every control the table holds.
    kit::reset(*this, kSettings);
}

void CPageMainParams::Reload()
{
    ResetControls();
    m_sender.Write(wire::format("%%DUMP_SYS\r%%DUMP_ROMSMS\r"));
}

void CPageMainParams::OnSave()
{
    m_sender.PostPageBusy();
    WriteSettings(0, nullptr);
    Reload();
}

// The phone number and code are joined by a comma: "1234" and "BAL" give the key followed by
// 1234,BAL and a CR.
QByteArray CPageMainParams::BalanceLine() const
{
    return wire::format("%%CHECKBALANCE%s,%s\r", m_strCheckSp, m_strCheckCode);
}

// UpdateData(true) brings the controls into the members first; when the block tests false nothing
// is written and Commit is not reached.
void CPageMainParams::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    if (!block)
        return;
    kit::writeLines(*this, block, kSave);
    block.Commit();
}

AckResult CPageMainParams::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageMainParams::ExportScript(CStdioFile& file)
{
    // toFile 1 with the file and zero rounds writes the heading into the script file; the Save
    // block follows in the same file.
    SendLine(1, wire::format("\r\n//Page System Main Params\r\n"), &file, 0);
    WriteSettings(1, &file);
}

GWX_REGISTER_PAGE(CPageMainParams, PageId::MainParams)
