/*
 * Edits the device's Modbus settings: a form of basic values described by kSettings and a register
 * table of kRowCount rows, one per master register. ParseLine applies the work mode from every
 * line, then the first basic setting found; only a line with none of those reaches the register
 * records, where the tag of the first record found picks the handler that fills table cells. Save
 * (OnOK) sends the basic settings and asks for a full read; a register reaches the device only
 * through its editor, opened by a double click and sent by SendRegister, which then dumps that row
 * or the whole table. Script export writes the basic settings and then every row from the table's
 * cells.
 */
#include "pages/links/PageMbusParams.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Settings.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "pages/links/ModmasterSetupDlg.h"
#include "ui/ColorListCtrl.h"

#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

using P = CPageMbusParams;
using kit::Kind;

constexpr const char* kSection = "PageMbusParams";
constexpr int kNavImage = 6;
constexpr int kWaitRounds = 3000;

// The items run from 0 to 4 in order, so the combo index is the mode number %MDMODE sends.
constexpr const char* kModes[] = { "0: Stop", "1: Slave", "2: Master", "3: Skmki", "4: Bus-Counter" };

// Entries with a parent go into the basic group's form; the master group holds the register table
// the constructor adds.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kFrame, .kind = Kind::Group, .key = "PAGE_MODBUS_SETUP", .section = "TABS" } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kGroupBasic, .kind = Kind::Group, .key = "FRAME0" } },
    { { .id = P::kLabelSlaveAddr,
        .kind = Kind::Label,
        .key = "SLA_ADDR",
        .buddy = P::kEditSlaveAddr,
        .parent = P::kGroupBasic } },
    { { .id = P::kEditSlaveAddr, .kind = Kind::Edit, .parent = P::kGroupBasic }, &P::m_strSlaveAddr,
        kit::text("$MDADDR", 8), "%%MDADDR%s\r" },
    { { .id = P::kLabelWorkMode,
        .kind = Kind::Label,
        .key = "LAB_MODE",
        .buddy = P::kCboWorkMode,
        .parent = P::kGroupBasic } },
    { { .id = P::kCboWorkMode, .kind = Kind::Combo, .parent = P::kGroupBasic, .items = kModes, .fixedItems = true },
        &P::m_nWorkMode, kit::select("$MDMODE", 8), "%%MDMODE%d\r" },
    { { .id = P::kLabelSmsRepeat,
        .kind = Kind::Label,
        .key = "MDLS",
        .buddy = P::kEditSmsRepeat,
        .parent = P::kGroupBasic } },
    { { .id = P::kEditSmsRepeat, .kind = Kind::Edit, .parent = P::kGroupBasic }, &P::m_strSmsRepeat,
        kit::text("$MDRSDT", 8), "%%MDLS%s\r" },
    { { .id = P::kLabelSmsInterval,
        .kind = Kind::Label,
        .key = "MDAS",
        .buddy = P::kEditSmsInterval,
        .parent = P::kGroupBasic } },
    { { .id = P::kEditSmsInterval, .kind = Kind::Edit, .parent = P::kGroupBasic }, &P::m_strSmsInterval,
        kit::text("$MDRAST", 8), "%%MDAS%s\r" },
    { { .id = P::kLabelReadTimeout,
        .kind = Kind::Label,
        .key = "MDRTO",
        .buddy = P::kEditReadTimeout,
        .parent = P::kGroupBasic } },
    { { .id = P::kEditReadTimeout, .kind = Kind::Edit, .parent = P::kGroupBasic }, &P::m_strReadTimeout,
        kit::text("$MDRDTO", 8), "%%MDRTO%s\r" },
    { { .id = P::kLabelFrameTimeout,
        .kind = Kind::Label,
        .key = "MDFTO",
        .buddy = P::kEditFrameTimeout,
        .parent = P::kGroupBasic } },
    { { .id = P::kEditFrameTimeout, .kind = Kind::Edit, .parent = P::kGroupBasic }, &P::m_strFrameTimeout,
        kit::text("$MDFRTO", 8), "%%MDFTO%s\r" },
    { { .id = P::kLabelPollInterval,
        .kind = Kind::Label,
        .key = "MDLTO",
        .buddy = P::kEditPollInterval,
        .parent = P::kGroupBasic } },
    { { .id = P::kEditPollInterval, .kind = Kind::Edit, .parent = P::kGroupBasic }, &P::m_strPollInterval,
        kit::text("$MDLPTO", 8), "%%MDLTO%s\r" },
    { { .id = P::kLabelSlavePoll,
        .kind = Kind::Label,
        .key = "LAB_SLAVETO",
        .buddy = P::kEditSlavePoll,
        .parent = P::kGroupBasic } },
    { { .id = P::kEditSlavePoll, .kind = Kind::Edit, .parent = P::kGroupBasic }, &P::m_strSlavePoll,
        kit::text("$MDSLTO", 8), "%%MDSLS%s\r" },
    { { .id = P::kLabelUploadTimer,
        .kind = Kind::Label,
        .key = "ADC_GPRS_TIMER",
        .section = "PageADC",
        .buddy = P::kEditUploadTimer,
        .parent = P::kGroupBasic } },
    { { .id = P::kEditUploadTimer, .kind = Kind::Edit, .parent = P::kGroupBasic }, &P::m_strUploadTimer,
        kit::text("$MDUPTO", 8), "%%MDUPTIMER%s\r" },
    { { .id = P::kChkMultiRead, .kind = Kind::Check, .key = "LAB_MREAD", .parent = P::kGroupBasic }, &P::m_bMultiRead,
        kit::byteAt("$MDMULTIR", 10), "%%MDMUTIREAD%d\r" },
    { { .id = P::kChkSlaveCom0, .kind = Kind::Check, .key = "LAB_SLAVE232", .parent = P::kGroupBasic },
        &P::m_bSlaveCom0, kit::byteAt("$MDSLAVECOM0", 13), "%%MDSLAVECOM0%d\r" },
    { { .id = P::kGroupMaster, .kind = Kind::Group, .key = "FRAME1" } },
};

