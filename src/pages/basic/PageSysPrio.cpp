/*
 * Builds a table of control phones against system events, plus an M2M-by-SMS check box, and maps
 * Save and Reload to their handlers. Reload blanks the event cells and asks the device for its
 * priority dump. Each answering "$PRIOSYS" line (through ParseLine) or bare value (through
 * SetPrioRow) reaches setRow, which turns the row index and hex mask into that row's event cells.
 * Save reads each row's cells back into a mask, sends one line per phone and then the M2M line,
 * commits the block, and reloads so the table shows what the device kept. ExportScript writes the
 * same block to a file under a comment heading.
 */
#include "pages/basic/PageSysPrio.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Readers.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "ui/XListCtrl.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace
{

using P = CPageSysPrio;

constexpr const char* kSection = "PageCSPrio";

constexpr kit::Control kControls[] = {
    { .id = P::kChkM2MSmsEn, .kind = kit::Kind::Check, .key = "M2MSMSEN" },
    { .id = P::kBtnReset,
        .kind = kit::Kind::Button,
        .key = "RESET",
        .section = "Buttons",
        .icon = kit::kIconCancel,
        .hidden = true },
    { .id = P::kBtnSave, .kind = kit::Kind::Button, .key = "SAVE", .section = "Buttons", .icon = kit::kIconSave },
    { .id = P::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
};

// The phone column, then one column per event; events 6 and 7 are kept but not shown.
constexpr int kWidths[] = { 60, 100, 100, 100, 100, 100, 0, 0, 100, 100, 100, 100, 100, 100, 100, 100, 100, 150 };
constexpr kit::TableSpec kTable {
    .section = kSection,
    .headingPattern = "LISTC%d",
    .widths = kWidths,
    .rows = P::kPhoneCount,
    .rowLabel = "CS%d",
};

// The index of a "$PRIOSYS" row: a letter O before one digit is that digit alone; else
// the leading digits of the two bytes (none: 0).
int rowIndex(char first, char second)
{
    // Examples: "O5" gives 5, "12" gives 12, "3X" gives 3, and "X1" gives 0. The 0 then falls
    // below kFirstPhoneIndex, so setRow drops the row.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (first == 'O')
        return digit(second) ? second - '0' : 0;
    if (!digit(first))
        return 0;
    // Only two bytes are read, so an index is at most 99. After an "O", the index is at most 9,
    // which reaches only rows 0 and 1 (indexes 8 and 9).
    return digit(second) ? (first - '0') * 10 + (second - '0') : first - '0';
}

} // namespace

CPageSysPrio::CPageSysPrio()
    : m_sender(*this)
    , m_scroller(*this)
    , m_frame(*this, kGroup, kIconPage, { kBtnReload, kBtnReset, kBtnSave }, m_scroller.content())
{
    kit::createControls(*this, m_frame.body(), kControls);
    m_frame.placeButtons();
    m_frame.setPicture(kit::navigationPicture(3, kIconPage));
    m_listPrio = RegisterControl(kList, new CXListCtrl(m_frame.body()));
    auto* column = new QVBoxLayout(m_frame.body());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_listPrio);
    column->addWidget(GetDlgItem(kChkM2MSmsEn));
    column->addStretch(1);
    MapCommand(kBtnSave, &CPageSysPrio::OnSave);
    MapCommand(kBtnReload, &CPageSysPrio::Reload);
}

// Captions, the table headings (from LISTC%d) and the row labels (from CS%d) all come from the
// language file. The table is then sized to show every phone row without its own scrollbar.
bool CPageSysPrio::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    SetDlgItemText(kGroup, m_ini.GetString(QStringLiteral("PAGE_SYSPRIO"), QStringLiteral("TABS")));
    kit::buildTable(*m_listPrio, m_ini, kTable);
    // Fixed height = the header's height + all rows + both frame edges + 24 pixels. The page's
    // scroller, not the list, handles overflow.
    m_listPrio->setFixedHeight(m_listPrio->horizontalHeader()->sizeHint().height()
        + m_listPrio->verticalHeader()->length() + 2 * m_listPrio->frameWidth() + 24);
    m_listPrio->setAccessibleName(m_ini.GetString(QStringLiteral("PAGE_SYSPRIO"), QStringLiteral("TABS")));
    m_scroller.setup();
    return true;
}

