/*
 * Device settings page: Modbus TCP unit id and type, device id, ZyrIO position, NTP and sync
 * enables, the DTU enable with its two time-outs, and NTP settings that are shown but never sent.
 * The settings table drives controls, layout, captions, reset, parsing and save. Reload resets the
 * controls and requests two dumps; ParseLine applies every matching rule to each line. Save holds
 * a transaction, writes nine lines and reloads. m_sender waits kSendRounds unless a call says
 * otherwise.
 */
#include "pages/links/PageZyrIO.h"

#include "app/PageRegistry.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Settings.h"
#include "ui/DigitsOnly.h"

#include <QGridLayout>
#include <QLineEdit>

namespace
{

using P = CPageZyrIO;
using kit::Act;
using kit::Kind;

// Captions come from section PageGPRS.
constexpr const char* kSection = "PageGPRS";
constexpr int kContentWidth = 560;
// Default wait given to m_sender, larger than the kDefaultWaitRounds the Wi-Fi pages use.
constexpr int kSendRounds = 3000;

// The type list's two items. The selected index is what "%M2MMTCPEXTEN" sends and what the
// "$MTCP_EXT " answer selects.
constexpr const char* kTypeItems[] = { "MODTCP_TYPE0", "MODTCP_TYPE1" };

// The enables whose "0" and "1" answers are separate keys carry them as the page's own
// rules below; their answer here only marks them for the reset.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kLabelMtcpUid, .kind = Kind::Label, .key = "MTCPUID", .buddy = P::kEditMtcpUid } },
    { { .id = P::kEditMtcpUid, .kind = Kind::Edit }, &P::m_strModbusTcpUnitId, kit::text("$M2M_TID", 9),
        "%%MODUID%s\r" },
    { { .id = P::kLabelMtcpType, .kind = Kind::Label, .key = "MODTCP_TYPE", .buddy = P::kCboMtcpType } },
    { { .id = P::kCboMtcpType, .kind = Kind::Combo, .items = kTypeItems }, &P::m_nModbusTcpType,
        kit::select("$MTCP_EXT ", 10), "%%M2MMTCPEXTEN%d\r" },
    { { .id = P::kLabelDeviceId, .kind = Kind::Label, .key = "ZYRID", .buddy = P::kEditDeviceId } },
    { { .id = P::kEditDeviceId, .kind = Kind::Edit }, &P::m_strDeviceId, kit::text("$DID", 5), "%%ID%s\r" },
    { { .id = P::kChkZyrIOPos, .kind = Kind::Check, .key = "ZYRIO_GPS" }, &P::m_bZyrIOPosition,
        kit::byteAt("$M2M_ZYRIOPOS ", 14), "%%M2MZYRIOPOS%d\r" },
    { { .id = P::kChkZyrNtp, .kind = Kind::Check, .key = "GPRS_ZYRNTP" }, &P::m_bZyrIONtp,
        kit::byteAt("$M2M_ZYRNTP ", 12), "%%M2MZYRNTPEN%d\r" },
    { { .id = P::kChkSync, .kind = Kind::Check, .key = "SYNC" }, &P::m_bSyncConfig, kit::byteAt("$M2M_SYNCEN ", 12),
        "%%M2MSYNCEN%d\r" },
    { { .id = P::kChkDtu, .kind = Kind::Check, .key = "GPRS_DTU" }, &P::m_bDtuEnable, kit::flag("$GDTU_EN "),
        "%%GDTUEN%d\r" },
    { { .id = P::kLabelFrameTo, .kind = Kind::Label, .key = "FRAMETO", .buddy = P::kEditFrameTo } },
    { { .id = P::kEditFrameTo, .kind = Kind::Edit }, &P::m_strDtuFrameTimeout, kit::text("$M2MD_DTUFRAMETO ", 17),
        "%%M2MDTUFRAMETO%s\r" },
    { { .id = P::kLabelScanTo, .kind = Kind::Label, .key = "SCANTO", .buddy = P::kEditScanTo } },
    { { .id = P::kEditScanTo, .kind = Kind::Edit }, &P::m_strDtuScanTimeout, kit::text("$M2MD_DTUSCANTO ", 16),
        "%%M2MDTUSCANTO%s\r" },
    // Shown and editable, never sent.
    { { .id = P::kChkNtpEn, .kind = Kind::Check, .key = "GPRS_NTPEN" }, &P::m_bNtpEnable, kit::flag("$NTP_EN ") },
    { { .id = P::kLabelNtpSvr, .kind = Kind::Label, .key = "GPRS_NTP_SVRIP", .buddy = P::kEditNtpSvr } },
    { { .id = P::kEditNtpSvr, .kind = Kind::Edit }, &P::m_strNtpServer, kit::text("$NTP_SVR", 9) },
    { { .id = P::kLabelNtpPort, .kind = Kind::Label, .key = "GPRS_NTP_PORT", .buddy = P::kEditNtpPort } },
    { { .id = P::kEditNtpPort, .kind = Kind::Edit }, &P::m_strNtpPort, kit::text("$NTP_PORT", 10) },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// The enable rules match the key together with its value, so "$GDTU_EN 1" checks and "$GDTU_EN 0"
// unchecks, and likewise for "$NTP_EN". ParseLine uses Match::Every, so every rule that matches a
// line acts, not just the first.
constexpr auto kParse = kit::keyRules(kSettings,
    { P::kEditMtcpUid, P::kEditDeviceId, kit::KeyRule { "$GDTU_EN 0", Act::Uncheck, P::kChkDtu },
        kit::KeyRule { "$GDTU_EN 1", Act::Check, P::kChkDtu }, P::kEditFrameTo, P::kEditScanTo, P::kChkZyrIOPos,
        P::kChkZyrNtp, P::kCboMtcpType, kit::KeyRule { "$NTP_EN 1", Act::Check, P::kChkNtpEn },
        kit::KeyRule { "$NTP_EN 0", Act::Uncheck, P::kChkNtpEn }, P::kEditNtpSvr, P::kEditNtpPort, P::kChkSync });

// Nine lines in this order; the NTP enable, server and port have no save format and are never
// sent.
constexpr auto kSave = kit::lines<P>(kSettings,
    { P::kChkZyrIOPos, P::kEditMtcpUid, P::kEditDeviceId, P::kChkDtu, P::kEditFrameTo, P::kEditScanTo, P::kChkZyrNtp,
        P::kCboMtcpType, P::kChkSync });

} // namespace