// The mode is read from every line that holds its key, before the others.
constexpr auto kParseMode = kit::keyRules(kSettings, { P::kCboWorkMode });
// Then the first of these keys found acts, before any register record.
constexpr auto kParse = kit::keyRules(kSettings,
    { P::kEditUploadTimer, P::kEditSlavePoll, P::kEditSlaveAddr, P::kEditSmsRepeat, P::kEditReadTimeout,
        P::kEditFrameTimeout, P::kEditSmsInterval, P::kEditPollInterval, P::kChkMultiRead, P::kChkSlaveCom0 });
// Save and scripts write the basic lines in this order, which is not the parse order; the mode
// follows the time-outs.
constexpr auto kSave = kit::lines<P>(kSettings,
    { P::kEditUploadTimer, P::kEditSmsInterval, P::kEditSlaveAddr, P::kEditSmsRepeat, P::kEditReadTimeout,
        P::kEditFrameTimeout, P::kEditPollInterval, P::kEditSlavePoll, P::kCboWorkMode, P::kChkMultiRead,
        P::kChkSlaveCom0 });

// One width per column, checked against kColumnCount below; the first column is the widest.
constexpr int kWidths[] = { 160, 60, 60, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
    100, 100, 100, 100, 100, 100, 100, 100, 100, 100 };
static_assert(std::size(kWidths) == P::kColumnCount);
constexpr int kImages[] = { P::kIconRow };
constexpr kit::TableSpec kTable {
    .section = kSection,
    .headingPattern = "LISTC%d",
    .widths = kWidths,
    .rows = P::kRowCount,
    .images = kImages,
    .rowImage = 0,
    .headingTips = true,
    .stripes = true,
    .singleSelection = false,
};

// What a record does beyond its cells.
enum Tag { kPlain, kMasterRow, kMaskValue, kName, kRange, kLiveValue };

// A record's row is its first field; a field keeps 31 characters.
constexpr kit::Record record(
    const char* key, int at, std::span<const kit::FieldCell> cells, int fields = 5, int tag = kPlain)
{
    // Records made here differ only in key, key length, cells, field count and tag; the index and
    // each value are cut to the same size.
    return { .key = key,
        .at = at,
        .fields = fields,
        .indexSize = 32,
        .valueSize = 32,
        .index = kit::Index::Leading,
        .cells = cells,
        .tag = tag };
}

