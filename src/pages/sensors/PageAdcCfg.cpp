/*
 * Shows and edits the analog channel settings: a four-row table of per-channel values and, below
 * it inside a scroll area, three groups of page options. kSettings ties each option control to its
 * member, its reply reader and its send format; kParse and kSave take from it the order in which
 * options are read and sent. ParseLine fills table cells from keyed reply lines and passes other
 * lines to the option rules. A row edit copies the row into a CExtTempSetup, writes the result
 * into the cells, sends the row from them and reloads, while m_bRowEditing keeps replies off the
 * cells. Save sends the options as one block and reloads.
 */
#include "pages/sensors/PageAdcCfg.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Settings.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "pages/sensors/ExtTempSetup.h"
#include "ui/ColorListCtrl.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace
{

using P = CPageAdcCfg;
using kit::Kind;

constexpr const char* kSection = "PageADC";

// Entries with a member are options, and each value reader starts one byte past its key: "$AINAS"
// has six bytes and reads from 7, and "$AINILOCK_MODE" has fourteen and reads from 15. Entries
// without a member only place a group or a label.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kGroupAlarm, .kind = Kind::Group } },
    { { .id = P::kLabelAs, .kind = Kind::Label, .key = "ADC_SMSAS", .buddy = P::kEditAs, .parent = P::kGroupAlarm } },
    { { .id = P::kEditAs, .kind = Kind::Edit, .parent = P::kGroupAlarm }, &P::m_strAs, kit::text("$AINAS", 7),
        "%%AINAS%s\r" },
    { { .id = P::kLabelLs, .kind = Kind::Label, .key = "ADC_SMSLS", .buddy = P::kEditLs, .parent = P::kGroupAlarm } },
    { { .id = P::kEditLs, .kind = Kind::Edit, .parent = P::kGroupAlarm }, &P::m_strLs, kit::text("$AINLS", 7),
        "%%AINLS%s\r" },
    { { .id = P::kLabelDly,
        .kind = Kind::Label,
        .key = "ADC_ENSURING",
        .buddy = P::kEditDly,
        .parent = P::kGroupAlarm } },
    { { .id = P::kEditDly, .kind = Kind::Edit, .parent = P::kGroupAlarm }, &P::m_strDly, kit::text("$AINDLY", 8),
        "%%AINDLY%s\r" },
    { { .id = P::kGroupReport, .kind = Kind::Group } },
    { { .id = P::kLabelUpt,
        .kind = Kind::Label,
        .key = "ADC_GPRS_TIMER",
        .buddy = P::kEditUpt,
        .parent = P::kGroupReport } },
    { { .id = P::kEditUpt, .kind = Kind::Edit, .parent = P::kGroupReport }, &P::m_strUpt, kit::text("$AINUPT", 8),
        "%%AINUPT%s\r" },
    { { .id = P::kChkRange,
          .kind = Kind::Check,
          .key = "ADC_GPRS_TIMER_RANGE",
          .buddy = P::kEditUps,
          .parent = P::kGroupReport },
        &P::m_bRange, kit::byteAt("$AINRGU", 8), "%%ADRANGEEN%d\r" },
    { { .id = P::kEditUps, .kind = Kind::Edit, .parent = P::kGroupReport }, &P::m_strUps, kit::text("$AINUPS", 8),
        "%%AINUPS%s\r" },
    { { .id = P::kLabelUpTo, .kind = Kind::Label, .fixed = "<->", .buddy = P::kEditUpe, .parent = P::kGroupReport } },
    { { .id = P::kEditUpe, .kind = Kind::Edit, .parent = P::kGroupReport }, &P::m_strUpe, kit::text("$AINUPE", 8),
        "%%AINUPE%s\r" },
    { { .id = P::kChkStepUp, .kind = Kind::Check, .key = "ADC_THRESHOLD_UP_CHECK", .parent = P::kGroupReport },
        &P::m_bStepUp, kit::byteAt("$AINSTU", 8), "%%ADSTEPUPEN%d\r" },
    { { .id = P::kChkLog, .kind = Kind::Check, .key = "LOGEN", .section = "PageETemp", .parent = P::kGroupReport },
        &P::m_bLog, kit::byteAt("$AINLOGEN", 10), "%%AINSTEPSAVEEN%d\r" },
    { { .id = P::kLabelLogSs,
        .kind = Kind::Label,
        .key = "LOGSAVETIMER",
        .buddy = P::kEditLogSs,
        .parent = P::kGroupReport } },
    { { .id = P::kEditLogSs, .kind = Kind::Edit, .parent = P::kGroupReport }, &P::m_strLogSs,
        kit::text("$AINLOGSS", 10), "%%AINSS%s\r" },
    { { .id = P::kChkNetFailLog,
          .kind = Kind::Check,
          .key = "LOGONNETFAIL",
          .section = "PageETemp",
          .parent = P::kGroupReport },
        &P::m_bNetFailLog, kit::byteAt("$AINNETLOGEN", 13), "%%AINNETFAILLOGEN%d\r" },
    { { .id = P::kLabelLogPos,
        .kind = Kind::Label,
        .key = "LOGPOS",
        .section = "PageETemp",
        .buddy = P::kEditLogPos,
        .parent = P::kGroupReport } },
    { { .id = P::kEditLogPos, .kind = Kind::Edit, .parent = P::kGroupReport }, &P::m_strLogPos,
        kit::text("$AINLOGPOS", 11), kit::number("%%AINLOGPOS%d\r") },
    { { .id = P::kGroupInput, .kind = Kind::Group } },
    { { .id = P::kChkPowerPause, .kind = Kind::Check, .key = "POWERDISCONN", .parent = P::kGroupInput },
        &P::m_bPowerPause, kit::byteAt("$AINPOWEN", 10), "%%AINPAUSEBYPOWER%d\r" },
    { { .id = P::kLabelFifo,
        .kind = Kind::Label,
        .key = "FIFOFILTERSIZE",
        .buddy = P::kEditFifo,
        .parent = P::kGroupInput } },
    { { .id = P::kEditFifo, .kind = Kind::Edit, .parent = P::kGroupInput }, &P::m_strFifo,
        kit::text("$AINFIFOSIZE", 13), "%%AINFIFOSIZE%s\r" },
    { { .id = P::kLabelFifoRange, .kind = Kind::Label, .fixed = "1-255", .parent = P::kGroupInput } },
    { { .id = P::kChkIlockMode, .kind = Kind::Check, .key = "ILOCKMODE", .parent = P::kGroupInput }, &P::m_bIlockMode,
        kit::byteAt("$AINILOCK_MODE", 15), "%%AINHIGHSPEEDILOCK%d\r" },
};

