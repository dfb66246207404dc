/*
 * Builds the modem options form from one settings table that drives control creation, captions,
 * data exchange, answer parsing and the saved command lines. Reload blanks the controls and asks
 * the device for its system and M2M dumps; each answer line goes through ParseLine, where the
 * first matching key sets one control. Save reads the controls into the members and sends the SMS
 * mode when one is selected. It then sends the other lines in kSave's order as one committed block
 * and reloads, all inside one device transaction. The location timer box is enabled only while the
 * location box is checked, both on a click and on every tick of a two-second timer.
 */
#include "pages/basic/PageModem.h"

#include "app/PageRegistry.h"
#include "link/Redact.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Settings.h"

#include <QGridLayout>

namespace
{

using P = CPageModem;
using kit::Kind;

constexpr const char* kSection = "PageMainParams";
constexpr int kContentWidth = 560;

// Combo items; the member holds the selected position, which is the number the save format prints,
// so reordering items changes what is sent.
constexpr const char* kSmsModes[] = { "0: PDU", "1: TEXT" };
constexpr const char* kWorkModes[] = { "SIMMODE0", "SIMMODE1" };
constexpr const char* kGsmBands[]
    = { "PGSM_MODE", "DCS_MODE", "PCS_MODE", "EGSM_DCS_MODE", "GSM850_PCS_MODE", "Default" };

// Each entry names the control, the member it exchanges with, how an answer line fills it and the
// printf-style line that sends it. Labels and buttons have no member. SMS mode, SMSC and GSM band
// are filled from answers but have no save format; SMS mode is written by hand in WriteSettings.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kLabelSmsMode, .kind = Kind::Label, .key = "SMSMODE", .buddy = P::kComboSmsMode } },
    { { .id = P::kComboSmsMode, .kind = Kind::Combo, .items = kSmsModes, .fixedItems = true }, &P::m_nSmsMode,
        kit::select("$MODEMSMODE ", 12) },
    { { .id = P::kLabelWorkMode, .kind = Kind::Label, .key = "NOSIMMODE", .buddy = P::kComboWorkMode } },
    { { .id = P::kComboWorkMode, .kind = Kind::Combo, .items = kWorkModes }, &P::m_nWorkMode,
        kit::select("$MODEM_WORKMODE ", 16), "%%MODEMQUICKMD%d\r" },
    { { .id = P::kChkSavePower, .kind = Kind::Check, .key = "SAVEPOWER", .section = "PageH42" }, &P::m_bSavePower,
        kit::flagOnFirst("$MODEM_POWSAVE "), "%%MODEMSAVEPOWER%d\r" },
    { { .id = P::kChkNoRst, .kind = Kind::Check, .key = "NORST" }, &P::m_bNoRst, kit::byteAt("$MODEMNORST ", 12),
        "%%MODEMNORST%d\r" },
    { { .id = P::kChkNoSms, .kind = Kind::Check, .key = "NOSMS" }, &P::m_bNoSms, kit::byteAt("$MODEMNOSMS ", 12),
        "%%MODEMNOSMS%d\r" },
    { { .id = P::kChkSmsQos, .kind = Kind::Check, .key = "SMSQOS", .section = "PageAlarmParams" }, &P::m_bSmsQos,
        kit::byteAt("$MODEMSMSQOS ", 13), "%%MODEMSMSQOS%d\r" },
    { { .id = P::kLabelPin, .kind = Kind::Label, .key = "PIN", .buddy = P::kEditPin } },
    { { .id = P::kEditPin, .kind = Kind::SecretEdit }, &P::m_strPin, kit::text("$PINC", 6), "%%PIN%s\r" },
    { { .id = P::kLabelPuk, .kind = Kind::Label, .key = "PUK", .buddy = P::kEditPuk } },
    { { .id = P::kEditPuk, .kind = Kind::SecretEdit }, &P::m_strPuk, kit::text("$PUKC ", 6), "%%PUK%s\r" },
    { { .id = P::kChkLbsEn, .kind = Kind::Check, .key = "LBS_EN", .section = "PageGPRS" }, &P::m_bLbsEn,
        kit::byteAt("$M2M_LBSEN ", 11), "%%M2MLBSEN%d\r" },
    { { .id = P::kChkLbsTimer, .kind = Kind::Check, .key = "LBS_TIMER", .section = "PageGPRS" }, &P::m_bLbsTimer,
        kit::byteAt("$M2M_GPRSLBSTIMER ", 18), "%%M2MMODEMLBSTIMER%d\r" },
    { { .id = P::kLabelSmsc, .kind = Kind::Label, .key = "SMSC", .buddy = P::kEditSmsc, .hidden = true } },
    { { .id = P::kEditSmsc, .kind = Kind::Edit, .hidden = true }, &P::m_strSmsc, kit::text("$SMSC ", 6) },
    { { .id = P::kLabelSmscDesc, .kind = Kind::Label, .key = "SMSCDESC", .hidden = true } },
    { { .id = P::kLabelGsmBand, .kind = Kind::Label, .key = "GSMBANDS", .buddy = P::kComboGsmBand, .hidden = true } },
    { { .id = P::kComboGsmBand, .kind = Kind::Combo, .hidden = true, .items = kGsmBands, .fixedItems = true },
        &P::m_nGsmBand, kit::select("$GSMBAND", 9) },
    { { .id = P::kChkAta, .kind = Kind::Check, .key = "ATA", .section = "PageAlarmParams" }, &P::m_bAta,
        kit::flagOnFirst("$ATA "), "%%ASC%d\r" },
    { { .id = P::kChkDtmfPwd, .kind = Kind::Check, .key = "DTMF_PWD", .section = "PageAlarmParams" }, &P::m_bDtmfPwd,
        kit::byteAt("$MODEM_DTMFPWD ", 15), "%%MODEMDTMFPWD%d\r" },
    { { .id = P::kChkAnonymousCtrl, .kind = Kind::Check, .key = "ANONYMOUSCTRL", .section = "PageAlarmParams" },
        &P::m_bAnonymousCtrl, kit::byteAt("$ANONYMOUSCTRL ", 15), "%%ANONYMOUSCTRL%d\r" },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload } },
};