constexpr kit::FieldCell kGain[] = { { 1, P::kColGain } };
constexpr kit::FieldCell kUploadStep[] = { { 1, P::kColUploadStep } };
// Fields 1 to 8 fill the eight flag columns, though the record is split into 11 fields.
constexpr kit::FieldCell kFlags[]
    = { { 1, P::kCol32Bit }, { 2, P::kColWordInverse }, { 3, P::kColFloat }, { 4, P::kColUnsigned },
          { 5, P::kColByteInverse }, { 6, P::kColMaskEnable }, { 7, P::kColSound }, { 8, P::kColRecoverySms } };
constexpr kit::FieldCell kMask[] = { { 1, P::kColMask } };
constexpr kit::FieldCell kLinkOut[] = { { 1, P::kColLinkOut } };
constexpr kit::FieldCell kRecoverOut[] = { { 1, P::kColRecoverOut } };
constexpr kit::FieldCell kAdjust[] = { { 1, P::kColAdjust } };
constexpr kit::FieldCell kLag[] = { { 1, P::kColAlarmLag } };
constexpr kit::FieldCell kMasks[] = { { 1, P::kColSmsMask }, { 2, P::kColRingMask } };
constexpr kit::FieldCell kSmsLags[] = { { 1, P::kColSmsLag1 }, { 2, P::kColSmsLag2 } };
// A $MREGR record fills its row's high and low range, driver and driver flag cells.
constexpr kit::FieldCell kRanges[]
    = { { 1, P::kColRangeHigh }, { 2, P::kColRangeLow }, { 3, P::kColDriver }, { 4, P::kColDriverFlag } };

// The master row: fields of up to 63 characters, its columns set by the page.
constexpr kit::Record kMasterRecord { .key = "$MDMAS",
    .at = 6,
    .fields = 5,
    .indexSize = 64,
    .valueSize = 64,
    .index = kit::Index::Leading,
    .tag = kMasterRow };
// Used twice: in kRecords for $MDMSK, and by SetMaskValue for the text of both mask keys.
constexpr kit::Record kMaskRecord = record("$MDMSK", 6, kMask, 5, kMaskValue);

// The register records in the order they are tested; the first key found acts.
constexpr kit::Record kRecords[] = {
    kMasterRecord,
    record("$MDMSC", 6, kGain),
    record("$MDMCG", 6, kUploadStep),
    record("$MDFLG", 6, kFlags, 11),
    kMaskRecord,
    record("$MD_MSK", 7, kMask, 5, kMaskValue),
    record("$MDLKO", 6, kLinkOut),
    record("$MDLKR", 6, kRecoverOut),
    record("$MDBAS", 6, kAdjust),
    record("$MDLAG", 6, kLag),
    record("$MDMTX", 6, kMasks),
    record("$MDSMSLAG", 9, kSmsLags),
    record("$RNAME", 6, {}, 1, kName),
    record("$REG", 4, {}, 1, kRange),
    record("$MREGR", 6, kRanges),
    record("$MREGV", 6, {}, 5, kLiveValue),
};

// The type texts of column 4 by type number.
QString typeText(int type)
{
    // Types 0 to 3 name the four register kinds; any other number shows as "Invalid".
    switch (type) {
    case 0:
        return QStringLiteral("Coils");
    case 1:
        return QStringLiteral("Keep Registers");
    case 2:
        return QStringLiteral("Input Registers");
    case 3:
        return QStringLiteral("Discrete State");
    default:
        return QStringLiteral("Invalid");
    }
}

// The type number a script writes for a type text.
int typeNumber(const QString& text)
{
    // Input is tested before Keep and Discrete; text with none of these words, "Coils" and
    // "Invalid" alike, gives 0, and "Input Registers" gives 2.
    if (text.contains(QLatin1String("Input")))
        return 2;
    if (text.contains(QLatin1String("Keep")))
        return 1;
    if (text.contains(QLatin1String("Discrete")))
        return 3;
    return 0;
}

} // namespace

