/*
 * Shows the extended analog thresholds as a 4-row, 12-column table and sends one edited row back
 * to the device. ParseLine routes each "$AINEXT" answer into columns 1 onward and each "$AINOOC"
 * answer into the output columns 7 to 10, both through SetFields, unless a row write is under way.
 * A double click opens the row editor on the row's ten values and its type. On OK the cells take
 * the new values, WriteRow sends them as one block of eleven commands, and a "%DUMP_ADS" request
 * reads the device's state back. Output cells show "X" where the number is above 3; the editor
 * sees that as "4" and the device gets "255".
 */
#include "pages/sensors/PageAdcExt.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "pages/sensors/SetupAdcExt.h"
#include "ui/ColorListCtrl.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace
{

using P = CPageAdcExt;
using kit::Kind;

constexpr const char* kSection = "PageADC";

constexpr kit::Control kControls[] = {
    { .id = P::kGroup, .kind = Kind::Group, .key = "EXT_TITLE" },
    { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
};

constexpr int kColumnWidths[P::kColumnCount] = { 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60 };
constexpr int kImages[] = { P::kIconRow };
constexpr kit::TableSpec kTable {
    .section = kSection,
    .headingPattern = "ELISTC%d",
    .widths = kColumnWidths,
    .rows = P::kChannelCount,
    .rowLabel = "AD.%d",
    .images = kImages,
    .rowImage = 0,
    .headingTips = true,
    .stripes = true,
    .singleSelection = false,
};

// The longest field kept: characters past it are dropped, while the commas and CRs after them
// still split fields.
constexpr int kMaxField = 255;

// A comma or a CR ends a field; the text's last character ends the last field and
// stays in it, even a comma.
QList<QByteArray> splitFields(QByteArrayView text)
{
    QList<QByteArray> fields;
    QByteArray field;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Trace "7,8\r": "7" ends at the comma, then "8\r" is the last field because the final CR
        // is kept. "a,,b" gives an empty middle field, and empty text gives no fields at all.
        const bool last = i == text.size() - 1;
        if ((c == ',' || c == '\r') && !last) {
            fields.append(field);
            field.clear();
            continue;
        }
        if (field.size() < kMaxField)
            field.append(c);
        if (last)
            fields.append(field);
    }
    return fields;
}

// True only for a nonempty run of ASCII digits, so text such as "-1" or "X" is never rewritten by
// the output check.
bool allDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

} // namespace

CPageAdcExt::CPageAdcExt()
    : m_sender(*this, kDefaultWaitRounds)
    , m_frame(*this, kGroup, kIconRow, { kBtnReload })
{
    kit::createControls(*this, m_frame.body(), kControls);
    m_frame.placeButtons();
    m_listThresholds = RegisterControl(kList, new CColorListctrl(m_frame.body()));
    // The table keeps its own size at the top left, and the two stretches take up the rest of the
    // body.
    auto* column = new QVBoxLayout(m_frame.body());
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(m_listThresholds);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);

    m_rows = new kit::RowCommands(*this, *m_listThresholds);
    MapCommand(pagectl::kRowEdit, &CPageAdcExt::OnEditRow);
    MapCommand(kBtnReload, &CPageAdcExt::Reload);
}

bool CPageAdcExt::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    kit::buildTable(*m_listThresholds, m_ini, kTable);
    m_listThresholds->SetExtendedStyle(m_listThresholds->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The fixed size adds the column widths set by buildTable to the frame, the row header and a
    // 24-pixel margin, so buildTable must run first.
    int width = 2 * m_listThresholds->frameWidth() + m_listThresholds->verticalHeader()->width() + 24;
    for (int c = 0; c < kColumnCount; ++c)
        width += m_listThresholds->GetColumnWidth(c);
    m_listThresholds->setFixedSize(width,
        m_listThresholds->horizontalHeader()->sizeHint().height() + m_listThresholds->verticalHeader()->length()
            + 2 * m_listThresholds->frameWidth() + 24);
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    return true;
}

void CPageAdcExt::ParseLine(QByteArrayView text)
{
    const LineView line(text);
    // "$AINEXT" is seven bytes, so byte 7 is the channel digit, byte 8 a separator, and the fields
    // from byte 9 on fill column 1 onward. While m_bRowEditing is set, these answers are ignored
    // so they cannot overwrite the cells being sent.
    if (line.has("$AINEXT")) {
        if (!m_bRowEditing)
            SetFields(line.at(7) - '0', line.from(9), 1);
    } else if (line.has("$AINOOC")) {
        SetOutputFields(line.from(7));
    }
}

