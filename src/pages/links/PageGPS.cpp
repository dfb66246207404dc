/*
 * Reads and writes the device's GPS settings: two switches, the position report action and the
 * time-out after which a fix counts as invalid. Incoming lines go through kParse, where only the
 * first rule whose key the line holds acts; the two action keys call SetAction, which splits the
 * record and fills three edits, while the other rules fill their own controls. Save and script
 * export both run WriteSettings, which copies the controls into the members and writes four lines
 * in one block; Save then calls Reload, which clears the controls and asks for the GPS dump. A
 * 2000 ms timer enables speed and distance only while the report timer is above zero.
 */
#include "pages/links/PageGPS.h"

#include "app/PageRegistry.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Settings.h"
#include "pages/kit/Table.h"

#include <QGridLayout>

namespace
{

using P = CPageGPS;
using kit::Kind;

constexpr const char* kSection = "PageGPS";
constexpr int kContentWidth = 520;
constexpr int kSendRounds = 3000;
enum Tag { kAction = 1 };

// The report action's three edits share one answer line and one command, made by the
// page; their settings carry no answer of their own.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kChkEnable, .kind = Kind::Check, .key = "ENABLE" }, &P::m_bGpsEnable, kit::byteAt("$GPS_EN ", 8),
        "%%GPSENABLE%d\r" },
    { { .id = P::kChkClock, .kind = Kind::Check, .key = "NTP" }, &P::m_bGpsClock, kit::byteAt("$GPS_NTP ", 9),
        "%%GPSNTP%d\r" },
    { { .id = P::kLabelTimer, .kind = Kind::Label, .key = "TIMER", .buddy = P::kEditTimer } },
    { { .id = P::kEditTimer, .kind = Kind::Edit }, &P::m_strReportTimer },
    { { .id = P::kStcTimerDesc, .kind = Kind::Label, .key = "TIMERDESC" } },
    { { .id = P::kLabelSpeed, .kind = Kind::Label, .key = "SPEED", .buddy = P::kEditSpeed } },
    { { .id = P::kEditSpeed, .kind = Kind::Edit }, &P::m_strSpeed },
    { { .id = P::kLabelDistance, .kind = Kind::Label, .key = "DISTANCE", .buddy = P::kEditDistance } },
    { { .id = P::kEditDistance, .kind = Kind::Edit }, &P::m_strDistance },
    { { .id = P::kLabelValidTo, .kind = Kind::Label, .key = "INVALIDTIMER", .buddy = P::kEditValidTo } },
    { { .id = P::kEditValidTo, .kind = Kind::Edit }, &P::m_strValidTimeout, kit::text("$GPS_VALIDTO ", 13),
        "%%GPSVALIDTO%s\r" },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// Rules are tried in this order, and with Match::First only the first matching one acts; both
// action keys are 13 characters long, so the record text starts right after the key.
constexpr auto kParse = kit::keyRules(kSettings,
    { P::kChkClock, P::kChkEnable, kit::KeyRule { "$3GS_GPSTACT ", kit::Act::Call, kAction, 13 },
        kit::KeyRule { "$GPS_GPSTACT ", kit::Act::Call, kAction, 13 }, P::kEditValidTo });

// Five fields cut at blanks and commas, 31 characters each: the timer, two fields the
// page does not show, the speed and the distance.
constexpr kit::Record kActionRecord { .key = "$GPS_GPSTACT ", .at = 13, .split = kit::Split::Fields, .fields = 5 };

} // namespace

CPageGPS::CPageGPS()
    : m_sender(*this, kSendRounds)
    , m_frame(*this, kGroup, kit::kIconSave, { kBtnReload, kBtnSave })
{
    // The form layout is built from the same table after the controls exist.
    kit::createControls(*this, m_frame.body(), kSettings);
    m_frame.body()->setLayout(kit::formLayout(*this, kSettings));
    m_frame.placeButtons();
    m_frame.setMaximumContentWidth(kContentWidth);
    MapCommand(kBtnSave, &CPageGPS::OnSave);
    MapCommand(kBtnReload, &CPageGPS::Reload);
}

