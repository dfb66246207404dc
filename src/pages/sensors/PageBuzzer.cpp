/*
 * Describes the buzzer enable check and time edit once, in a settings table, and derives the form,
 * the answer rules and the save lines from it. Answers reach ParseLine directly or through
 * OnRoute, which passes on whole lines for rows C7 and C8 only. Save sends both settings, then
 * clears the controls and asks for a system dump so that they refill from the device.
 */
#include "pages/sensors/PageBuzzer.h"

#include "app/PageRegistry.h"
#include "pages/kit/FormPage.h"

namespace
{

using P = CPageBuzzer;
using kit::Kind;

constexpr const char* kSection = "PageBuzzer";
constexpr int kContentWidth = 520;

// The time value starts at byte 9, right after the nine-byte key "$BUZZERT " with its space. The
// enable uses kit::flag on "$IBUZ ".
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kChkEnable, .kind = Kind::Check, .key = "SOUND_EN" }, &P::m_bBuzzerEnable, kit::flag("$IBUZ "),
        "%%BUZEN%d\r" },
    { { .id = P::kLabelTime, .kind = Kind::Label, .key = "BUZT", .buddy = P::kEditTime } },
    { { .id = P::kEditTime, .kind = Kind::Edit }, &P::m_strBuzzerTime, kit::text("$BUZZERT ", 9), "%%BUZT%s\r" },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
};

// The device answers the enable as "$IBUZ" and the time as "$BUZZERT"; the first key
// found wins.
constexpr auto kParse = kit::keyRules(kSettings, { P::kChkEnable, P::kEditTime });
constexpr auto kSave = kit::lines<P>(kSettings, { P::kChkEnable, P::kEditTime });

} // namespace

CPageBuzzer::CPageBuzzer()
    : m_sender(*this, kSendRounds)
    , m_frame(*this, kGroup, kIconPage, { kBtnSave })
{
    m_frame.setPicture(kit::navigationPicture(16, P::kIconPage));
    kit::buildForm(*this, m_frame, kSettings, kContentWidth);
    MapCommand(kBtnSave, &CPageBuzzer::OnSave);
}

bool CPageBuzzer::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::loadForm(*this, m_ini, kSettings, kSection, kGroup, "Title");
    return true;
}

void CPageBuzzer::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

void CPageBuzzer::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    // Rows other than C7 and C8 are ignored, and index is unused.
    if (row == RouteRow::C7 || row == RouteRow::C8)
        ParseLine(text);
}

void CPageBuzzer::ParseLine(QByteArrayView line)
{
    // The first of kParse's keys found in the line fills its control, and the rest are not tried.
    kit::applyKeyRules(*this, LineView(line), kParse, kit::Match::First);
}

void CPageBuzzer::ResetControls()
{
    kit::reset(*this, kSettings);
}

void CPageBuzzer::OnSave()
{
    kit::save(*this, m_sender, kit::PageBusy::Post, [this] {
        // Clearing before the dump means that a setting the device does not report back stays
        // empty.
        ResetControls();
        // Unlike the export heading, this request uses kSendRounds rather than 0.
        SendLine(0, wire::format("%%DUMP_SYS\r"), nullptr, kSendRounds);
    });
}

void CPageBuzzer::WriteSettings(int toFile, CStdioFile* file)
{
    kit::writeSettings(*this, m_sender, toFile, file, kSave);
}

AckResult CPageBuzzer::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageBuzzer::ExportScript(CStdioFile& file)
{
    SendLine(1, wire::format("\r\n//Page Buzzer Siren\r\n"), &file, 0);
    UpdateData(true);
    // toFile 1 writes both save lines into the script instead of sending them.
    WriteSettings(1, &file);
}

GWX_REGISTER_PAGE(CPageBuzzer, PageId::Buzzer)
