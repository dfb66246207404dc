/*
 * Shows the device's variables as a table and keeps it current. ParseLine takes each "$SYS_VARSET"
 * line through kRecords into a row, turning the type, condition and action numbers into the texts
 * held by three hidden lists. Those lists are filled in OnInitDialog, so lines parsed before then
 * show bare numbers. Editing reads a row's cells back into numbers, opens CVarSetupDlg, sends one
 * "%VARSETTING" line and reloads. Deleting sends the bare "%VARSETTING" for that row and asks for
 * a new dump.
 */
#include "tools/VarMonitorDlg.h"

#include "app/PageLink.h"
#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Controls.h"
#include "pages/kit/KeyRules.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "tools/VarSetupDlg.h"
#include "ui/ListCtrl.h"
#include "ui/NameLists.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

constexpr const char* kSection = "PageVar";

// The Save-captioned button maps to OnReread, which only asks for a new dump. The three lists are
// never shown; they serve only as lookup tables.
constexpr kit::Control kControls[] = {
    { .id = CVarMonitorDlg::kBtnReread,
        .kind = kit::Kind::Button,
        .key = "Save",
        .section = "Buttons",
        .icon = kit::kIconSave },
    { .id = CVarMonitorDlg::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
    { .id = CVarMonitorDlg::kComboType, .kind = kit::Kind::Combo, .hidden = true },
    { .id = CVarMonitorDlg::kComboCond, .kind = kit::Kind::Combo, .hidden = true },
    { .id = CVarMonitorDlg::kComboAction, .kind = kit::Kind::Combo, .hidden = true },
};

constexpr int kImages[] = { CVarMonitorDlg::kIconVar };
// Eight columns: column 0 holds the row label, and columns 1 to 7 hold the seven fields.
constexpr kit::Column kColumns[] = { { "ITEM0", 80 }, { "ITEM1", 80 }, { "ITEM2", 80 }, { "ITEM3", 80 },
    { "ITEM4", 120 }, { "ITEM5", 120 }, { "ITEM6", 120 }, { "ITEM7", 120 } };
constexpr kit::TableSpec kTable {
    .section = kSection,
    .columns = kColumns,
    .rows = CVarMonitorDlg::kRowCount,
    .rowLabel = " %d",
    .rowPrefixKey = "VAR",
    .images = kImages,
    .rowImage = 0,
};

// The order matches the combos array in ParseLine: type, condition, action.
enum Lookup { kLookupType, kLookupCond, kLookupAction };
// Fields 1 to 7 land in columns 1 to 7. Both action fields use the action list, while the number,
// value and last number are shown as sent.
constexpr kit::FieldCell kCells[] = {
    { 1, 1, kit::CellFrom::Lookup, kLookupType },
    { 2, 2 },
    { 3, 3, kit::CellFrom::Lookup, kLookupCond },
    { 4, 4, kit::CellFrom::Lookup, kLookupAction },
    { 5, 5, kit::CellFrom::Lookup, kLookupAction },
    { 6, 6 },
    { 7, 7 },
};
// at 11 is the length of "$SYS_VARSET", so the fields are read from just past the key.
constexpr kit::Record kRecords[] = { {
    .key = "$SYS_VARSET",
    .at = 11,
    .split = kit::Split::Fields,
    .fields = 11,
    .valueSize = 32,
    .index = kit::Index::Leading,
    .cells = kCells,
} };

// Prefixes each text with its index as two digits, so index 3 becomes "03: " plus the text.
QStringList numbered(const QStringList& texts)
{
    QStringList items;
    for (int i = 0; i < texts.size(); ++i)
        items << QString::fromLatin1(wire::format("%2.2d: ", i)) + texts[i];
    return items;
}

// A null combo is ignored. The selection is cleared so no item is preselected after filling.
void fill(QComboBox* combo, const QStringList& items)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
}

} // namespace

QStringList VarTypeList(CIniFile& ini)
{
    // "Null" is fixed at index 0, followed by Type1 to Type9, so each index equals its type
    // number.
    QStringList texts { QStringLiteral("Null") };
    for (int k = 1; k <= 9; ++k)
        texts << ini.GetString(QStringLiteral("Type%1").arg(k), QLatin1String(kSection));
    return numbered(texts);
}

QStringList VarConditionList(CIniFile& ini)
{
    QStringList texts;
    // Cond1 is at index 0, so each condition index is its key number minus one.
    for (int k = 1; k <= 8; ++k)
        texts << ini.GetString(QStringLiteral("Cond%1").arg(k), QLatin1String(kSection));
    return numbered(texts);
}

void FillVarTypeCombo(QComboBox* combo, CIniFile& ini)
{
    fill(combo, VarTypeList(ini));
}

void FillVarCondCombo(QComboBox* combo, CIniFile& ini)
{
    fill(combo, VarConditionList(ini));
}