bool CPageGPS::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Starts the follow timer that runs OnTimer every kTimerFollowMs, 2000 ms.
    SetTimer(kTimerFollow, kTimerFollowMs);
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    // The group caption is fixed text, not a language-file entry.
    SetDlgItemText(kGroup, QStringLiteral("GPS"));
    return true;
}

void CPageGPS::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

void CPageGPS::OnTimer(int)
{
    // UpdateData(true) copies the edits into the members so the check sees what is typed now: a
    // timer of "30" enables speed and distance, "0" disables them.
    UpdateData(true);
    kit::enable(*this, { kEditSpeed, kEditDistance }, kit::leadingInt(m_strReportTimer) > 0);
}

void CPageGPS::SetAction(QByteArrayView text)
{
    // Fields 1 and 2 are split but not shown; fields.value returns an empty array for a missing
    // field, so a record with fewer than five fields never indexes past the list.
    const QList<QByteArray> fields = kit::splitRecord(text, kActionRecord);
    SetDlgItemText(kEditTimer, wire::decode(fields.value(0)));
    SetDlgItemText(kEditSpeed, wire::decode(fields.value(3)));
    SetDlgItemText(kEditDistance, wire::decode(fields.value(4)));
}

void CPageGPS::ParseLine(QByteArrayView line)
{
    // The callback gets the text after the matching action key and fills the three action edits
    // from it.
    kit::applyKeyRules(*this, LineView(line), kParse, kit::Match::First,
        [this](const kit::KeyRule& rule, const LineView& view) { SetAction(view.from(rule.at)); });
}

void CPageGPS::ResetControls()
{
    kit::uncheck(*this, { kChkEnable, kChkClock });
    kit::clearText(*this, { kEditTimer, kEditSpeed, kEditDistance, kEditValidTo });
}

void CPageGPS::Reload()
{
    ResetControls();
    // The controls are cleared first so a value the dump does not carry does not linger.
    SendLine(0, wire::format("%%DUMP_GPS\r"), nullptr, 0);
}

void CPageGPS::OnSave()
{
    // The block and the reload after it are one operation of the page.
    const DeviceTransaction transaction = m_sender.Transaction();
    // A refused transaction writes nothing and asks for no dump.
    if (!transaction)
        return;
    WriteSettings(0, nullptr);
    Reload();
}

// Speed, then distance, then the timer: speed 60, distance 500 and timer 30 give
// "%GPSACTION60,500,30,40,0" followed by CR.
QByteArray CPageGPS::ActionLine() const
{
    // Speed and distance are sent even while they are disabled.
    return wire::format("%%GPSACTION%s,%s,%s,40,0\r", m_strSpeed, m_strDistance, m_strReportTimer);
}

void CPageGPS::WriteSettings(int toFile, CStdioFile* file)
{
    // The members must hold the controls' values before they are formatted.
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    // Without a block nothing is written and Commit is not reached.
    if (!block)
        return;
    // The lines go in a fixed order, enable, clock, action, validity time-out, built here rather
    // than from the format strings in kSettings; each check is sent as 0 or 1.
    block.Line(wire::format("%%GPSENABLE%d\r", m_bGpsEnable ? 1 : 0));
    block.Line(wire::format("%%GPSNTP%d\r", m_bGpsClock ? 1 : 0));
    block.Line(ActionLine());
    block.Line(wire::format("%%GPSVALIDTO%s\r", m_strValidTimeout));
    block.Commit();
}

AckResult CPageGPS::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageGPS::ExportScript(CStdioFile& file)
{
    // With toFile 1 the heading goes into the script ahead of the settings.
    SendLine(1, wire::format("\r\n//Page GPS\r\n"), &file, 0);
    WriteSettings(1, &file);
}

GWX_REGISTER_PAGE(CPageGPS, PageId::GPS)
