/*
 * Every control of the identity-and-time form is described once in kSettings. Control creation,
 * layout, captions, data exchange, reset, parsing (kParse) and saving (kSave) are all driven from
 * that one table. Reload blanks the form and asks for four dumps in one write; the device's
 * answers come back through ParseLine. Save sends the block in kSave order and then reloads. Lines
 * that combine members or shift a value are built by NtpZoneLine and TimeFormatLine rather than by
 * a format string in the table.
 */
#include "pages/basic/PageSystem.h"

#include "app/PageRegistry.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Settings.h"
#include "ui/DigitsOnly.h"

#include <QGridLayout>
#include <QLineEdit>

namespace
{

using P = CPageSystem;
using kit::Kind;
using wire::Coding;

constexpr const char* kSection = "PageMainParams";
constexpr int kContentWidth = 640;

// The 25 zones run +0 to +12 and then -1 to -12. The combo's items are fixed, and the text chosen
// is sent exactly as listed.
constexpr const char* kZones[] = { "+0", "+1", "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9", "+10", "+11", "+12",
    "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8", "-9", "-10", "-11", "-12" };
constexpr const char* kTimeFormats[] = { "MM-DD-YY", "DD-MM-YY", "YY-MM-DD" };
constexpr const char* kTempUnits[] = { "MODEC", "MODEF" };

// A row with a member and a parse rule reads that member from the device. A trailing format
// string, where present, is how kSave sends it. The zone, offset and time format rows have no
// format string of their own.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kLabelDeviceId, .kind = Kind::Label, .key = "UID", .buddy = P::kEditDeviceId } },
    { { .id = P::kEditDeviceId, .kind = Kind::Edit }, &P::m_strDeviceId, kit::text("$DID", 5), "%%ID%s\r" },
    { { .id = P::kLabelDeviceIdHint, .kind = Kind::Label, .key = "UID_DESC" } },
    { { .id = P::kLabelCountryCode, .kind = Kind::Label, .key = "CCODE", .buddy = P::kEditCountryCode } },
    { { .id = P::kEditCountryCode, .kind = Kind::Edit }, &P::m_strCountryCode, kit::text("$CC", 4), "%%CC%s\r" },
    { { .id = P::kLabelHeader, .kind = Kind::Label, .key = "DEVNAME", .buddy = P::kEditHeader } },
    // Header and description travel as UCS-2 hex when the language file says so; plain,
    // they lose their line breaks.
    { { .id = P::kEditHeader, .kind = Kind::Edit }, &P::m_strHeader, kit::text("$HEADER ", 8, Coding::Name),
        kit::coded("%%HEAD%s\r", Coding::Name) },
    { { .id = P::kLabelDesc, .kind = Kind::Label, .key = "MEMO", .buddy = P::kEditDesc } },
    { { .id = P::kEditDesc, .kind = Kind::MultiLineEdit }, &P::m_strDesc, kit::text("$DESC ", 6, Coding::Name),
        kit::coded("%%DESC%s\r", Coding::Name) },
    { { .id = P::kLabelTempUnit,
        .kind = Kind::Label,
        .key = "TEMPMODE",
        .section = "PageETemp",
        .buddy = P::kComboTempUnit } },
    { { .id = P::kComboTempUnit, .kind = Kind::Combo, .section = "PageETemp", .items = kTempUnits }, &P::m_nTempUnit,
        kit::select("$ISTUNIT", 9), "%%ISENSORFAH%d\r" },
    { { .id = P::kLabelNtpZone,
        .kind = Kind::Label,
        .key = "GPRS_NTP_ZONE",
        .section = "PageGPRS",
        .buddy = P::kComboNtpZone } },
    { { .id = P::kComboNtpZone, .kind = Kind::EditCombo, .items = kZones, .fixedItems = true }, &P::m_strNtpZone,
        kit::text("$NTP_ZONE", 10) },
    { { .id = P::kLabelNtpOffset,
        .kind = Kind::Label,
        .key = "GPRS_NTP_DS",
        .section = "PageGPRS",
        .buddy = P::kEditNtpOffset } },
    { { .id = P::kEditNtpOffset, .kind = Kind::Edit }, &P::m_strNtpOffset, kit::text("$NTP_OFFT", 10) },
    { { .id = P::kLabelTimeFormat, .kind = Kind::Label, .key = "TIMEFORMAT", .buddy = P::kComboTimeFormat } },
    { { .id = P::kComboTimeFormat, .kind = Kind::Combo, .items = kTimeFormats, .fixedItems = true }, &P::m_nTimeFormat,
        kit::select("$SYS_TIME ", 10, -1) },
    { { .id = P::kLabelLongitude, .kind = Kind::Label, .key = "LONG", .buddy = P::kEditLongitude } },
    { { .id = P::kEditLongitude, .kind = Kind::Edit }, &P::m_strLongitude, kit::text("$SYSLBS_LONG", 13),
        "%%SYSTEMLONG%s\r" },
    { { .id = P::kLabelLatitude, .kind = Kind::Label, .key = "LAT", .buddy = P::kEditLatitude } },
    { { .id = P::kEditLatitude, .kind = Kind::Edit }, &P::m_strLatitude, kit::text("$SYSLBS_LAT", 12),
        "%%SYSTEMLAT%s\r" },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload } },
};