CPageMbusParams::CPageMbusParams()
    : m_sender(*this, kWaitRounds)
    , m_frame(*this, kFrame, kIconPage, { kBtnReload, kBtnSave })
{
    m_frame.setPicture(kit::navigationPicture(kNavImage, kIconPage));
    kit::createControls(*this, m_frame.body(), kSettings);
    m_frame.placeButtons();
    // Both buttons are kept as pointers, and Save is made the default push button.
    m_btnReload = GetDlgItemAs<QToolButton>(kBtnReload);
    m_btnSave = GetDlgItemAs<QPushButton>(kBtnSave);
    m_btnSave->setDefault(true);

    auto* basic = GetDlgItem(kGroupBasic);
    basic->setLayout(kit::formLayout(*this, kSettings, kGroupBasic));
    auto* master = GetDlgItem(kGroupMaster);
    // The table is registered under kList, the id whose accessible name OnInitDialog sets.
    m_listRegisters = RegisterControl(kList, new CColorListctrl(master));
    auto* masterLayout = new QVBoxLayout(master);
    masterLayout->addWidget(m_listRegisters);

    auto* body = new QVBoxLayout(m_frame.body());
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(basic);
    // Stretch 1 gives the master group and its table the height the basic group leaves.
    body->addWidget(master, 1);

    // A double click posts the editor's command; the table has no row menu.
    m_rows = new kit::RowCommands(*this, *m_listRegisters, 0, false);
    // The double click only posts kRowEdit; OnEditRegister runs when that command is dispatched.
    connect(m_listRegisters, &CListCtrl::listDoubleClicked, this, &CPageMbusParams::OnListDblClk);
    MapCommand(pagectl::kRowEdit, &CPageMbusParams::OnEditRegister);
    // kBtnSave has no mapping here; the save runs in OnOK.
    MapCommand(kBtnReload, &CPageMbusParams::Reload);
}

bool CPageMbusParams::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    // The headings are built before the captions load, and the list's accessible name is read from
    // the master group only after its caption is loaded.
    BuildRegisterList();
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroupMaster));
    return true;
}

void CPageMbusParams::BuildRegisterList()
{
    // Headings come from keys built from LISTC%d and the column number in this page's section, and
    // each row shows image 0.
    kit::buildTable(*m_listRegisters, m_ini, kTable);
    m_imlRegisters = m_listRegisters->GetImageList();
}

void CPageMbusParams::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

void CPageMbusParams::ParseLine(QByteArrayView line)
{
    const LineView view(line);
    // The mode rule runs on every line, so a line carrying the mode and another key sets both.
    kit::applyKeyRules(*this, view, kParseMode, kit::Match::Every);
    // A line that set any basic setting is done; no register record is looked for in it.
    if (kit::applyKeyRules(*this, view, kParse, kit::Match::First) > 0)
        return;
    // The first record whose key the line holds acts.
    if (const kit::Record* found = kit::firstKeyIn<kit::Record>(view, kRecords)) {
        const kit::Record& rec = *found;
        // Master, name, range and mask records go to their own handlers; the rest are applied with
        // their cells and handed to OnRecord.
        switch (rec.tag) {
        case kMasterRow:
            SetMasterRow(view.from(rec.at));
            break;
        case kName:
            SetRegisterName(view.from(rec.at));
            break;
        case kRange:
            SetRangeValue(view.from(rec.at));
            break;
        case kMaskValue:
            SetMaskValue(view.from(rec.at));
            break;
        default:
            kit::applyRecord(*m_listRegisters, view.from(rec.at), rec, kRowCount,
                [this](const kit::Record& r, const kit::RecordFields& f) { OnRecord(r, f); });
            break;
        }
    }
}

void CPageMbusParams::OnRecord(const kit::Record& record, const kit::RecordFields& fields)
{
    // Only live-value records change anything here, and only their first field is shown.
    if (record.tag != kLiveValue)
        return;
    // Row 3 with the value 12.5 shows "3: 12.5" in the label column, cut to 31 characters.
    const QString text = QStringLiteral("%1: %2").arg(fields.row).arg(wire::decode(fields.field(1)));
    kit::setCell(*m_listRegisters, fields.row, kColLabel, text.left(31));
}

