/*
 * Builds the digital input delays page and keeps its four-row list in step with the device.
 * OnRoute hands each incoming timing row to a setter. All three setters share setTiming, which
 * takes the row number and the value from the line's first two fields and writes that one cell.
 * Reload and the reload button send the dump request. A double click posts the row-edit command,
 * whose handler opens the timers dialog for the chosen row, sends its three lines as one block and
 * asks for the values again. The script export writes a heading line and then the twelve timing
 * lines.
 */
#include "pages/io/PageDinParams.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "link/TextCoding.h"
#include "pages/io/DinTimersDlg.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "ui/ListCtrl.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace
{

using P = CPageDinParams;
// Language-file section for the group caption and the column headings; LoadCaptions reads the
// title from it too.
constexpr const char* kSection = "PageDINTo";

// Only the group box and the reload button come from the kit; the list is created by hand in the
// constructor so it can sit in its own row layout.
constexpr kit::Control kControls[] = {
    { .id = P::kGroup, .kind = kit::Kind::Group, .key = "Title" },
    { .id = P::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
};

// One width per column: column 0, then the three timing columns that Column numbers 1 to 3.
constexpr int kWidths[] = { 80, 120, 120, 160 };
constexpr int kImages[] = { P::kIconRow };
// Column 0's row texts come from another page's section (PageDinPrio, key LIST0C0); the other
// cells stay empty until the device's answers arrive.
constexpr kit::TableSpec kTable {
    .section = kSection,
    .headingPattern = "LISTC%d",
    .widths = kWidths,
    .rows = P::kRowCount,
    .rowPrefixKey = "LIST0C0",
    .rowPrefixSection = "PageDinPrio",
    .images = kImages,
    .rowImage = 0,
    .gridLines = false,
    .singleSelection = false,
};

// The widest the page's column grows.
constexpr int kContentWidth = 560;

} // namespace

// The sender's default wait is 3000 rounds. The frame owns the group box, the page icon and the
// reload button, so it must be built before the controls placed in its body.
CPageDinParams::CPageDinParams()
    : m_sender(*this, 3000)
    , m_frame(*this, kGroup, kIconPage, { kBtnReload })
{
    m_frame.setPicture(kit::navigationPicture(6, P::kIconPage));
    kit::createControls(*this, m_frame.body(), kControls);
    m_frame.placeButtons();
    // Registered under kList so that id-based calls such as SetDlgItemAccessibleName in
    // OnInitDialog can find the list.
    m_list = RegisterControl(kList, new CListCtrl(m_frame.body()));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_list);
    // The stretch beside the list keeps it at its fixed size on the left instead of widening it.
    row->addStretch(1);
    auto* body = new QVBoxLayout(m_frame.body());
    body->setContentsMargins(0, 0, 0, 0);
    body->addLayout(row);
    body->addStretch(1);
    // The columns have fixed widths: the page keeps to a column of its own rather than
    // stretching across a wide window.
    m_frame.setMaximumContentWidth(kContentWidth);

    // m_rows picks the row that OnEditRow edits through withRow.
    m_rows = new kit::RowCommands(*this, *m_list, 0, false);
    // A double click only posts kRowEdit; MapCommand below routes that command to OnEditRow.
    connect(m_list, &CListCtrl::listDoubleClicked, this, &CPageDinParams::OnDblclkList);
    MapCommand(pagectl::kRowEdit, &CPageDinParams::OnEditRow);
    MapCommand(kBtnReload, &CPageDinParams::OnReload);
}

bool CPageDinParams::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The language file must be open before the captions and the table read their texts from
    // m_ini.
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    kit::buildTable(*m_list, m_ini, kTable);
    // Lets cells other than the first show images, as the table spec's row image needs.
    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | LVS_EX_SUBITEMIMAGES);
    // The list has no label of its own, so screen readers get the group box's caption.
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    // Four rows that never change: the list is as tall and as wide as they are.
    int width = 2 * m_list->frameWidth() + m_list->verticalHeader()->width();
    // If the columns keep the kWidths values, they add 80 + 120 + 120 + 160 = 480 pixels to the
    // frames and the row header.
    for (int c = 0; c < m_list->GetColumnCount(); ++c)
        width += m_list->GetColumnWidth(c);
    // The height is the header's hint plus the full length of the four rows and the frames. The
    // extra 2 in each direction keeps scroll bars from appearing.
    m_list->setFixedSize(width + 2,
        m_list->horizontalHeader()->sizeHint().height() + m_list->verticalHeader()->length() + 2 * m_list->frameWidth()
            + 2);
    return true;
}