// The first key found in a line wins.
constexpr auto kParse = kit::keyRules(kSettings,
    { P::kEditDeviceId, P::kEditCountryCode, P::kEditHeader, P::kEditDesc, P::kComboTimeFormat, P::kComboNtpZone,
        P::kEditNtpOffset, P::kComboTempUnit, P::kEditLongitude, P::kEditLatitude });

// This is the order lines go out on Save; latitude goes before longitude. The offset is not listed
// by itself because NtpZoneLine sends it together with the zone.
constexpr auto kSave = kit::lines<P>(kSettings,
    { P::kEditDeviceId, P::kEditCountryCode, P::kEditHeader, P::kEditDesc, P::kComboTempUnit, &P::NtpZoneLine,
        &P::TimeFormatLine, P::kEditLatitude, P::kEditLongitude });

} // namespace

CPageSystem::CPageSystem()
    : m_sender(*this, kSendRounds, kit::PageSender::FileBranch::AppendLfWhenFile)
    , m_frame(*this, kGroup, kIconPage, { kBtnReload, kBtnSave })
{
    kit::createControls(*this, m_frame.body(), kSettings);
    auto* form = kit::formLayout(*this, kSettings);
    form->setRowStretch(form->rowCount(), 1);
    m_frame.body()->setLayout(form);
    m_frame.placeButtons();
    m_frame.setPicture(kit::navigationPicture(35, kIconPage));
    m_frame.setMaximumContentWidth(kContentWidth);
    // The daylight-saving offset edit accepts digits only, so no sign can be typed there.
    SetDigitsOnly(GetDlgItemAs<QLineEdit>(kEditNtpOffset));
    MapCommand(kBtnSave, &CPageSystem::OnSave);
    MapCommand(kBtnReload, &CPageSystem::Reload);
}

bool CPageSystem::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    // Lists with items of their own start with nothing selected, as the others do.
    kit::clear(*this, { kComboTimeFormat, kComboNtpZone, kComboTempUnit });
    // The group caption comes from the TABS section under PAGE_SYS, not from this page's own
    // section.
    SetDlgItemText(kGroup, m_ini.GetString(QStringLiteral("PAGE_SYS"), QStringLiteral("TABS")));
    SetDlgItemAccessibleName(kBtnReload, QStringLiteral("Reload"));
    return true;
}

void CPageSystem::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

void CPageSystem::ParseLine(QByteArrayView line)
{
    // With Match::First, a line that contains more than one known key sets only the control of the
    // first rule listed in kParse.
    kit::applyKeyRules(*this, LineView(line), kParse, kit::Match::First);
}

void CPageSystem::SetDescText(QByteArrayView text)
{
    // The whole line is decoded as it arrives, with no key to strip. The result replaces the
    // edit's text.
    SetDlgItemText(kEditDesc, wire::decode(LineView(text).text(), Coding::Name));
}

void CPageSystem::SetHeaderText(QByteArrayView text)
{
    SetDlgItemText(kEditHeader, wire::decode(LineView(text).text(), Coding::Name));
}

void CPageSystem::ResetControls()
{
    kit::reset(*this, kSettings);
}

void CPageSystem::Reload()
{
    ResetControls();
    // Controls are blanked first, so any setting the four dumps never answer stays empty rather
    // than keeping an old value.
    m_sender.Write(wire::format("%%DUMP_SYS\r%%DUMP_ROMSMS\r%%DUMP_TMP\r%%DUMP_M2M\r"));
}

void CPageSystem::OnSave()
{
    WriteSettings(0, nullptr);
    Reload();
}

QByteArray CPageSystem::NtpZoneLine() const
{
    // For example, zone "+8" with offset "60" gives NTPZONE+8,60. An empty offset still sends the
    // comma.
    return wire::format("%%NTPZONE%s,%s\r", m_strNtpZone, m_strNtpOffset);
}

QByteArray CPageSystem::TimeFormatLine() const
{
    // The combo index counts from 0 but the device counts from 1, so "DD-MM-YY" (index 1) is sent
    // as 2. With nothing selected (-1), 0 is sent.
    return wire::format("%%SYSSMSTIMEFORMAT%d\r", m_nTimeFormat + 1);
}

void CPageSystem::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    // A block that cannot start sends nothing, and the form values read by UpdateData are kept
    // only in the members.
    if (!block)
        return;
    kit::writeLines(*this, block, kSave);
    block.Commit();
}

AckResult CPageSystem::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageSystem::ExportScript(CStdioFile& file)
{
    // The comment heading goes to the file with 0 rounds, before the settings block.
    SendLine(1, wire::format("\r\n//Page System\r\n"), &file, 0);
    WriteSettings(1, &file);
}

GWX_REGISTER_PAGE(CPageSystem, PageId::System)
