/*
 * Builds the digital-input alarm texts page and keeps its eight list rows in step with the device.
 * The router hands each C52 answer to SetSmsText, which writes the decoded text into column 1 of
 * the numbered row. Reload blanks that column and the memo box, then asks the device to dump its
 * texts, so the rows fill again as answers arrive. Edit and delete act on the row RowCommands
 * picks, send one line for it and reload. The memo box and the hidden button each open a
 * transaction on m_sender and send when clicked.
 */
#include "pages/io/PageDinAlarm.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Wire.h"
#include "ui/InputSms.h"
#include "ui/ListCtrl.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace
{

using P = CPageDinAlarm;

// Both createControls and loadCaptions read this table, so one entry gives a control its widget
// and its caption. The previous-message button is built hidden, though its command is still mapped
// in the constructor.
constexpr kit::Control kControls[] = {
    { .id = P::kGroup, .kind = kit::Kind::Group, .key = "PAGE_DINSMS", .section = "TABS" },
    { .id = P::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
    { .id = P::kBtnPrevSms,
        .kind = kit::Kind::Button,
        .key = "DEFAULT",
        .section = "Buttons",
        .icon = P::kIconPrevSms,
        .hidden = true },
    { .id = P::kChkSmsMemo, .kind = kit::Kind::Check, .key = "SMSMEMO", .section = "PageADSms" },
};

// The widest the page's column grows.
constexpr int kContentWidth = 560;

} // namespace

CPageDinAlarm::CPageDinAlarm()
    : m_sender(*this, 3000)
    , m_frame(*this, kGroup, kIconPage, { kBtnReload, kBtnPrevSms })
{
    m_frame.setPicture(kit::navigationPicture(5, P::kIconPage));
    kit::createControls(*this, m_frame.body(), kControls);
    m_frame.placeButtons();
    m_list = RegisterControl(kList, new CListCtrl(m_frame.body()));
    m_list->SetSingleSelection(true);
    m_chkSmsMemo = GetDlgItemAs<QCheckBox>(kChkSmsMemo);

    // The stretch beside the list keeps it at its fixed size on the left. The stretch below holds
    // the list and the memo box at the top.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_list);
    row->addStretch(1);
    auto* body = new QVBoxLayout(m_frame.body());
    body->setContentsMargins(0, 0, 0, 0);
    body->addLayout(row);
    body->addWidget(m_chkSmsMemo);
    body->addStretch(1);
    m_frame.setMaximumContentWidth(kContentWidth);

    m_rows = new kit::RowCommands(*this, *m_list, 0, false);
    connect(m_list, &CListCtrl::listDoubleClicked, this, &CPageDinAlarm::OnDblclkList);
    connect(m_list, &CListCtrl::listRightClicked, this, &CPageDinAlarm::OnRclickList);
    MapCommand(pagectl::kRowEdit, &CPageDinAlarm::OnEditText);
    MapCommand(pagectl::kRowDelete, &CPageDinAlarm::OnDeleteText);
    MapCommand(kBtnReload, &CPageDinAlarm::OnReload);
    // A click by the user, never a change the router makes from a device answer.
    MapCommand(kChkSmsMemo, &CPageDinAlarm::OnSmsMemo);
    MapCommand(kBtnPrevSms, &CPageDinAlarm::OnPrevSms);
}

bool CPageDinAlarm::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kControls, "PageSms");
    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    // The rows of the two groups carry different pictures, so the groups read apart.
    m_list->SetImageList({ kit::icon(kIconFirstGroup), kit::icon(kIconSecondGroup) });
    m_list->InsertColumn(0, m_ini.GetString(QStringLiteral("LISTC0"), QStringLiteral("PageSms")), LVCFMT_LEFT, 120);
    m_list->InsertColumn(1, m_ini.GetString(QStringLiteral("LISTC1"), QStringLiteral("PageSms")), LVCFMT_LEFT, 220);
    // Two groups of four rows, one per input: the labels start again at 0 for the second.
    const QString prefix = m_ini.GetString(QStringLiteral("NO_X"), QStringLiteral("SYSCHAR"));
    // Row n gets the label prefix plus n % 4, and picture 0 or 1. Row 5, for example, reads prefix
    // + "1" with the second group's picture.
    for (int n = 0; n < kTextCount; ++n)
        m_list->InsertItem(n, prefix + QString::number(n % 4), n < 4 ? 0 : 1);
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    // Across, the list is sized to the frame, the row header and both columns (120 + 220). Down,
    // it fits the header and all eight rows, so the whole table shows without scrolling.
    int width = 2 * m_list->frameWidth() + m_list->verticalHeader()->width();
    for (int c = 0; c < m_list->GetColumnCount(); ++c)
        width += m_list->GetColumnWidth(c);
    m_list->setFixedSize(width + 2,
        m_list->horizontalHeader()->sizeHint().height() + m_list->verticalHeader()->length() + 2 * m_list->frameWidth()
            + 2);
    // The menu offers only delete. Editing is reached by double-clicking, which posts the same
    // kRowEdit command.
    m_rows->setMenu({ { pagectl::kRowDelete, m_ini.GetString(QStringLiteral("DELETE"), QStringLiteral("Buttons")) } });
    return true;
}

