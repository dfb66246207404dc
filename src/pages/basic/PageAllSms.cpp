/*
 * Shows the device's stored texts in one list and keeps its system words in a second, hidden list.
 * Reload clears both and asks for two dumps; replies arrive through OnRoute, where each line's
 * leading index and decoded text go into the row of that index. Editing or deleting a row sends
 * one %S line for it and reloads, and ExportScript writes one such line per row.
 */
#include "pages/basic/PageAllSms.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Wire.h"
#include "platform/StdioFile.h"
#include "ui/DataTipListCtrl.h"
#include "ui/InputSms.h"

#include <QVBoxLayout>

namespace
{

using P = CPageAllSms;

constexpr const char* kSection = "PageSms";

constexpr kit::Control kControls[] = {
    { .id = P::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
};

constexpr int kLabelWidth = 120;
constexpr int kTextWidth = 220;
constexpr int kWordWidth = 280;
constexpr int kContentWidth = 640;

// A text as the device sends it: its index (leading digits) and the text one
// character after them, decoded.
struct IndexedText {
    qint64 index;
    QString text;
};
std::optional<IndexedText> indexedText(QByteArrayView value)
{
    const auto indexed = kit::leadingIndex(LineView(value).text(), 11);
    // A value without leading digits yields nothing, so both setters ignore the line.
    if (!indexed)
        return std::nullopt;
    return IndexedText { indexed->index, wire::decode(indexed->rest, wire::Coding::Name) };
}

void buildColumns(CListCtrl& list, CIniFile& ini, int textWidth)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    list.SetImageList({ kit::icon(P::kIconText) });
    const int widths[] = { kLabelWidth, textWidth };
    // Only m_listSms is a data-tip list, so m_listSysChar's headings take the plain InsertColumn
    // branch.
    for (int c = 0; c < 2; ++c) {
        const QString heading = ini.GetString(QStringLiteral("LISTC%1").arg(c), QString::fromLatin1(kSection));
        // A data-tip list gives its headings tips.
        if (auto* tips = qobject_cast<CDataTipListCtrl*>(&list))
            tips->InsertColumnWithTip(c, heading, LVCFMT_LEFT, widths[c]);
        else
            list.InsertColumn(c, heading, LVCFMT_LEFT, widths[c]);
    }
}

} // namespace

CPageAllSms::CPageAllSms()
    : m_sender(*this, kSendRounds)
    , m_frame(*this, kGroup, kIconPage, { kBtnReload })
{
    kit::createControls(*this, m_frame.body(), kControls);
    m_frame.placeButtons();
    m_frame.setPicture(kit::navigationPicture(28, kIconPage));
    m_listSms = RegisterControl(kList, new CDataTipListCtrl(m_frame.body()));
    m_listSysChar = RegisterControl(kListSysChar, new CListCtrl(m_frame.body()));
    // The word list is never added to the layout; replies still fill it but it is not shown.
    m_listSysChar->hide();
    auto* column = new QVBoxLayout(m_frame.body());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_listSms, 1);
    m_frame.setMaximumContentWidth(kContentWidth);

    m_rows = new kit::RowCommands(*this, *m_listSms);
    MapCommand(pagectl::kRowEdit, &CPageAllSms::OnEditText);
    MapCommand(pagectl::kRowDelete, &CPageAllSms::OnDeleteText);
    MapCommand(kBtnReload, &CPageAllSms::Reload);
}

