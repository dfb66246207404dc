/*
 * Wi-Fi access point page, built from one settings table that gives the controls, the single form
 * layout, the captions, the parse rules and the save lines. Answers reach ParseLine through
 * OnRoute, one item per call. Save holds a device transaction, marks the page busy, writes the
 * seven lines and reloads. The password words are registered for masking in the tool's display.
 */
#include "pages/links/PageWifiAp.h"

#include "app/PageRegistry.h"
#include "link/Redact.h"
#include "pages/kit/Settings.h"

#include <QGridLayout>

namespace
{

using P = CPageWifiAp;
using kit::Kind;

// Language-file section that loadCaptions reads the page's captions from.
constexpr const char* kSection = "PageWifiAp";
constexpr int kContentWidth = 520;

// The item keys are found anywhere in the item text, so "SVREN" is tested before "EN",
// which it contains.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kLabelSsid, .kind = Kind::Label, .key = "SSID", .buddy = P::kEditSsid } },
    { { .id = P::kEditSsid, .kind = Kind::Edit }, &P::m_strSsid, kit::text("SSID", 5), "%%MWIFISSID%s\r" },
    { { .id = P::kLabelPwd, .kind = Kind::Label, .key = "PWD", .buddy = P::kEditPwd } },
    { { .id = P::kEditPwd, .kind = Kind::SecretEdit }, &P::m_strPwd, kit::text("PWD", 4), "%%MWIFIPWD%s\r" },
    { { .id = P::kLabelGwIp, .kind = Kind::Label, .key = "GWIP", .buddy = P::kEditGwIp } },
    { { .id = P::kEditGwIp, .kind = Kind::Edit }, &P::m_strGwIp, kit::text("GWIP", 5), "%%MWIFIGWIP%s\r" },
    { { .id = P::kLabelIpStart, .kind = Kind::Label, .key = "IPS", .buddy = P::kEditIpStart } },
    { { .id = P::kEditIpStart, .kind = Kind::Edit }, &P::m_strIpStart, kit::text("IPS", 4), "%%MWIFIIPS%s\r" },
    { { .id = P::kLabelIpEnd, .kind = Kind::Label, .key = "IPE", .buddy = P::kEditIpEnd } },
    { { .id = P::kEditIpEnd, .kind = Kind::Edit }, &P::m_strIpEnd, kit::text("IPE", 4), "%%MWIFIIPE%s\r" },
    { { .id = P::kChkEnable, .kind = Kind::Check, .key = "ENABLE" }, &P::m_bEnable, kit::byteAt("EN", 3),
        "%%MWIFIEN%d\r" },
    { { .id = P::kChkWeb, .kind = Kind::Check, .key = "WEB" }, &P::m_bWebServer, kit::byteAt("SVREN", 6),
        "%%MWIFISVR%d\r" },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// kChkWeb ("SVREN") comes before kChkEnable ("EN"), as the table comment requires. Because
// ParseLine uses Match::First, an "SVREN" item never also sets the enable box.
constexpr auto kParse = kit::keyRules(
    kSettings, { P::kEditSsid, P::kEditPwd, P::kEditGwIp, P::kEditIpStart, P::kEditIpEnd, P::kChkWeb, P::kChkEnable });

// Order of the seven lines a save or script writes: the five texts, then the access point enable,
// then the web server enable.
constexpr auto kSave = kit::lines<P>(
    kSettings, { P::kEditSsid, P::kEditPwd, P::kEditGwIp, P::kEditIpStart, P::kEditIpEnd, P::kChkEnable, P::kChkWeb });

} // namespace

CPageWifiAp::CPageWifiAp()
    : m_sender(*this, kDefaultWaitRounds)
    , m_frame(*this, kGroup, kit::kIconSave, { kBtnReload, kBtnSave })
{
    // What the tool shows of the access point's password, in the last command and any
    // log it keeps, is masked; the wire and scripts carry it as typed.
    AddRedactedWord("%MWIFIPWD");
    // Masks both the outgoing command word and the device's answer word.
    AddRedactedWord("$MWIFI_AP_PWD");
    m_frame.setPicture(kit::navigationPicture(CPageWifiAp::kNavImage, kit::kIconSave));
    kit::createControls(*this, m_frame.body(), kSettings);
    // The whole table goes into one form grid, since this page has no hidden controls.
    m_frame.body()->setLayout(kit::formLayout(*this, kSettings));
    m_frame.placeButtons();
    m_frame.setMaximumContentWidth(kContentWidth);
    MapCommand(kBtnSave, &CPageWifiAp::OnSave);
    MapCommand(kBtnReload, &CPageWifiAp::OnReload);
}

bool CPageWifiAp::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    // The template's caption, which no language key replaces.
    SetDlgItemText(kGroup, QStringLiteral("Wi-fi"));
    return true;
}

void CPageWifiAp::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

// Only chain row C1 carries items for this page.
void CPageWifiAp::OnRoute(RouteRow row, QByteArrayView text, int)
{
    if (row == RouteRow::C1)
        ParseLine(text);
}

// The first rule whose key is found in the item acts; the rest are skipped.
void CPageWifiAp::ParseLine(QByteArrayView itemText)
{
    kit::applyKeyRules(*this, LineView(itemText), kParse, kit::Match::First);
}

// Resets every control from the table before asking for the access point dump, so stale values do
// not survive a reload.
void CPageWifiAp::OnReload()
{
    kit::reset(*this, kSettings);
    SendLine(0, wire::format("%%DUMP_MWIFI\r"), nullptr, 0);
}

// PostPageBusy is sent before the block, and the reload runs inside the same transaction.
void CPageWifiAp::OnSave()
{
    // The block and the reload after it are one operation of the page.
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction)
        return;
    m_sender.PostPageBusy();
    WriteSettings(0, nullptr);
    OnReload();
}

// UpdateData(true) copies the controls into the members that the lines are formatted from. A block
// that does not open writes nothing, and Commit comes only after every line has been written.
void CPageWifiAp::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    if (!block)
        return;
    kit::writeLines(*this, block, kSave);
    block.Commit();
}

AckResult CPageWifiAp::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageWifiAp::ExportScript(CStdioFile& file)
{
    // A comment line heads this page's part of the script.
    SendLine(1, wire::format("\r\n//Page wifi Ap\r\n"), &file, 0);
    WriteSettings(1, &file);
}

// Registers the page under PageId::WifiAp.
GWX_REGISTER_PAGE(CPageWifiAp, PageId::WifiAp)