CVarMonitorDlg::CVarMonitorDlg()
    : m_sender(*this, 3000, kit::PageSender::FileBranch::AppendLfWhenFile)
{
    kit::createControls(*this, this, kControls);
    m_listVars = RegisterControl(kList, new CListCtrl(this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(GetDlgItem(kBtnReload));
    buttons->addWidget(GetDlgItem(kBtnReread));
    auto* body = new QVBoxLayout(this);
    body->addLayout(buttons);
    body->addWidget(m_listVars, 1);

    // Row edits come through kRowEdit and deletes through kRowDelete, both mapped just below.
    m_rows = new kit::RowCommands(*this, *m_listVars);
    MapCommand(pagectl::kRowEdit, &CVarMonitorDlg::OnEditVar);
    MapCommand(pagectl::kRowDelete, &CVarMonitorDlg::OnDeleteVar);
    MapCommand(kBtnReload, &CVarMonitorDlg::Reload);
    MapCommand(kBtnReread, &CVarMonitorDlg::OnReread);
}

bool CVarMonitorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    FillActionCombo(GetDlgItemAs<QComboBox>(kComboAction));
    FillVarTypeCombo(GetDlgItemAs<QComboBox>(kComboType), m_ini);
    FillVarCondCombo(GetDlgItemAs<QComboBox>(kComboCond), m_ini);
    kit::buildTable(*m_listVars, m_ini, kTable);
    m_listVars->SetExtendedStyle(m_listVars->GetExtendedStyle() | LVS_EX_SUBITEMIMAGES);
    // The menu holds only Delete; editing is reached through kRowEdit.
    m_rows->setMenu({ { pagectl::kRowDelete, m_ini.GetString(QStringLiteral("DELETE"), QStringLiteral("Buttons")) } });
    return true;
}

void CVarMonitorDlg::ParseLine(QByteArrayView line)
{
    // Indexed by Lookup, so lookup 2 reads the action list.
    const int combos[] = { kComboType, kComboCond, kComboAction };
    kit::applyRecords(
        *m_listVars, LineView(line), kRecords, kit::Match::First, kRowCount, {}, [this, combos](int lookup, int value) {
            // A number the list does not hold shows as the number.
            const int id = combos[lookup];
            // For example, type 4 shows as "04: <Type4>", and type 12, which is past the ten
            // items, shows as "12".
            return value >= 0 && value < ComboGetCount(id) ? ComboGetLBText(id, value) : QString::number(value);
        });
}

AckResult CVarMonitorDlg::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds)
{
    return m_sender.SendLine(toFile, line, file, waitRounds);
}

void CVarMonitorDlg::Reload()
{
    // Reload marks the page busy before asking for the dump; OnReread sends the same request
    // without that step.
    if (PageLink* link = m_sender.Link())
        link->PostPageBusy();
    SendLine(0, wire::format("%%DUMP_VAR\r"), nullptr, 3000);
}

void CVarMonitorDlg::OnReread()
{
    SendLine(0, wire::format("%%DUMP_VAR\r"), nullptr, 3000);
}

void CVarMonitorDlg::OnEditVar()
{
    m_rows->withRow(m_sender, kRowCount, [this](int n) {
        CVarSetupDlg dlg(this);
        // Keys ITEM1 to ITEM7 label the seven editor fields; ITEM0 belongs to the label column
        // only.
        for (int k = 0; k < 7; ++k)
            dlg.m_strLabels[k] = m_ini.GetString(QStringLiteral("ITEM%1").arg(k + 1), QLatin1String(kSection));
        const auto cell = [&](int column) { return m_listVars->GetItemText(n, column); };
        // The list cells begin with their number, either the "04: " prefix or a bare number, so
        // leadingInt gets the index back.
        dlg.m_nType = kit::leadingInt(cell(1));
        dlg.m_strNumber = cell(2);
        dlg.m_nCondition = kit::leadingInt(cell(3));
        dlg.m_nAction1 = kit::leadingInt(cell(4));
        dlg.m_nAction2 = kit::leadingInt(cell(5));
        dlg.m_strValue = cell(6);
        dlg.m_strLast = cell(7);
        if (dlg.DoModal() != IDOK)
            return;
        const int number = kit::leadingInt(dlg.m_strNumber);
        const int last = kit::leadingInt(dlg.m_strLast);
        QByteArray command;
        // A value starting with '$' is a macro name. It is sent last, after 0.00 in the value
        // place and the last number. For example, "$TMP0" on row 2 gives
        // "%VARSETTING2,…,0.00,<last>,$TMP0".
        if (dlg.m_strValue.startsWith(QLatin1Char('$')))
            command = wire::format("%%VARSETTING%d,%d,%d,%d,%d,%d,%.2f,%d,%s\r", n, dlg.m_nType, number,
                dlg.m_nCondition, dlg.m_nAction1, dlg.m_nAction2, 0.0, last, dlg.m_strValue);
        else
            command = wire::format("%%VARSETTING%d,%d,%d,%d,%d,%d,%s,%d\r", n, dlg.m_nType, number, dlg.m_nCondition,
                dlg.m_nAction1, dlg.m_nAction2, dlg.m_strValue, last);
        SendLine(0, command, nullptr, 3000);
        Reload();
    });
}

void CVarMonitorDlg::OnDeleteVar()
{
    m_rows->withRow(m_sender, kRowCount, [this](int n) {
        // Deleting asks for a dump directly instead of calling Reload, so the page is not marked
        // busy.
        SendLine(0, wire::format("%%VARSETTING%d\r", n), nullptr, 3000);
        SendLine(0, wire::format("%%DUMP_VAR\r"), nullptr, 3000);
    });
}

// Registers this page under PageId::VarMonitor.
GWX_REGISTER_PAGE(CVarMonitorDlg, PageId::VarMonitor)