void CPageAdcExt::SetOutputFields(QByteArrayView text)
{
    if (m_bRowEditing)
        return;
    const LineView value(text);
    // Byte 0 is the channel digit; the fields from byte 2 on go into column 7 onward.
    SetFields(value.at(0) - '0', value.from(2), kFirstOutputColumn);
    // An output number above 3 names no output, in every row.
    for (int r = 0; r < kChannelCount; ++r) {
        for (int c = kFirstOutputColumn; c <= kLastOutputColumn; ++c) {
            const QString cell = m_listThresholds->GetItemText(r, c);
            // For example, "255" becomes "X". Every row is checked after each answer, not only the
            // row just filled.
            if (allDigits(cell) && kit::leadingInt(cell) > 3)
                m_listThresholds->SetItemText(r, c, QStringLiteral("X"));
        }
    }
}

void CPageAdcExt::SetFields(qint64 row, QByteArrayView text, int firstColumn)
{
    // The row comes from a character minus '0', so any value can arrive here; a value that is not
    // a row leaves the table untouched.
    if (!kit::isRow(row, kChannelCount))
        return;
    int column = firstColumn;
    for (const QByteArray& field : splitFields(text)) {
        // Fields past the last column are dropped.
        if (column >= kColumnCount)
            break;
        kit::setCell(*m_listThresholds, row, column++, wire::decode(field));
    }
}

void CPageAdcExt::Reload()
{
    // The row labels go blank too.
    kit::blank(*m_listThresholds, 0, kColumnCount - 1, 0, kChannelCount - 1);
    // The answers come back through ParseLine and refill the blanked table.
    SendLine(0, wire::format("%%DUMP_ADS\r"), nullptr, 0);
}

AckResult CPageAdcExt::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageAdcExt::OnEditRow()
{
    m_rows->withRow(m_sender, kChannelCount, [this](int row) {
        CSetupAdcExt dlg(this);
        dlg.m_nRow = row;
        dlg.m_nType = kit::leadingInt(m_listThresholds->GetItemText(row, kTypeColumn));
        // Columns 1 to 10 become the editor's ten values, and an "X" output is handed over as "4".
        for (int i = 0; i < 10; ++i) {
            const QString cell = m_listThresholds->GetItemText(row, i + 1);
            dlg.m_strValues[i] = cell == QLatin1String("X") ? QStringLiteral("4") : cell;
        }
        if (dlg.DoModal() != IDOK)
            return;
        // The flag holds off ParseLine while WriteRow sends, and the dump afterwards shows what
        // the device kept. On Cancel the table is left unchanged.
        m_bRowEditing = 1;
        for (int i = 0; i < 10; ++i)
            m_listThresholds->SetItemText(row, i + 1, dlg.m_strValues[i]);
        m_listThresholds->SetItemText(row, kTypeColumn, QString::number(dlg.m_nType));
        WriteRow(row);
        m_bRowEditing = 0;
        SendLine(0, wire::format("%%DUMP_ADS\r"), nullptr, 0);
    });
}

void CPageAdcExt::WriteRow(int row)
{
    UpdateData(true);
    kit::SettingBlock block(m_sender, 0, nullptr);
    // If the setting block cannot start, no command is sent.
    if (!block)
        return;
    const auto cell = [this, row](int column) { return m_listThresholds->GetItemText(row, column); };
    const auto output
        = [&cell](int column) { return cell(column) == QLatin1String("X") ? QStringLiteral("255") : cell(column); };
    block.Line(wire::format("%%AIN%dH%s\r", row, cell(1)));
    block.Line(wire::format("%%AIN%dL%s\r", row, cell(2)));
    block.Line(wire::format("%%AIN%dOS%s\r", row, cell(3)));
    block.Line(wire::format("%%AIN%dHS%s\r", row, cell(4)));
    block.Line(wire::format("%%AIN%dLS%s\r", row, cell(5)));
    block.Line(wire::format("%%AIN%dLAGS%s\r", row, cell(6)));
    // Output columns go out as numbers: for example, row 1 with "X" in column 7 sends
    // "%AIN1HOC1255\r".
    block.Line(wire::format("%%AIN%dHOC1%s\r", row, output(7)));
    block.Line(wire::format("%%AIN%dLOC1%s\r", row, output(8)));
    block.Line(wire::format("%%AIN%dHOC2%s\r", row, output(9)));
    block.Line(wire::format("%%AIN%dLOC2%s\r", row, output(10)));
    block.Line(wire::format("%%AIN%dOCTYPE%s\r", row, cell(11)));
    block.Commit();
}

GWX_REGISTER_PAGE(CPageAdcExt, PageId::AdcExt)
