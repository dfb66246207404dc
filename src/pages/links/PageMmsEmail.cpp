/*
 * Runs the MMS centre page: builds its form, its two preset buttons and its two-row recipient
 * list, and sends the device its MMS centre values. Save, the presets, edit and delete each run
 * under a device transaction and end with Reload. Reload blanks the list and the edits and then
 * asks the device for its phone and MMS centre dumps. Save first copies the edits into the
 * members, then sends the centre's joined URL and port line, followed by the gateway, APN, user
 * and password lines.
 */
#include "pages/links/PageMmsEmail.h"

#include "app/PageRegistry.h"
#include "link/Redact.h"
#include "pages/kit/Cells.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Settings.h"
#include "pages/kit/Table.h"
#include "pages/links/PageEmail.h"
#include "ui/ListCtrl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{

using P = CPageMmsEmail;
using kit::Kind;

// The labels' and buttons' captions are read from this section, and so is the group title.
constexpr const char* kSection = "PageMmsEmail";
constexpr int kContentWidth = 640;

constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kLabelUrl, .kind = Kind::Label, .key = "MMSC_URL", .buddy = P::kEditUrl } },
    { { .id = P::kEditUrl, .kind = Kind::Edit }, &P::m_strMmscUrl },
    { { .id = P::kLabelPort, .kind = Kind::Label, .key = "MMSC_PORT", .buddy = P::kEditPort } },
    { { .id = P::kEditPort, .kind = Kind::Edit }, &P::m_strMmscPort },
    { { .id = P::kLabelGateway, .kind = Kind::Label, .key = "MMSC_GW", .buddy = P::kEditGateway } },
    { { .id = P::kEditGateway, .kind = Kind::Edit }, &P::m_strMmscGateway, {}, "%%MMSGATE%s\r" },
    { { .id = P::kLabelApn, .kind = Kind::Label, .key = "MMSC_APN", .buddy = P::kEditApn } },
    { { .id = P::kEditApn, .kind = Kind::Edit }, &P::m_strMmscApn, {}, "%%MMSAPN%s\r" },
    { { .id = P::kLabelUid, .kind = Kind::Label, .key = "MMSC_UID", .buddy = P::kEditUid } },
    { { .id = P::kEditUid, .kind = Kind::Edit }, &P::m_strMmscUid, {}, "%%MMSUID%s\r" },
    { { .id = P::kLabelPwd, .kind = Kind::Label, .key = "MMSC_PWD", .buddy = P::kEditPwd } },
    { { .id = P::kEditPwd, .kind = Kind::SecretEdit }, &P::m_strMmscPwd, {}, "%%MMSPWD%s\r" },
    { { .id = P::kBtnMobile, .kind = Kind::Button, .fixed = "China Mobile" } },
    { { .id = P::kBtnUnicom, .kind = Kind::Button, .fixed = "China Unicomm" } },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// Save's lines go out in this order: the centre's URL and port joined by MmscLine, then the
// gateway, APN, user and password lines built from their settings' patterns. URL and port carry no
// pattern of their own, so they go out only in the joined line.
constexpr auto kSave
    = kit::lines<P>(kSettings, { &P::MmscLine, P::kEditGateway, P::kEditApn, P::kEditUid, P::kEditPwd });

constexpr int kColumnWidths[] = { 120, 260 };
constexpr int kImages[] = { CPageMmsEmail::kIconRow };
// The recipient list reads its headings from the e-mail page's section. It has two rows and two
// columns, 120 and 260 wide, with no grid lines.
constexpr kit::TableSpec kTable {
    .section = "PageEmail",
    .headingPattern = "LISTC%d",
    .widths = kColumnWidths,
    .rows = CPageMmsEmail::kRowCount,
    .rowPrefixKey = "NO_X",
    .rowPrefixSection = "SYSCHAR",
    .images = kImages,
    .rowImage = 0,
    .gridLines = false,
};

} // namespace

