/*
 * Shows the four analog channel names in a two-column table. ParseLine fills the name column from
 * "$ADNAME" lines. A row edit sends the new name, blanks the names and asks for a dump, so the
 * device's answers refill them through ParseLine.
 */
#include "pages/sensors/PageADName.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "ui/InputSms.h"
#include "ui/ListCtrl.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{

using P = CPageADName;

constexpr kit::Control kControls[] = {
    { .id = P::kGroup, .kind = kit::Kind::Group, .key = "PAGE_ADCNAME", .section = "TABS" },
};

constexpr kit::Column kColumns[] = { { "NAME_LISTC0", 60 }, { "NAME_LISTC1", 300 } };
constexpr int kImages[] = { P::kIconRow };
constexpr kit::TableSpec kTable {
    .section = "PageADSms",
    .columns = kColumns,
    .rows = P::kChannelCount,
    .images = kImages,
    .rowImage = 0,
};

} // namespace

CPageADName::CPageADName()
    : m_sender(*this, kDefaultWaitRounds)
    , m_frame(*this, kGroup, kIconPage, {})
{
    kit::createControls(*this, m_frame.body(), kControls);
    m_listNames = RegisterControl(kList, new CListCtrl(m_frame.body()));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_listNames);
    row->addStretch(1);
    auto* column = new QVBoxLayout(m_frame.body());
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row, 1);
    m_frame.placeButtons();

    m_rows = new kit::RowCommands(*this, *m_listNames);
    MapCommand(pagectl::kRowEdit, &CPageADName::OnEditRow);
}

bool CPageADName::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::buildTable(*m_listNames, m_ini, kTable);
    m_listNames->SetExtendedStyle(m_listNames->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The table is fixed to its two columns, its frame on both sides and 24 more pixels.
    m_listNames->setFixedWidth(
        2 * m_listNames->frameWidth() + m_listNames->GetColumnWidth(0) + m_listNames->GetColumnWidth(1) + 24);
    kit::loadCaptions(*this, m_ini, kControls, "TABS");
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    return true;
}

void CPageADName::ParseLine(QByteArrayView line)
{
    const LineView view(line);
    if (!view.has("$ADNAME"))
        return;
    // The digits right after the key number the channel (none: channel 0); the name
    // starts one separator after them.
    const QByteArrayView value = view.from(7);
    qsizetype digits = 0;
    // Example: for "$ADNAME2,Pump" the value after the seven-byte key is "2,Pump". One digit gives
    // channel 2, and the name starts at byte 2 of the value. At most 11 digits are counted.
    while (digits < value.size() && digits < 11 && value[digits] >= '0' && value[digits] <= '9')
        ++digits;
    const qint64 index = digits == 0 ? 0 : kit::leadingIndex(value, 11)->index;
    const QByteArrayView name = LineView(value).from(digits + 1);
    // Channels outside 0 to 3 are dropped, e.g. a line for channel 7.
    if (kit::isRow(index, kChannelCount))
        kit::setCell(*m_listNames, index, 1, wire::decode(name, wire::Coding::Name));
}

void CPageADName::ResetControls()
{
    // Only column 1 of rows 0 to 3 is blanked; column 0 keeps its text.
    kit::blank(*m_listNames, 1, 1, 0, kChannelCount - 1);
}

AckResult CPageADName::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageADName::OnEditRow()
{
    m_rows->withRow(m_sender, kChannelCount, [this](int r) {
        CInputSms dlg(this);
        dlg.m_strText = m_listNames->GetItemText(r, 1);
        if (dlg.DoModal() != IDOK)
            return;
        // The cell is not written here: the names come back in the read.
        SendLine(0, wire::format("%%A%2.2d%s\r\n", r, wire::name(dlg.m_strText)), nullptr, 0);
        // The names are blanked before the dump, so only names the device answers with show again.
        ResetControls();
        SendLine(0, wire::format("%%DUMP_ADS\r"), nullptr, 0);
    });
}

GWX_REGISTER_PAGE(CPageADName, PageId::ADName)