// The page group and the two frame buttons; Save names its own caption section, and the others use
// the page section.
constexpr kit::Control kButtons[] = {
    { .id = P::kGroup, .kind = Kind::Group, .key = "Title" },
    { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
    { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave },
};

// Marks the one rule that calls back instead of filling a control; the callback stores the version
// handed to the two-point calculator.
enum Tag { kVersion = 1 };

// The page options, in the order the answers are tested (the first found acts).
constexpr auto kParse = kit::keyRules(kSettings,
    { P::kEditAs, P::kEditLs, P::kEditDly, P::kEditUpt, P::kEditUps, P::kEditUpe, P::kChkRange, P::kChkStepUp,
        kit::KeyRule { "$AINVER", kit::Act::Call, kVersion, 8 }, P::kChkLog, P::kChkNetFailLog, P::kEditLogSs,
        P::kEditLogPos, P::kEditFifo, P::kChkPowerPause, P::kChkIlockMode });

// The log box goes out twice: as the step-save switch and as the log switch.
constexpr auto kSave = kit::lines<P>(kSettings,
    { P::kEditUpt, P::kEditDly, P::kEditLs, P::kEditAs, P::kEditUps, P::kEditUpe, P::kChkRange, P::kChkStepUp,
        P::kChkLog, { P::kChkLog, "%%AINLOGEN%d\r" }, P::kChkNetFailLog, P::kChkPowerPause, P::kEditLogSs,
        P::kEditLogPos, P::kEditFifo, P::kChkIlockMode });

// How ParseTableKey turns the bytes at valueAt into a cell.
enum class Value : unsigned char {
    Text, // the line from the value byte
    Fixed2, // the number there as "%.2f"
    HighLow2, // the same; the byte before the index picks the column ('H') or the next ('L')
    Flag, // "O" when the integer there is not 0, else "X"
    SmsFlag, // '0' "X", '1' "O", anything else nothing
    Type, // the input type with its name
};

// indexAt is the offset of the channel digits, and valueAt the offset of the value one separator
// later; column is the cell the value goes to.
struct TableKey {
    const char* key;
    int indexAt;
    int valueAt;
    int column;
    Value value;
};

// After the first two steps, the first of these the line holds acts.
constexpr TableKey kTableKeys[] = {
    { "$ADINSMSST", 10, 12, P::kColSmsStep, Value::Text },
    { "$ADINAOC", 8, 10, P::kColOutput, Value::Text },
    { "$ADINR", 7, 9, P::kColRangeHigh, Value::HighLow2 },
    { "$ADINST", 7, 9, P::kColStep, Value::Fixed2 },
    { "$ADINSL", 7, 9, P::kColSmsLag, Value::Fixed2 },
    { "$AINURG", 7, 9, P::kColUrgent, Value::Flag },
    { "$AINSND", 7, 9, P::kColSound, Value::Flag },
    { "*ADC_EN", 7, 9, P::kColEnabled, Value::Flag },
    { "$AINSMS", 7, 9, P::kColSms, Value::SmsFlag },
    { "$AINFILTER", 10, 12, P::kColFilter, Value::Flag },
    { "$AINLOCKEN", 10, 12, P::kColLockEn, Value::Flag },
    { "$AINTPE", 7, 9, P::kColType, Value::Type },
};

// One width per column, 21 in all, matching kColumnCount.
constexpr int kColumnWidths[P::kColumnCount]
    = { 60, 60, 60, 60, 60, 60, 120, 120, 120, 120, 60, 60, 60, 90, 140, 90, 90, 90, 140, 90, 60 };
constexpr int kImages[] = { P::kIconRow };
// Headings come from "LISTC0" on in the page section, each with a tip, and the rows are striped.
constexpr kit::TableSpec kTable {
    .section = kSection,
    .headingPattern = "LISTC%d",
    .widths = kColumnWidths,
    .rows = P::kChannelCount,
    .images = kImages,
    .rowImage = 0,
    .headingTips = true,
    .stripes = true,
};

// An index as the device's index reader takes it: up to ten leading digits, 0 for none.
qint64 indexAt(const LineView& line, int at)
{
    const auto indexed = kit::leadingIndex(line.from(at), 10);
    return indexed ? indexed->index : 0;
}

// Rounds the leading number at the offset, e.g. "3.14159 V" with 2 decimals gives "3.14".
QString fixed(const LineView& line, int at, int decimals)
{
    return QString::number(kit::leadingDouble(line.from(at)), 'f', decimals);
}

// The leading number of a cell's text. It is used for the range and reading values and for every
// number WriteRow sends.
double cellValue(const QString& cell)
{
    return kit::leadingDouble(cell.toUtf8());
}

} // namespace

