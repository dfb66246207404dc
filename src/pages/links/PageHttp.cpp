/*
 * Maps six HTTP report settings between their controls, the device's answer lines and the command
 * lines that set them, all through the kSettings table. Answers arrive through OnRoute for three
 * route rows or through ParseLine, and the first key rule that matches fills its control. Save
 * opens a device transaction, writes every setting in one block and then calls Reload, which
 * blanks the controls and asks for the HTTP and M2M dumps. Script export writes a heading and the
 * same block into a file.
 */
#include "pages/links/PageHttp.h"

#include "app/PageRegistry.h"
#include "link/Redact.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Settings.h"

#include <QGridLayout>

namespace
{

using P = CPageHttp;
using kit::Kind;

constexpr const char* kSection = "PageHttp";
constexpr int kContentWidth = 560;
constexpr int kSendRounds = 3000;

// Index 0 is Keep-Alive and 1 is Close; the combo's index is the number %HTTPCONNMODE sends.
constexpr const char* kConnItems[] = { "Keep-Alive", "Close" };

constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kLabelUrl, .kind = Kind::Label, .key = "URL", .buddy = P::kEditUrl } },
    { { .id = P::kEditUrl, .kind = Kind::Edit }, &P::m_strUrl, kit::text("$M2M_HTTP_URL", 14), "%%HTTPURL%s\r" },
    { { .id = P::kLabelAuth, .kind = Kind::Label, .key = "AUTH", .buddy = P::kEditAuth } },
    { { .id = P::kEditAuth, .kind = Kind::SecretEdit }, &P::m_strAuth, kit::text("$M2M_HTTP_PWD", 14),
        "%%HTTPPOSTPWD%s\r" },
    { { .id = P::kLabelGroup, .kind = Kind::Label, .key = "GROUP", .buddy = P::kEditGroup } },
    { { .id = P::kEditGroup, .kind = Kind::Edit }, &P::m_strGroup, kit::text("$M2M_HTTP_GID", 14), "%%HTTPGROUP%s\r" },
    { { .id = P::kLabelSim, .kind = Kind::Label, .key = "SIM", .buddy = P::kEditSim } },
    { { .id = P::kEditSim, .kind = Kind::Edit }, &P::m_strSim, kit::text("$M2M_HTTP_SIM", 14), "%%HTTPSIM%s\r" },
    { { .id = P::kLabelConn, .kind = Kind::Label, .key = "CONNECTION", .buddy = P::kCboConn } },
    { { .id = P::kCboConn, .kind = Kind::Combo, .items = kConnItems, .fixedItems = true }, &P::m_nConnMode,
        kit::select("$M2M_HTTP_CON", 14), "%%HTTPCONNMODE%d\r" },
    { { .id = P::kChkPosition, .kind = Kind::Check, .key = "POSITION" }, &P::m_bPositionEnable,
        kit::byteAt("$M2M_HTTPPOSEN", 15), "%%M2MHTTPPOSEN%d\r" },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// Rule order decides which control a line fills, since only the first matching rule acts.
constexpr auto kParse
    = kit::keyRules(kSettings, { P::kEditUrl, P::kEditSim, P::kEditAuth, P::kEditGroup, P::kCboConn, P::kChkPosition });

// Save and scripts write the lines in this order.
constexpr auto kSave
    = kit::lines<P>(kSettings, { P::kEditUrl, P::kEditSim, P::kEditAuth, P::kEditGroup, P::kCboConn, P::kChkPosition });

} // namespace

CPageHttp::CPageHttp()
    : m_sender(*this, kSendRounds)
    , m_frame(*this, kGroup, kIconPage, { kBtnReload, kBtnSave })
{
    // The authentication word is masked in what the tool shows; the wire and scripts
    // carry it as typed.
    AddRedactedWord("%HTTPPOSTPWD");
    // The command and the answer key are both masked, so the word is hidden in either direction.
    AddRedactedWord("$M2M_HTTP_PWD");
    m_frame.setPicture(kit::navigationPicture(kNavImage, kIconPage));
    kit::createControls(*this, m_frame.body(), kSettings);
    m_frame.body()->setLayout(kit::formLayout(*this, kSettings));
    m_frame.placeButtons();
    m_frame.setMaximumContentWidth(kContentWidth);
    MapCommand(kBtnSave, &CPageHttp::OnSave);
    MapCommand(kBtnReload, &CPageHttp::Reload);
}

bool CPageHttp::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    // No connection mode is selected until an answer sets one, so an unread page shows neither
    // Keep-Alive nor Close.
    kit::clearSelection(*this, { kCboConn });
    // The frame caption is the PAGE_HTTP entry of the TABS section.
    SetDlgItemText(kGroup, m_ini.GetString(QStringLiteral("PAGE_HTTP"), QStringLiteral("TABS")));
    return true;
}

void CPageHttp::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

void CPageHttp::OnRoute(RouteRow row, QByteArrayView text, int)
{
    // Lines from any other row are ignored, and so is the index.
    if (row == RouteRow::R1 || row == RouteRow::R4 || row == RouteRow::C2)
        ParseLine(text);
}

void CPageHttp::ParseLine(QByteArrayView line)
{
    kit::applyKeyRules(*this, LineView(line), kParse, kit::Match::First);
}

void CPageHttp::Reload()
{
    // Every control in the table is blanked before the dumps refill it.
    kit::reset(*this, kSettings);
    // Both dump commands go out in one write, each ended by its own CR.
    m_sender.Write(wire::format("%%DUMP_HTTP\r%%DUMP_M2M\r"));
}

void CPageHttp::OnSave()
{
    // The block and the reload after it are one operation of the page.
    const DeviceTransaction transaction = m_sender.Transaction();
    // A refused transaction returns before the page is marked busy or anything is written.
    if (!transaction)
        return;
    m_sender.PostPageBusy();
    WriteSettings(0, nullptr);
    Reload();
}

void CPageHttp::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    // The device takes the service page with forward slashes only; the edit keeps what
    // was typed until the next read.
    m_strUrl.replace(QLatin1Char('\\'), QLatin1Char('/'));
    kit::SettingBlock block(m_sender, toFile, file);
    // Without a block no line is written and Commit is not reached.
    if (!block)
        return;
    kit::writeLines(*this, block, kSave);
    block.Commit();
}

AckResult CPageHttp::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageHttp::ExportScript(CStdioFile& file)
{
    // With toFile 1 the heading goes into the script ahead of the settings.
    SendLine(1, wire::format("\r\n//Page HTTP params\r\n"), &file, 0);
    WriteSettings(1, &file);
}

GWX_REGISTER_PAGE(CPageHttp, PageId::Http)