void CPageMbusParams::SetMasterRow(QByteArrayView text)
{
    kit::applyRecord(
        *m_listRegisters, text, kMasterRecord, kRowCount, [this](const kit::Record&, const kit::RecordFields& f) {
            // Fields are 1 slave, 2 register address, 3 type number and 4 normal state:
            // "02,1,100,0,1" sets row 2 to slave 1, address 100, Coils, ON.
            const qint64 r = f.row;
            kit::setCell(*m_listRegisters, r, kColSlave, wire::decode(f.field(1)));
            kit::setCell(*m_listRegisters, r, kColRegAddr, wire::decode(f.field(2)));
            const int type = kit::leadingInt(f.field(3));
            // The type is shown as text; for types 1 and 2 the state cell keeps its earlier text.
            kit::setCell(*m_listRegisters, r, kColType, typeText(type));
            // Only the bit types have a normal state.
            if (type == 0 || type == 3) {
                const bool on = kit::leadingInt(f.field(4)) != 0;
                kit::setCell(*m_listRegisters, r, kColState, on ? QStringLiteral("ON") : QStringLiteral("OFF"));
            }
        });
}

void CPageMbusParams::SetMaskValue(QByteArrayView text)
{
    // Text from either mask key is applied with the $MDMSK record, so both fill the same mask
    // column.
    kit::applyRecord(*m_listRegisters, text, kMaskRecord, kRowCount);
}

void CPageMbusParams::SetRegisterName(QByteArrayView text)
{
    const auto indexed = kit::leadingIndex(text);
    // Text without a leading index sets nothing.
    if (!indexed)
        return;
    // The name is decoded with the name coding rather than the plain one.
    kit::setCell(*m_listRegisters, indexed->index, kColName, wire::decode(indexed->rest, wire::Coding::Name));
}

void CPageMbusParams::SetRangeValue(QByteArrayView text)
{
    const auto indexed = kit::leadingIndex(text);
    if (!indexed)
        return;
    const qint64 n = indexed->index;
    const QString value = wire::decode(indexed->rest);
    // Range indexes run past the table: index r is row r's high value and index r + kRowCount its
    // low value, the layout of the %R lines SendRegister writes.
    if (n >= kRowCount)
        kit::setCell(*m_listRegisters, n - kRowCount, kColRangeLow, value);
    else
        kit::setCell(*m_listRegisters, n, kColRangeHigh, value);
}

void CPageMbusParams::ResetControls()
{
    // The settings are blanked first, then the table's columns from name to driver flag.
    kit::reset(*this, kSettings);
    // The recovery output (column 28) keeps its text.
    kit::blank(*m_listRegisters, kColName, kColDriverFlag);
    // Each label cell gets its row number back, "0" for the first row.
    for (int r = 0; r < kRowCount; ++r)
        m_listRegisters->SetItemText(r, kColLabel, QString::number(r));
}

void CPageMbusParams::Reload()
{
    ResetControls();
    SendLine(0, wire::format("%%DUMP_MODBUS\r"), nullptr, 0);
}

AckResult CPageMbusParams::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds)
{
    return m_sender.SendLine(toFile, line, file, waitRounds);
}

void CPageMbusParams::OnOK()
{
    // Enter and button 1 pass the command gate (neither is a device command there), so
    // the refusal is taken here, before the block: a refused Save asks for no full read,
    // which would only be refused again or, run once the other operation ends, blank
    // every page.
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction)
        return;
    // With toFile 0 only the basic lines go out; no table row is sent.
    WriteSettings(0, nullptr);
    // The device's answers, the table's included, come back with the full read.
    m_sender.RequestFullRead();
}

void CPageMbusParams::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    if (!block)
        return;
    kit::writeLines(*this, block, kSave);
    // The register table goes into scripts only.
    if (toFile) {
        for (int r = 0; r < kRowCount; ++r)
            WriteRow(block, r);
    }
    block.Commit();
}