void CPageSysPrio::DoDataExchange(DataExchange& dx)
{
    dx.check(kChkM2MSmsEn, m_bM2MSmsEn);
}

void CPageSysPrio::setRow(const LineView& text, int indexAt, int maskAt)
{
    // Device indexes below 8 belong to rows this page does not show and are ignored. For example,
    // index 12 lands on row 4, while index 18 would be row 10 and is rejected by isRow.
    const int index = rowIndex(text.at(indexAt), text.at(indexAt + 1));
    if (index < kFirstPhoneIndex)
        return;
    const int row = index - kFirstPhoneIndex;
    if (!kit::isRow(row, kPhoneCount))
        return;
    const QByteArrayView mask = text.from(maskAt);
    // A mask longer than 8 hex digits would not fit the 32 bits that Save sends back, so such a
    // row is left as it was.
    if (mask.size() > 8)
        return;
    // Shorter masks are padded to 8 characters with 'O' before being spread over columns 1 to
    // kEventCount. Column 0 holds the phone label and is untouched.
    kit::showMask(*m_listPrio, row, kit::paddedHexMask(mask, 8, 'O'), 1, kEventCount);
}

void CPageSysPrio::ParseLine(QByteArrayView line)
{
    const LineView view(line);
    // In a "$PRIOSYS" line the index sits at bytes 8 and 9 and the mask starts at byte 11. Byte 10
    // is skipped.
    if (view.has("$PRIOSYS"))
        setRow(view, 8, 11);
    else if (view.has("$M2M_SMS"))
        CheckDlgButton(kChkM2MSmsEn, view.isOne(9) ? 1 : 0);
}

void CPageSysPrio::SetPrioRow(QByteArrayView value)
{
    setRow(LineView(value), 0, 3);
}

void CPageSysPrio::ResetControls()
{
    // Only the event cells of rows 0 to 9 are blanked. The phone labels in column 0 stay.
    kit::blank(*m_listPrio, 1, kEventCount, 0, kPhoneCount - 1);
}

void CPageSysPrio::Reload()
{
    ResetControls();
    m_sender.Write(wire::format("%%DUMP_PRIOTB\r"));
}

void CPageSysPrio::OnSave()
{
    // The busy notice goes out before the blocking sends, which take up to kRowRounds each.
    m_sender.PostPageBusy();
    WriteSettings(0, nullptr);
    Reload();
}

void CPageSysPrio::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    if (!block)
        return;
    // Each row is read just before it goes: answers arriving meanwhile count.
    for (int r = 0; r < kPhoneCount; ++r) {
        const quint32 mask = kit::readMask(*m_listPrio, r, 1, kEventCount);
        // Rows go out numbered from 0, not from kFirstPhoneIndex. The mask is 8 hex digits, so
        // events 1 and 2 set give "00000003".
        block.Line(wire::format("%%BASEPRIO=%d,%8.8x\r", r, mask), kRowRounds);
    }
    block.Line(wire::format("%%M2MSMSEN%d\r", m_bM2MSmsEn ? 1 : 0), kRowRounds);
    block.Commit();
}

AckResult CPageSysPrio::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageSysPrio::ExportScript(CStdioFile& file)
{
    // The heading line is written to the file with 0 rounds, ahead of the block's own lines.
    SendLine(1, wire::format("\r\n//Page system basic prio table\r\n"), &file, 0);
    UpdateData(true);
    WriteSettings(1, &file);
}

GWX_REGISTER_PAGE(CPageSysPrio, PageId::SysPrio)