// The first key found in a line wins.
constexpr auto kParse = kit::keyRules(kSettings,
    { P::kComboSmsMode, P::kEditPin, P::kComboGsmBand, P::kComboWorkMode, P::kChkSavePower, P::kChkNoRst, P::kChkNoSms,
        P::kEditPuk, P::kEditSmsc, P::kChkLbsEn, P::kChkLbsTimer, P::kChkAta, P::kChkDtmfPwd, P::kChkAnonymousCtrl,
        P::kChkSmsQos });

// After the SMS mode, which goes only when one of its two items is selected.
constexpr auto kSave = kit::lines<P>(kSettings,
    { P::kComboWorkMode, P::kChkAnonymousCtrl, P::kChkSavePower, P::kChkNoRst, P::kChkNoSms, P::kEditPin, P::kEditPuk,
        P::kChkLbsEn, P::kChkLbsTimer, P::kChkAta, P::kChkDtmfPwd, P::kChkSmsQos });

// The PIN and PUK commands and answers are shown masked wherever the tool shows a line.
void maskSecrets()
{
    // A function-local static runs the registration once per program, however many modem pages are
    // built.
    static const bool masked = [] {
        for (const char* word : { "%PIN", "%PUK", "$PINC", "$PUKC" })
            AddRedactedWord(word);
        return true;
    }();
    (void)masked;
}

} // namespace

