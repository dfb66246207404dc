/*
 * Shows the two MMS e-mail recipients in a two-row list and lets the user edit one of them.
 * Answers reach the page through OnRoute, which writes the decoded address into column 1 of the
 * row that the answer names; ResetControls blanks that column. A double click posts the row-edit
 * command. Its handler opens the recipient editor for the selected row and, once the editor is
 * confirmed, sends the new address, blanks the list and asks for the MMS dump again, so the rows
 * show what the device stored.
 */
#include "pages/links/PageEmail.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "ui/InputPhone.h"
#include "ui/ListCtrl.h"

#include <QLabel>
#include <QVBoxLayout>

namespace
{

constexpr const char* kSection = "PageEmail";

constexpr kit::Control kControls[] = {
    { .id = CPageEmail::kStcTitle, .kind = kit::Kind::Label, .key = "Title" },
};

// Column 0 carries the row label made from rowLabel and the row prefix. Column 1 holds the
// address, and it is the only column this page writes.
constexpr int kColumnWidths[] = { 120, 160 };
constexpr int kImages[] = { CPageEmail::kIconRow };
constexpr kit::TableSpec kTable {
    .section = kSection,
    .headingPattern = "LISTC%d",
    .widths = kColumnWidths,
    .rows = CPageEmail::kRowCount,
    .rowLabel = "%d",
    .rowPrefixKey = "NO_X",
    .rowPrefixSection = "SYSCHAR",
    .images = kImages,
    .rowImage = 0,
    .gridLines = false,
};

} // namespace

CPageEmail::CPageEmail()
    : m_sender(*this, kDefaultWaitRounds)
    , m_frame(*this, kGroup, kIconPage, {})
{
    kit::createControls(*this, m_frame.body(), kControls);
    m_listEmails = RegisterControl(kList, new CListCtrl(m_frame.body()));
    m_listEmails->SetSingleSelection(true);
    auto* body = new QVBoxLayout(m_frame.body());
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(GetDlgItem(kStcTitle));
    body->addWidget(m_listEmails, 1);
    m_rows = new kit::RowCommands(*this, *m_listEmails);
    MapCommand(pagectl::kRowEdit, &CPageEmail::OnEditRow);
}

bool CPageEmail::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The captions come from a reader that lives only while the page is made.
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::buildTable(*m_listEmails, ini, kTable);
    m_listEmails->SetExtendedStyle(m_listEmails->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    kit::loadCaptions(*this, ini, kControls, kSection);
    SetDlgItemAccessibleName(kList, GetDlgItemText(kStcTitle));
    return true;
}

void CPageEmail::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    // Answers on any other chain row are ignored. index is passed on unchanged as the list row.
    if (row == RouteRow::C36)
        SetAddress(index, text);
}

void CPageEmail::SetAddress(int row, QByteArrayView text)
{
    // LineView gives the text of the answer, and it is decoded before it goes into column 1 of the
    // named row.
    kit::setCell(*m_listEmails, row, 1, wire::decode(LineView(text).text()));
}

void CPageEmail::ResetControls()
{
    // This blanks column 1 only, across rows 0 to kRowCount - 1, which means rows 0 and 1.
    kit::blank(*m_listEmails, 1, 1, 0, kRowCount - 1);
}

void CPageEmail::OnListDblClk()
{
    // The command is posted rather than run here, so the editor opens only after the current event
    // has been handled.
    PostCommand(pagectl::kRowEdit);
}

AckResult CPageEmail::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageEmail::OnEditRow()
{
    // Without a selected row there is no recipient to edit: nothing is sent.
    m_rows->withRow(m_sender, kRowCount, [this](int r) {
        if (!EditRecipient(*this, m_sender, *m_listEmails, r))
            return;
        // The list is blanked before the dump, so a row that the device does not answer for stays
        // empty.
        ResetControls();
        m_sender.Write(wire::format("%%DUMP_MMS\r"));
    });
}

bool CPageEmail::EditRecipient(CDialog& page, const kit::PageSender& sender, const CListCtrl& list, int r)
{
    CInputPhone dlg(&page);
    dlg.m_bHideAbilities = 1;
    // The editor opens showing the address the row displays now.
    dlg.m_strPhone = list.GetItemText(r, 1);
    if (dlg.DoModal() != IDOK)
        return false;
    page.UpdateData(true);
    // This line waits 3000 rounds instead of the page's own count. For example, row 1 with the
    // address "abc" gives "%EM1abc\r".
    sender.SendLine(0, wire::format("%%EM%d%s\r", r, dlg.m_strPhone), nullptr, 3000);
    return true;
}

GWX_REGISTER_PAGE(CPageEmail, PageId::Email)