CPageAdcCfg::CPageAdcCfg()
    : m_sender(*this, kSendRounds)
    , m_scroller(*this)
    , m_frame(*this, kGroup, kIconRow, { kBtnReload, kBtnSave }, m_scroller.content())
{
    kit::createControls(*this, m_frame.body(), kButtons);
    m_frame.placeButtons();
    kit::createControls(*this, m_frame.body(), kSettings);
    m_listChannels = RegisterControl(kList, new CColorListctrl(m_frame.body()));
    m_listChannels->SetSingleSelection(true);

    auto* options = new QWidget(m_frame.body());
    options->setLayout(kit::formLayout(*this, kSettings));
    for (int id : { kGroupAlarm, kGroupReport, kGroupInput })
        GetDlgItem(id)->setParent(options), GetDlgItem(id)->show();
    auto* column = new QVBoxLayout(m_frame.body());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_listChannels);
    auto* row = new QHBoxLayout;
    row->addWidget(options);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    m_frame.setMaximumContentWidth(1100);

    m_rows = new kit::RowCommands(*this, *m_listChannels);
    MapCommand(pagectl::kRowEdit, &CPageAdcCfg::OnEditRow);
    MapCommand(kBtnSave, &CPageAdcCfg::OnSave);
    MapCommand(kBtnReload, &CPageAdcCfg::OnReload);
}