void CPageMbusParams::WriteRow(kit::SettingBlock& block, int r)
{
    const auto cell = [this, r](int column) { return m_listRegisters->GetItemText(r, column); };
    const auto number = [&](int column) { return kit::cellNumber(cell(column)); };
    // Any state text without OFF, an empty cell included, is written as 1.
    const QString state = cell(kColState).contains(QLatin1String("OFF")) ? QStringLiteral("0") : QStringLiteral("1");
    // The row is zero-padded to two digits, so row 3 writes "%MDMAS03=…", and the type text is
    // turned back into its number by typeNumber.
    block.FileOnly(wire::format("%%MDMAS%2.2d=%s,%s,%d,%s,%s,%s,%s,%s,%s,%s,%s\r", r, cell(kColSlave),
        cell(kColRegAddr), typeNumber(cell(kColType)), state, cell(kColGain), cell(kColUploadStep), cell(kColAdjust),
        cell(kColMask), cell(kColLinkOut), cell(kColAlarmLag), cell(kColSmsMask)));
    block.FileOnly(wire::format("%%MDMSF%2.2d=%s,%s,%s,%s,%s,%s,%s,%s,%s,%s\r", r, cell(kCol32Bit),
        cell(kColWordInverse), cell(kColFloat), cell(kColUnsigned), cell(kColByteInverse), cell(kColMaskEnable),
        cell(kColSound), cell(kColRecoverySms), cell(kColSmsLag1), cell(kColSmsLag2)));
    // Driver, driver flag and recovery output go as numbers read from the cells, with the row
    // unpadded.
    block.FileOnly(wire::format("%%MDDRVTYPE%d,%d\r", r, number(kColDriver)));
    block.FileOnly(wire::format("%%MDDRVERON%d,%d\r", r, number(kColDriverFlag)));
    block.FileOnly(wire::format("%%MDOCRECOVER%d,%d\r", r, number(kColRecoverOut)));
    // The low value comes before the high one, the order SendRegister also uses for %MDRANGE.
    block.FileOnly(wire::format("%%MDRANGE%d,%s,%s\r", r, cell(kColRangeLow), cell(kColRangeHigh)));
    block.FileOnly(wire::format("%%MDRING%2.2d=%s\r", r, cell(kColRingMask)));
    // This line has no CR of its own: in the file it ends with the line feed alone.
    block.FileOnly(wire::format("%%N%2.2d%s", r, wire::name(cell(kColName))));
}

void CPageMbusParams::ExportScript(CStdioFile& file)
{
    SendLine(1, wire::format("\r\n//Page Modbus Params\r\n"), &file, 0);
    WriteSettings(1, &file);
}

void CPageMbusParams::OnListDblClk()
{
    PostCommand(pagectl::kRowEdit);
}

void CPageMbusParams::OnEditRegister()
{
    // The lambda gets the row to edit; the dialog is filled from that row's cells, and nothing is
    // sent unless it closes with IDOK.
    m_rows->withRow(m_sender, kRowCount, [this](int r) {
        const auto cell = [this, r](int column) { return m_listRegisters->GetItemText(r, column); };
        // A flag column counts as checked only when its number is above zero.
        const auto set = [&](int column) { return kit::cellNumber(cell(column)) > 0 ? 1 : 0; };
        CModmasterSetupDlg dlg(this);
        dlg.m_b32Bit = set(kCol32Bit);
        dlg.m_bWordInverse = set(kColWordInverse);
        dlg.m_bFloat = set(kColFloat);
        dlg.m_bUnsigned = set(kColUnsigned);
        dlg.m_bByteInverse = set(kColByteInverse);
        dlg.m_bMaskEnable = set(kColMaskEnable);
        dlg.m_bSound = set(kColSound);
        dlg.m_bRecoverySms = set(kColRecoverySms);
        dlg.m_strSmsMask = cell(kColSmsMask);
        dlg.m_strSmsLag1 = cell(kColSmsLag1);
        dlg.m_strSmsLag2 = cell(kColSmsLag2);
        dlg.m_strRingMask = cell(kColRingMask);
        dlg.m_nRow = r;
        dlg.SetRowValues(cell(kColSlave), cell(kColRegAddr), cell(kColType), cell(kColState), cell(kColName),
            cell(kColGain), cell(kColRangeLow), cell(kColRangeHigh), cell(kColUploadStep), cell(kColAdjust),
            cell(kColMask), cell(kColLinkOut), cell(kColAlarmLag), cell(kColDriver), cell(kColDriverFlag),
            cell(kColRecoverOut));
        if (dlg.DoModal() != IDOK)
            return;
        SendRegister(r, dlg);
    });
}