void CPageDinParams::LoadCaptions()
{
    // Guarded so a call made before the group box exists does nothing.
    if (HasDlgItem(kGroup))
        SetDlgItemText(kGroup, m_ini.GetString(QStringLiteral("Title"), QString::fromLatin1(kSection)));
}

// Rows other than C3, C4 and C5 are ignored, and so is the index.
void CPageDinParams::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    switch (row) {
    case RouteRow::C3:
        SetInputAs(text);
        break;
    case RouteRow::C4:
        SetInputLs(text);
        break;
    case RouteRow::C5:
        SetInputDelay(text);
        break;
    default:
        break;
    }
}

// Splits the line into up to four fields of at most 32 bytes and uses only the first two. The row
// is the leading number of the first field. The cell shows the second field's leading number
// written out again, not the raw text.
void CPageDinParams::setTiming(int column, QByteArrayView text)
{
    QByteArray row, value, f3, f4;
    SplitFields4(LineView(text).text(), row, 32, value, 32, f3, 32, f4, 32);
    kit::setCell(
        *m_list, kit::leadingInt(QByteArrayView(row)), column, QString::number(kit::leadingInt(QByteArrayView(value))));
}

void CPageDinParams::SetInputAs(QByteArrayView text)
{
    setTiming(kColAs, text);
}

void CPageDinParams::SetInputLs(QByteArrayView text)
{
    setTiming(kColLs, text);
}

void CPageDinParams::SetInputDelay(QByteArrayView text)
{
    setTiming(kColDelay, text);
}

void CPageDinParams::ResetControls() { }

void CPageDinParams::Reload()
{
    // The doubled percent sign is format escaping, so one percent sign goes out.
    m_sender.Write(wire::format("%%DUMP_GPIO\r"));
}

void CPageDinParams::OnReload()
{
    Reload();
}

// Forwards unchanged, including a rounds value of 0 from the export path.
AckResult CPageDinParams::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageDinParams::OnDblclkList()
{
    PostCommand(pagectl::kRowEdit);
}

void CPageDinParams::OnEditRow()
{
    // withRow limits the choice to rows 0 to kRowCount - 1 and calls the lambda with the chosen
    // row.
    m_rows->withRow(m_sender, kRowCount, [this](int r) {
        CDinTimersDlg dlg(this);
        dlg.m_strAs = m_list->GetItemText(r, kColAs);
        dlg.m_strLs = m_list->GetItemText(r, kColLs);
        dlg.m_strDelay = m_list->GetItemText(r, kColDelay);
        // A cancelled dialog sends nothing and leaves the list as it was.
        if (dlg.DoModal() != IDOK)
            return;
        // The list changes only when the device answers the reload.
        kit::SettingBlock block(m_sender, 0, nullptr);
        // The block goes straight to the device (toFile 0, no file), and each line waits 1000
        // rounds.
        block.Line(wire::format("%%IOAS%d,%s\r", r, dlg.m_strAs), 1000);
        block.Line(wire::format("%%IOLS%d,%s\r", r, dlg.m_strLs), 1000);
        block.Line(wire::format("%%DINDLY%d,%s\r", r, dlg.m_strDelay), 1000);
        block.Commit();
        // Sent after the commit, so the answers refill the row with the values the device actually
        // holds.
        Reload();
    });
}

void CPageDinParams::WriteSettings(int toFile, CStdioFile* file)
{
    // Reads the controls into members before the rows are read.
    UpdateData(true);
    // Three lines per row for rows 0 to 3, each sent with rounds 0.
    for (int r = 0; r < kRowCount; ++r) {
        SendLine(toFile, wire::format("%%IOAS%d,%s\r", r, m_list->GetItemText(r, kColAs)), file, 0);
        SendLine(toFile, wire::format("%%IOLS%d,%s\r", r, m_list->GetItemText(r, kColLs)), file, 0);
        SendLine(toFile, wire::format("%%DINDLY%d,%s\r", r, m_list->GetItemText(r, kColDelay)), file, 0);
    }
}

void CPageDinParams::ExportScript(CStdioFile& file)
{
    // The comment heading goes first, so the timing lines follow it in the script file.
    SendLine(1, wire::format("\r\n//Page Digital inputs delays config\r\n"), &file, 0);
    UpdateData(true);
    WriteSettings(1, &file);
}

// Registers the page under PageId::DinParams.
GWX_REGISTER_PAGE(CPageDinParams, PageId::DinParams)