bool CPageAdcCfg::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kButtons, kSection);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    kit::buildTable(*m_listChannels, m_ini, kTable);
    m_listChannels->SetExtendedStyle(m_listChannels->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The height covers the header, all four rows and the frame, plus 24 pixels.
    m_listChannels->setFixedHeight(m_listChannels->horizontalHeader()->sizeHint().height()
        + m_listChannels->verticalHeader()->length() + 2 * m_listChannels->frameWidth() + 24);
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    // The scroller is set up last, after the captions and the table have sized the content.
    m_scroller.setup();
    return true;
}

void CPageAdcCfg::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

// A line is tried against the first group, then "$ADINOT", then the table keys. The option rules
// get it only when no table key matched.
void CPageAdcCfg::ParseLine(QByteArrayView text)
{
    const LineView line(text);
    CListCtrl& list = *m_listChannels;
    // First group: at most one of these.
    if (line.has("$ADIN")) {
        // Every "$ADIN" line enters this branch, but only an 'H' or 'L' at byte 5 acts. "$ADINH2
        // 45.5" sets row 2's high cell to "45.50", while "$ADINR" or "$ADINOT" lines do nothing
        // here and are read further down.
        const int column = line.at(5) == 'H' ? kColHigh : line.at(5) == 'L' ? kColLow : -1;
        if (!m_bRowEditing && column >= 0)
            kit::setCell(list, indexAt(line, 6), column, fixed(line, 8, 2));
    } else if (line.has("*AINC")) {
        // The reading is shown even while a row is being sent.
        kit::setCell(list, indexAt(line, 5), kColReading, wire::decode(line.from(7)));
    } else if (line.has("$ASCALE")) {
        // Scale and zero keep four decimals and, like most cells, are skipped during a row edit.
        if (!m_bRowEditing)
            kit::setCell(list, indexAt(line, 7), kColScale, fixed(line, 9, 4));
    } else if (line.has("$ADZERO")) {
        if (!m_bRowEditing)
            kit::setCell(list, indexAt(line, 7), kColZero, fixed(line, 9, 4));
    }
    // Tested apart from the group above, since a "$ADINOT" line also holds "$ADIN".
    if (line.has("$ADINOT") && !m_bRowEditing)
        kit::setCell(list, indexAt(line, 7), kColOs, wire::decode(line.from(9)));
    // A line that names a table key never reaches the option rules, even when the key was skipped
    // for a row edit.
    if (ParseTableKey(line))
        return;
    // Match::First lets only the first matching rule act, in kParse order. The callback acts only
    // on the version rule, reading an int at its offset 8.
    kit::applyKeyRules(*this, line, kParse, kit::Match::First, [this](const kit::KeyRule& rule, const LineView& view) {
        if (rule.id == kVersion)
            m_nAinVersion = kit::leadingInt(view.from(rule.at));
    });
}