void CPageMbusParams::SendRegister(int r, const CModmasterSetupDlg& dlg)
{
    {
        // The braces end this block, committed, before the copy and dump lines go out on their
        // own; a refused block leaves the table and the device as they were.
        kit::SettingBlock block(m_sender, 0, nullptr);
        if (!block)
            return;
        // Normal state, link output and SMS mask go as numbers, the mask as eight hex digits, so
        // 255 gives "000000ff".
        block.Line(wire::format("%%MDMAS%2.2d=%s,%s,%d,%d,%s,%s,%s,%s,%d,%s,%8.8x\r", r, dlg.m_strSlaveId,
            dlg.m_strRegAddr, dlg.m_nRegType, dlg.m_nNormalState, dlg.m_strGain, dlg.m_strUploadStep, dlg.m_strAdjust,
            dlg.m_strMask, dlg.m_nLinkOut, dlg.m_strAlarmLag, dlg.m_nSmsMask));
        // High at index r and low at index r + kRowCount, the layout SetRangeValue reads back.
        block.Line(wire::format("%%R%2.2d%s\r", r, dlg.m_strRangeHigh));
        block.Line(wire::format("%%R%2.2d%s\r", r + kRowCount, dlg.m_strRangeLow));
        block.Line(wire::format("%%MDRANGE%d,%s,%s\r", r, dlg.m_strRangeLow, dlg.m_strRangeHigh));
        block.Line(wire::format("%%MDMSF%2.2d=%d,%d,%d,%d,%d,%d,%d,%d,%s,%s\r", r, dlg.m_b32Bit ? 1 : 0,
            dlg.m_bWordInverse ? 1 : 0, dlg.m_bFloat ? 1 : 0, dlg.m_bUnsigned ? 1 : 0, dlg.m_bByteInverse ? 1 : 0,
            dlg.m_bMaskEnable ? 1 : 0, dlg.m_bSound ? 1 : 0, dlg.m_bRecoverySms ? 1 : 0, dlg.m_strSmsLag1,
            dlg.m_strSmsLag2));
        // The row shows the new register at once; the device's answer follows the dump.
        SetMasterRow(wire::format(
            "%2.2d,%s,%s,%d,%d", r, dlg.m_strSlaveId, dlg.m_strRegAddr, dlg.m_nRegType, dlg.m_nNormalState));
        block.Line(wire::format("%%N%2.2d%s\r", r, wire::name(dlg.m_strName)));
        // The ring mask is eight hex digits as well.
        block.Line(wire::format("%%MDRING%2.2d=%8.8x\r", r, dlg.m_nRingMask));
        block.Line(wire::format("%%MDDRVTYPE%d,%d\r", r, dlg.m_nDriver));
        block.Line(wire::format("%%MDDRVERON%d,%d\r", r, dlg.m_bDriverFlag ? 1 : 0));
        block.Line(wire::format("%%MDOCRECOVER%d,%d\r", r, dlg.m_nRecoverOut));
        block.Commit();
    }
    // SetMasterRow has already set the slave, address, type and state cells; the range and name
    // cells are set from the dialog here.
    kit::setCell(*m_listRegisters, r, kColRangeLow, dlg.m_strRangeLow);
    kit::setCell(*m_listRegisters, r, kColRangeHigh, dlg.m_strRangeHigh);
    kit::setCell(*m_listRegisters, r, kColName, dlg.m_strName);
    // A nonzero copy count such as "3" for row 2 sends "%MDCOPY2,3" and dumps the whole table;
    // zero dumps only this row with "%DUMP_MODBUS_MASTER2".
    const int copies = kit::leadingInt(dlg.m_strCopyCount);
    if (copies != 0) {
        SendLine(0, wire::format("%%MDCOPY%d,%d\r", r, copies), nullptr, 0);
        SendLine(0, wire::format("%%DUMP_MODBUS\r"), nullptr, 0);
    } else {
        SendLine(0, wire::format("%%DUMP_MODBUS_MASTER%d\r", r), nullptr, 0);
    }
}

GWX_REGISTER_PAGE(CPageMbusParams, PageId::MbusParams)
