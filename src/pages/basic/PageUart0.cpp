/*
 * A two-field form for the first serial port: the speed (read from "$BPS") and the parity (read
 * from "$PARITY"), both carried in the system dump. Reload and Save each open a device
 * transaction, and each stops at once if the sender refuses one. Save sends the block and then
 * reloads inside its own transaction. ExportScript writes the same block to a file under a comment
 * heading, using whatever the controls hold.
 */
#include "pages/basic/PageUart0.h"

#include "app/PageRegistry.h"
#include "pages/kit/Settings.h"

#include <QGridLayout>

namespace
{

using P = CPageUart0;
using kit::Kind;

// The five parity captions are looked up under the SYSCHAR section. The selected index, 0 to 4, is
// the value sent in the parity line.
constexpr const char* kParityItems[] = { "PARITY0", "PARITY1", "PARITY2", "PARITY3", "PARITY4" };

constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kLabelBaud, .kind = Kind::Label, .key = "BPS", .buddy = P::kEditBaud } },
    { { .id = P::kEditBaud, .kind = Kind::Edit }, &P::m_strBaud, kit::text("$BPS", 5) },
    { { .id = P::kLabelParity, .kind = Kind::Label, .key = "PARITY", .buddy = P::kComboParity } },
    { { .id = P::kComboParity, .kind = Kind::Combo, .section = "SYSCHAR", .items = kParityItems }, &P::m_nParity,
        kit::select("$PARITY", 8) },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload } },
};

// Both rules come from kSettings; with Match::First, a line that holds both keys sets only the
// baud edit.
constexpr auto kParse = kit::keyRules(kSettings, { P::kEditBaud, P::kComboParity });

constexpr int kContentWidth = 420;

} // namespace

CPageUart0::CPageUart0()
    : m_sender(*this, kSendRounds, kit::PageSender::FileBranch::AppendLfWhenFile)
    , m_frame(*this, kGroup, kIconPage, { kBtnReload, kBtnSave })
{
    kit::createControls(*this, m_frame.body(), kSettings);
    auto* form = kit::formLayout(*this, kSettings);
    form->setRowStretch(form->rowCount(), 1);
    m_frame.body()->setLayout(form);
    m_frame.placeButtons();
    m_frame.setMaximumContentWidth(kContentWidth);
    MapCommand(kBtnSave, &CPageUart0::OnSave);
    MapCommand(kBtnReload, &CPageUart0::Reload);
}

bool CPageUart0::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kSettings, "PageMainParams");
    // No parity is selected until the device sends one.
    kit::clear(*this, kComboParity);
    // The page has no caption of its own in the template; its frame names the port.
    SetDlgItemText(kGroup, QStringLiteral("COM0"));
    SetDlgItemAccessibleName(kBtnReload, QStringLiteral("Reload"));
    return true;
}

void CPageUart0::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

void CPageUart0::ParseLine(QByteArrayView line)
{
    kit::applyKeyRules(*this, LineView(line), kParse, kit::Match::First);
}

void CPageUart0::ResetControls()
{
    kit::reset(*this, kSettings);
}

void CPageUart0::Reload()
{
    // The dump request waits for its answer: one device operation, joined by a Save's.
    const DeviceTransaction transaction = m_sender.Transaction();
    // Without a transaction, the controls are neither cleared nor refreshed, so they keep their
    // old values.
    if (!transaction)
        return;
    ResetControls();
    // The dump request is sent with 0 rounds.
    SendLine(0, wire::format("%%DUMP_SYS\r"), nullptr, 0);
}

void CPageUart0::OnSave()
{
    // The block and the reload after it are one device operation.
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction)
        return;
    WriteSettings(0, nullptr);
    Reload();
}

void CPageUart0::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    if (!block)
        return;
    // A parity the device never sent (nothing selected) is left out.
    if (m_nParity >= 0 && m_nParity <= 4)
        block.Line(wire::format("%%UP%d\r", m_nParity));
    // The speed is always sent, even when the edit is empty. It follows the parity line.
    block.Line(wire::format("%%UB%s\r", m_strBaud));
    block.Commit();
}

AckResult CPageUart0::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageUart0::ExportScript(CStdioFile& file)
{
    SendLine(1, wire::format("\r\n//Page Com0\r\n"), &file, 0);
    // WriteSettings reads the controls itself, so the file gets what the page currently shows.
    WriteSettings(1, &file);
}

GWX_REGISTER_PAGE(CPageUart0, PageId::Uart0)