bool CPageAdcCfg::ParseTableKey(const LineView& line)
{
    // The first key the line holds acts.
    if (const TableKey* found = kit::firstKeyIn<TableKey>(line, kTableKeys)) {
        const TableKey& key = *found;
        // During a row edit the line is still reported as handled, so it is consumed without
        // touching the cells.
        if (m_bRowEditing)
            return true;
        const qint64 row = indexAt(line, key.indexAt);
        switch (key.value) {
        case Value::Text:
            kit::setCell(*m_listChannels, row, key.column, wire::decode(line.from(key.valueAt)));
            break;
        case Value::Fixed2:
            kit::setCell(*m_listChannels, row, key.column, fixed(line, key.valueAt, 2));
            break;
        case Value::HighLow2: {
            // The letter sits just before the channel: "$ADINRL1 4.00" puts "4.00" in row 1 of the
            // column after kColRangeHigh, and 'H' puts it in kColRangeHigh itself. Any other
            // letter leaves the cells.
            const char which = line.at(key.indexAt - 1);
            if (which == 'H' || which == 'L')
                kit::setCell(*m_listChannels, row, key.column + (which == 'L' ? 1 : 0), fixed(line, key.valueAt, 2));
            break;
        }
        case Value::Flag:
            // Any nonzero leading integer is on, so "2" shows the same as "1".
            kit::setCell(*m_listChannels, row, key.column, kit::flag(kit::leadingInt(line.from(key.valueAt)) != 0));
            break;
        case Value::SmsFlag:
            // Only '0' or '1' at the value byte sets the cell; any other byte leaves it as it was.
            if (line.at(key.valueAt) == '0' || line.at(key.valueAt) == '1')
                kit::setCell(*m_listChannels, row, key.column, kit::flag(line.at(key.valueAt) == '1'));
            break;
        case Value::Type:
            if (kit::isRow(row, kChannelCount)) {
                // The row is checked first: the type text names no row of its own.
                m_nTypeRow = int(row);
                SetInputType(line.from(key.valueAt));
            }
            break;
        }
        return true;
    }
    return false;
}

// Example: "1" gives "1:" and the AINCUR name, and any other number, e.g. "0", gives that number
// and the AINVOL name. The number leads the text, so cellNumber reads the type back from this
// cell.
void CPageAdcCfg::SetInputType(QByteArrayView text)
{
    const int n = kit::leadingInt(text);
    const QString name
        = m_ini.GetString(n == 1 ? QStringLiteral("AINCUR") : QStringLiteral("AINVOL"), QStringLiteral("SYSCHAR"));
    kit::setCell(*m_listChannels, m_nTypeRow, kColType, QStringLiteral("%1:%2").arg(n).arg(name));
}

void CPageAdcCfg::BlankPage()
{
    // Columns 0 to 18: the row numbers go blank, the last two columns keep their text.
    kit::blank(*m_listChannels, kColRow, kColType, 0, kChannelCount - 1);
    // The option controls go back to their reset state through kSettings.
    kit::reset(*this, kSettings);
}

void CPageAdcCfg::ResetControls()
{
    BlankPage();
}

void CPageAdcCfg::Reload()
{
    BlankPage();
    // Both requests in one write; the answers fill the page while this waits.
    SendLine(0, wire::format("%%DUMP_ADS\r%%DUMPR\r"), nullptr, kSendRounds);
}

void CPageAdcCfg::OnSave()
{
    // The busy notice is posted before the options are written and the page reloaded.
    m_sender.PostPageBusy();
    WriteSettings();
    Reload();
}

AckResult CPageAdcCfg::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageAdcCfg::WriteSettings()
{
    // Controls go into the members first, since kSave formats from the members.
    UpdateData(true);
    kit::SettingBlock block(m_sender, 0, nullptr);
    // A block that fails to open sends nothing; Commit ends it once all kSave lines are written.
    if (!block)
        return;
    kit::writeLines(*this, block, kSave, kSendRounds);
    block.Commit();
}