CPageModem::CPageModem()
    : m_sender(*this, kSendRounds, kit::PageSender::FileBranch::AppendLfWhenFile)
    , m_frame(*this, kGroup, kIconPage, { kBtnReload, kBtnSave })
{
    // Done in the constructor, ahead of any Save or script export that could produce a PIN or PUK
    // line.
    maskSecrets();
    kit::createControls(*this, m_frame.body(), kSettings);
    auto* form = kit::formLayout(*this, kSettings);
    // An empty stretching row under the last setting keeps the rows packed at the top.
    form->setRowStretch(form->rowCount(), 1);
    m_frame.body()->setLayout(form);
    m_frame.placeButtons();
    m_frame.setPicture(kit::navigationPicture(34, kIconPage));
    m_frame.setMaximumContentWidth(kContentWidth);
    MapCommand(kBtnSave, &CPageModem::OnSave);
    MapCommand(kBtnReload, &CPageModem::Reload);
    MapCommand(kChkLbsEn, &CPageModem::OnLbsEnable);
}

bool CPageModem::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Every 2000 ms followLbsBox re-reads the controls, so the timer box follows the location box
    // even when that box changes without a click.
    SetTimer(kTimerLbs, kTimerLbsMs);
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    // Lists with items of their own start with nothing selected, as the others do.
    kit::clear(*this, { kComboSmsMode, kComboGsmBand, kComboWorkMode });
    // The group title is key PAGE_MODEM of section TABS, not a key of kSection.
    SetDlgItemText(kGroup, m_ini.GetString(QStringLiteral("PAGE_MODEM"), QStringLiteral("TABS")));
    SetDlgItemAccessibleName(kBtnReload, QStringLiteral("Reload"));
    return true;
}

void CPageModem::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

void CPageModem::followLbsBox()
{
    // Reads every control into its member first, so m_bLbsEn is what the box shows now.
    UpdateData(true);
    kit::enable(*this, { kChkLbsTimer }, m_bLbsEn != 0);
}

void CPageModem::OnLbsEnable()
{
    followLbsBox();
}

void CPageModem::OnTimer(int id)
{
    if (id == kTimerLbs)
        followLbsBox();
}

void CPageModem::ParseLine(QByteArrayView line)
{
    // Match::First applies only the first rule of kParse whose key the line holds, so kParse's
    // order settles lines that carry several keys.
    kit::applyKeyRules(*this, LineView(line), kParse, kit::Match::First);
}

void CPageModem::ResetControls()
{
    kit::reset(*this, kSettings);
}

void CPageModem::Reload()
{
    // The dump request waits for its answer: one device operation, joined by a Save's.
    const DeviceTransaction transaction = m_sender.Transaction();
    // With no transaction nothing is reset or sent.
    if (!transaction)
        return;
    ResetControls();
    // Controls are blanked first so a setting the dumps leave out stays empty rather than showing
    // an old value; both dump requests go in one line.
    SendLine(0, wire::format("%%DUMP_SYS\r%%DUMP_M2M\r"), nullptr, 0);
}

void CPageModem::OnSave()
{
    // The block and the reload after it are one device operation.
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction)
        return;
    // WriteSettings returns without a commit when its block cannot open; the reload below still
    // runs.
    WriteSettings(0, nullptr);
    Reload();
}

void CPageModem::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    if (!block)
        return;
    // -1 means nothing selected, as OnInitDialog leaves it, and then no SMS mode line goes out;
    // with TEXT selected the line is %MODEMSMSMD1 and a carriage return.
    if (m_nSmsMode == 0 || m_nSmsMode == 1)
        block.Line(wire::format("%%MODEMSMSMD%d\r", m_nSmsMode));
    kit::writeLines(*this, block, kSave);
    block.Commit();
}

AckResult CPageModem::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageModem::ExportScript(CStdioFile& file)
{
    // toFile 1 writes into the script file: a comment header, then the same lines a Save would
    // send.
    SendLine(1, wire::format("\r\n//Page Modem\r\n"), &file, 0);
    WriteSettings(1, &file);
}

GWX_REGISTER_PAGE(CPageModem, PageId::Modem)