CPageMmsEmail::CPageMmsEmail()
    : m_sender(*this, kDefaultWaitRounds)
    , m_frame(*this, kGroup, 0, { kBtnReload, kBtnSave })
{
    // What the tool shows of the MMS password (the last command, any log it keeps) is
    // masked; the wire carries it as typed.
    AddRedactedWord("%MMSPWD");
    AddRedactedWord("$MMSPWD");
    kit::createControls(*this, m_frame.body(), kSettings);
    m_frame.placeButtons();
    m_listRecipients = RegisterControl(kList, new CListCtrl(m_frame.body()));
    m_listRecipients->SetSingleSelection(true);

    auto* body = new QVBoxLayout(m_frame.body());
    body->setContentsMargins(0, 0, 0, 0);
    std::vector<kit::Control> fields;
    // Only labels and edits go into the form grid, in table order; the frame places Save and
    // Reload, and the presets row below holds the carrier buttons.
    for (const auto& s : kSettings) {
        if (s.control.kind == Kind::Label || s.control.kind == Kind::Edit || s.control.kind == Kind::SecretEdit)
            fields.push_back(s.control);
    }
    QGridLayout* form = kit::formLayout(*this, fields);
    // The last grid row gets no stretch, so spare height goes to the list, which is added below
    // with stretch 1.
    form->setRowStretch(form->rowCount() - 1, 0);
    body->addLayout(form);
    // The two carrier presets sit left-aligned on one row; the trailing stretch keeps them from
    // spreading out.
    auto* presets = new QHBoxLayout;
    presets->addWidget(GetDlgItem(kBtnMobile));
    presets->addWidget(GetDlgItem(kBtnUnicom));
    presets->addStretch(1);
    body->addLayout(presets);
    body->addWidget(m_listRecipients, 1);
    m_frame.setMaximumContentWidth(kContentWidth);

    m_rows = new kit::RowCommands(*this, *m_listRecipients);
    MapCommand(kBtnReload, &CPageMmsEmail::Reload);
    MapCommand(kBtnSave, &CPageMmsEmail::OnSave);
    MapCommand(kBtnMobile, &CPageMmsEmail::OnCarrierMobile);
    MapCommand(kBtnUnicom, &CPageMmsEmail::OnCarrierUnicom);
    MapCommand(pagectl::kRowEdit, &CPageMmsEmail::OnEditRow);
    MapCommand(pagectl::kRowDelete, &CPageMmsEmail::OnDeleteRow);
}

bool CPageMmsEmail::OnInitDialog()
{
    // The language file must be open before the table, captions and titles below read from m_ini.
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::buildTable(*m_listRecipients, m_ini, kTable);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    // The group title is the TITLE key of this page's section, while the list's accessible name
    // comes from the e-mail page's section.
    SetDlgItemText(kGroup, m_ini.GetString(QStringLiteral("TITLE"), QString::fromLatin1(kSection)));
    SetDlgItemAccessibleName(kList, m_ini.GetString(QStringLiteral("Title"), QStringLiteral("PageEmail")));
    m_rows->setMenu({ { pagectl::kRowDelete, m_ini.GetString(QStringLiteral("DELETE"), QStringLiteral("Buttons")) } });
    return true;
}

void CPageMmsEmail::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

QByteArray CPageMmsEmail::MmscLine() const
{
    // Each %% becomes one %, so URL u and port 80 give %MMSCu,80\r.
    return wire::format("%%MMSC%s,%s\r", m_strMmscUrl, m_strMmscPort);
}

void CPageMmsEmail::Reload()
{
    // The recipient cells and the six edits are blanked before the request, so nothing from before
    // it stays on screen.
    kit::blank(*m_listRecipients, 1, 1, 0, kRowCount - 1);
    kit::clear(*this, { kEditUrl, kEditPort, kEditGateway, kEditUid, kEditPwd, kEditApn });
    m_sender.Write(wire::format("%%DUMP_PHONE\r%%DUMP_MMSC\r"));
}

void CPageMmsEmail::OnSave()
{
    // When no transaction is granted, nothing is sent and nothing is reloaded. The transaction
    // stays held through the writes and the Reload that follows.
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction)
        return;
    m_sender.PostPageBusy();
    WriteSettings();
    Reload();
}

void CPageMmsEmail::WriteSettings()
{
    // The controls are copied into the members first, because the lines are built from the
    // members.
    UpdateData(true);
    kit::SettingBlock block(m_sender, 0, nullptr);
    // A block that fails to open stops the save before any line is built.
    if (!block)
        return;
    kit::writeLines(*this, block, kSave);
    block.Commit();
}

AckResult CPageMmsEmail::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageMmsEmail::SendPreset(QByteArrayView command)
{
    // This uses the same guard as Save: with no transaction the preset is not sent, and the Reload
    // after it runs inside the transaction.
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction)
        return;
    SendLine(0, command, nullptr, 0);
    Reload();
}

void CPageMmsEmail::OnCarrierMobile()
{
    SendPreset(wire::format("%%CNMMSC\r"));
}

void CPageMmsEmail::OnCarrierUnicom()
{
    SendPreset(wire::format("%%UNI3GMMSC\r"));
}

void CPageMmsEmail::OnListDblClk()
{
    // Posting kRowEdit sends the double click through the same handler as the row command.
    PostCommand(pagectl::kRowEdit);
}

void CPageMmsEmail::OnEditRow()
{
    // Without a selected row there is no recipient to edit: nothing is sent.
    m_rows->withRow(m_sender, kRowCount, [this](int r) {
        // The e-mail page's shared editor does the editing and sending; the list is read again
        // only when it returns true.
        if (CPageEmail::EditRecipient(*this, m_sender, *m_listRecipients, r))
            Reload();
    });
}

void CPageMmsEmail::OnDeleteRow()
{
    m_rows->withRow(m_sender, kRowCount, [this](int r) {
        // The delete line carries the row number, 0 or 1. Unlike the page's other lines, it ends
        // in CR LF.
        SendLine(0, wire::format("%%EM%d\r\n", r), nullptr, 0);
        Reload();
    });
}

GWX_REGISTER_PAGE(CPageMmsEmail, PageId::MmsEmail)