QString CPageAdcCfg::GetHeaderText(int column) const
{
    return m_listChannels->GetColumnHeading(column);
}

void CPageAdcCfg::OnEditRow()
{
    m_rows->withRow(m_sender, kChannelCount, [this](int row) {
        UpdateData(true);
        const auto cell = [this, row](int column) { return m_listChannels->GetItemText(row, column); };
        CExtTempSetup dlg(this);
        // The six labelled edits, in the dialog's order; entries 4 and 5 are the range, which the
        // two-point calculator fills.
        const int labelColumns[6] = { kColHigh, kColLow, kColZero, kColScale, kColRangeHigh, kColRangeLow };
        for (int i = 0; i < 6; ++i) {
            dlg.m_strLabel[i] = GetHeaderText(labelColumns[i]);
            dlg.m_strValue[i] = cell(labelColumns[i]);
        }
        dlg.m_strLabel7 = GetHeaderText(kColStep);
        dlg.m_strLabel8 = GetHeaderText(kColOs);
        dlg.m_strLabel9 = GetHeaderText(kColSmsLag);
        dlg.m_strLabel10 = GetHeaderText(kColSmsStep);
        // Check boxes 1 to 6 take the headings and cells of the six columns from kColUrgent on.
        for (int i = 0; i < 6; ++i)
            dlg.m_strCheckLabel[i] = GetHeaderText(kColUrgent + i);
        dlg.m_strComboLabel1 = GetHeaderText(kColOutput);
        dlg.m_strComboLabel3 = GetHeaderText(kColOutput);
        dlg.m_strComboLabel2 = GetHeaderText(kColType);
        dlg.m_strReading = cell(kColReading);
        dlg.m_strValue7 = cell(kColStep);
        dlg.m_strValue8 = cell(kColOs);
        dlg.m_strValue9 = cell(kColSmsLag);
        dlg.m_strValue10 = cell(kColSmsStep);
        int* const checks[6]
            = { &dlg.m_bCheck1, &dlg.m_bCheck2, &dlg.m_bCheck3, &dlg.m_bCheck4, &dlg.m_bCheck5, &dlg.m_bCheck6 };
        for (int i = 0; i < 6; ++i)
            *checks[i] = cell(kColUrgent + i) == QLatin1String("X") ? 0 : 1;
        // The output list and the type both use the cell's leading number; the type cell also sets
        // m_nInputType for the calculator.
        dlg.m_nCombo3 = kit::cellNumber(cell(kColOutput));
        dlg.m_nCombo2 = kit::cellNumber(cell(kColType));
        dlg.m_dRangeHigh = cellValue(cell(kColRangeHigh));
        dlg.m_dRangeLow = cellValue(cell(kColRangeLow));
        dlg.m_nInputType = kit::cellNumber(cell(kColType));
        dlg.m_nAinVersion = m_nAinVersion;
        dlg.m_dReading = cellValue(cell(kColReading));
        dlg.m_nRow = row;
        dlg.m_nKind = CExtTempSetup::kKindAnalog;
        if (dlg.DoModal() != IDOK)
            return;

        // While this is set, ParseLine leaves most cells alone, so replies that arrive during the
        // sends cannot overwrite the edited row before WriteRow reads it.
        m_bRowEditing = 1;
        const auto set
            = [this, row](int column, const QString& text) { m_listChannels->SetItemText(row, column, text); };
        // The first four edits go back to the four columns from kColHigh on.
        for (int i = 0; i < 4; ++i)
            set(kColHigh + i, dlg.m_strValue[i]);
        set(kColOs, dlg.m_strValue8);
        set(kColRangeHigh, dlg.m_strValue[4]);
        set(kColRangeLow, dlg.m_strValue[5]);
        set(kColStep, dlg.m_strValue7);
        set(kColType, QString::number(dlg.m_nCombo2));
        set(kColSmsLag, dlg.m_strValue9);
        set(kColOutput, QString::number(dlg.m_nCombo3));
        set(kColSmsStep, dlg.m_strValue10);
        for (int i = 0; i < 6; ++i)
            set(kColUrgent + i, kit::flag(*checks[i] != 0));
        WriteRow(row);
        // Cleared before Reload so the dump's answers refill every cell.
        m_bRowEditing = 0;
        Reload();
    });
}