CPageZyrIO::CPageZyrIO()
    : m_sender(*this, kSendRounds)
    , m_frame(*this, kGroup, kit::kIconSave, { kBtnReload, kBtnSave })
{
    // The frame's picture comes from kNavImage.
    m_frame.setPicture(kit::navigationPicture(kNavImage, kit::kIconSave));
    kit::createControls(*this, m_frame.body(), kSettings);
    m_frame.body()->setLayout(kit::formLayout(*this, kSettings));
    m_frame.placeButtons();
    m_frame.setMaximumContentWidth(kContentWidth);
    // The NTP port edit takes digits only.
    SetDigitsOnly(GetDlgItemAs<QLineEdit>(kEditNtpPort));
    MapCommand(kBtnSave, &CPageZyrIO::OnSave);
    // Reload is mapped directly; this page has no separate OnReload.
    MapCommand(kBtnReload, &CPageZyrIO::Reload);
}

bool CPageZyrIO::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    // The type list starts with no selection until a "$MTCP_EXT " answer picks one.
    kit::clearSelection(*this, { kCboMtcpType });
    // The group title is key PAGE_ZYRIO of section TABS.
    SetDlgItemText(kGroup, m_ini.GetString(QStringLiteral("PAGE_ZYRIO"), QStringLiteral("TABS")));
    return true;
}

void CPageZyrIO::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

void CPageZyrIO::ParseLine(QByteArrayView line)
{
    kit::applyKeyRules(*this, LineView(line), kParse, kit::Match::Every);
}

// Resets every table control, including the enables that are parsed through the page's own rules.
void CPageZyrIO::ResetControls()
{
    kit::reset(*this, kSettings);
}

void CPageZyrIO::Reload()
{
    ResetControls();
    // Both dump requests go in a single send.
    SendLine(0, wire::format("%%DUMP_SYS\r%%DUMP_M2M\r"), nullptr, 0);
}

// Unlike the access point page, no page-busy notice is posted before the block.
void CPageZyrIO::OnSave()
{
    // The block and the reload after it are one operation of the page.
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction)
        return;
    WriteSettings(0, nullptr);
    Reload();
}

void CPageZyrIO::WriteSettings(int toFile, CStdioFile* file)
{
    // Copies the controls into the members the lines are formatted from. A block that does not
    // open writes nothing, and Commit comes only after all nine lines.
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    if (!block)
        return;
    kit::writeLines(*this, block, kSave);
    block.Commit();
}

AckResult CPageZyrIO::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageZyrIO::ExportScript(CStdioFile& file)
{
    // A comment line heads this page's part of the script, followed by the same nine lines a save
    // sends.
    SendLine(1, wire::format("\r\n//Page ZyrIO\r\n"), &file, 0);
    WriteSettings(1, &file);
}

// Registers the page under PageId::ZyrIO.
GWX_REGISTER_PAGE(CPageZyrIO, PageId::ZyrIO)
