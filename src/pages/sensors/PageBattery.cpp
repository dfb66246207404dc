/*
 * Describes each control of the power alarm page once, in a settings table, and derives the form,
 * the answer rules and the save lines from it. Reload clears the controls and asks the device for
 * two dumps. ParseLine fills controls from the answers, and its one custom rule reveals the hidden
 * message texts and marks them known. Save and script export both go through WriteSettings. It
 * writes the five plain settings and appends the two texts only when m_bTextsKnown is set, either
 * by an answer or by the user typing.
 */
#include "pages/sensors/PageBattery.h"

#include "app/PageRegistry.h"
#include "pages/kit/FormPage.h"

#include <QLineEdit>

namespace
{

using P = CPageBattery;
using kit::Kind;
using wire::Coding;

// Language-file section that OnInitDialog loads the captions from.
constexpr const char* kSection = "PagePower";
constexpr int kContentWidth = 640;

// Each row holds a control's layout entry. Value rows add the bound member, the answer key with
// the byte where its value starts, and the save format. The byte is one past the key: "$POWDLY" is
// seven bytes, so its value starts at 8, and "$POWALARMSMS " with its space is thirteen. Answer
// keys and save words can differ, as "$SYSBATTSMS " and "%POWERSMSEN" do, so each must be kept on
// its own.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kLabelConfirm, .kind = Kind::Label, .key = "POWDLY", .buddy = P::kEditConfirm } },
    { { .id = P::kEditConfirm, .kind = Kind::Edit }, &P::m_strConfirmSeconds, kit::text("$POWDLY", 8), "%%POWDLY%s\r" },
    { { .id = P::kChkBatteryAlarm, .kind = Kind::Check, .key = "POWEN" }, &P::m_bBatteryAlarm,
        kit::flagOnFirst("$BATEN "), "%%BATEN%d\r" },
    { { .id = P::kLabelResend, .kind = Kind::Label, .key = "POWLS", .buddy = P::kEditResend } },
    { { .id = P::kEditResend, .kind = Kind::Edit }, &P::m_strResendMinutes, kit::text("$POWLS", 7), "%%POWLS%s\r" },
    { { .id = P::kLabelInterval, .kind = Kind::Label, .key = "POWERAS", .buddy = P::kEditInterval } },
    { { .id = P::kEditInterval, .kind = Kind::Edit }, &P::m_strIntervalMinutes, kit::text("$POWAS", 7), "%%POWAS%s\r" },
    { { .id = P::kChkPowerSms, .kind = Kind::Check, .key = "POWSMSEN" }, &P::m_bPowerSms,
        kit::flagOnFirst("$SYSBATTSMS "), "%%POWERSMSEN%d\r" },
    { { .id = P::kLabelAlarmText, .kind = Kind::Label, .key = "POWLOST", .buddy = P::kEditAlarmText, .hidden = true } },
    { { .id = P::kEditAlarmText, .kind = Kind::Edit, .hidden = true }, &P::m_strAlarmText,
        kit::text("$POWALARMSMS ", 13, Coding::Name), kit::coded("%%BATA%s\r", Coding::Name) },
    { { .id = P::kLabelRecoverText,
        .kind = Kind::Label,
        .key = "POWRECOVER",
        .buddy = P::kEditRecoverText,
        .hidden = true } },
    { { .id = P::kEditRecoverText, .kind = Kind::Edit, .hidden = true }, &P::m_strRecoverText,
        kit::text("$POWRECOVERSMS ", 15, Coding::Name), kit::coded("%%BATR%s\r", Coding::Name) },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// A power-lost text also shows both texts and their labels.
constexpr kit::KeyRule kAlarmTextRule { "$POWALARMSMS ", kit::Act::Call, P::kEditAlarmText, 13, Coding::Name };

// The first key found wins.
constexpr auto kParse = kit::keyRules(kSettings,
    { P::kEditConfirm, P::kChkBatteryAlarm, P::kEditResend, kAlarmTextRule, P::kEditRecoverText, P::kEditInterval,
        P::kChkPowerSms });

// The save order of the five plain settings, which differs from the table order. The two texts are
// left out so that WriteSettings can add them only when they are known.
constexpr auto kSave = kit::lines<P>(
    kSettings, { P::kChkPowerSms, P::kEditInterval, P::kEditConfirm, P::kChkBatteryAlarm, P::kEditResend });
// Both texts are written with Coding::Name, as their save formats say, and only after the plain
// settings.
constexpr auto kTexts = kit::lines<P>(kSettings, { P::kEditAlarmText, P::kEditRecoverText });

} // namespace