// Sends one channel from its cells as a block. For example, row 2 with a high cell of "45.5" sends
// "%AIN2H=45.50".
void CPageAdcCfg::WriteRow(int row)
{
    UpdateData(true);
    kit::SettingBlock block(m_sender, 0, nullptr);
    if (!block)
        return;
    const auto cell = [this, row](int column) { return m_listChannels->GetItemText(row, column); };
    const auto number = [&cell](int column) { return cellValue(cell(column)); };
    const auto notX = [&cell](int column) { return cell(column) == QLatin1String("X") ? 0 : 1; };
    block.Line(wire::format("%%AIN%dH=%.2f\r", row, number(kColHigh)), kSendRounds);
    block.Line(wire::format("%%AIN%dL=%.2f\r", row, number(kColLow)), kSendRounds);
    block.Line(wire::format("%%AIN%dZE=%.4f\r", row, number(kColZero)), kSendRounds);
    block.Line(wire::format("%%AIN%dSC=%.4f\r", row, number(kColScale)), kSendRounds);
    block.Line(wire::format("%%AIN%dOS=%.2f\r", row, number(kColOs)), kSendRounds);
    block.Line(wire::format("%%AIN%dRH=%.2f\r", row, number(kColRangeHigh)), kSendRounds);
    block.Line(wire::format("%%AIN%dRL=%.2f\r", row, number(kColRangeLow)), kSendRounds);
    block.Line(wire::format("%%AIN%dST=%.2f\r", row, number(kColStep)), kSendRounds);
    block.Line(wire::format("%%AIN%dSMSLAG=%.2f\r", row, number(kColSmsLag)), kSendRounds);
    block.Line(wire::format("%%AIN%dOC=%d\r", row, kit::cellNumber(cell(kColOutput))), kSendRounds);
    block.Line(wire::format("%%AIN%dSMSSTEP=%.2f\r", row, number(kColSmsStep)), kSendRounds);
    // Urgent and sound count only "O" as on; the other flags everything but "X".
    block.Line(wire::format("%%AINURG%d,%d\r", row, kit::isOn(cell(kColUrgent)) ? 1 : 0), kSendRounds);
    block.Line(wire::format("%%AINSND%d,%d\r", row, kit::isOn(cell(kColSound)) ? 1 : 0), kSendRounds);
    // The enabled flag picks one of two commands instead of sending a value.
    if (notX(kColEnabled))
        block.Line(wire::format("%%AINON%d\r", row), kSendRounds);
    else
        block.Line(wire::format("%%AINOFF%d\r", row), kSendRounds);
    // These three send 1 for any cell but "X".
    block.Line(wire::format("%%AINSMS%d,%d\r", row, notX(kColSms)), kSendRounds);
    block.Line(wire::format("%%AINFILTER%d,%d\r", row, notX(kColFilter)), kSendRounds);
    block.Line(wire::format("%%AINLOCKEN%d,%d\r", row, notX(kColLockEn)), kSendRounds);
    // The type goes as the leading number of its cell, so "1:" followed by a name gives 1.
    block.Line(wire::format("%%AINTP%d,%d\r", row, kit::cellNumber(cell(kColType))), kSendRounds);
    block.Commit(kSendRounds);
}

GWX_REGISTER_PAGE(CPageAdcCfg, PageId::AdcCfg)