void CPageDinAlarm::DoDataExchange(DataExchange& dx)
{
    dx.check(kChkSmsMemo, m_bSmsMemo);
}

void CPageDinAlarm::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    if (row == RouteRow::C52)
        SetSmsText(text);
}

void CPageDinAlarm::SetSmsText(QByteArrayView text)
{
    // Numbers outside 0 to kTextCount - 1 are dropped, so a value numbered 9 leaves the list
    // alone. For a valid number, the rest is name-decoded into the text column.
    const auto indexed = kit::leadingIndex(LineView(text).text());
    if (!indexed || !kit::isRow(indexed->index, kTextCount))
        return;
    kit::setCell(*m_list, indexed->index, 1, wire::decode(indexed->rest, wire::Coding::Name));
}

void CPageDinAlarm::ResetControls()
{
    // Only the text cells are blanked; the row labels set in OnInitDialog stay.
    kit::blank(*m_list, 1, 1, 0, kTextCount - 1);
    kit::uncheck(*this, { kChkSmsMemo });
}

void CPageDinAlarm::Reload()
{
    // The texts are blanked first, so a row the device no longer answers for doesn't keep an old
    // text.
    ResetControls();
    // The answers may fill the page again while this waits.
    SendLine(0, wire::format("%%DUMP_ROMSMS\r"), nullptr, 0);
}

void CPageDinAlarm::OnReload()
{
    Reload();
}

AckResult CPageDinAlarm::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageDinAlarm::OnDblclkList()
{
    PostCommand(pagectl::kRowEdit);
}

void CPageDinAlarm::OnRclickList(const QPoint& globalPos)
{
    m_rows->openMenu(globalPos);
}

void CPageDinAlarm::OnEditText()
{
    UpdateData(true);
    // withRow hands the lambda a row number, with kTextCount as the bound. For row 3 and the text
    // "Hi", the line is "%S03" followed by the name-coded text.
    m_rows->withRow(m_sender, kTextCount, [this](int n) {
        CInputSms dlg(this);
        dlg.m_strText = m_list->GetItemText(n, 1);
        if (dlg.DoModal() != IDOK)
            return;
        // The list shows the new text once the device answers the reload.
        SendLine(0, wire::format("%%S%2.2d%s\r\n", n, wire::name(dlg.m_strText)), nullptr, 0);
        Reload();
    });
}

void CPageDinAlarm::OnDeleteText()
{
    m_rows->withRow(m_sender, kTextCount, [this](int n) {
        // This is the edit line with no text: deleting row 3 sends "%S03".
        SendLine(0, wire::format("%%S%2.2d\r\n", n), nullptr, 0);
        Reload();
    });
}

void CPageDinAlarm::OnSmsMemo()
{
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction) {
        // Nothing was sent: the box goes back to what the device was last told.
        m_chkSmsMemo->setChecked(!m_chkSmsMemo->isChecked());
        return;
    }
    // This is read after the click, so m_bSmsMemo already holds the new state: a checked box sends
    // "%DINSMSMEMO1".
    UpdateData(true);
    SendLine(0, wire::format("%%DINSMSMEMO%d\r\n", m_bSmsMemo), nullptr, 0);
}

void CPageDinAlarm::OnPrevSms()
{
    const DeviceTransaction transaction = m_sender.Transaction();
    // Without a transaction, nothing is written and the page isn't reloaded.
    if (!transaction)
        return;
    m_sender.Write(wire::format("%%PREVSMS1\r"));
    Reload();
}

void CPageDinAlarm::IgnoreText(const QString& text)
{
    (void)text;
}

GWX_REGISTER_PAGE(CPageDinAlarm, PageId::DinAlarm)