// The sender gets kSendRounds, and the frame gets the group box, the page icon and both buttons.
CPageBattery::CPageBattery()
    : m_sender(*this, kSendRounds)
    , m_frame(*this, kGroup, kIconPage, { kBtnReload, kBtnSave })
{
    m_frame.setPicture(kit::navigationPicture(18, P::kIconPage));
    // Creates a control for each table row at kContentWidth. Rows marked hidden stay hidden until
    // ParseLine shows them.
    kit::buildForm(*this, m_frame, kSettings, kContentWidth);
    // Save's follow-up also calls Reload, so both buttons end with a fresh read.
    MapCommand(kBtnSave, &CPageBattery::OnSave);
    MapCommand(kBtnReload, &CPageBattery::Reload);
    // Typing, never a text the page sets from an answer.
    for (int id : { kEditAlarmText, kEditRecoverText })
        connect(GetDlgItemAs<QLineEdit>(id), &QLineEdit::textEdited, this, [this] { m_bTextsKnown = true; });
}

bool CPageBattery::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Captions for every row and the group title come from kSection through m_ini.
    kit::loadForm(*this, m_ini, kSettings, kSection, kGroup);
    return true;
}

void CPageBattery::DoDataExchange(DataExchange& dx)
{
    // Moves values between the controls and the bound members in the direction dx gives.
    // ExportScript relies on this through UpdateData(true).
    kit::exchange(dx, *this, kSettings);
}

void CPageBattery::ParseLine(QByteArrayView line)
{
    // The first rule in kParse whose key the line holds acts. Plain rules fill their own control,
    // and the lambda serves the Act::Call rule, kAlarmTextRule.
    kit::applyKeyRules(
        *this, LineView(line), kParse, kit::Match::First, [this](const kit::KeyRule& rule, const LineView& view) {
            // All four are shown together although only the power-lost text arrived. A
            // recovery-text answer on its own fills its edit but leaves it hidden.
            kit::show(*this, { kLabelAlarmText, kLabelRecoverText, kEditAlarmText, kEditRecoverText });
            // From now on WriteSettings and ExportScript include the texts. Nothing on the page
            // sets the flag back to false.
            m_bTextsKnown = true;
            // rule.at is 13, the length of "$POWALARMSMS " with its space, so the decoded text
            // starts right after the key.
            SetDlgItemText(rule.id, wire::decode(view.from(rule.at), rule.coding));
        });
}

// kit::reset empties the table's controls. m_bTextsKnown is not part of the table, so it survives
// a clear.
void CPageBattery::ClearControls()
{
    // The texts and their labels keep their visibility.
    kit::reset(*this, kSettings);
}

// The reset hook does exactly what a reload's clear does.
void CPageBattery::ResetControls()
{
    ClearControls();
}

void CPageBattery::Reload()
{
    // Clearing first means that a setting the dumps do not answer shows empty rather than an old
    // value.
    ClearControls();
    // Both requests go out in one line. toFile 0 with no file sends to the device, and rounds is
    // 0.
    SendLine(0, wire::format("%%DUMP_GPIO\r%%DUMP_ROMSMS\r"), nullptr, 0);
}

void CPageBattery::OnSave()
{
    // Saves through m_sender with PageBusy::Post, then reloads so the controls show what the
    // device now holds.
    kit::save(*this, m_sender, kit::PageBusy::Post, [this] { Reload(); });
}

void CPageBattery::WriteSettings(int toFile, CStdioFile* file)
{
    // The texts only once the page has seen or been given them.
    kit::writeSettings(*this, m_sender, toFile, file, kSave, [this](kit::SettingBlock& block) {
        // Once set by an answer or by typing, the flag stays set for the life of the page.
        if (m_bTextsKnown)
            kit::writeLines(*this, block, kTexts);
    });
}

AckResult CPageBattery::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    // All sending, whether to the device or to a script file, goes through m_sender.
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageBattery::ExportScript(CStdioFile& file)
{
    // A heading line that marks this page's block in the script.
    SendLine(1, wire::format("\r\n//Page Battery alarm\r\n"), &file, 0);
    // Pulls what is on screen into the members so that the script holds the displayed values.
    UpdateData(true);
    // toFile 1 with the file writes the same lines Save would send, with the texts only when they
    // are known.
    WriteSettings(1, &file);
}

// Registers the page under PageId::Battery.
GWX_REGISTER_PAGE(CPageBattery, PageId::Battery)