bool CPageAllSms::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    buildColumns(*m_listSms, m_ini, kTextWidth);
    buildColumns(*m_listSysChar, m_ini, kWordWidth);
    m_strRowPrefix = m_ini.GetString(QStringLiteral("NO_X"), QStringLiteral("SYSCHAR"));
    // The word list gets all kSysCharCount rows up front, while the text list grows as replies
    // name indices.
    for (int n = 0; n < kSysCharCount; ++n)
        m_listSysChar->InsertItem(n, rowLabel(n), 0);
    const QString title = m_ini.GetString(QStringLiteral("PAGE_SMS"), QStringLiteral("TABS"));
    SetDlgItemText(kGroup, title);
    m_listSms->setAccessibleName(title);
    // The row menu offers only Delete; editing is reached through kRowEdit, mapped in the
    // constructor.
    m_rows->setMenu({ { pagectl::kRowDelete, m_ini.GetString(QStringLiteral("DELETE"), QStringLiteral("Buttons")) } });
    return true;
}

QString CPageAllSms::rowLabel(int row) const
{
    // The label is the NO_X prefix plus the row number, so with the prefix "No." row 3 reads
    // "No.3".
    return m_strRowPrefix + QString::number(row);
}

void CPageAllSms::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    // Other route rows are ignored, and the index argument is not used: the index comes from the
    // text itself.
    if (row == RouteRow::C52)
        SetSmsText(text);
    else if (row == RouteRow::C53)
        SetSysCharText(text);
}

void CPageAllSms::SetSmsText(QByteArrayView value)
{
    const auto sms = indexedText(value);
    // Indices past kLastText are dropped. Rows are appended until the index exists: with 2 rows
    // and index 4, rows 2, 3 and 4 are added, each labelled, and then row 4's text cell is set.
    if (!sms || sms->index > kLastText)
        return;
    while (m_listSms->GetItemCount() < sms->index + 1) {
        const int n = m_listSms->GetItemCount();
        m_listSms->InsertItem(n, rowLabel(n), 0);
    }
    kit::setCell(*m_listSms, sms->index, 1, sms->text);
}

void CPageAllSms::SetSysCharText(QByteArrayView value)
{
    // No rows are added here; the word list's rows come from OnInitDialog.
    if (const auto word = indexedText(value))
        kit::setCell(*m_listSysChar, word->index, 1, word->text);
}

void CPageAllSms::ResetControls()
{
    kit::blank(*m_listSms, 1, 1);
    kit::blank(*m_listSysChar, 1, 1);
}

void CPageAllSms::Reload()
{
    ResetControls();
    m_sender.Write(wire::format("%%DUMP_ROMSMS\r%%SYSCHAR_DUMP\r"));
}

AckResult CPageAllSms::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageAllSms::OnEditText()
{
    // Rows keep their device index through a sort, so the selected row is the text's.
    m_rows->withRow(m_sender, m_listSms->GetItemCount(), [this](int n) {
        CInputSms dlg(this);
        dlg.m_strText = m_listSms->GetItemText(n, 1);
        // A cancelled dialog sends nothing and does not reload.
        if (dlg.DoModal() != IDOK)
            return;
        // An empty text is the device's delete form.
        SendLine(0, wire::format("%%S%2.2d%s\r\n", n, wire::name(dlg.m_strText)), nullptr, kSendRounds);
        // Reloading shows what the device stored rather than the typed text.
        Reload();
    });
}

void CPageAllSms::OnDeleteText()
{
    m_rows->withRow(m_sender, m_listSms->GetItemCount(), [this](int n) {
        SendLine(0, wire::format("%%S%2.2d\r\n", n), nullptr, kSendRounds);
        Reload();
    });
}

void CPageAllSms::ExportScript(CStdioFile& file)
{
    SendLine(1, wire::format("\r\n//Page Rom Sms\r\n"), &file, 0);
    // A row with empty text is written too, in the form the edit path uses for delete, so running
    // the script also clears that index.
    for (int i = 0; i < m_listSms->GetItemCount(); ++i) {
        // Each row line goes straight to the file through WriteScript, not through SendLine.
        kit::PageSender::WriteScript(file, wire::format("%%S%2.2d%s\r\n", i, wire::name(m_listSms->GetItemText(i, 1))));
    }
}

GWX_REGISTER_PAGE(CPageAllSms, PageId::AllSms)
